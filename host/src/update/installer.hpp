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

// From $APPIMAGE, the dpkg file list of the "veltrium" package, or else the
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

// Runs a program with the given argument list (no shell) and returns its exit
// status; the Debian install passes {"pkexec", "dpkg", "-i", <file>}.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;
CommandRunner system_runner();

// Installs the verified download. Throws InstallError.
void install(const InstallTarget& target, StagedFile& staged, const CommandRunner& run);

}  // namespace veltrium::update
