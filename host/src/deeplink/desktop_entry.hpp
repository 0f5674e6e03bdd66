#pragma once

#include <optional>
#include <string>

namespace veltrium::deeplink {

// Declares `executable` as the desktop's handler of "<scheme>://" URLs: a
// desktop entry under $XDG_DATA_HOME/applications made the default for
// x-scheme-handler/<scheme>. Returns the error text on failure.
std::optional<std::string> register_scheme_handler(const std::string& scheme, const std::string& identifier,
                                                   const std::string& product_name,
                                                   const std::string& executable);

// Quotes one argument for a desktop entry's Exec key.
std::string quote_exec_arg(const std::string& arg);

}  // namespace veltrium::deeplink
