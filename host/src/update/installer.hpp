#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrium::update {

// Installing failed; the installed program was left as it was.
class InstallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an update replaces: the program's own file (an AppImage, or the
// executable of a plain install), or the Debian package it came from.
struct InstallTarget {
    enum class Kind { ReplaceFile, DebianPackage };
    Kind kind = Kind::ReplaceFile;
    std::filesystem::path file;  // the file replaced, or the installed executable
};

// From the AppImage the program runs from (see running_appimage), the dpkg file list of the "veltrium" package, or else the
// executable itself.
InstallTarget detect_install_target(const std::filesystem::path& executable);

// Where a download for the target is staged: beside the replaced file (same
// file system, so the final rename is atomic), or for a Debian package in the
// user's cache.
std::filesystem::path staging_dir(const InstallTarget& target);

// A download being written: a locked temporary file ".<name>.update-XXXXXX"
// in `dir`, removed on destruction unless moved into place.
class StagedFile {
public:
    StagedFile(const std::filesystem::path& dir, const std::string& name);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void write(std::span<const std::uint8_t> piece);
    // Flushes the data to disk (before it is verified and used).
    void sync();
    const std::filesystem::path& path() const { return path_; }
    // The first bytes written (up to 8), to tell the package kind.
    const std::string& head() const { return head_; }
    // A new read-only descriptor on the written file, at its start. Throws
    // InstallError.
    int open_for_reading() const;

    // Gives the file the target's mode and renames it over the target in one
    // step, then syncs the directory. Throws InstallError.
    void replace(const std::filesystem::path& target);

private:
    int fd_ = -1;
    std::filesystem::path path_;
    std::string head_;
    bool placed_ = false;
};

// Removes staged files left by an interrupted update (ones not locked by a
// running update).
void remove_leftovers(const std::filesystem::path& dir, const std::string& name);

// What a finished program left: its exit status (128 + signal when killed)
// and what it wrote to standard error.
struct CommandResult {
    int status = 0;
    std::string errors;
};
// Runs a program by absolute path with the given argument list (no shell, no
// search path), its standard input read from `input` (a file descriptor, or
// -1 for none). Throws InstallError when it cannot be started.
using CommandRunner = std::function<CommandResult(const std::vector<std::string>& argv, int input)>;
CommandRunner system_runner();

// The root-owned helper of the Debian package that installs an update (see
// root_install.hpp), and the authorisation agent that starts it as root.
inline constexpr const char* kInstallHelper = "/usr/libexec/veltrium/veltrium-install-update";
inline constexpr const char* kPkexec = "/usr/bin/pkexec";

// How a Debian update reaches root: `pkexec` starts `helper` with the
// release's version and signature, the staged package on its standard input.
struct PrivilegedInstall {
    std::string pkexec = kPkexec;
    std::string helper = kInstallHelper;
    std::string version;
    std::string signature;
};

// Installs the verified download. Throws InstallError.
void install(const InstallTarget& target, StagedFile& staged, const PrivilegedInstall& privileged,
             const CommandRunner& run);

}  // namespace veltrium::update
