#pragma once

#include <webkit2/webkit2.h>

#include <functional>

namespace veltrium::app {

// Lets WebKitWebDriver drive the main window: automation is allowed on the
// context, and each session's web view is the one `main_view` gives.
class Automation {
public:
    using ViewSource = std::function<WebKitWebView*()>;

    // `this` must outlive the context.
    void enable(WebKitWebContext* context, ViewSource main_view);

private:
    static void on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

    ViewSource main_view_;
};

}  // namespace veltrium::app
