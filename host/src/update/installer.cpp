/*
 * Stages a downloaded package and puts it in place of the installed program. The kind found by
 * detect_install_target() steers the later steps: where the file is staged, and whether install()
 * renames it over the program or feeds it to a helper started through pkexec. StagedFile owns the
 * download throughout and remembers its first bytes, from which install() tells whether the
 * content suits the target. No signature is checked here, so the caller must have verified the
 * staged file before calling install().
 */
#include "update/installer.hpp"

#include "glib_ptr.hpp"
#include "update/appimage.hpp"

#include <gio/gio.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrium::update {

namespace fs = std::filesystem;

namespace {

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

// Compares whole lines, so the path must be spelt exactly as dpkg recorded it. If the list cannot
// be opened, the loop never runs and the answer is false.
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
    // Tested first because the file to replace is then the AppImage itself and not `executable`.
    if (const auto appimage = running_appimage(current_appimage_environment(executable))) {
        return {InstallTarget::Kind::ReplaceFile, *appimage};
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
    // A failure is not reported here: mkostemp then fails in the missing folder, and its error is
    // the one thrown.
    fs::create_directories(dir, ec);
    std::string pattern = (dir / (staged_prefix(name) + "XXXXXX")).string();
    // Fills in the XXXXXX within `pattern` itself, so the string holds the real name afterwards.
    // The file starts with mode 0600, which replace() later changes.
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) throw InstallError(errno_text("cannot create a file in " + dir.string()));
    path_ = pattern;
    // The lock tells a later start's clean-up that this file is in use.
    flock(fd_, LOCK_EX | LOCK_NB);
}

StagedFile::~StagedFile() {
    // After a rename the staged name no longer exists. A Debian install never sets `placed_`, so
    // its staged copy is deleted here once the helper is done. The lock is held until the close
    // that follows.
    if (!placed_) unlink(path_.c_str());
    close(fd_);
}

void StagedFile::write(std::span<const std::uint8_t> piece) {
    // Pieces can be shorter than the header: pieces of 3 and 10 bytes contribute 3 and then 5
    // bytes.
    if (head_.size() < 8) {
        head_.append(reinterpret_cast<const char*>(piece.data()), std::min<std::size_t>(8 - head_.size(), piece.size()));
    }
    // write() may accept only part of the data, so the loop goes on with the remainder.
    while (!piece.empty()) {
        const ssize_t n = ::write(fd_, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw InstallError(errno_text("cannot write " + path_.string()));
        piece = piece.subspan(static_cast<std::size_t>(n));
    }
}

int StagedFile::open_for_reading() const {
    // Opening through /proc creates a separate file description with its own offset of 0. A dup()
    // would share the writer's offset, which stands at the end of the data, and the reader would
    // get nothing. The caller must close the result.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    const int fd = open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InstallError(errno_text("cannot read back " + path_.string()));
    return fd;
}

void StagedFile::sync() {
    if (fsync(fd_) != 0) throw InstallError(errno_text("cannot write " + path_.string()));
}

void StagedFile::replace(const fs::path& target) {
    struct stat st {};
    // The temporary file is not executable, so it takes over the target's permission bits, or 0755
    // when the target cannot be examined. This happens before the rename so that the program never
    // appears under its final name without them.
    const mode_t mode = stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0755;
    if (fchmod(fd_, mode) != 0) throw InstallError(errno_text("cannot set the mode of " + path_.string()));
    // The data must reach the disk before the rename; otherwise a crash could leave the program's
    // name on incomplete content.
    sync();
    if (rename(path_.c_str(), target.c_str()) != 0) throw InstallError(errno_text("cannot replace " + target.string()));
    // Set before the directory sync, which is best effort: the replacement has already happened,
    // so a failure there is not reported as a failed install.
    placed_ = true;
    const int dir = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

void remove_leftovers(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // With the error code overload, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string file = entry.path().filename().string();
        if (!file.starts_with(staged_prefix(name))) continue;
        const int fd = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Getting the lock shows that no StagedFile still holds this file, because its constructor
        // locks it until destruction.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlink(entry.path().c_str());
        close(fd);
    }
}

// The returned function blocks until the program has ended.
CommandRunner system_runner() {
    return [](const std::vector<std::string>& argv, int input) {
        std::vector<const gchar*> raw;
        for (const std::string& arg : argv) raw.push_back(arg.c_str());
        raw.push_back(nullptr);
        GObjectPtr<GSubprocessLauncher> launcher(g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_PIPE));
        if (input >= 0) {
            // The launcher takes ownership of the descriptor it is given, so it gets a duplicate
            // and `input` stays the caller's to close. The minimum of 3 keeps the duplicate off
            // the standard streams.
            const int copy = fcntl(input, F_DUPFD_CLOEXEC, 3);
            if (copy < 0) throw InstallError(errno_text("cannot hand over the package"));
            g_subprocess_launcher_take_stdin_fd(launcher.get(), copy);
        }
        GErrorHolder error;
        GObjectPtr<GSubprocess> process(g_subprocess_launcher_spawnv(launcher.get(), raw.data(), error.out()));
        if (!process) throw InstallError("cannot run " + argv.front() + ": " + error.message());
        gchar* errors = nullptr;
        // Drains standard error while waiting, so a program that writes a lot cannot stall on a
        // full pipe.
        if (!g_subprocess_communicate_utf8(process.get(), nullptr, nullptr, nullptr, &errors, error.out())) {
            throw InstallError("cannot run " + argv.front() + ": " + error.message());
        }
        GCharPtr owned(errors);
        CommandResult result;
        result.errors = errors != nullptr ? errors : "";
        // A program killed by signal 9 is reported as 137.
        result.status = g_subprocess_get_if_exited(process.get()) ? g_subprocess_get_exit_status(process.get())
                                                                  : 128 + g_subprocess_get_term_sig(process.get());
        return result;
    };
}

