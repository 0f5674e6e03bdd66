#pragma once

#include "bridge/dispatcher.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace veltrium::bridge {

// Event names: letters, digits, '-', '/', ':' and '_'.
bool valid_event_name(std::string_view name);

// Page listeners of host events. Emitting turns each listener into a script
// that calls the page's dispatcher; the sink runs it in the page.
class EventHub {
public:
    using Sink = std::function<void(const std::string& script)>;

    void set_sink(Sink sink) { sink_ = std::move(sink); }

    long long listen(std::string event, long long handler);
    void unlisten(std::string_view event, long long listener_id);

    // To every listener of the event, in the order they listened. Emission
    // never fails its caller: sink errors are dropped.
    void emit(std::string_view event, const nlohmann::json& payload) const;

    // A callback the page passed as a command argument: the handler id its
    // bridge gave it. Messages reach the handler as they are, and only while
    // the page that made it is shown.
    using Channel = std::function<void(const nlohmann::json& message)>;
    Channel channel(long long handler);

    // A new document was loaded: the old page's handlers are gone.
    void reset() {
        listeners_.clear();
        ++page_;
    }

    // events.listen, events.unlisten, events.emit, events.emit_to.
    void register_commands(Dispatcher& dispatcher);

private:
    void deliver(long long handler, const nlohmann::json& message) const;

    struct Listener {
        std::string event;
        long long handler;
    };
    std::map<long long, Listener> listeners_;  // by listener id, ascending
    long long next_id_ = 1;
    unsigned long long page_ = 0;  // counts documents, so channels of old pages fall silent
    Sink sink_;
};

}  // namespace veltrium::bridge
