#include "opener/opener.hpp"

#include "glib_ptr.hpp"
#include "url_parameters.hpp"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>

namespace veltrium::opener {

namespace {

// ok() goes by the refusal text being empty, so `why` must not be empty.
Openable refused(std::string why) { return Openable{{}, std::move(why)}; }

// Takes an unsigned char because isalnum is undefined for negative values other than EOF. A colon
// can only be part of an address here, as GUri reports the port separately.
bool host_name_char(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == ':'; }

// A DNS name, IPv4 address or (unbracketed, as GUri gives it) IPv6 address.
bool proper_host(const char* host) {
    if (host == nullptr || *host == '\0') return false;
    for (const char* c = host; *c != '\0'; ++c) {
        if (!host_name_char(static_cast<unsigned char>(*c))) return false;
    }
    // GUri decodes the host: "%3a" gives a colon, which only an IPv6 address may hold (written
    // out again, any other would read as a port).
    return std::strchr(host, ':') == nullptr || g_hostname_is_ip_address(host);
}

// Mail clients attach the files that "attach=file:///..." names.
std::optional<std::string> without_attachments(const char* query) {
    if (query == nullptr) return std::nullopt;
    std::string kept;
    for (std::string_view piece : split_parameters(query)) {
        const std::optional<std::string> name = parameter_name(piece);
        // A name that does not decode is not worth the risk.
        if (piece.empty() || !name || name->find("attach") != std::string::npos) continue;
        // The separator goes only between kept pieces: "subject=a&attach=b&body=c" becomes
        // "subject=a&body=c".
        if (!kept.empty()) kept += '&';
        kept += piece;
    }
    // nullopt rather than an empty string, which g_uri_build would write out as a bare '?'.
    if (kept.empty()) return std::nullopt;
    return kept;
}

}  // namespace

Openable openable(const std::string& url) {
    constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f) return refused("invalid URL: spaces, control characters or unencoded text");
    }
    GErrorHolder error;
    GUriPtr parsed(g_uri_parse(url.c_str(), G_URI_FLAGS_ENCODED, error.out()));
    if (!parsed) return refused("invalid URL: " + error.message());
    const std::string scheme = g_uri_get_scheme(parsed.get());
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) {
        return refused("not allowed to open URLs with scheme `" + scheme + "`");
    }
    const bool web = scheme == "http" || scheme == "https";
    if (web && !proper_host(g_uri_get_host(parsed.get()))) return refused("invalid URL: no proper host name");
    if (scheme == "mailto") {
        const std::optional<std::string> query = without_attachments(g_uri_get_query(parsed.get()));
        parsed.reset(g_uri_build(G_URI_FLAGS_ENCODED, "mailto", nullptr, nullptr, -1, g_uri_get_path(parsed.get()),
                                 query ? query->c_str() : nullptr, g_uri_get_fragment(parsed.get())));
    }
    // "tel:/.//x" normalises, and "mailto://h//x" is rebuilt, to a path "//x" without a host,
    // which cannot be written out again.
    if (g_uri_get_host(parsed.get()) == nullptr && g_str_has_prefix(g_uri_get_path(parsed.get()), "//")) {
        return refused("invalid URL: a path starting with // needs a host");
    }
    return Openable{GCharPtr(g_uri_to_string(parsed.get())).get(), {}};
}

std::optional<std::string> Opener::open(const std::string& url) const {
    const Openable checked = openable(url);
    if (!checked.ok()) return checked.refusal;
    // The checks above apply in this mode too, so a refused URL is not recorded.
    if (!record_file_.empty()) {
        std::ofstream out(record_file_, std::ios::app);
        out << checked.url << '\n';
        return out ? std::nullopt : std::optional<std::string>("cannot write " + record_file_);
    }
    GErrorHolder error;
    if (!g_app_info_launch_default_for_uri(checked.url.c_str(), nullptr, error.out())) {
        return "Failed to open URL: " + error.message();
    }
    return std::nullopt;
}

void Opener::register_commands(bridge::Dispatcher& dispatcher) const {
    // The handler captures this object, so the Opener must outlive its use by the dispatcher.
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
