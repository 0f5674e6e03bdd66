#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace veltrium::update {

// What tells whether the program runs from an AppImage: the runtime's
// $APPIMAGE (the image file) and $APPDIR (where it is mounted), the running
// executable, and the mount table (/proc/self/mountinfo text).
struct AppImageEnvironment {
    std::string appimage;
    std::string appdir;
    std::filesystem::path executable;
    std::string mountinfo;
};

// This process's environment, executable and mount table.
AppImageEnvironment current_appimage_environment(const std::filesystem::path& executable);

// The image file the program runs from, or nullopt. The variables are
// inherited by whatever another AppImage starts, so they count only when
// $APPDIR is a mount of that very image file, the executable lives inside
// that mount, and the image is a regular file.
std::optional<std::filesystem::path> running_appimage(const AppImageEnvironment& env);

}  // namespace veltrium::update
