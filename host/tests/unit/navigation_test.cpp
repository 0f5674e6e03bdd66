#include "app/navigation_policy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrium::app {
namespace {

TEST(NavigationPolicy, MainWindowOnlyShowsTheAppOrigin) {
    struct Case {
        std::string url;
        bool new_window;
        bool user_action;
        Navigation expected;
    };
    const Navigation show = Navigation::Show, open = Navigation::OpenExternally, drop = Navigation::Drop;
    const std::vector<Case> cases = {
        {"app://localhost/", false, false, show},
        {"app://localhost/inter/chat/1", false, true, show},
        {"app://localhost/settings", true, true, show},
        // Links the user follows: web and mail go to the desktop.
        {"https://evil.example/x", true, true, open},  // middle-click, target=_blank
        {"https://evil.example/x", false, true, open},
        {"http://127.0.0.1:9/elsewhere", true, true, open},
        {"mailto:a@b.example", false, true, open},
        {"mailto:a@b.example?attach=/etc/passwd", true, true, open},  // the opener drops the attachment
        // Anything else never reaches the window or the desktop.
        {"https://evil.example/x", false, false, drop},  // script or redirect
        {"https://evil.example/x", true, false, drop},   // window.open without a click
        {"data:text/html,<script>alert(1)</script>", false, true, drop},
        {"data:text/html,<script>alert(1)</script>", true, true, drop},
        {"smb://host/share", false, true, drop},
        {"ftp://example.com/", true, true, drop},
        {"veltrium://auth?token=x", false, true, drop},
        {"javascript:alert(1)", false, true, drop},
        {"tel:+390612345", false, true, drop},
        {"about:blank", false, false, drop},
        {"file:///etc/passwd", false, true, drop},
        {"app://evil.example/", false, true, drop},
        {"app://localhost:8080/", false, true, drop},
        {"https://x y/", true, true, drop},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decide_navigation({c.url, c.new_window, c.user_action}, "app://localhost"), c.expected)
            << c.url << " new_window=" << c.new_window << " user_action=" << c.user_action;
    }
    // The development origin is matched with its port.
    EXPECT_EQ(decide_navigation({"http://localhost:1420/x", false, false}, "http://localhost:1420"), show);
    EXPECT_EQ(decide_navigation({"http://localhost:1421/x", false, false}, "http://localhost:1420"), drop);
}

}  // namespace
}  // namespace veltrium::app
