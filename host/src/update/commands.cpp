/*
 * Connects the updater to the page: two commands check for and install an update on pool threads,
 * and a third restarts the program from the main loop. The settings are worked out once at
 * registration and copied into the handlers, so each call builds its own Updater and shares no
 * updater state with a concurrent one. UpdateError is caught here and turned into a rejection or,
 * for some failed checks, into a "no update" answer. Progress travels the other way, from the
 * worker through the main loop to the event hub.
 */
#include "update/commands.hpp"

#include "app/main_loop.hpp"
#include "config/build_settings.hpp"
#include "update/endpoint.hpp"
#include "update/restart.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace veltrium::update {

namespace {

#ifdef VELTRIUM_TEST_HOOKS
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
#endif

// Shortest text that reads back as the same double, independent of the locale: 50.0 gives "50" and
// 12.5 gives "12.5". The buffer has room for any double in this form, so the result's error code
// is not consulted.
std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Serves the log only; the check itself works from the settings. Without endpoints it passes on an
// empty string.
std::string expected_url(const UpdaterSettings& settings) {
    return expected_manifest_url(settings.endpoints.empty() ? "" : settings.endpoints.front());
}

void log_stdout(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

// The configuration supplies endpoints, key and version, while the install target is detected from
// the executable. With test hooks compiled in, environment variables are applied last and so win
// over the configuration.
UpdaterSettings build_settings(const config::Config& config, const std::filesystem::path& executable) {
    UpdaterSettings settings;
    settings.endpoints = config.updater.endpoints;
    settings.pubkey = config.updater.pubkey;
    settings.current_version = config.version;
    settings.target = detect_install_target(executable);
#ifdef VELTRIUM_TEST_HOOKS
    // An endpoint given this way replaces the whole configured list. Empty counts as unset for
    // endpoint, key and pkexec, which then keep their earlier values.
    if (const std::string endpoint = env("VELTRIUM_UPDATE_ENDPOINT"); !endpoint.empty()) settings.endpoints = {endpoint};
    if (const std::string key = env("VELTRIUM_UPDATE_PUBKEY"); !key.empty()) settings.pubkey = key;
    settings.ca_file = env("VELTRIUM_UPDATE_CA");
    if (const std::string pkexec = env("VELTRIUM_UPDATE_PKEXEC"); !pkexec.empty()) settings.pkexec = pkexec;
#endif
    return settings;
}

bridge::Outcome check_for_updates(const UpdaterSettings& settings, const Log& log) {
    // Held in an optional so that construction, which may throw, has its own try block and error
    // text while the object lives on for the check below.
    std::optional<Updater> updater;
    try {
        updater.emplace(settings);
    } catch (const UpdateError& e) {
        return bridge::Rejection{"Updater not available: " + e.text() + ". This is normal in development builds."};
    }
    log("Checking for updates...");
    log("Current version: " + settings.current_version);
    log("System info: target=" + target_name() + ", arch=" + arch_name());
    const std::string expected = expected_url(settings);
    log("Expected update URL: " + expected);
    try {
        const std::optional<Update> update = updater->check();
        if (!update) {
            log("No update available - updater.check() returned None");
            log("This usually means:");
            log("  1. Current version is >= available version");
            log("  2. Update manifest was fetched but no newer version found");
            log("  3. Signature verification might have failed silently");
            return nlohmann::json{{"available", false}};
        }
        log("Update found: " + update->release.version);
        log("Update details: current=" + settings.current_version + ", available=" + update->release.version);
        log("Download URL: " + update->package.url);
        return nlohmann::json{{"available", true},
                              {"version", update->release.version},
                              {"body", update->release.notes},
                              {"date", update->release.date}};
    } catch (const UpdateError& e) {
        log("Update check error: " + e.text());
        log("Error details: " + e.detail());
        // These failures resolve as "no update" instead of rejecting, so the page sees the same
        // answer as when it is up to date. The choice rests on the wording of the error text:
        // rewording "Could not fetch" where it is raised would turn this answer into a rejection.
        if (e.text().find("Could not fetch") != std::string::npos || e.text().find("404") != std::string::npos) {
            log("No update manifest found - likely running latest version");
            log("Attempted URL: " + expected);
            return nlohmann::json{{"available", false}};
        }
        return bridge::Rejection{"Failed to check for updates: " + e.text()};
    }
}

// Blocks until the installation ends, so it belongs on a worker thread. It resolves with null on
// success; having nothing to install is a rejection here, whereas check_for_updates resolves it as
// available=false.
bridge::Outcome install_update(const UpdaterSettings& settings, const Log& log, const Emit& emit) {
    log("install_update: Starting update installation process");
    std::optional<Updater> updater;
    try {
        updater.emplace(settings);
    } catch (const UpdateError& e) {
        log("install_update: Failed to get updater - " + e.text());
        return bridge::Rejection{"Failed to get updater: " + e.text()};
    }
    log("install_update: Checking for updates before install");
    std::optional<Update> update;
    try {
        // Checks afresh, since no result is kept from an earlier check_for_updates call. An
        // unreachable manifest rejects here, without the leniency of that command.
        update = updater->check();
    } catch (const UpdateError& e) {
        log("install_update: Check for updates failed - " + e.detail());
        return bridge::Rejection{"Failed to check for updates: " + e.text()};
    }
    if (!update) {
        log("install_update: No update available");
        return bridge::Rejection{"No update available"};
    }
    log("install_update: Update found - version " + update->release.version);
    log("install_update: Download URL: " + update->package.url);
    try {
        Updater::Phases phases;
        // The callbacks capture this call's locals by reference, so they must not run after
        // install_update returns.
        phases.on_progress = [&](const Progress& p) {
            const double percent = p.percent();
            // The total is null in the event when the size is unknown, so the page must not count
            // on a number. The log line writes the same case as "None".
            emit("update-progress", {{"downloaded", p.downloaded},
                                     {"total", p.total ? nlohmann::json(*p.total) : nlohmann::json()},
                                     {"progress", percent}});
            log("downloaded " + std::to_string(p.downloaded) + " of " +
                (p.total ? "Some(" + std::to_string(*p.total) + ")" : std::string("None")) + " (" + number(percent) +
                "%)");
        };
        phases.on_downloaded = [&] {
            emit("update-download-finished", nullptr);
            log("download finished");
        };
        phases.on_installing = [&] {
            emit("update-installing", nullptr);
            log("install_update: Package verified, installing");
        };
        updater->download_and_install(*update, phases);
    } catch (const UpdateError& e) {
        log("install_update: Download/install error - " + e.detail());
        return bridge::Rejection{"Failed to install update: " + e.text()};
    }
    log("install_update: Update installed successfully");
    return nullptr;
}

// Both `dispatcher` handlers for updates run on `pool` and keep a reference to `events`, which
// must therefore outlive any call still in progress. `config` and `executable` are needed only
// during registration.
void register_commands(bridge::Dispatcher& dispatcher, app::WorkerPool& pool, bridge::EventHub& events,
                       const config::Config& config, const std::filesystem::path& executable) {
    const UpdaterSettings settings = build_settings(config, executable);
    // Done before install_update is registered, so the cleanup cannot meet files staged by a call
    // through this dispatcher.
    remove_leftovers(staging_dir(settings.target), settings.target.file.filename().string());
    dispatcher.add("check_for_updates", bridge::background(pool, [settings](const nlohmann::json&) {
                       return check_for_updates(settings, log_stdout);
                   }));
    dispatcher.add("install_update", bridge::background(pool, [settings, &events](const nlohmann::json&) {
                       return install_update(settings, log_stdout, [&events](const std::string& event,
                                                                             const nlohmann::json& payload) {
                           // Moves the event from the worker to the main thread. Name and payload
                           // are copied into the closure because the references end with this
                           // call, possibly before the main loop gets to it.
                           app::invoke_on_main([&events, event, payload] { events.emit(event, payload); });
                       });
                   }));
    // Restarting waits for nothing the update commands hold: it runs in the next
    // turn of the main loop, after this call's message has been handled.
    const std::filesystem::path program = settings.target.file;
    // The reply is used only if restart_process returns, and what it returns is the reason for the
    // failure; there is no resolve path. The path and the reply are captured by value because this
    // handler has finished by then.
    dispatcher.add("restart_app", [program](const nlohmann::json&, const bridge::Reply& reply) {
        app::invoke_on_main([program, reply] { reply.reject("Failed to restart: " + restart_process(program)); });
    });
}

}  // namespace veltrium::update
