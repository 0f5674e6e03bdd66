#pragma once

#include "config/config.hpp"

#include <string>

namespace veltrium::app {

struct LaunchOptions {
    bool automation = false;    // --automation: driven by WebKitWebDriver
    std::string dev_url;        // --dev or VELTRIUM_DEV_URL: load the client from the dev server
    std::string opener_record;  // VELTRIUM_OPENER_RECORD: tests record opened URLs in this file
    bool startup_trace = false; // VELTRIUM_STARTUP_TRACE: the start-up benchmark reads timing lines
};

// Reads the switches among the arguments and the environment. The switches
// stay in the argument list; they are never deep links.
LaunchOptions parse_launch_options(int argc, char** argv, const config::Config& config);

// Whether some process owns `name` on the session bus (false without a bus).
bool session_bus_name_taken(const std::string& name);

}  // namespace veltrium::app
