#pragma once

#include "app/worker_pool.hpp"
#include "bridge/background.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "config/config.hpp"
#include "update/updater.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace veltrium::update {

using Log = std::function<void(const std::string& line)>;
using Emit = std::function<void(const std::string& event, const nlohmann::json& payload)>;

// The updater settings of this build for the program at `executable`. Builds
// with test hooks let the environment point them at a test server:
// VELTRIUM_UPDATE_ENDPOINT, VELTRIUM_UPDATE_PUBKEY, VELTRIUM_UPDATE_CA (a
// certificate file trusted instead of the system store) and
// VELTRIUM_UPDATE_RECORD (a file that records the package tool's argument
// list instead of running it).
UpdaterSettings build_settings(const config::Config& config, const std::filesystem::path& executable);

// The two commands' work, with their diagnostic lines and rejection texts.
bridge::Outcome check_for_updates(const UpdaterSettings& settings, const Log& log);
bridge::Outcome install_update(const UpdaterSettings& settings, const Log& log, const Emit& emit);

// Adds check_for_updates, install_update and restart_app as background work
// on `pool`; progress events reach the page in order through the main loop.
// Also removes downloads an interrupted update left behind.
void register_commands(bridge::Dispatcher& dispatcher, app::WorkerPool& pool, bridge::EventHub& events,
                       const config::Config& config, const std::filesystem::path& executable);

}  // namespace veltrium::update
