/*
 * Runs the privileged half of a Debian update: it reads a package from a descriptor, verifies it
 * and has apt-get install it. root_install_main() handles arguments, environment and exit status,
 * while root_install() does the work. The version comparison comes first because it needs no
 * input. The package is then copied into a private folder and hashed in the same pass, and from
 * there on only that copy is used, so later changes to the sender's file have no effect.
 */
#include "update/root_install.hpp"

#include "update/minisign.hpp"
#include "update/semver.hpp"
#include "update/signed_version.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltrium::update {

namespace fs = std::filesystem;

namespace {

// 2147483648 bytes, which bounds how much disk space an endless input can take.
constexpr std::uint64_t kMaxPackageBytes = 2ull << 30;

std::string errno_text(const std::string& what) { return what + ": " + std::strerror(errno); }

// A folder made for this install alone (mode 0700, owned by whoever runs the
// helper: root), removed with what it holds.
class PrivateFolder {
public:
    explicit PrivateFolder(const fs::path& parent) {
        std::string pattern = (parent / "veltrium-update-XXXXXX").string();
        // If this throws, the destructor does not run, and there is no folder to remove.
        if (mkdtemp(pattern.data()) == nullptr) throw InstallError(errno_text("cannot create a folder in " + parent.string()));
        path_ = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        // The error code overload keeps the destructor from throwing; a folder that cannot be
        // removed is left behind silently.
        fs::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Copies `input` into a new file at `path`, feeding the signature check.
// Returns the first bytes, to tell the package kind.
std::string copy_in(int input, const fs::path& path, SignatureCheck& check) {
    // O_EXCL makes the open fail if the name already exists, so the content comes from this copy
    // alone.
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) throw InstallError(errno_text("cannot create " + path.string()));
    std::string head;
    std::uint64_t total = 0;
    std::array<std::uint8_t, 64 * 1024> buffer{};
    try {
        for (;;) {
            const ssize_t n = read(input, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw InstallError(errno_text("cannot read the package"));
            if (n == 0) break;
            total += static_cast<std::uint64_t>(n);
            // Checked before the piece is written, so the file never grows past the limit.
            if (total > kMaxPackageBytes) throw InstallError("the package is too large");
            const std::span<const std::uint8_t> piece(buffer.data(), static_cast<std::size_t>(n));
            if (head.size() < 8) {
                head.append(reinterpret_cast<const char*>(piece.data()), std::min<std::size_t>(8 - head.size(), piece.size()));
            }
            // The hash and the file receive the same buffer, so the signature is checked against
            // exactly the bytes that are stored.
            check.update(piece);
            for (std::span<const std::uint8_t> rest = piece; !rest.empty();) {
                const ssize_t w = write(out, rest.data(), rest.size());
                if (w < 0 && errno == EINTR) continue;
                if (w < 0) throw InstallError(errno_text("cannot write " + path.string()));
                rest = rest.subspan(static_cast<std::size_t>(w));
            }
        }
        // Write errors that only surface on flushing are caught here, before the copy is verified
        // and used.
        if (fsync(out) != 0) throw InstallError(errno_text("cannot write " + path.string()));
    } catch (...) {
        close(out);
        throw;
    }
    close(out);
    return head;
}

// The non-empty lines of a program's error output, joined into one.
std::string one_line(const std::string& text) {
    // Blank lines are dropped: "a\n\nb\n" becomes "a / b". The program that started the helper
    // shows only the last line of its output, so separate lines would lose part of the reason.
    std::string joined;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.find_first_not_of(" \t\r") != std::string::npos) joined += (joined.empty() ? "" : " / ") + line;
        at = end + 1;
    }
    return joined;
}

}  // namespace

std::optional<RootInstallRequest> parse_root_install_arguments(const std::vector<std::string>& args) {
    RootInstallRequest request;
    // Exactly two option and value pairs, in either order. A repeated option finds its field
    // already filled and is refused, and an empty value is caught by the final check.
    if (args.size() != 4) return std::nullopt;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (args[i] == "--version" && request.version.empty()) request.version = args[i + 1];
        else if (args[i] == "--signature" && request.signature.empty()) request.signature = args[i + 1];
        else return std::nullopt;
    }
    if (request.version.empty() || request.signature.empty()) return std::nullopt;
    return request;
}

void root_install(const RootInstallRequest& request, int input, const RootInstallSettings& settings) {
    const auto offered = parse_version(request.version);
    const auto installed = parse_version(settings.installed_version);
    if (!offered) throw InstallError("not a version: " + request.version);
    // An equal version is refused as well: with 1.4.0 installed, 1.4.0 and 1.3.9 are turned down
    // and 1.4.1 goes on.
    if (installed && compare(*offered, *installed) <= 0) {
        throw InstallError("version " + request.version + " is not newer than the installed " +
                           settings.installed_version);
    }
    try {
        SignatureCheck check(parse_public_key(settings.pubkey), request.signature);
        // Lives until the end of the try block, so the package still exists while apt-get runs and
        // is removed on success and failure alike.
        const PrivateFolder folder(settings.temp_root);
        const fs::path package = folder.path() / "veltrium.deb";
        const std::string head = copy_in(input, package, check);
        check.finish(package);
        // The version compared above is only what the caller claimed, so it is checked here along
        // with the signed comment. This has to follow finish(), which is what verifies that
        // comment.
        check_signed_version(check.trusted_comment(), request.version);
        if (!head.starts_with("!<arch>\n")) throw InstallError("the package is not a Debian package");
        // The option lets apt-get wait up to 120 seconds for another package manager to release
        // its lock. Standard input is -1 because the helper's own input carried the package.
        const CommandResult result = settings.run(
            {settings.apt_get, "install", "-y", "-o", "DPkg::Lock::Timeout=120", package.string()}, -1);
        if (result.status != 0) {
            throw InstallError("apt-get could not install the package (status " + std::to_string(result.status) +
                               ")" + (result.errors.empty() ? "" : ": " + one_line(result.errors)));
        }
    } catch (const SignatureError& e) {
        // Converted so that signature problems reach the caller as the same type as other install
        // failures.
        throw InstallError(e.what());
    }
}

// Returns 0 on success, 1 for a failed install and 2 for wrong usage. These stay clear of 126 and
// 127, which install_debian_package() takes as pkexec refusing authorisation.
int root_install_main(const std::vector<std::string>& args, const RootInstallSettings& settings) {
    const auto request = parse_root_install_arguments(args);
    if (!request) {
        std::fprintf(stderr, "usage: veltrium-install-update --version V --signature BASE64 < package.deb\n");
        return 2;
    }
    umask(077);
    // apt-get inherits this, so package configuration asks no questions that nobody could answer;
    // it must be set before root_install() starts it.
    setenv("DEBIAN_FRONTEND", "noninteractive", 1);
    try {
        root_install(*request, STDIN_FILENO, settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace veltrium::update
