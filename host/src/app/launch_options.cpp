/*
 * Covers what is settled before a window exists: it declares the command-line switches, merges the
 * parsed ones with environment variables into LaunchOptions, and asks the session bus whether a
 * name has an owner.
 */
#include "app/launch_options.hpp"

#include "glib_ptr.hpp"

#include <gio/gio.h>

namespace veltrium::app {

void add_launch_switches(GApplication* app) {
    // The null argument pointers make GApplication record given switches in its options
    // dictionary, where read_launch_options finds them by name. The empty entry ends the list.
    static const GOptionEntry kSwitches[] = {
        {"automation", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE, nullptr,
         "Let WebKitWebDriver drive the window", nullptr},
        {"dev", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE, nullptr,
         "Load the client from the development server", nullptr},
        {"version", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE, nullptr, "Print the version and exit", nullptr},
        {},
    };
    g_application_add_main_option_entries(app, kSwitches);
    g_application_set_option_context_parameter_string(app, "[veltrium://LINK]");
    g_application_set_option_context_summary(
        app,
        "Opens the Veltrium window, or brings the running one forward.\n\n"
        "A veltrium:// link given as an argument (such as the sign-in link the browser opens after you\n"
        "sign in) is handed to the window, which signs you in or opens what the link names; other\n"
        "arguments are ignored.");
}

LaunchOptions read_launch_options(GVariantDict* switches, const config::Config& config) {
    LaunchOptions options;
    options.automation = g_variant_dict_contains(switches, "automation");
    if (g_variant_dict_contains(switches, "dev")) options.dev_url = config.dev_server_url;
    // Runs after the --dev check, so a non-empty variable wins over the configured address. An
    // empty one counts as unset and leaves the --dev choice in place.
    if (const char* url = g_getenv("VELTRIUM_DEV_URL"); url != nullptr && *url != '\0') options.dev_url = url;
    if (const char* file = g_getenv("VELTRIUM_OPENER_RECORD")) options.opener_record = file;
    // Presence alone counts: VELTRIUM_STARTUP_TRACE=0 also turns tracing on.
    options.startup_trace = g_getenv("VELTRIUM_STARTUP_TRACE") != nullptr;
    return options;
}

bool session_bus_name_taken(const std::string& name) {
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus) return false;
    // Blocks the calling thread for up to 5000 ms. A timeout, a bus error or a reply of another
    // type gives null, which is reported as not taken.
    GVariantPtr reply(g_dbus_connection_call_sync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    if (!reply) return false;
    gboolean taken = FALSE;
    g_variant_get(reply.get(), "(b)", &taken);
    return taken;
}

}  // namespace veltrium::app
