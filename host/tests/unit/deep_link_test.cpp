/*
 * Pins down how deep links are recognised, kept, logged and registered with the desktop. Two
 * recognisers are compared on purpose: a plain prefix test, and a URL parser that is looser about
 * case but refuses malformed links. The remaining tests cover the slot for the link the program
 * was started with, the masking of secrets before logging, and the quoting of a program path for a
 * desktop entry.
 */
#include "deeplink/deep_link.hpp"
#include "deeplink/desktop_entry.hpp"
#include "deeplink/redact.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrium::deeplink {
namespace {

TEST(DeepLink, PrefixIsByteWiseAndCaseSensitive) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"veltrium://a", true},
        {"veltrium://", true},
        {"veltrium://auth?token=abc", true},
        {"VELTRIUM://a", false},
        {"Veltrium://a", false},
        {" veltrium://a", false},
        {"veltrium:/a", false},
        {"veltrium:a", false},
        {"xveltrium://a", false},
        {"", false},
    };
    for (const auto& [arg, expected] : cases) EXPECT_EQ(is_deep_link(arg), expected) << arg;

    // Links come back in argument order, with the program name, plain words and the upper-case
    // scheme left out.
    const std::vector<std::string> args = {"/usr/bin/veltrium", "x", "veltrium://a", "VELTRIUM://c", "veltrium://b"};
    EXPECT_EQ(deep_links(args), (std::vector<std::string>{"veltrium://a", "veltrium://b"}));
}

TEST(DeepLink, InitialSlotKeepsTheFirst) {
    InitialDeepLink slot;
    EXPECT_FALSE(slot.get().has_value());
    EXPECT_TRUE(slot.store("veltrium://one"));
    // The refused store must also leave the stored link unchanged, which the next line checks.
    EXPECT_FALSE(slot.store("veltrium://two"));
    EXPECT_EQ(slot.get(), "veltrium://one");
}

TEST(DeepLink, UrlSchemeServiceTakesTheFirstParsedUrl) {
    const std::vector<std::string> schemes = {"veltrium"};
    using Args = std::vector<std::string>;
    EXPECT_EQ(first_scheme_url(Args{"prog", "x", "https://a", "veltrium://a?token=t", "veltrium://b"}, schemes),
              "veltrium://a?token=t");
    // A URL parser ignores the scheme's case, unlike the deep-link prefix test.
    EXPECT_EQ(first_scheme_url(Args{"prog", "VELTRIUM://a"}, schemes), "veltrium://a");
    EXPECT_EQ(first_scheme_url(Args{"prog", " veltrium://a", "veltrium", "--flag"}, schemes), std::nullopt);
    EXPECT_EQ(first_scheme_url(Args{"prog", std::string("veltrium://a\0b", 14)}, schemes), std::nullopt);
    // Its dot segments removed, this one would be "veltrium://x", whose host is not "x".
    EXPECT_EQ(first_scheme_url(Args{"prog", "veltrium:/.//x", "veltrium://b"}, schemes), "veltrium://b");
    // A host whose decoded form would read as a query, or a link with control characters.
    EXPECT_EQ(first_scheme_url(Args{"prog", "veltrium://x%3Ftoken=t", "veltrium://b"}, schemes), "veltrium://b");
    EXPECT_EQ(first_scheme_url(Args{"prog", "veltrium://a?x=\x01", "veltrium://b"}, schemes), "veltrium://b");
}

TEST(DeepLink, LoggedLinksCarryNoSecrets) {
    // Names are matched after decoding and without regard to case, yet logged as written:
    // "%74oken" is masked but stays "%74oken". The value runs from the first '=' to the next '&'
    // or '#', so "token==SECRET=" leaves nothing of it behind. A newline becomes %0A, which keeps
    // a link from starting a log line of its own.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"veltrium://auth?token=SECRET", "veltrium://auth?token=[redacted]"},
        {"veltrium://auth?a=1&token=SECRET&b=2", "veltrium://auth?a=1&token=[redacted]&b=2"},
        {"veltrium://auth?TOKEN=SECRET&Token=SECRET", "veltrium://auth?TOKEN=[redacted]&Token=[redacted]"},
        {"veltrium://auth?%74oken=SECRET", "veltrium://auth?%74oken=[redacted]"},
        {"veltrium://x?access_token=SECRET&jwt=SECRET&password=SECRET&api_key=SECRET&code=SECRET",
         "veltrium://x?access_token=[redacted]&jwt=[redacted]&password=[redacted]&api_key=[redacted]&code=[redacted]"},
        {"veltrium://auth#token=SECRET", "veltrium://auth#token=[redacted]"},
        {"veltrium://auth?token=SECRET#x=1&session=SECRET", "veltrium://auth?token=[redacted]#x=1&session=[redacted]"},
        {"veltrium://auth?token==SECRET=", "veltrium://auth?token=[redacted]"},
        {"veltrium://a", "veltrium://a"},
        {"veltrium://a?page=2&&x", "veltrium://a?page=2&&x"},
        {"veltrium://a?x=1\nInitial deep link: forged", "veltrium://a?x=1%0AInitial deep link: forged"},
    };
    for (const auto& [link, logged] : cases) EXPECT_EQ(loggable_link(link), logged) << link;
}

TEST(DesktopEntry, ExecArgumentsAreQuoted) {
    EXPECT_EQ(quote_exec_arg("/opt/Veltrium/veltrium"), "\"/opt/Veltrium/veltrium\"");
    // Two layers of escaping add up: '$' first becomes \$ and then, as backslashes are doubled,
    // \\$ in the file. A backslash itself therefore ends as four, as the next check shows, and '%'
    // is doubled so that "%u" is not taken for a field code.
    EXPECT_EQ(quote_exec_arg("/a b/$HOME`x`\"q\"%u"), "\"/a b/\\\\$HOME\\\\`x\\\\`\\\\\"q\\\\\"%%u\"");
    EXPECT_EQ(quote_exec_arg("/a\\b"), "\"/a\\\\\\\\b\"");
}

}  // namespace
}  // namespace veltrium::deeplink
