/*
 * Checks how zoom shortcuts are recognised, how a level moves to the next step, and how the level
 * is kept in a key file. The first two are plain function calls; the store tests work on a file in
 * a fresh temporary directory, so they share no state.
 */
#include "app/zoom.hpp"
#include "glib_ptr.hpp"

#include <gdk/gdkkeysyms.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using veltrium::app::next_zoom_level;
using veltrium::app::zoom_key;
using veltrium::app::ZoomKey;
using veltrium::app::ZoomStore;

constexpr auto kCtrl = GDK_CONTROL_MASK;

TEST(Zoom, ShortcutsNeedCtrlAloneOrWithShift) {
    struct Case {
        guint keyval;
        // Joining two masks with | gives an int in C++, so the state is held as one and cast back
        // for the call.
        int state;
        std::optional<ZoomKey> expected;
    };
    const Case cases[] = {
        {GDK_KEY_equal, kCtrl, ZoomKey::in},
        {GDK_KEY_plus, kCtrl | GDK_SHIFT_MASK, ZoomKey::in},
        {GDK_KEY_KP_Add, kCtrl, ZoomKey::in},
        {GDK_KEY_minus, kCtrl, ZoomKey::out},
        {GDK_KEY_KP_Subtract, kCtrl, ZoomKey::out},
        {GDK_KEY_0, kCtrl, ZoomKey::reset},
        {GDK_KEY_KP_0, kCtrl, ZoomKey::reset},
        {GDK_KEY_equal, 0, std::nullopt},
        {GDK_KEY_minus, GDK_SHIFT_MASK, std::nullopt},
        {GDK_KEY_plus, kCtrl | GDK_MOD1_MASK, std::nullopt},
        {GDK_KEY_a, kCtrl, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoom_key(c.keyval, static_cast<GdkModifierType>(c.state)), c.expected) << "keyval " << c.keyval;
    }
}

TEST(Zoom, StepsAlongTheLadderAndStopsAtItsEnds) {
    EXPECT_DOUBLE_EQ(next_zoom_level(1.0, ZoomKey::in), 1.1);
    EXPECT_DOUBLE_EQ(next_zoom_level(1.0, ZoomKey::out), 0.9);
    EXPECT_DOUBLE_EQ(next_zoom_level(1.3, ZoomKey::in), 1.5);   // off the ladder: the next step up
    EXPECT_DOUBLE_EQ(next_zoom_level(1.3, ZoomKey::out), 1.25);
    EXPECT_DOUBLE_EQ(next_zoom_level(2.0, ZoomKey::in), 2.0);
    EXPECT_DOUBLE_EQ(next_zoom_level(0.5, ZoomKey::out), 0.5);
    // A level above the top step comes down to it, even when zooming in.
    EXPECT_DOUBLE_EQ(next_zoom_level(3.0, ZoomKey::in), 2.0);
    EXPECT_DOUBLE_EQ(next_zoom_level(1.75, ZoomKey::reset), 1.0);
}

class ZoomStoreTest : public ::testing::Test {
protected:
    // Only the outer directory is made here; the veltrium directory inside it is left for save to
    // create.
    void SetUp() override { dir_ = veltrium::GCharPtr(g_dir_make_tmp("zoom-XXXXXX", nullptr)).get(); }
    void TearDown() override {
        // g_rmdir removes only empty directories, so the order runs from the file outwards.
        g_remove(file().c_str());
        g_rmdir((dir_ + "/veltrium").c_str());
        g_rmdir(dir_.c_str());
    }
    std::string file() const { return dir_ + "/veltrium/window.ini"; }
    std::string dir_;
};

TEST_F(ZoomStoreTest, KeepsTheLevelInAFileItCreates) {
    ZoomStore store(file());
    EXPECT_DOUBLE_EQ(store.load(), 1.0);
    store.save(1.25);
    // A new store has nothing in memory, so 1.25 can only come from the file.
    EXPECT_DOUBLE_EQ(ZoomStore(file()).load(), 1.25);
}

TEST_F(ZoomStoreTest, AnUnreadableOrOutOfRangeLevelIsTakenSafely) {
    ZoomStore store(file());
    // Saving first creates the directory, which std::ofstream would not do.
    store.save(1.0);
    // Text that is no number, a negative level, nan and a broken file give the default 1.0, while
    // 9 is cut to the top step, 2.0.
    const std::pair<const char*, double> cases[] = {
        {"[window]\nzoom=abc\n", 1.0}, {"[window]\nzoom=-2\n", 1.0}, {"[window]\nzoom=nan\n", 1.0},
        {"[window]\nzoom=9\n", 2.0},   {"not a key file", 1.0},
    };
    for (const auto& [text, expected] : cases) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // load reads it.
        std::ofstream(file()) << text;
        EXPECT_DOUBLE_EQ(store.load(), expected) << text;
    }
}

}  // namespace
