/*
 * Turns a configured endpoint into the URLs used to look for a manifest, filling in the system and
 * processor names fixed at compile time. The placeholder expansion and the conventional manifest
 * address draw on the same two names, so both describe the same build. Nothing here keeps state or
 * touches the network.
 */
#include "update/endpoint.hpp"

#include "glib_ptr.hpp"

#include <glib.h>

#include <array>
#include <utility>

namespace veltrium::update {

namespace {

// Resuming after the inserted text keeps a value that itself contains `from` from being replaced
// again without end.
void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string target_name() { return "linux"; }

std::string arch_name() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "i686";
#elif defined(__arm__)
    return "armv7";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#else
#error "unknown processor: name it for the update manifest"
#endif
}

std::string platform_name() { return target_name() + "-" + arch_name(); }

std::string expand_endpoint(std::string url, const std::string& current_version) {
    const std::array<std::pair<std::string, std::string>, 3> values{{
        {"current_version", current_version}, {"target", target_name()}, {"arch", arch_name()}}};
    for (const auto& [name, value] : values) {
        replace_all(url, "{{" + name + "}}", value);
        // A percent-encoded brace may be written with upper or lower case hex digits, and the
        // search is case-sensitive, so each spelling needs its own pass.
        replace_all(url, "%7B%7B" + name + "%7D%7D", value);
        replace_all(url, "%7b%7b" + name + "%7d%7d", value);
    }
    return url;
}

std::string expected_manifest_url(const std::string& endpoint) {
    std::string base = endpoint;
    // Only scheme, host and port are kept, so a path such as "/api/v1?x=2" is dropped. An endpoint
    // that does not parse is used whole as the base.
    GUriPtr uri(g_uri_parse(endpoint.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (uri) {
        GCharPtr joined(g_uri_join(G_URI_FLAGS_NONE, g_uri_get_scheme(uri.get()), nullptr, g_uri_get_host(uri.get()),
                                   g_uri_get_port(uri.get()), "", nullptr, nullptr));
        base = joined.get();
    }
    return base + "/update/" + target_name() + "/" + arch_name() + "/latest.json";
}

bool is_https(const std::string& url) {
    GUriPtr uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr));
    return uri && g_ascii_strcasecmp(g_uri_get_scheme(uri.get()), "https") == 0 && g_uri_get_host(uri.get()) != nullptr;
}

}  // namespace veltrium::update
