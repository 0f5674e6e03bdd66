/*
 * Hooks the web context's automation signal so that a starting session learns the application's
 * name and version and gets the main window's web view. Enabling stores the callback first; both
 * handlers then receive the same Automation pointer.
 */
#include "app/automation.hpp"

#include "glib_ptr.hpp"

namespace veltrium::app {

void Automation::enable(WebKitWebContext* context, ViewSource main_view) {
    main_view_ = std::move(main_view);
    webkit_web_context_set_automation_allowed(context, TRUE);
    // The signal keeps the bare pointer without owning it, and the session handler passes it on to
    // the web-view handler.
    g_signal_connect(context, "automation-started", G_CALLBACK(on_started), this);
}

void Automation::on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    // The driver asks for a browser by this name.
    const GPtr<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), "veltrium");
    webkit_application_info_set_version(info.get(), 2, 1, 0);
    webkit_automation_session_set_application_info(session, info.get());
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
}

WebKitWebView* Automation::on_create_web_view(WebKitAutomationSession*, gpointer self) {
    // The view is looked up when the driver asks for it, not when automation is enabled.
    return static_cast<Automation*>(self)->main_view_();
}

}  // namespace veltrium::app
