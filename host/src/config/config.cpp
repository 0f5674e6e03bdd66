/*
 * Fills in the Config of this build from literals and from VELTRIUM_ macros that are fixed at
 * compile time; nothing is read when the program runs.
 */
#include "config/config.hpp"

#include "config/build_settings.hpp"

namespace veltrium::config {

Config build_config() {
    Config c;
    c.product_name = "Veltrium";
    c.version = "2.1.0";
    c.identifier = "com.quorrel.veltrium";
    c.description = "veltrium app";
    c.window = WindowSettings{"main", "Veltrium", 1000, 1500, "/icons/128x128.png"};
    c.deep_link_schemes = {"veltrium"};
    c.updater = UpdaterSettings{{VELTRIUM_UPDATE_ENDPOINT}, VELTRIUM_UPDATE_PUBKEY};
    c.account_url = VELTRIUM_ACCOUNT_URL;
    c.box_host = VELTRIUM_BOX_HOST;
    c.logo_url = VELTRIUM_LOGO_URL;
    // Scheme and host with no trailing slash, the form origin_of() returns.
    c.app_origin = "app://localhost";
    c.dev_server_url = "http://localhost:1420";
    return c;
}

}  // namespace veltrium::config
