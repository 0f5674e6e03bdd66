#include "bridge/router.hpp"

namespace veltrium::bridge {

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
    const std::string& command = message["cmd"].get_ref<const std::string&>();
    nlohmann::json args = message.value("args", nlohmann::json::object());
    if (args.is_null()) args = nlohmann::json::object();
    if (!args.is_object()) {
        reply.reject("invalid args for command `" + command + "`: expected an object");
        return;
    }
    if (!permissions_.allows(command)) {
        reply.reject("not allowed: " + command);
        return;
    }
    dispatcher_.dispatch(command, args, reply);
}

}  // namespace veltrium::bridge
