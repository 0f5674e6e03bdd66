#include "deeplink/deep_link.hpp"

#include "glib_ptr.hpp"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace veltrium::deeplink {

std::vector<std::string> deep_links(std::span<const std::string> args) {
    std::vector<std::string> links;
    std::copy_if(args.begin(), args.end(), std::back_inserter(links),
                 [](const std::string& arg) { return is_deep_link(arg); });
    return links;
}

bool InitialDeepLink::store(std::string link) {
    // A filled slot keeps its link, and the new one is dropped.
    if (link_) return false;
    link_ = std::move(link);
    return true;
}

namespace {

// GUri decodes the host: an encoded "?", "#" or "/" in it would print back as the start of a
// query, fragment or path ("veltrium://x%3Ftoken=t" as "veltrium://x?token=t").
bool plain_host(const char* host) {
    if (host == nullptr) return true;
    return std::all_of(host, host + std::strlen(host),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; });
}

bool has_control_character(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

}  // namespace

std::optional<std::string> first_scheme_url(std::span<const std::string> args,
                                            std::span<const std::string> schemes) {
    for (const std::string& arg : args) {
        if (has_control_character(arg)) continue;
        GUriPtr parsed(g_uri_parse(arg.c_str(), G_URI_FLAGS_ENCODED, nullptr));
        if (!parsed || !plain_host(g_uri_get_host(parsed.get()))) continue;
        // "x:/.//y" normalises to the path "//y" without a host, which GLib cannot print back.
        const char* path = g_uri_get_path(parsed.get());
        if (g_uri_get_host(parsed.get()) == nullptr && g_str_has_prefix(path, "//")) continue;
        const std::string scheme = g_uri_get_scheme(parsed.get());  // lower-cased by the parser
        if (std::find(schemes.begin(), schemes.end(), scheme) != schemes.end()) {
            return std::string(GCharPtr(g_uri_to_string(parsed.get())).get());
        }
    }
    return std::nullopt;
}

}  // namespace veltrium::deeplink
