#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace veltrium::app {

// Applies decide_navigation to every navigation and new-window request of a
// view. Must outlive the views it guards.
class NavigationGuard {
public:
    using OpenExternally = std::function<void(const std::string& url)>;

    NavigationGuard(std::string app_origin, OpenExternally open_externally)
        : app_origin_(std::move(app_origin)), open_externally_(std::move(open_externally)) {}

    void guard(WebKitWebView* view);

private:
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);

    std::string app_origin_;
    OpenExternally open_externally_;
};

}  // namespace veltrium::app
