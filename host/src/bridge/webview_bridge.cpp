/*
 * Connects a WebKit view to the router and the event hub. install() puts the scripts and the `ipc`
 * handler on the content manager, and attach() ties events to one view. A page message arrives in
 * on_message(), gets a Reply and goes to the router with the origin of the page shown now; host
 * events go out through the sink set in attach(). Both directions compare that origin with the
 * app's, so a view that has moved to another site is cut off.
 */
#include "bridge/webview_bridge.hpp"

#include "bridge/ipc_script.hpp"
#include "bridge/origin.hpp"
#include "glib_ptr.hpp"

#include <memory>

namespace veltrium::bridge {

namespace {

void add_script(WebKitUserContentManager* manager, const std::string& source, const char* const* allow) {
    GPtr<WebKitUserScript, webkit_user_script_unref> script(webkit_user_script_new(
        source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow,
        nullptr));
    webkit_user_content_manager_add_script(manager, script.get());
}

// Answers the page with {"ok": bool, "value": ...} as JSON text; the page
// script resolves or rejects its promise from it.
Reply make_reply(JSCValue* message, WebKitScriptMessageReply* raw) {
    // The answer may come long after on_message() has returned, so the context and the WebKit
    // reply are each kept by a reference of their own.
    GObjectPtr<JSCContext> context = retain(jsc_value_get_context(message));
    std::shared_ptr<WebKitScriptMessageReply> reply(webkit_script_message_reply_ref(raw),
                                                    ReleaseWith<webkit_script_message_reply_unref>{});
    // Reply stores this in a std::function, which needs a copyable callable, so the context moves
    // from its unique owner to a shared one.
    return Reply([context = std::shared_ptr<JSCContext>(context.release(), GObjectUnref{}),
                  reply](bool ok, const nlohmann::json& value) {
        const nlohmann::json answer = {{"ok", ok}, {"value", value}};
        const std::string text = answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // dump() escapes control characters, so no NUL can cut the C string short.
        GObjectPtr<JSCValue> js(jsc_value_new_string(context.get(), text.c_str()));
        webkit_script_message_reply_return_value(reply.get(), js.get());
    });
}

std::string without_port(const std::string& origin) {
    const auto host_start = origin.find("://");
    const auto colon = origin.rfind(':');
    return host_start != std::string::npos && colon > host_start ? origin.substr(0, colon) : origin;
}

}  // namespace

WebViewBridge::WebViewBridge(const Router& router, EventHub& events, std::string app_origin, std::string token)
    : router_(router), events_(events), app_origin_(std::move(app_origin)), token_(std::move(token)) {}

void WebViewBridge::install(WebKitUserContentManager* manager, std::span<const std::string_view> page_scripts) {
    // Script patterns cannot name a port; the router checks the full origin.
    const std::string pattern = without_port(app_origin_) + "/*";
    const char* const allow[] = {pattern.c_str(), nullptr};
    // Goes first so that it has taken its copies of JSON.stringify and postMessage before the page
    // scripts run.
    add_script(manager, ipc_script(token_, app_origin_), allow);
    for (std::string_view script : page_scripts) add_script(manager, std::string(script), allow);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "ipc", nullptr);
    g_signal_connect(manager, "script-message-with-reply-received::ipc", G_CALLBACK(on_message), this);
}

void WebViewBridge::attach(WebKitWebView* view) {
    view_ = view;
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
    events_.set_sink([this](const std::string& script) {
        // An event raised while a page of another origin is shown is dropped, not queued.
        if (view_ == nullptr || page_origin() != app_origin_) return;
        webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    });
    // The view pointer would dangle after this; clearing it makes the sink and page_origin() stop
    // using it.
    g_signal_connect_swapped(view, "destroy", G_CALLBACK(+[](WebViewBridge* self) {
                                 self->view_ = nullptr;
                                 self->events_.reset();
                             }),
                             this);
}

std::string WebViewBridge::page_origin() const {
    const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
    return uri != nullptr ? origin_of(uri) : "null";
}

gboolean WebViewBridge::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* raw,
                                   gpointer data) {
    auto* self = static_cast<WebViewBridge*>(data);
    const Reply reply = make_reply(message, raw);
    if (!jsc_value_is_string(message)) {
        reply.reject("invalid message: expected JSON text");
        return TRUE;
    }
    GCharPtr text(jsc_value_to_string(message));
    self->router_.handle(self->page_origin(), text.get(), reply);
    return TRUE;
}

void WebViewBridge::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // Before the commit the old page is still shown and its listeners are in use; waiting for the
    // finished load would wipe those the new page has already registered.
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<WebViewBridge*>(data)->events_.reset();
}

}  // namespace veltrium::bridge
