#pragma once

#include "update/minisign.hpp"

#include <string>
#include <string_view>

namespace veltrium::update {

// Releases are signed with the version in the trusted comment, as a
// whitespace-separated "version:<semantic version>" token, so that a manifest
// cannot offer an older signed build under a newer version. Throws
// SignatureError unless the (verified) comment names exactly one version and
// it equals `offered`.
void check_signed_version(std::string_view trusted_comment, const std::string& offered);

}  // namespace veltrium::update
