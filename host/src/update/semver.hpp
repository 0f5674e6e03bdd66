#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrium::update {

// A semantic version (major.minor.patch[-pre][+build]); build metadata is
// kept out of the order.
struct Version {
    unsigned long long major = 0, minor = 0, patch = 0;
    std::vector<std::string> pre;  // dot-separated pre-release identifiers
};

// Parses "1.2.3", "1.2.3-beta.1+abc"; a leading "v" is accepted. Returns
// nullopt for anything else.
std::optional<Version> parse_version(std::string_view text);

// <0, 0 or >0 in semantic-version precedence.
int compare(const Version& a, const Version& b);

}  // namespace veltrium::update