namespace {

// The last non-empty line a program wrote to standard error.
std::string last_line(std::string_view text) {
    // Trailing blank lines are cut first: "one\ntwo\n\n" gives "two", and text of only white space
    // gives "".
    const std::size_t end = text.find_last_not_of(" \n\r\t");
    if (end == std::string_view::npos) return "";
    text = text.substr(0, end + 1);
    const std::size_t start = text.find_last_of('\n');
    return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

void install_debian_package(StagedFile& staged, const PrivilegedInstall& privileged, const CommandRunner& run) {
    if (!staged.head().starts_with("!<arch>\n")) throw InstallError("the package is not a Debian package");
    // The helper gets the bytes through a second descriptor, together with the version and
    // signature, and verifies them itself in root_install().
    staged.sync();
    const int input = staged.open_for_reading();
    CommandResult result;
    try {
        result = run({privileged.pkexec, privileged.helper, "--version", privileged.version, "--signature",
                      privileged.signature},
                     input);
    } catch (...) {
        close(input);
        throw;
    }
    close(input);
    // pkexec's own statuses: 126 when the authorisation was refused or dismissed, 127 when none is possible.
    if (result.status == 126 || result.status == 127) {
        throw InstallError("the installation was not authorised (pkexec exited with status " +
                           std::to_string(result.status) + ")");
    }
    if (result.status != 0) {
        // root_install_main() prints its reason last and apt-get's messages are joined by
        // one_line(), so the last line carries the whole reason.
        const std::string reason = last_line(result.errors);
        throw InstallError("the package installer exited with status " + std::to_string(result.status) +
                           (reason.empty() ? "" : ": " + reason));
    }
}

}  // namespace

void install(const InstallTarget& target, StagedFile& staged, const PrivilegedInstall& privileged,
             const CommandRunner& run) {
    if (target.kind == InstallTarget::Kind::DebianPackage) {
        install_debian_package(staged, privileged, run);
        return;
    }
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x escape.
    if (!staged.head().starts_with("\x7f" "ELF")) throw InstallError("the package is not a program file");
    staged.replace(target.file);
}

}  // namespace veltrium::update
