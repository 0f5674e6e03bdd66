#pragma once

#include <string>
#include <string_view>

namespace veltrium::bridge {

// "scheme://host[:port]" of a URL, or "null" when it has no host.
std::string origin_of(std::string_view url);

}  // namespace veltrium::bridge
