#pragma once

#include "assets/table.hpp"

#include <webkit2/webkit2.h>

namespace veltrium::assets {

// Serves the table under "<scheme>://" on the context, as a secure,
// CORS-enabled scheme. The table must outlive the context.
void register_scheme(WebKitWebContext* context, const char* scheme, const Table& table);

}  // namespace veltrium::assets
