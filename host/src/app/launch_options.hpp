#pragma once

#include "config/config.hpp"

#include <gio/gio.h>

#include <string>

namespace veltrium::app {

struct LaunchOptions {
    bool automation = false;    // --automation: driven by WebKitWebDriver
    std::string dev_url;        // --dev or VELTRIUM_DEV_URL: load the client from the dev server
    std::string opener_record;  // VELTRIUM_OPENER_RECORD: tests record opened URLs in this file
    bool startup_trace = false; // VELTRIUM_STARTUP_TRACE: the start-up benchmark reads timing lines
};

// Declares --automation, --dev and --version, and the help text; GApplication takes them out of the
// arguments the command-line handler sees.
void add_launch_switches(GApplication* app);

// The switches GApplication parsed, and the development and test settings
// of the environment.
LaunchOptions read_launch_options(GVariantDict* switches, const config::Config& config);

// Whether some process owns `name` on the session bus (false without a bus).
bool session_bus_name_taken(const std::string& name);

}  // namespace veltrium::app
