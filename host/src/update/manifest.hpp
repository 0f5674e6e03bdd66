#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace veltrium::update {

// A manifest that cannot be read; what() is the reason shown to the user.
class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The release a manifest describes.
struct Release {
    std::string version;  // as written in the manifest
    std::string notes;    // "" when absent
    std::string date;     // "YYYY-MM-DD HH:MM:SS +HH:MM", "" when absent
    nlohmann::json platforms;  // null in the single-platform form
    std::string url;           // of the single-platform form
    std::string signature;
};

// Reads "latest.json" in either form: one entry per platform under
// `platforms`, or top-level `url` and `signature`. Throws ManifestError.
Release parse_manifest(const nlohmann::json& manifest);

struct Package {
    std::string url;
    std::string signature;
};
// The package for `platform` ("linux-x86_64"). Throws ManifestError.
Package package_for(const Release& release, const std::string& platform);

}  // namespace veltrium::update
