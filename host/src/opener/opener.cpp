#include "opener/opener.hpp"

#include "glib_ptr.hpp"

#include <gio/gio.h>

#include <array>
#include <fstream>

namespace veltrium::opener {

std::optional<std::string> check_openable(const std::string& url) {
    constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
    if (url.find('\0') != std::string::npos) return "invalid URL";
    GErrorHolder error;
    GUriPtr parsed(g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, error.out()));
    if (!parsed) return "invalid URL: " + error.message();
    const std::string scheme = g_uri_get_scheme(parsed.get());
    for (std::string_view allowed : kSchemes) {
        if (scheme == allowed) return std::nullopt;
    }
    return "not allowed to open URLs with scheme `" + scheme + "`";
}

std::optional<std::string> Opener::open(const std::string& url) const {
    if (auto refused = check_openable(url)) return refused;
    if (!record_file_.empty()) {
        std::ofstream out(record_file_, std::ios::app);
        out << url << '\n';
        return out ? std::nullopt : std::optional<std::string>("cannot write " + record_file_);
    }
    GErrorHolder error;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, error.out())) {
        return "Failed to open URL: " + error.message();
    }
    return std::nullopt;
}

void Opener::register_commands(bridge::Dispatcher& dispatcher) const {
    dispatcher.add("opener.open_url", [this](const nlohmann::json& args, const bridge::Reply& reply) {
        const std::string url = bridge::string_arg(args, "url", "open_url");
        // Naming a program to run would let page content start any executable.
        if (!bridge::optional_string_arg(args, "with", "open_url").empty()) {
            reply.reject("opening with a named program is not supported");
            return;
        }
        if (auto error = open(url)) {
            reply.reject(*error);
        } else {
            reply.resolve(nullptr);
        }
    });
}

}  // namespace veltrium::opener
