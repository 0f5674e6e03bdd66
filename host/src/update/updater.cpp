/*
 * Finds a newer release and carries it from download to install. The constructor turns down
 * unusable settings, so the other methods can rely on https endpoints and a parsed key. A check
 * asks the endpoints in order until one settles the answer, and the release it returns is what the
 * install step takes. Errors of the transport, signature, manifest and install layers are rethrown
 * as UpdateError, whose kind tells the log which stage failed.
 */
#include "update/updater.hpp"

#include "update/endpoint.hpp"
#include "update/http.hpp"
#include "update/semver.hpp"
#include "update/signed_version.hpp"

#include <libsoup/soup.h>

namespace veltrium::update {

namespace {

HttpClient http_client(const UpdaterSettings& settings) {
    try {
        return HttpClient("veltrium-updater/" + settings.current_version, settings.ca_file,
                          settings.timeout_seconds);
    } catch (const TransportError& e) {
        throw UpdateError("Network", e.what());
    }
}

}  // namespace

Updater::Updater(UpdaterSettings settings) : settings_(std::move(settings)) {
    if (settings_.pubkey.empty()) throw UpdateError("Config", "the updater has no public key configured");
    if (settings_.endpoints.empty()) throw UpdateError("Config", "the updater has no endpoint configured");
    for (const std::string& endpoint : settings_.endpoints) {
        if (!is_https(endpoint)) throw UpdateError("UnsupportedEndpoint", "the update endpoint is not https: " + endpoint);
    }
    try {
        key_ = parse_public_key(settings_.pubkey);
    } catch (const SignatureError& e) {
        throw UpdateError("Config", e.what());
    }
}

std::optional<Update> Updater::check() {
    HttpClient http = http_client(settings_);
    std::optional<UpdateError> last_error;
    std::optional<Release> release;
    // A failing endpoint only leaves its error in last_error and the next one is tried; the error
    // is thrown if no later endpoint settles the check.
    for (const std::string& endpoint : settings_.endpoints) {
        HttpClient::Text response;
        try {
            response = http.get(expand_endpoint(endpoint, settings_.current_version), "application/json");
        } catch (const TransportError& e) {
            last_error = UpdateError("Network", e.what());
            continue;
        }
        // Such a status leaves last_error alone: an earlier network failure is still the one
        // reported, and without one the check ends in ReleaseNotFound.
        if (response.status < 200 || response.status > 299) continue;
        // No content means no update, and ends the whole check even if an earlier endpoint failed.
        if (response.status == 204) return std::nullopt;
        try {
            release = parse_manifest(nlohmann::json::parse(response.body));
            // Without this, the failure of an earlier endpoint would be thrown although this one
            // answered.
            last_error.reset();
            break;
        } catch (const nlohmann::json::exception& e) {
            last_error = UpdateError("Serialization", e.what());
        } catch (const ManifestError& e) {
            last_error = UpdateError("Manifest", e.what());
        }
    }
    if (last_error) throw *last_error;
    if (!release) throw UpdateError("ReleaseNotFound", "Could not fetch a valid release JSON from the remote");

    const auto current = parse_version(settings_.current_version);
    const auto offered = parse_version(release->version);
    // A version that does not parse, on either side, counts as no update rather than an error; so
    // does an equal or older one.
    if (!current || !offered || compare(*offered, *current) <= 0) return std::nullopt;
    try {
        // The package is picked before the release is moved into the result, as it is looked up in
        // that release.
        Package package = package_for(*release, platform_name());
        return Update{std::move(*release), std::move(package)};
    } catch (const ManifestError& e) {
        throw UpdateError("TargetNotFound", e.what());
    }
}

void Updater::download_and_install(const Update& update, const Phases& phases) {
    if (!is_https(update.package.url)) {
        throw UpdateError("UnsupportedEndpoint", "the download URL is not https: " + update.package.url);
    }
    // Parsed before any request, so a malformed signature costs no download. The optional lets it
    // be built inside this try and used in the next.
    std::optional<SignatureCheck> signature;
    try {
        signature.emplace(key_, update.package.signature);
    } catch (const SignatureError& e) {
        throw UpdateError("Signature", e.what());
    }
    try {
        StagedFile staged(staging_dir(settings_.target), settings_.target.file.filename().string());
        HttpClient http = http_client(settings_);
        Progress progress;
        http.stream(
            update.package.url, "application/octet-stream",
            [&](unsigned status, std::optional<std::uint64_t> length) {
                // UpdateError derives straight from std::runtime_error, so none of the handlers
                // below matches it and the "Download" kind is kept.
                if (status < 200 || status > 299) {
                    throw UpdateError("Download", "Download request failed with status: " + std::to_string(status) +
                                                      " " + soup_status_get_phrase(status));
                }
                progress.total = length;
                return true;
            },
            [&](std::span<const std::uint8_t> piece) {
                // The same piece goes to the file and to the hash, so the package need not be held
                // in memory.
                staged.write(piece);
                signature->update(piece);
                progress.downloaded += piece.size();
                phases.on_progress(progress);
            });
        phases.on_downloaded();
        staged.sync();
        // The order matters: the trusted comment may be relied on only after finish() has accepted
        // the signature, and on_installing must not be announced before both checks have passed.
        signature->finish(staged.path());
        check_signed_version(signature->trusted_comment(), update.release.version);
        phases.on_installing();
        install(settings_.target, staged,
                {settings_.pkexec, settings_.install_helper, update.release.version, update.package.signature},
                settings_.run);
    } catch (const TransportError& e) {
        throw UpdateError("Network", e.what());
    } catch (const SignatureError& e) {
        throw UpdateError("Signature", e.what());
    } catch (const InstallError& e) {
        throw UpdateError("Install", e.what());
    }
}

}  // namespace veltrium::update
