#pragma once

#include "update/installer.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltrium::update {

// The privileged half of a Debian update: the installed helper
// (kInstallHelper), started as root by pkexec with the package on its
// standard input and
//   --version <offered version> --signature <base64 of the minisign file>
// Nothing the user can write is trusted: the package is copied into a fresh
// folder only root can enter, verified there against the key built into the
// helper, checked to be signed as that version and newer than the installed
// one, and installed from that copy by the package manager, which resolves
// new dependencies and leaves the package configured.
struct RootInstallRequest {
    std::string version;
    std::string signature;
};

// Reads the helper's arguments (after the program name); nullopt when they
// are not exactly the two options above.
std::optional<RootInstallRequest> parse_root_install_arguments(const std::vector<std::string>& args);

struct RootInstallSettings {
    std::string pubkey;             // base64 of the minisign public key file
    std::string installed_version;  // the helper's own, that is the installed package's
    std::string apt_get = "/usr/bin/apt-get";
    std::filesystem::path temp_root = "/tmp";
    CommandRunner run = system_runner();
};

// Installs the package read from `input` (a file descriptor). Throws
// InstallError with the reason.
void root_install(const RootInstallRequest& request, int input, const RootInstallSettings& settings);

// The helper's main: exit status 0 after installing, 1 with the reason on
// standard error, 2 for a wrong call.
int root_install_main(const std::vector<std::string>& args, const RootInstallSettings& settings);

}  // namespace veltrium::update
