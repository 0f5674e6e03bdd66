#pragma once

#include <string>
#include <string_view>

namespace veltrium::deeplink {

inline constexpr std::string_view kRedacted = "[redacted]";

// A link as it may be written to a log: the value of every query or
// fragment parameter whose name looks secret (token, jwt, password, key,
// code, ...) replaced by kRedacted, and control characters percent-encoded
// so a link cannot forge further lines.
std::string loggable_link(std::string_view link);

}  // namespace veltrium::deeplink
