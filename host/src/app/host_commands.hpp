#pragma once

#include "bridge/dispatcher.hpp"
#include "config/config.hpp"
#include "deeplink/deep_link.hpp"

namespace veltrium::app {

// greet, get_initial_deep_link, app.version, app.identifier. The config and
// the slot must outlive the dispatcher.
void register_host_commands(bridge::Dispatcher& dispatcher, const config::Config& config,
                            const deeplink::InitialDeepLink& initial_deep_link);

}  // namespace veltrium::app
