#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrium {

// The '&'-separated pieces of a query or fragment, as written (empty ones too).
std::vector<std::string_view> split_parameters(std::string_view parameters);

// The name of a "name=value" piece, percent-decoded and lower-cased;
// nullopt when it does not decode.
std::optional<std::string> parameter_name(std::string_view piece);

}  // namespace veltrium
