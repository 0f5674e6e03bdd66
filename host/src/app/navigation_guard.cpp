/*
 * Turns WebKit's policy signal into a call to decide_navigation and carries out the verdict: let
 * the load go on, redirect it into the same view, hand the URL to the opener callback, or cancel
 * it.
 */
#include "app/navigation_guard.hpp"

#include "app/navigation_policy.hpp"

namespace veltrium::app {

void NavigationGuard::guard(WebKitWebView* view) {
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
}

gboolean NavigationGuard::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer data) {
    // Responses keep WebKit's default handling. The cast to a navigation decision below is valid
    // only for the two remaining types.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    const auto& self = *static_cast<NavigationGuard*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const std::string url = webkit_uri_request_get_uri(request);
    const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    // Button 0 means no mouse button was involved. The link-clicked type also covers a link
    // activated from the keyboard.
    const bool user_action = webkit_navigation_action_get_mouse_button(action) != 0 ||
                             webkit_navigation_action_get_navigation_type(action) ==
                                 WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    switch (decide_navigation({url, new_window, user_action}, self.app_origin_)) {
        case Navigation::Show:
            if (!new_window) return FALSE;  // WebKit goes ahead
            // One window: a page of the app asked for in a new one opens here.
            webkit_web_view_load_request(view, request);
            break;
        case Navigation::OpenExternally:
            self.open_externally_(url);
            break;
        case Navigation::Drop:
            break;
    }
    // Cancels the original request, also for an app page that asked for a new window: its load
    // into this view is a separate navigation, which comes back here with new_window false and
    // goes ahead.
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace veltrium::app
