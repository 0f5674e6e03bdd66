/*
 * Puts a downloaded update in place of the running program, either by renaming a file over it or
 * by handing a package to dpkg. The detected target decides the staging directory, the download is
 * written there through a StagedFile, and install() checks its first bytes before using it. The
 * staged file's name prefix and its lock are shared with remove_leftovers(), which relies on both
 * to tell abandoned downloads from active ones.
 */
#include "update/installer.hpp"

#include "glib_ptr.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veltrium::update {

namespace fs = std::filesystem;

namespace {

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

// The list holds one path per line and the whole line must match. If the file cannot be opened, no
// line is read and the answer is false.
bool listed_by_dpkg(const fs::path& executable) {
    std::ifstream list("/var/lib/dpkg/info/veltrium.list");
    for (std::string line; std::getline(list, line);) {
        if (line == executable.string()) return true;
    }
    return false;
}

std::string staged_prefix(const std::string& name) { return "." + name + ".update-"; }

}  // namespace

InstallTarget detect_install_target(const fs::path& executable) {
    // The AppImage runtime sets this to the image's own path. It is tested first because the
    // executable then lies inside the mounted image, not in the file to be replaced.
    if (const char* appimage = std::getenv("APPIMAGE"); appimage != nullptr && *appimage != '\0') {
        return {InstallTarget::Kind::ReplaceFile, appimage};
    }
    if (listed_by_dpkg(executable)) return {InstallTarget::Kind::DebianPackage, executable};
    return {InstallTarget::Kind::ReplaceFile, executable};
}

fs::path staging_dir(const InstallTarget& target) {
    if (target.kind == InstallTarget::Kind::DebianPackage) {
        return fs::path(g_get_user_cache_dir()) / "veltrium" / "update";
    }
    return target.file.parent_path();
}

StagedFile::StagedFile(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string pattern = (dir / (staged_prefix(name) + "XXXXXX")).string();
    // mkostemp fills in the X's within `pattern`, which is why the path is taken from it
    // afterwards. O_CLOEXEC keeps the descriptor, and the lock tied to it, out of programs started
    // later.
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) throw InstallError(errno_text("cannot create a file in " + dir.string()));
    path_ = pattern;
    // The lock tells a later start's clean-up that this file is in use.
    flock(fd_, LOCK_EX | LOCK_NB);
}

StagedFile::~StagedFile() {
    // After a successful replace() the staged name no longer exists, so there is nothing to
    // remove. Closing the descriptor also gives up the lock.
    if (!placed_) unlink(path_.c_str());
    close(fd_);
}

void StagedFile::write(std::span<const std::uint8_t> piece) {
    // Pieces may be shorter than eight bytes: after a first piece of 5, the next one adds at most
    // 3.
    if (head_.size() < 8) {
        head_.append(reinterpret_cast<const char*>(piece.data()), std::min<std::size_t>(8 - head_.size(), piece.size()));
    }
    // write() may take only part of the data, so the loop goes on with the rest and repeats a call
    // interrupted by a signal.
    while (!piece.empty()) {
        const ssize_t n = ::write(fd_, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw InstallError(errno_text("cannot write " + path_.string()));
        piece = piece.subspan(static_cast<std::size_t>(n));
    }
}

void StagedFile::sync() {
    if (fsync(fd_) != 0) throw InstallError(errno_text("cannot write " + path_.string()));
}

void StagedFile::replace(const fs::path& target) {
    struct stat st {};
    // mkostemp creates the file readable by its owner only. Taking over the old permission bits
    // keeps the program executable; 0755 serves when there is no old file.
    const mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0755;
    if (fchmod(fd_, mode) != 0) throw InstallError(errno_text("cannot set the mode of " + path_.string()));
    // The data has to be on disk before the rename, or a crash could leave the new name pointing
    // at incomplete contents.
    sync();
    if (rename(path_.c_str(), target.c_str()) != 0) throw InstallError(errno_text("cannot replace " + target.string()));
    placed_ = true;
    const int dir = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a directory that cannot be opened or synced does
    // not count as a failure.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

void remove_leftovers(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // With `ec` given, a directory that is missing or unreadable yields no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(staged_prefix(name))) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Getting the lock shows that no running update holds the file. O_NOFOLLOW above makes
        // symbolic links fail to open, so they are skipped.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(entry.path().c_str());
        close(fd);
    }
}

CommandRunner system_runner() {
    return [](const std::vector<std::string>& argv) {
        std::vector<gchar*> raw;
        // These pointers borrow from `argv`, which outlives the call because g_spawn_sync waits
        // for the child to end.
        for (const std::string& arg : argv) raw.push_back(const_cast<gchar*>(arg.c_str()));
        raw.push_back(nullptr);
        gint status = 0;
        GErrorHolder error;
        if (!g_spawn_sync(nullptr, raw.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
                          &status, error.out())) {
            throw InstallError("cannot run " + argv.front() + ": " + error.message());
        }
        // Death by a signal is reported the way shells do it: signal 9 gives 137, so it can never
        // look like success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    };
}

void install(const InstallTarget& target, StagedFile& staged, const CommandRunner& run) {
    if (target.kind == InstallTarget::Kind::DebianPackage) {
        if (!staged.head().starts_with("!<arch>\n")) throw InstallError("the package is not a Debian package");
        // dpkg opens the file by its path while this object still exists; the staged copy is
        // removed only when its owner destroys it.
        staged.sync();
        const std::vector<std::string> argv{"pkexec", "dpkg", "-i", staged.path().string()};
        if (const int status = run(argv); status != 0) {
            throw InstallError("the package installer (pkexec dpkg -i) exited with status " + std::to_string(status));
        }
        return;
    }
    // The literal is split because a hex escape takes in every hex digit that follows, and "E" is
    // one.
    if (!staged.head().starts_with("\x7f" "ELF")) throw InstallError("the package is not a program file");
    staged.replace(target.file);
}

}  // namespace veltrium::update
