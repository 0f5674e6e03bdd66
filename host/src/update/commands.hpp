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
// VELTRIUM_UPDATE_PKEXEC (a program started in place of /usr/bin/pkexec for a
// Debian install, with the same arguments and standard input).
UpdaterSettings build_settings(const config::Config& config, const std::filesystem::path& executable);

// The two commands' work, with their diagnostic lines and rejection texts.
bridge::Outcome check_for_updates(const UpdaterSettings& settings, const Log& log);
bridge::Outcome install_update(const UpdaterSettings& settings, const Log& log, const Emit& emit);

// Adds check_for_updates and install_update as background work on `pool`
// (the updater's own threads), and restart_app, which runs on the main loop
// and so never waits behind update work; progress events reach the page in
// order through the main loop. Also removes downloads an interrupted update
// left behind.
void register_commands(bridge::Dispatcher& dispatcher, app::WorkerPool& pool, bridge::EventHub& events,
                       const config::Config& config, const std::filesystem::path& executable);

}  // namespace veltrium::update
