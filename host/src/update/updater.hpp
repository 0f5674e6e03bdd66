#pragma once

#include "update/installer.hpp"
#include "update/manifest.hpp"
#include "update/minisign.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace veltrium::update {

// A failed check, download, verification or install. text() is the plain
// message; detail() names the kind too, for the log.
class UpdateError : public std::runtime_error {
public:
    UpdateError(std::string kind, const std::string& message) : std::runtime_error(message), kind_(std::move(kind)) {}
    std::string text() const { return what(); }
    std::string detail() const { return kind_ + "(\"" + what() + "\")"; }

private:
    std::string kind_;
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    std::string pubkey;
    std::string current_version;
    std::string ca_file;  // empty: the system's trust store
    // Each request gives up after this long without progress (connecting,
    // waiting for the answer, or for more of the body).
    unsigned timeout_seconds = 30;
    InstallTarget target;
    // A Debian install: the authorisation agent and the helper it starts as root.
    std::string pkexec = kPkexec;
    std::string install_helper = kInstallHelper;
    CommandRunner run = system_runner();
};

// A newer release found by a check.
struct Update {
    Release release;
    Package package;
};

struct Progress {
    std::uint64_t downloaded = 0;
    std::optional<std::uint64_t> total;
    double percent() const {
        return total && *total > 0 ? static_cast<double>(downloaded) / static_cast<double>(*total) * 100.0 : 0.0;
    }
};

// Checks the update server and installs signed releases. Made per command
// call, on the thread that uses it.
class Updater {
public:
    // Throws UpdateError when the settings cannot make an updater (no key,
    // no endpoint, an endpoint that is not https).
    explicit Updater(UpdaterSettings settings);

    // The newer release, or nullopt. Throws UpdateError.
    std::optional<Update> check();

    // Streams the package to a staged file beside the target while hashing it,
    // verifies it, then installs it. Until the final rename (or the package
    // tool) the installed program is untouched. The phases are announced as
    // they begin: on_downloaded once the download ended (verification
    // follows), on_installing once the package verified. Throws UpdateError.
    struct Phases {
        std::function<void(const Progress&)> on_progress;
        std::function<void()> on_downloaded;
        std::function<void()> on_installing;
    };
    void download_and_install(const Update& update, const Phases& phases);

private:
    UpdaterSettings settings_;
    PublicKey key_;
};

}  // namespace veltrium::update
