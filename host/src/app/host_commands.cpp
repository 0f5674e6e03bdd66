/*
 * Registers the host's commands as lambdas on the dispatcher, each answering through its Reply
 * before it returns. The lambdas hold references to the config and the link slot instead of
 * copies, so an answer reflects their state at the time of the call.
 */
#include "app/host_commands.hpp"

namespace veltrium::app {

void register_host_commands(bridge::Dispatcher& dispatcher, const config::Config& config,
                            const deeplink::InitialDeepLink& initial_deep_link) {
    dispatcher.add("greet", [](const nlohmann::json& args, const bridge::Reply& reply) {
        const std::string name = bridge::string_arg(args, "name", "greet");
        reply.resolve("Hello, " + name + "! You've been greeted from the native side.");
    });
    dispatcher.add("get_initial_deep_link", [&initial_deep_link](const nlohmann::json&, const bridge::Reply& reply) {
        // Without a link the answer is JSON null, which is what a default-constructed json value
        // holds.
        const auto& link = initial_deep_link.get();
        reply.resolve(link ? nlohmann::json(*link) : nlohmann::json());
    });
    dispatcher.add("app.version",
                   [&config](const nlohmann::json&, const bridge::Reply& reply) { reply.resolve(config.version); });
    dispatcher.add("app.identifier",
                   [&config](const nlohmann::json&, const bridge::Reply& reply) { reply.resolve(config.identifier); });
}

}  // namespace veltrium::app
