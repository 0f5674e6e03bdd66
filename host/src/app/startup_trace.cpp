#include "app/startup_trace.hpp"

#include "glib_ptr.hpp"

#include <chrono>
#include <cstdio>

namespace veltrium::app {

namespace {

void print_trace(const char* what) {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::printf("trace: %s %lld\n", what, static_cast<long long>(now));
    std::fflush(stdout);
}

}  // namespace

void install_startup_trace(WebKitUserContentManager* content, WebKitWebView* view) {
    g_signal_connect(content, "script-message-received::startupTrace",
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult*, gpointer) {
                         print_trace("first-script");
                     }),
                     nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "startupTrace");
    WebKitUserScript* script = webkit_user_script_new(
        "window.webkit.messageHandlers.startupTrace.postMessage(0);", WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_FINISHED) print_trace("load-finished");
                     }),
                     nullptr);
}

}  // namespace veltrium::app
