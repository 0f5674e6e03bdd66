#pragma once

#include "bridge/events.hpp"
#include "bridge/router.hpp"

#include <webkit2/webkit2.h>

#include <span>
#include <string>
#include <string_view>

namespace veltrium::bridge {

// Joins one webview to the router (calls in) and the event hub (events out).
// Must outlive the view.
class WebViewBridge {
public:
    WebViewBridge(const Router& router, EventHub& events, std::string app_origin, std::string token);

    // Adds the bridge script and `page_scripts` at document start of the
    // app origin's top frame, and the "ipc" message handler.
    void install(WebKitUserContentManager* manager, std::span<const std::string_view> page_scripts);

    // Routes the manager's messages as calls from this view; events go to it.
    void attach(WebKitWebView* view);

private:
    static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                               gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    std::string page_origin() const;

    const Router& router_;
    EventHub& events_;
    std::string app_origin_;
    std::string token_;
    WebKitWebView* view_ = nullptr;  // owned by its window
};

}  // namespace veltrium::bridge
