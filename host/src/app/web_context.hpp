#pragma once

#include "assets/table.hpp"
#include "config/config.hpp"
#include "glib_ptr.hpp"

#include <webkit2/webkit2.h>

namespace veltrium::app {

// The web context of the main window: web data kept under
// $XDG_DATA_HOME/<identifier> (cache under $XDG_CACHE_HOME/<identifier>),
// both private to the user; the embedded files served at the app origin.
GObjectPtr<WebKitWebContext> create_web_context(const config::Config& config, const assets::Table& table);

}  // namespace veltrium::app
