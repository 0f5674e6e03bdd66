/*
 * Reads the version a release was signed as out of the trusted comment and refuses the package
 * unless that version ranks equal to the offered one.
 */
#include "update/signed_version.hpp"

#include "update/semver.hpp"

#include <algorithm>
#include <optional>
#include <vector>

namespace veltrium::update {

namespace {

constexpr std::string_view kToken = "version:";

std::vector<std::string_view> version_tokens(std::string_view comment) {
    std::vector<std::string_view> found;
    while (!comment.empty()) {
        const std::size_t start = comment.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        comment.remove_prefix(start);
        // A last word with nothing after it gives npos; clamping to the size keeps
        // remove_prefix(end) within the view.
        const std::size_t end = std::min(comment.find_first_of(" \t"), comment.size());
        // The prefix must open the word, so "release-version:2.2.0" is passed over, while a bare
        // "version:" counts as a token with an empty value.
        if (const std::string_view token = comment.substr(0, end); token.starts_with(kToken)) {
            found.push_back(token.substr(kToken.size()));
        }
        comment.remove_prefix(end);
    }
    return found;
}

}  // namespace

void check_signed_version(std::string_view trusted_comment, const std::string& offered) {
    const std::vector<std::string_view> tokens = version_tokens(trusted_comment);
    if (tokens.empty()) {
        throw SignatureError("The signature does not name the release's version (no \"version:\" in its trusted comment)");
    }
    if (tokens.size() > 1) throw SignatureError("The signature names more than one version in its trusted comment");
    const std::string signed_as(tokens.front());
    const std::optional<Version> a = parse_version(signed_as), b = parse_version(offered);
    // Precedence is compared, not text: "v2.2.0" matches "2.2.0". If either side does not parse
    // the package is refused, even when both texts are identical.
    if (!a || !b || compare(*a, *b) != 0) {
        throw SignatureError("The package is signed as version " + signed_as + ", not as the offered version " +
                             offered);
    }
}

}  // namespace veltrium::update
