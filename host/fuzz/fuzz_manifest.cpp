// The update manifest ("latest.json") as the release host serves it.

#include "check.hpp"
#include "update/manifest.hpp"
#include "update/semver.hpp"

#include <cctype>
#include <cstdint>

using namespace veltrium::update;
using veltrium::fuzz::require;

namespace {

// "YYYY-MM-DD HH:MM:SS +HH:MM"
bool shown_date(const std::string& date) {
    // In the template "0" stands for a digit, "+" for either sign, and other characters for
    // themselves. Only the shape is checked: "2024-02-30 25:61:00 -07:00" passes. The size
    // comparison comes first because the loop indexes date by the template's length.
    constexpr std::string_view shape = "0000-00-00 00:00:00 +00:00";
    if (date.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(date[i])) != 0;
        if (shape[i] == '0' ? !digit : (shape[i] == '+' ? date[i] != '+' && date[i] != '-' : date[i] != shape[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veltrium::fuzz::make_glib_warnings_fatal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Release release;
    // These two exception types are the expected ways to refuse a manifest; anything else escapes
    // and ends the run as a finding.
    try {
        // As the updater reads the response body.
        release = parse_manifest(nlohmann::json::parse(data, data + size));
    } catch (const nlohmann::json::exception&) {
        return 0;
    } catch (const ManifestError&) {
        return 0;
    }
    require(!release.version.empty(), "a manifest that parses has a version");
    require(parse_version(release.version).has_value(), "a manifest's version is a semantic version");
    require(release.date.empty() || shown_date(release.date), "pub_date is shown as YYYY-MM-DD HH:MM:SS +HH:MM");
    // Null platforms mark the single-platform form, whose url and signature sit on the release
    // itself, so the per-platform checks below do not apply.
    if (release.platforms.is_null()) {
        require(!release.url.empty() && !release.signature.empty(), "the single-platform form has url and signature");
        return 0;
    }
    require(release.platforms.is_object(), "platforms is an object");
    for (const auto& [name, entry] : release.platforms.items()) {
        const Package package = package_for(release, name);  // must not throw for a listed platform
        require(!package.url.empty() && !package.signature.empty(), "every listed platform has url and signature");
    }
    // Unlike the listed names above, this fixed one may be absent from the manifest, so a
    // ManifestError is an accepted answer here.
    try {
        package_for(release, "linux-x86_64");
    } catch (const ManifestError&) {
    }
    return 0;
}
