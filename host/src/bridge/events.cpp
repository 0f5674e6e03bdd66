/*
 * Tracks which page handlers listen to which host events and turns messages for them into scripts.
 * emit() picks listeners by event name, channel() goes straight to one handler, and both end in
 * deliver(), which hands the script to the sink. reset() must run when the document changes,
 * because a handler id has a meaning only in the page that made it.
 */
#include "bridge/events.hpp"

#include <cctype>

namespace veltrium::bridge {

namespace {

std::string event_arg(const nlohmann::json& args, std::string_view command) {
    std::string event = string_arg(args, "event", command);
    if (!valid_event_name(event)) {
        throw ArgumentError("invalid args `event` for command `" + std::string(command) +
                            "`: event names may only hold letters, digits, '-', '/', ':' and '_'");
    }
    return event;
}

}  // namespace

bool valid_event_name(std::string_view name) {
    if (name.empty()) return false;
    // isalnum() needs a value in the range of unsigned char; a plain char holding a UTF-8 byte
    // could be negative.
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '-' && c != '/' && c != ':' && c != '_') return false;
    }
    return true;
}

long long EventHub::listen(std::string event, long long handler) {
    // Ids are not reused, even after reset(), so a late unlisten from an old page cannot remove a
    // newer listener.
    const long long id = next_id_++;
    listeners_.emplace(id, Listener{std::move(event), handler});
    return id;
}

void EventHub::unlisten(std::string_view event, long long listener_id) {
    auto it = listeners_.find(listener_id);
    if (it != listeners_.end() && it->second.event == event) listeners_.erase(it);
}

void EventHub::emit(std::string_view event, const nlohmann::json& payload) const {
    for (const auto& [id, listener] : listeners_) {
        if (listener.event != event) continue;
        deliver(listener.handler, {{"event", listener.event}, {"id", id}, {"payload", payload}});
    }
}

EventHub::Channel EventHub::channel(long long handler) {
    // The page count is captured by value: a channel made when page_ is 3 goes silent once reset()
    // moves it to 4. The hub is captured by pointer and must outlive the channel.
    return [this, handler, page = page_](const nlohmann::json& message) {
        if (page == page_) deliver(handler, message);
    };
}

void EventHub::deliver(long long handler, const nlohmann::json& message) const {
    if (!sink_) return;
    // Payloads may carry command-line text that is not valid UTF-8.
    const std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    try {
        // JSON text is also a JavaScript expression, so it can stand as the argument: handler 7
        // gets `__dispatch(7,{...})`. The `&&` makes the script do nothing in a page without the
        // bridge.
        sink_("window.__VELTRIUM_IPC__&&window.__VELTRIUM_IPC__.__dispatch(" + std::to_string(handler) + "," +
              text + ")");
    } catch (...) {
    }
}

void EventHub::register_commands(Dispatcher& dispatcher) {
    dispatcher.add("events.listen", [this](const nlohmann::json& args, const Reply& reply) {
        std::string event = event_arg(args, "listen");
        const long long handler = integer_arg(args, "handler", "listen");
        reply.resolve(listen(std::move(event), handler));
    });
    dispatcher.add("events.unlisten", [this](const nlohmann::json& args, const Reply& reply) {
        const std::string event = event_arg(args, "unlisten");
        unlisten(event, integer_arg(args, "eventId", "unlisten"));
        reply.resolve(nullptr);
    });
    // One window, so emitting to a target reaches the same listeners.
    for (const char* name : {"emit", "emit_to"}) {
        dispatcher.add(std::string("events.") + name,
                       [this, name](const nlohmann::json& args, const Reply& reply) {
                           const std::string event = event_arg(args, name);
                           // A missing payload is sent as null. event_arg() has already refused
                           // args that are not an object, on which value() would throw.
                           emit(event, args.value("payload", nlohmann::json()));
                           reply.resolve(nullptr);
                       });
    }
}

}  // namespace veltrium::bridge
