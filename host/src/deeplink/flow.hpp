#pragma once

#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "config/config.hpp"
#include "deeplink/deep_link.hpp"

#include <optional>
#include <string>
#include <vector>

namespace veltrium::deeplink {

// What the program does with `veltrium://` links: the URL-scheme service's
// current link, the scheme registration and initial link of the first
// start, and the links a second start hands over.
class Flow {
public:
    // `config` and `events` must outlive the flow.
    Flow(const config::Config& config, bridge::EventHub& events, std::string executable);

    // url_scheme.get_current.
    void register_commands(bridge::Dispatcher& dispatcher) const;

    // First start, on the main thread before the loop delivers input.
    void start(const std::vector<std::string>& args);

    // A second start handed `args` over; events go out only to an open window.
    void receive(const std::vector<std::string>& args, bool window_open) const;

    const InitialDeepLink& initial() const { return initial_; }

private:
    const config::Config& config_;
    bridge::EventHub& events_;
    std::string executable_;
    InitialDeepLink initial_;
    std::optional<std::string> current_link_;
};

}  // namespace veltrium::deeplink
