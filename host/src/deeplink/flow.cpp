/*
 * Picks the links out of a start's arguments and passes them to the page and the log. start serves
 * the first start: it remembers the current and the initial link and registers the schemes, while
 * receive serves later starts and changes no stored link. The handler added by register_commands
 * captures this object, so the Flow must live as long as the dispatcher may call it.
 */
#include "deeplink/flow.hpp"

#include "deeplink/desktop_entry.hpp"
#include "deeplink/redact.hpp"
#include "log.hpp"

namespace veltrium::deeplink {

Flow::Flow(const config::Config& config, bridge::EventHub& events, std::string executable)
    : config_(config), events_(events), executable_(std::move(executable)) {}

void Flow::register_commands(bridge::Dispatcher& dispatcher) const {
    dispatcher.add("url_scheme.get_current", [this](const nlohmann::json&, const bridge::Reply& reply) {
        // JSON null without a link, else an array of one string, the same shape as the event in
        // start.
        reply.resolve(current_link_ ? nlohmann::json::array({*current_link_}) : nlohmann::json());
    });
}

void Flow::start(const std::vector<std::string>& args) {
    // The URL-scheme service looks at the command line once; no page listens yet.
    current_link_ = first_scheme_url(args, config_.deep_link_schemes);
    if (current_link_) events_.emit("deep-link://new-url", nlohmann::json::array({*current_link_}));

    for (const std::string& scheme : config_.deep_link_schemes) {
        // A failure is only logged, so the other schemes and the links are still handled.
        if (auto error = register_scheme_handler(scheme, config_.identifier, config_.product_name, executable_)) {
            log_line(stderr, "Failed to register deep link scheme: " + *error);
        }
    }
    for (const std::string& link : deep_links(args)) {
        log_line(stdout, "Initial deep link: " + loggable_link(link));
        initial_.store(link);
    }
}

void Flow::receive(const std::vector<std::string>& args, bool window_open) const {
    for (const std::string& link : deep_links(args)) {
        log_line(stdout, "Received deep link: " + loggable_link(link));
        // The page gets the link in full; only the log line is redacted.
        if (window_open) events_.emit("deep-link", link);
    }
}

}  // namespace veltrium::deeplink
