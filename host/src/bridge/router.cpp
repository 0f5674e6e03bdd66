/*
 * Decides whether one raw message from a page becomes a command call. handle() runs its checks in
 * a fixed order, and the first that fails rejects the reply and ends the call. The size and
 * nesting limits come before the parser, so an oversized or very deep text is never turned into a
 * value.
 */
#include "bridge/router.hpp"

#include <algorithm>

namespace veltrium::bridge {

namespace {

// Deepest bracket nesting of JSON text, not counting brackets inside strings.
// Checked before parsing: copying or freeing a deeply nested value recurses.
std::size_t nesting_depth(std::string_view text) {
    // For `[{"a":"[["}]` the result is 2: the brackets in the string are skipped.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Steps over the escaped character, so `\"` does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard keeps the unsigned count from wrapping when a text closes more brackets
            // than it opened; the parser refuses such text later.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

// The dispatcher and permissions are held by reference and must outlive the router.
Router::Router(std::string app_origin, std::string token, const Dispatcher& dispatcher,
               const Permissions& permissions)
    : app_origin_(std::move(app_origin)), token_(std::move(token)), dispatcher_(dispatcher),
      permissions_(permissions) {}

void Router::handle(std::string_view page_origin, std::string_view raw, const Reply& reply) const {
    if (page_origin != app_origin_) {
        reply.reject("not allowed: calls from origin `" + std::string(page_origin) + "`");
        return;
    }
    if (raw.size() > kMaxMessageBytes) {
        reply.reject("invalid message: larger than " + std::to_string(kMaxMessageBytes) + " bytes");
        return;
    }
    if (nesting_depth(raw) > kMaxNesting) {
        reply.reject("invalid message: nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return;
    }
    nlohmann::json message = nlohmann::json::parse(raw, nullptr, false);
    if (message.is_discarded()) {
        reply.reject("invalid message: not JSON");
        return;
    }
    if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
        reply.reject("invalid message: expected an object with a string `cmd`");
        return;
    }
    const auto token = message.find("token");
    if (token == message.end() || !token->is_string() || token->get_ref<const std::string&>() != token_) {
        reply.reject("not allowed: the caller is not the app's main frame");
        return;
    }
    // Refers into `message`, which therefore has to stay unchanged until dispatch() returns.
    const std::string& command = message["cmd"].get_ref<const std::string&>();
    // Absent and null args both become {}, so handlers called from here get an object.
    nlohmann::json args = message.value("args", nlohmann::json::object());
    if (args.is_null()) args = nlohmann::json::object();
    if (!args.is_object()) {
        reply.reject("invalid args for command `" + command + "`: expected an object");
        return;
    }
    // Checked before the lookup, so a dotted name without a grant gets this answer whether or not
    // such a command exists.
    if (!permissions_.allows(command)) {
        reply.reject("not allowed: " + command);
        return;
    }
    dispatcher_.dispatch(command, args, reply);
}

}  // namespace veltrium::bridge
