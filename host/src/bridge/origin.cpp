#include "bridge/origin.hpp"

#include "glib_ptr.hpp"

namespace veltrium::bridge {

std::string origin_of(std::string_view url) {
    const std::string text(url);
    // g_uri_parse() would stop at the NUL and judge only the text before it.
    if (text.find('\0') != std::string::npos) return "null";
    GUriPtr parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr));
    if (!parsed) return "null";
    const char* host = g_uri_get_host(parsed.get());
    if (host == nullptr || *host == '\0') return "null";
    std::string origin = std::string(g_uri_get_scheme(parsed.get())) + "://" + host;
    const int port = g_uri_get_port(parsed.get());
    // -1 means the URL names no port; a written one is kept even if it is the scheme's default.
    if (port != -1) origin += ":" + std::to_string(port);
    return origin;
}

}  // namespace veltrium::bridge
