/*
 * Decides whether this process runs from an AppImage and, if so, gives the image's resolved path.
 * One function gathers the inputs from the process; the other judges them using only that struct
 * and the file system. The environment variables alone prove nothing: the mount table has to
 * confirm them, and a missing or contradictory piece gives nullopt.
 */
#include "update/appimage.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace veltrium::update {

namespace fs = std::filesystem;

namespace {

std::string env_text(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Mount table fields escape space, tab, newline and backslash as \ooo.
std::string unescape(std::string_view field) {
    // Three octal digits become one byte: "a\040b" gives "a b". A backslash without three octal
    // digits after it is kept as it stands.
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                out.push_back(static_cast<char>(std::stoi(std::string(digits), nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

struct Mount {
    std::string root;
    std::string point;
    std::string source;
};

std::vector<Mount> parse_mountinfo(const std::string& text) {
    std::vector<Mount> mounts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> fields;
        for (std::string field; in >> field;) fields.push_back(field);
        // Optional fields, none or several, sit between the mount options (index 5) and a lone
        // "-"; the source is two past the dash. With one such field the dash is at 7 and the
        // source at 9.
        std::size_t dash = 5;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        if (fields.size() < 5 || dash + 2 >= fields.size()) continue;
        mounts.push_back({unescape(fields[3]), unescape(fields[4]), unescape(fields[dash + 2])});
    }
    return mounts;
}

// Nullopt for a relative path, whose meaning would depend on the working directory, and for one
// that does not exist.
std::optional<fs::path> canonical(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::path(path).is_absolute()) return std::nullopt;
    fs::path resolved = fs::canonical(path, ec);
    if (ec) return std::nullopt;
    return resolved;
}

// Compares text alone, so both paths must be canonical. Against /tmp/m, /tmp/m/bin/x gives "bin/x"
// and passes; /tmp/m2/x gives "../m2/x" and fails, though a string prefix test would accept it.
bool inside(const fs::path& file, const fs::path& dir) {
    const fs::path relative = file.lexically_relative(dir);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

AppImageEnvironment current_appimage_environment(const fs::path& executable) {
    AppImageEnvironment env{env_text("APPIMAGE"), env_text("APPDIR"), executable, {}};
    if (!env.appimage.empty()) {
        std::ifstream table("/proc/self/mountinfo");
        env.mountinfo.assign(std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>());
    }
    return env;
}

std::optional<fs::path> running_appimage(const AppImageEnvironment& env) {
    const auto image = canonical(env.appimage);
    const auto appdir = canonical(env.appdir);
    const auto executable = canonical(env.executable.string());
    std::error_code ec;
    if (!image || !appdir || !executable || !fs::is_regular_file(*image, ec)) return std::nullopt;
    if (!inside(*executable, *appdir)) return std::nullopt;
    // The topmost mount on $APPDIR decides what is seen there.
    std::optional<Mount> top;
    for (Mount& mount : parse_mountinfo(env.mountinfo)) {
        if (mount.point == appdir->string()) top = std::move(mount);
    }
    // A root other than "/" means that only a subdirectory of the mounted file system shows here,
    // as with a bind mount.
    if (!top || top->root != "/") return std::nullopt;
    const auto source = canonical(top->source);
    if (top->source != env.appimage && (!source || *source != *image)) return std::nullopt;
    return *image;
}

}  // namespace veltrium::update
