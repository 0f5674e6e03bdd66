/*
 * Builds the set of commands the main window may call and answers lookups against it. The table
 * groups operations by service, main_window_defaults() flattens it into full names such as
 * `events.listen`, and allows() looks for an exact match. A new dotted command also has to be
 * listed here, or these defaults refuse it.
 */
#include "bridge/permissions.hpp"

#include <initializer_list>

namespace veltrium::bridge {

namespace {

// Holds views only: the names are string literals, and the operation lists live as long as the
// static table.
struct Grant {
    std::string_view service;
    std::initializer_list<std::string_view> operations;
};

// Each service's default set; notably ble.check_permissions is left out.
const Grant kMainWindowGrants[] = {
    {"events", {"listen", "unlisten", "emit", "emit_to"}},
    {"app", {"version", "identifier", "shell_version"}},
    {"window",
     {"inner_position", "outer_position", "inner_size", "outer_size", "scale_factor", "current_monitor",
      "primary_monitor", "available_monitors", "monitor_from_point", "is_fullscreen", "is_minimized",
      "is_maximized", "is_focused", "is_decorated", "is_resizable", "is_maximizable", "is_minimizable",
      "is_closable", "is_visible", "title", "theme", "internal_toggle_maximize"}},
    {"webview", {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"}},
    {"opener", {"open_url", "reveal_item_in_dir"}},
    {"updater", {"check", "download", "install", "download_and_install"}},
    {"url_scheme", {"get_current"}},
    {"ble",
     {"scan", "stop_scan", "scanning_state", "connect", "disconnect", "connection_state", "send",
      "send_string", "recv", "recv_string", "subscribe", "subscribe_string", "unsubscribe"}},
};

}  // namespace

Permissions Permissions::main_window_defaults() {
    Permissions p;
    for (const Grant& grant : kMainWindowGrants) {
        for (std::string_view op : grant.operations) {
            p.granted_.insert(std::string(grant.service) + "." + std::string(op));
        }
    }
    return p;
}

bool Permissions::allows(std::string_view command) const {
    // `reload` has no dot and passes without a lookup; `ble.scan` passes because it is in the
    // default set, and `ble.check_permissions` does not.
    if (command.find('.') == std::string_view::npos) return true;
    return granted_.find(command) != granted_.end();
}

}  // namespace veltrium::bridge
