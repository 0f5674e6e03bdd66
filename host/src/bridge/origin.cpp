#include "bridge/origin.hpp"

#include <glib.h>

namespace veltrium::bridge {

std::string origin_of(std::string_view url) {
    const std::string text(url);
    if (text.find('\0') != std::string::npos) return "null";
    GUri* parsed = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (parsed == nullptr) return "null";
    std::string origin = "null";
    const char* host = g_uri_get_host(parsed);
    if (host != nullptr && *host != '\0') {
        origin = std::string(g_uri_get_scheme(parsed)) + "://" + host;
        const int port = g_uri_get_port(parsed);
        if (port != -1) origin += ":" + std::to_string(port);
    }
    g_uri_unref(parsed);
    return origin;
}

}  // namespace veltrium::bridge
