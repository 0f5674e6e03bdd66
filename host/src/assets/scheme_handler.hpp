#pragma once

#include "assets/table.hpp"

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace veltrium::assets {

// Sent with every HTML document: no inline or injected scripts, plugins,
// frames, forms or <base>. No connect-src, so the page reaches any appliance.
// Pictures come from the app, data: and blob: addresses, or over http(s): the
// appliance and the account service live at addresses chosen at run time, and
// the client loads any other host's picture only after the user clicks its
// placeholder. Every other scheme (file:, ftp:, custom schemes) is refused.
inline constexpr std::string_view kContentSecurityPolicy =
    "script-src 'self'; object-src 'none'; base-uri 'none'; frame-src 'none'; form-action 'none'; "
    "img-src 'self' data: blob: http: https:";

// Serves the table under "<scheme>://<host>/" on the context, as a secure,
// CORS-enabled scheme; any other host gets 404. The table must outlive the
// context.
void register_scheme(WebKitWebContext* context, const char* scheme, std::string host, const Table& table);

}  // namespace veltrium::assets
