#pragma once

#include <string>
#include <vector>

namespace veltrium::config {

struct WindowSettings {
    std::string label;
    std::string title;
    int width = 0;   // logical pixels
    int height = 0;
    std::string icon_path;  // entry of the asset table
};

struct UpdaterSettings {
    std::vector<std::string> endpoints;
    std::string pubkey;
};

struct Config {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::string description;
    WindowSettings window;
    std::vector<std::string> deep_link_schemes;
    UpdaterSettings updater;
    std::string account_url;
    std::string box_host;
    std::string logo_url;
    std::string app_origin;      // where the embedded client is served from
    std::string dev_server_url;  // used instead of the app origin by the development switch
};

// The configuration baked into this build.
Config build_config();

}  // namespace veltrium::config
