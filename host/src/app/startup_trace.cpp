/*
 * Connects page messages, resource starts and load completion to the shared trace printer. Install
 * it before the page starts loading, since the script is injected at document start and earlier
 * signals are not replayed.
 */
#include "app/startup_trace.hpp"

#include "app/startup_trace_messages.hpp"
#include "glib_ptr.hpp"

#include <string>

namespace veltrium::app {

void install_startup_trace(WebKitUserContentManager* content, WebKitWebView* view) {
    // The signal detail, the handler name registered below and the name used in the page script
    // must be the same. Connecting before registering means no message can arrive unheard.
    g_signal_connect(content, "script-message-received::startupTrace",
                     G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
                         GCharPtr text(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
                         print_startup_trace(text.get());
                     }),
                     nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "startupTrace");
    WebKitUserScript* script = webkit_user_script_new(kStartupTraceScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    // The manager holds its own reference to the script.
    webkit_user_script_unref(script);
    g_signal_connect(view, "resource-load-started",
                     G_CALLBACK(+[](WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer) {
                         print_startup_trace(std::string("resource ") + webkit_web_resource_get_uri(resource));
                     }),
                     nullptr);
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                         if (event == WEBKIT_LOAD_FINISHED) print_startup_trace("load-finished");
                     }),
                     nullptr);
}

}  // namespace veltrium::app
