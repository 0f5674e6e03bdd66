/*
 * Checks which URLs may be handed to the desktop, and in what form. The table test calls the
 * policy function directly. The fixture goes through the bridge command instead, with an opener
 * built on a temporary file from which the handed-over URLs are read back. Together they show that
 * a refused URL gets an error and leaves no trace in that file.
 */
#include "opener/opener.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace veltrium::opener {
namespace {

TEST(Opener, UrlTable) {
    struct Case {
        std::string url;
        std::optional<std::string> opened;  // nullopt: refused
    };
    // Accepted URLs are compared in their rewritten form: the scheme is lower-cased, the host
    // keeps its case but loses its percent-encoding, and mail parameters that attach files are
    // dropped. Those names are matched decoded and in any case, so "%61ttach" goes too, and the
    // '?' goes with the last parameter. In the NUL case, the length 21 covers the 20 characters
    // before the NUL and the NUL itself.
    const std::vector<Case> cases = {
        {"http://example.com/", "http://example.com/"},
        {"https://example.com/a?b=c#d", "https://example.com/a?b=c#d"},
        {"HTTPS://EXAMPLE.COM", "https://EXAMPLE.COM"},
        {"https://[::1]:8443/x", "https://[::1]:8443/x"},
        {"https://user@example.com/", "https://user@example.com/"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"mailto:a@b.c?subject=Hi&body=x", "mailto:a@b.c?subject=Hi&body=x"},
        {"mailto:a@b.c?attach=file:///etc/passwd&subject=Hi", "mailto:a@b.c?subject=Hi"},
        {"mailto:a@b.c?subject=Hi&ATTACHMENT=%2Fetc%2Fpasswd", "mailto:a@b.c?subject=Hi"},
        {"mailto:a@b.c?%61ttach=file:///x", "mailto:a@b.c"},
        {"tel:+390612345", "tel:+390612345"},
        // No proper host.
        {"https://x y/", std::nullopt},
        {"http:foo", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://ex%61mple.com/", "https://example.com/"},
        {"https://exa_mple.com/", std::nullopt},
        // An encoded colon in the host: only an IPv6 address may hold one.
        {"https://%3attach", std::nullopt},
        {"https://a%3ab/", std::nullopt},
        // Control characters, spaces and raw non-ASCII text.
        {"https://example.com/a\nb", std::nullopt},
        {"https://example.com/\tx", std::nullopt},
        {"https://example.com/a b", std::nullopt},
        {"https://example.com/\x7f", std::nullopt},
        {"https://ex\xc3\xa4mple.com/", std::nullopt},
        {std::string("https://example.com/\0x", 21), std::nullopt},
        // Other schemes.
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"veltrium://auth?token=t", std::nullopt},
        {"app://localhost/", std::nullopt},
        {"smb://host/share", std::nullopt},
        {"ftp://example.com/", std::nullopt},
        {"data:text/html,x", std::nullopt},
        {"", std::nullopt},
        {"/relative", std::nullopt},
        // Dot segments that leave a path starting with "//" and no host.
        {"mailto:/.//x", std::nullopt},
        {"tel:/..//x", std::nullopt},
        {"mailto://h//x", std::nullopt},
    };
    for (const Case& c : cases) {
        const Openable result = openable(c.url);
        // Folding a refusal into nullopt lets one comparison check both the decision and the
        // rewritten URL.
        EXPECT_EQ(result.ok() ? std::optional<std::string>(result.url) : std::nullopt, c.opened) << c.url;
    }
    EXPECT_EQ(openable("ftp://example.com").refusal, "not allowed to open URLs with scheme `ftp`");
}

// Runs the open_url command against a temporary record file. Members are built in declaration
// order, so record_ must stay ahead of opener_, which takes its path; dispatcher_ comes last and
// is therefore destroyed before the opener whose commands it holds.
class OpenUrlCommand : public ::testing::Test {
protected:
    OpenUrlCommand() : record_(make_record()), opener_(record_) { opener_.register_commands(dispatcher_); }
    ~OpenUrlCommand() override { std::remove(record_.c_str()); }

    static std::string make_record() {
        gchar* path = nullptr;
        // GLib creates the file and returns it open. Only the name is needed, so the descriptor is
        // closed at once; the name is GLib's allocation and must go back through g_free.
        const int fd = g_file_open_tmp("opener-XXXXXX", &path, nullptr);
        close(fd);
        std::string result = path;
        g_free(path);
        return result;
    }
    std::pair<bool, nlohmann::json> call(const nlohmann::json& args) {
        // The reply writes to this local by reference, so it has to arrive before dispatch
        // returns. If it does not, the preset value stays and the test's comparison fails.
        std::pair<bool, nlohmann::json> answer{false, "unanswered"};
        dispatcher_.dispatch("opener.open_url", args,
                             bridge::Reply([&](bool ok, const nlohmann::json& v) { answer = {ok, v}; }));
        return answer;
    }
    std::string recorded() const {
        std::ifstream in(record_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string record_;
    Opener opener_;
    bridge::Dispatcher dispatcher_;
};

TEST_F(OpenUrlCommand, HandsAllowedUrlsToTheDesktopAndRefusesTheRest) {
    EXPECT_EQ(call({{"url", "https://example.com/sign-in"}}), std::make_pair(true, nlohmann::json()));
    // A null "with" is treated as if it were absent, while naming a program, as in the call two
    // lines below, is refused.
    EXPECT_EQ(call({{"url", "mailto:a@b.c?attach=/etc/passwd"}, {"with", nullptr}}),
              std::make_pair(true, nlohmann::json()));
    EXPECT_FALSE(call({{"url", "file:///etc/passwd"}}).first);
    EXPECT_FALSE(call({{"url", "https://example.com/"}, {"with", "/bin/sh"}}).first);
    EXPECT_EQ(call({{"url", 5}}).second, "invalid args `url` for command `open_url`: expected a string");
    // Two lines for five calls: the refused ones never reached the desktop, and the mail address
    // was recorded without its attachment.
    EXPECT_EQ(recorded(), "https://example.com/sign-in\nmailto:a@b.c\n");
}

}  // namespace
}  // namespace veltrium::opener
