#pragma once

#include "assets/table.hpp"
#include "config/config.hpp"

namespace veltrium::app {

struct Generated {
    config::Config config;
    assets::Table table;
};

// Builds the configuration and the asset table on a thread with an 8 MiB
// stack and waits for it. Aborts with "unable to create thread with 8MiB
// stack" if the thread cannot start; exits with status 101 after a fatal
// line on stderr if building fails.
Generated build_generated();

}  // namespace veltrium::app
