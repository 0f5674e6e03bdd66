/*
 * Turns the JSON of an update manifest into a Release and picks one platform's package from it.
 * parse_manifest() validates the entries of all platforms, so one malformed entry rejects the
 * manifest even for machines it does not concern. Whether `platforms` is null in the Release
 * records which form was read, and package_for() branches on that.
 */
#include "update/manifest.hpp"

#include "update/semver.hpp"

#include <glib.h>

#include <memory>
#include <regex>

namespace veltrium::update {

namespace {

// Absent and null both give "", which callers treat as not set; thus an explicit "" for a required
// field is reported as missing too.
std::string text_field(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "";
    if (!it->is_string()) throw ManifestError(std::string("invalid type for `") + key + "`: expected a string");
    return it->get<std::string>();
}

// RFC 3339 date-time, shown as date, time and UTC offset.
std::string parse_date(const std::string& text) {
    static const std::regex rfc3339(
        R"(\d{4}-\d{2}-\d{2}[Tt]\d{2}:\d{2}:\d{2}(\.\d+)?([Zz]|[+-]\d{2}:\d{2}))");
    // libstdc++'s regex matcher recurses once per character: a long enough
    // fraction of a second would overflow the stack.
    constexpr std::size_t kLongest = 64;
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> parsed(nullptr, g_date_time_unref);
    // The length test must come first so that the regex never sees long text. The regex checks
    // only the shape; GLib then refuses impossible values such as month 13, leaving `parsed` null.
    // No default time zone is needed because the regex demands an offset.
    if (text.size() <= kLongest && std::regex_match(text, rfc3339)) parsed.reset(g_date_time_new_from_iso8601(text.c_str(), nullptr));
    if (!parsed) throw ManifestError("invalid value for `pub_date`: not an RFC 3339 date-time: " + text);
    // %Y leaves out the leading zeros of a year before 1000.
    std::unique_ptr<gchar, decltype(&g_free)> rest(g_date_time_format(parsed.get(), "-%m-%d %H:%M:%S %:z"), g_free);
    // The year is printed separately, so year 987 appears as 0987. A Z suffix is shown as +00:00.
    std::unique_ptr<gchar, decltype(&g_free)> shown(g_strdup_printf("%04d%s", g_date_time_get_year(parsed.get()), rest.get()),
                                                    g_free);
    return shown.get();
}

Package required_package_fields(const nlohmann::json& object) {
    Package package{text_field(object, "url"), text_field(object, "signature")};
    if (package.url.empty()) throw ManifestError("the `url` field was not set on the updater response");
    if (package.signature.empty()) throw ManifestError("the `signature` field was not set on the updater response");
    return package;
}

}  // namespace

Release parse_manifest(const nlohmann::json& manifest) {
    if (!manifest.is_object()) throw ManifestError("the updater response is not a JSON object");
    Release release;
    release.version = text_field(manifest, "version");
    // `name` is only a fallback for a missing or empty `version`, and must pass the same version
    // check.
    if (release.version.empty()) release.version = text_field(manifest, "name");
    if (release.version.empty()) throw ManifestError("the `version` field was not set on the updater response");
    if (!parse_version(release.version)) {
        throw ManifestError("invalid value for `version`: not a semantic version: " + release.version);
    }
    release.notes = text_field(manifest, "notes");
    if (const std::string date = text_field(manifest, "pub_date"); !date.empty()) release.date = parse_date(date);

    // A null `platforms` counts as absent and leads to the top-level fields. An empty object does
    // not: it is accepted here, and package_for() then reports the platform as not found.
    if (const auto platforms = manifest.find("platforms"); platforms != manifest.end() && !platforms->is_null()) {
        if (!platforms->is_object()) throw ManifestError("invalid type for `platforms`: expected an object");
        for (const auto& [name, entry] : platforms->items()) {
            if (!entry.is_object()) throw ManifestError("invalid type for `platforms." + name + "`");
            // Called only for its exceptions; package_for() reads the chosen entry again later.
            required_package_fields(entry);
        }
        release.platforms = *platforms;
    } else {
        const Package package = required_package_fields(manifest);
        release.url = package.url;
        release.signature = package.signature;
    }
    return release;
}

Package package_for(const Release& release, const std::string& platform) {
    // Null means the single-platform form, whose one package is returned whatever `platform` says.
    if (release.platforms.is_null()) return {release.url, release.signature};
    const auto entry = release.platforms.find(platform);
    if (entry == release.platforms.end()) {
        throw ManifestError("the platform `" + platform + "` was not found on the response `platforms` object");
    }
    return required_package_fields(*entry);
}

}  // namespace veltrium::update
