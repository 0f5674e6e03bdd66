/*
 * Maps shortcuts and Ctrl + wheel to steps on a fixed ladder of zoom levels and keeps the result
 * in a key file. WindowZoom applies the stored level when attached; afterwards each step reads the
 * view's current level, picks the next one, sets it and saves it. The view holds the current
 * level, so there is no second copy to keep in line.
 */
#include "app/zoom.hpp"

#include "glib_ptr.hpp"
#include "log.hpp"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace veltrium::app {

namespace {

using KeyFilePtr = GPtr<GKeyFile, g_key_file_unref>;

constexpr const char* kGroup = "window";
constexpr const char* kKey = "zoom";

double clamp_level(double level) {
    return std::clamp(level, kZoomLevels[0], kZoomLevels[std::size(kZoomLevels) - 1]);
}

}  // namespace

std::optional<ZoomKey> zoom_key(guint keyval, GdkModifierType state) {
    // Shift is part of typing "+" on many layouts; Alt or Super make it another shortcut.
    const auto others = GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK;
    // Shift, Caps Lock and Num Lock are not looked at, so they do not block a shortcut.
    if ((state & GDK_CONTROL_MASK) == 0 || (state & others) != 0) return std::nullopt;
    switch (keyval) {
        case GDK_KEY_plus:
        case GDK_KEY_equal:
        case GDK_KEY_KP_Add:
            return ZoomKey::in;
        case GDK_KEY_minus:
        // Underscore is what Shift with the minus key gives on many layouts.
        case GDK_KEY_underscore:
        case GDK_KEY_KP_Subtract:
            return ZoomKey::out;
        case GDK_KEY_0:
        case GDK_KEY_KP_0:
        // The keypad's 0 key reports Insert while Num Lock is off.
        case GDK_KEY_KP_Insert:
            return ZoomKey::reset;
        default:
            return std::nullopt;
    }
}

double next_zoom_level(double level, ZoomKey key) {
    // Levels this close count as equal, so a rounding difference does not use up a step: from
    // 1.0999 zooming in goes to 1.25, not to 1.1.
    constexpr double kSame = 0.005;
    switch (key) {
        case ZoomKey::reset:
            return 1.0;
        case ZoomKey::in:
            // The ladder ascends, so the first higher entry is the nearest: 0.7 goes to 0.75. At
            // 2.0 nothing is higher and the clamp keeps 2.0.
            for (double step : kZoomLevels) {
                if (step > level + kSame) return step;
            }
            return clamp_level(level);
        case ZoomKey::out:
            // Walks from the top down to find the nearest lower entry: 0.7 goes to 0.67, and 0.5
            // stays at 0.5.
            for (auto it = std::rbegin(kZoomLevels); it != std::rend(kZoomLevels); ++it) {
                if (*it < level - kSame) return *it;
            }
            return clamp_level(level);
    }
    return 1.0;
}

ZoomStore ZoomStore::for_application(const std::string& identifier) {
    GCharPtr file(g_build_filename(g_get_user_config_dir(), identifier.c_str(), "window.ini", nullptr));
    return ZoomStore(file.get());
}

double ZoomStore::load() const {
    KeyFilePtr keys(g_key_file_new());
    if (!g_key_file_load_from_file(keys.get(), file_.c_str(), G_KEY_FILE_NONE, nullptr)) return 1.0;
    GErrorHolder error;
    const double level = g_key_file_get_double(keys.get(), kGroup, kKey, error.out());
    // NaN has to be caught here because clamping would let it through. Zero and negative values
    // fall back to 1.0, while other values outside the ladder are clamped: 5 becomes 2.0 and 0.1
    // becomes 0.5.
    if (error || !std::isfinite(level) || level <= 0) return 1.0;
    return clamp_level(level);
}

void ZoomStore::save(double level) const {
    KeyFilePtr keys(g_key_file_new());
    // Loads what is already there so that other keys and comments survive the rewrite. A failure
    // is ignored: on the first save there is no file yet.
    g_key_file_load_from_file(keys.get(), file_.c_str(), G_KEY_FILE_KEEP_COMMENTS, nullptr);
    g_key_file_set_double(keys.get(), kGroup, kKey, level);
    GCharPtr dir(g_path_get_dirname(file_.c_str()));
    GErrorHolder error;
    // The folder must exist before the file can be written. A failed mkdir sets no GError, so the
    // log line then names the file instead.
    if (g_mkdir_with_parents(dir.get(), 0700) != 0 || !g_key_file_save_to_file(keys.get(), file_.c_str(), error.out())) {
        log_line(stderr, "Could not keep the zoom level: " + (error ? error.message() : file_));
    }
}

void WindowZoom::attach(GtkWindow* window, WebKitWebView* view) {
    // Key presses arrive at the window, so their handler needs the view remembered here; the
    // scroll handler gets its view from the signal.
    view_ = view;
    webkit_web_view_set_zoom_level(view, store_.load());
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press), this);
    g_signal_connect(view, "scroll-event", G_CALLBACK(on_scroll), this);
}

void WindowZoom::step(WebKitWebView* view, ZoomKey key) const {
    const double level = next_zoom_level(webkit_web_view_get_zoom_level(view), key);
    webkit_web_view_set_zoom_level(view, level);
    // Saved on each step, even when the level is already at an end of the ladder. A failed save is
    // logged and the new zoom still applies.
    store_.save(level);
}

gboolean WindowZoom::on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<WindowZoom*>(data);
    const auto key = zoom_key(event->keyval, static_cast<GdkModifierType>(event->state));
    // FALSE passes the key on, so ordinary typing reaches the page; a handled shortcut returns
    // TRUE and stops there.
    if (!key || self->view_ == nullptr) return FALSE;
    self->step(self->view_, *key);
    return TRUE;
}

gboolean WindowZoom::on_scroll(GtkWidget* view, GdkEventScroll* event, gpointer data) {
    if ((event->state & GDK_CONTROL_MASK) == 0) return FALSE;
    double dy = 0;
    if (event->direction == GDK_SCROLL_UP) dy = -1;
    else if (event->direction == GDK_SCROLL_DOWN) dy = 1;
    else if (event->direction == GDK_SCROLL_SMOOTH) dy = event->delta_y;
    // Only the sign of the movement counts: a smooth delta of -0.2 zooms in one step, just as a
    // full wheel notch up does.
    if (dy != 0) static_cast<WindowZoom*>(data)->step(WEBKIT_WEB_VIEW(view), dy < 0 ? ZoomKey::in : ZoomKey::out);
    // Ctrl + scroll is consumed even without vertical movement, so the page does not scroll.
    return TRUE;
}

}  // namespace veltrium::app
