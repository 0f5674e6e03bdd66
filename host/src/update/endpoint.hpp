#pragma once

#include <string>

namespace veltrium::update {

// Operating-system and processor names of this build ("linux", "x86_64").
std::string target_name();
std::string arch_name();
// "linux-x86_64": the manifest's key for this build.
std::string platform_name();

// Replaces {{current_version}}, {{target}} and {{arch}}, plain or
// percent-encoded, in an endpoint URL.
std::string expand_endpoint(std::string url, const std::string& current_version);

// Where a server following the usual layout keeps this build's manifest:
// the endpoint's scheme and authority + "/update/<os>/<arch>/latest.json".
std::string expected_manifest_url(const std::string& endpoint);

// Whether the URL uses https (the updater talks to nothing else).
bool is_https(const std::string& url);

}  // namespace veltrium::update
