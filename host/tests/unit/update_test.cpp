/*
 * Covers the parts of the updater that can be tested without a server: version order, endpoint
 * templates, the signed version, AppImage detection and manifest dates. Most tests are tables
 * whose rows are fed to a single function. The restart test differs in that it runs a real worker
 * pool and a GLib main loop. The AppImage tests build a small folder tree on disk and write the
 * mount table by hand, so nothing has to be mounted.
 */
#include "app/worker_pool.hpp"
#include "bridge/events.hpp"
#include "update/appimage.hpp"
#include "update/commands.hpp"
#include "update/endpoint.hpp"
#include "update/installer.hpp"
#include "update/manifest.hpp"
#include "update/semver.hpp"
#include "update/signed_version.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>

namespace veltrium::update {
namespace {

TEST(Semver, OrdersReleasesAndPreReleases) {
    // Each version ranks strictly above the one before it.
    const char* ascending[] = {"0.9.9",       "1.0.0-alpha",      "1.0.0-alpha.1", "1.0.0-alpha.beta",
                               "1.0.0-beta",  "1.0.0-beta.2",     "1.0.0-beta.11", "1.0.0-rc.1",
                               "1.0.0",       "1.0.1",            "1.2.0",         "2.1.0",
                               "2.10.0"};
    // Both directions are checked, so a compare that returned the same sign whatever the order
    // would fail. The list includes the pairs that plain text order gets wrong: "beta.2" ranks
    // below "beta.11" and 2.1.0 below 2.10.0, since numbers compare as numbers, and 1.0.0 ranks
    // above its own "rc.1".
    for (std::size_t i = 1; i < std::size(ascending); ++i) {
        const auto lower = parse_version(ascending[i - 1]), higher = parse_version(ascending[i]);
        ASSERT_TRUE(lower && higher) << ascending[i];
        EXPECT_LT(compare(*lower, *higher), 0) << ascending[i - 1] << " < " << ascending[i];
        EXPECT_GT(compare(*higher, *lower), 0);
    }
    // Neither the leading "v" nor the build metadata takes part in the order.
    EXPECT_EQ(compare(*parse_version("v2.1.0+build.7"), *parse_version("2.1.0")), 0);
}

TEST(Semver, RejectsWhatIsNotASemanticVersion) {
    // Besides missing or extra parts, this covers leading zeros ("02.1.0", "2.1.0-01") and a '-'
    // or '+' with nothing after it.
    for (const char* bad : {"", "2.1", "2.1.0.1", "02.1.0", "2.1.0-", "2.1.0-01", "2.1.x", "2.1.0+", "latest"}) {
        EXPECT_FALSE(parse_version(bad)) << bad;
    }
}

TEST(Endpoint, ReplacesPlainAndPercentEncodedPlaceholders) {
    EXPECT_EQ(expand_endpoint("https://u.example/{{target}}/{{arch}}/{{current_version}}?v=%7B%7Bcurrent_version%7D%7D"
                              "&t=%7B%7Btarget%7D%7D",
                              "2.1.0"),
              "https://u.example/linux/" + arch_name() + "/2.1.0?v=2.1.0&t=linux");
    // Only the scheme, host and port survive; the path and query of the endpoint are replaced by
    // the fixed layout.
    EXPECT_EQ(expected_manifest_url("https://u.example:8443/x/{{target}}/latest.json?q=1"),
              "https://u.example:8443/update/linux/" + arch_name() + "/latest.json");
    EXPECT_TRUE(is_https("https://u.example/a"));
    EXPECT_FALSE(is_https("http://u.example/a"));
    EXPECT_FALSE(is_https("file:///etc/passwd"));
}

TEST(SignedVersion, TheTrustedCommentMustNameTheOfferedVersion) {
    struct Case {
        const char* comment;
        const char* offered;
        // Matched as a part of the message, so a row needs only the words that tell its reason
        // from the others. "version: 2.2.0" expects "signed as version ," because the blank ends
        // the token and leaves its value empty.
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {"version:2.2.0 veltrium update 0123abcd", "2.2.0", nullptr},
        {"timestamp:1765000000\tversion:v2.2.0\tfile:veltrium.deb", "2.2.0", nullptr},
        {"veltrium update version:3.0.0-beta.1", "3.0.0-beta.1", nullptr},
        {"version:2.0.0 veltrium update", "2.2.0", "signed as version 2.0.0, not as the offered version 2.2.0"},
        {"version:2.2.0-rc.1", "2.2.0", "signed as version 2.2.0-rc.1"},
        {"version:2.2.0", "latest", "not as the offered version latest"},
        {"version: 2.2.0", "2.2.0", "signed as version ,"},
        {"timestamp:1765000000\tfile:veltrium.deb", "2.2.0", "does not name the release's version"},
        {"release-version:2.2.0", "2.2.0", "does not name the release's version"},
        {"version:2.2.0 version:2.0.0", "2.2.0", "more than one version"},
    };
    for (const Case& c : cases) {
        try {
            check_signed_version(c.comment, c.offered);
            // Reached only when nothing was thrown, so a row that expects an error fails here.
            EXPECT_EQ(c.error, nullptr) << c.comment;
        } catch (const SignatureError& e) {
            // ASSERT leaves the test at once, which keeps the null pointer from reaching find()
            // below.
            ASSERT_NE(c.error, nullptr) << c.comment << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(UpdateCommands, RestartDoesNotWaitForUpdateWork) {
    // Every update thread is held by work that does not end (a silent server).
    app::WorkerPool pool(2);
    // One promise holds both workers: each job waits on its own copy of the shared future until
    // set_value.
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    for (int i = 0; i < 2; ++i) pool.post([held] { held.wait(); });

    bridge::Dispatcher dispatcher;
    bridge::EventHub events;
    // The path does not exist, so the restart is bound to fail and the test process is not
    // replaced by another program.
    register_commands(dispatcher, pool, events, config::Config{}, "/nonexistent/veltrium");
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    std::optional<std::pair<bool, nlohmann::json>> answer;
    dispatcher.dispatch("restart_app", nlohmann::json::object(), bridge::Reply([&](bool ok, const nlohmann::json& v) {
                            answer.emplace(ok, v);
                            g_main_loop_quit(loop);
                        }));
    // Ends the loop after ten seconds, so a restart stuck behind the workers shows up as a missing
    // answer instead of a test that hangs.
    const guint guard = g_timeout_add_seconds(10, [](gpointer l) {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    }, loop);
    g_main_loop_run(loop);
    g_source_remove(guard);
    g_main_loop_unref(loop);
    // Must come before the assertions: a failing ASSERT returns from the test, and the workers
    // would still be waiting.
    release.set_value();

    ASSERT_TRUE(answer.has_value()) << "restart_app waited behind the update work";
    EXPECT_FALSE(answer->first);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the system's reason after it open.
    EXPECT_EQ(answer->second.get<std::string>().rfind("Failed to restart: /nonexistent/veltrium", 0), 0u);
}

// A fake AppImage run in a temporary folder: the image file, its mount folder
// (with a space in its name) holding the program, and another program outside.
class AppImage : public ::testing::Test {
protected:
    void SetUp() override {
        gchar* dir = g_dir_make_tmp("veltrium-appimage-XXXXXX", nullptr);
        root_ = dir;
        g_free(dir);
        std::filesystem::create_directories(root_ / "mount point" / "usr" / "bin");
        // The files need only exist; their content is never run.
        for (const auto& file : {image(), root_ / "other.AppImage", inner(), outer()}) std::ofstream(file) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path image() const { return root_ / "Veltrium.AppImage"; }
    std::filesystem::path appdir() const { return root_ / "mount point"; }
    std::filesystem::path inner() const { return appdir() / "usr" / "bin" / "veltrium"; }
    std::filesystem::path outer() const { return root_ / "terminal"; }
    // A mount table line as the kernel writes it (spaces as \040).
    std::string mount_line(const std::filesystem::path& point, const std::filesystem::path& source,
                           const std::string& root = "/") const {
        // The blank separates the fields of the line, so the one in "mount point" has to be
        // written as \040 or the fields after it would shift. The root argument is the fourth
        // field, the part of the file system that is mounted: "/" for a whole image, something
        // else for a bind mount of a folder.
        std::string escaped;
        for (char c : point.string()) escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
        return "612 29 0:77 " + root + " " + escaped + " ro,nosuid,nodev - fuse.Veltrium.AppImage " +
               source.string() + " ro,user_id=1000\n";
    }
    // The entry for the root file system, present in each table so that the image's mount is not
    // the only line.
    std::string base_table() const { return "29 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"; }

    std::filesystem::path root_;
};

TEST_F(AppImage, TrustedOnlyWhenTheProgramRunsFromAMountOfThatImage) {
    const std::string mounted = base_table() + mount_line(appdir(), image());
    struct Case {
        const char* name;
        AppImageEnvironment env;
        bool trusted;
    };
    // Every refused row departs from the first in one respect. Where the image path itself is at
    // fault (gone, a folder, relative), the mount line names that same path, so a mismatch between
    // the two cannot be what causes the refusal. In the row with a covering mount, the later line
    // for the same folder counts, as that is the mount a program would see.
    const Case cases[] = {
        {"runs from the image", {image(), appdir(), inner(), mounted}, true},
        {"inherited by a program outside the mount", {image(), appdir(), outer(), mounted}, false},
        {"no APPDIR", {image(), "", inner(), mounted}, false},
        {"APPDIR is not a mount", {image(), appdir(), inner(), base_table()}, false},
        {"APPDIR is a mount of another image", {image(), appdir(), inner(), base_table() + mount_line(appdir(), root_ / "other.AppImage")}, false},
        {"APPDIR is a bind mount of part of a file system", {image(), appdir(), inner(), base_table() + mount_line(appdir(), image(), "/sub")}, false},
        {"another mount covers the image's", {image(), appdir(), inner(), mounted + mount_line(appdir(), "/dev/sda1")}, false},
        {"the image file is gone", {(root_ / "gone.AppImage").string(), appdir(), inner(), base_table() + mount_line(appdir(), root_ / "gone.AppImage")}, false},
        {"the image is a folder", {appdir().string(), appdir(), inner(), base_table() + mount_line(appdir(), appdir())}, false},
        {"a relative image path", {"Veltrium.AppImage", appdir(), inner(), base_table() + mount_line(appdir(), "Veltrium.AppImage")}, false},
    };
    for (const Case& c : cases) {
        // A refusal is compared as an empty path, which no accepted image can equal.
        EXPECT_EQ(running_appimage(c.env).value_or(""), c.trusted ? image() : std::filesystem::path()) << c.name;
    }
}

// Both variables name a real image, as a program started from inside an AppImage would inherit
// them, but the running program lies outside the mount. The target must then be that program's own
// file.
TEST_F(AppImage, AnInheritedAppImageVariableDoesNotRedirectTheInstall) {
    ::setenv("APPIMAGE", image().c_str(), 1);
    ::setenv("APPDIR", appdir().c_str(), 1);
    // The environment belongs to the whole process, so the variables are cleared right after this
    // call and before the checks, and later tests do not see them.
    const InstallTarget target = detect_install_target(outer());
    ::unsetenv("APPIMAGE");
    ::unsetenv("APPDIR");
    EXPECT_EQ(target.kind, InstallTarget::Kind::ReplaceFile);
    EXPECT_EQ(target.file, outer());
}

TEST(Manifest, RefusesAnOverlongDateInsteadOfOverflowingTheStack) {
    // A fraction of a million digits must end in a ManifestError that the caller can handle.
    const nlohmann::json manifest = {{"version", "1.0.0"},
                                     {"pub_date", "2026-01-01T00:00:00." + std::string(1'000'000, '1') + "Z"},
                                     {"url", "https://u.example/p"},
                                     {"signature", "c2ln"}};
    EXPECT_THROW(parse_manifest(manifest), ManifestError);
    // Nine digits are accepted and then dropped from the output. The offset is kept as given: the
    // time stays 00:00:00 +02:00 and is not converted to UTC.
    EXPECT_EQ(parse_manifest({{"version", "1.0.0"},
                              {"pub_date", "2026-01-01T00:00:00.123456789+02:00"},
                              {"url", "https://u.example/p"},
                              {"signature", "c2ln"}})
                  .date,
              "2026-01-01 00:00:00 +02:00");
    // The year keeps its leading zeros, and "Z" is written out as +00:00.
    EXPECT_EQ(parse_manifest({{"version", "1.0.0"}, {"pub_date", "0073-03-01T10:00:00Z"}, {"url", "https://u.example/p"}, {"signature", "c2ln"}})
                  .date,
              "0073-03-01 10:00:00 +00:00");
}

}  // namespace
}  // namespace veltrium::update
