/*
 * Keeps the table of named commands and runs the one a call asks for, with readers that take typed
 * arguments out of the call's JSON. A reader that finds a bad value throws ArgumentError through
 * invalid(), which stops the handler, and dispatch() turns the exception into the call's
 * rejection, so handlers need no error path of their own for arguments.
 */
#include "bridge/dispatcher.hpp"

namespace veltrium::bridge {

namespace {

// The pointer refers into `args`, so it is valid only while `args` lives unchanged. Args that are
// not an object count as having no keys.
const nlohmann::json* find_arg(const nlohmann::json& args, std::string_view key) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

[[noreturn]] void invalid(std::string_view key, std::string_view command, std::string_view why) {
    throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                        "`: " + std::string(why));
}

}  // namespace

std::string string_arg(const nlohmann::json& args, std::string_view key, std::string_view command) {
    const nlohmann::json* value = find_arg(args, key);
    if (value == nullptr || value->is_null()) invalid(key, command, "missing required key");
    if (!value->is_string()) invalid(key, command, "expected a string");
    return value->get<std::string>();
}

std::string optional_string_arg(const nlohmann::json& args, std::string_view key,
                                std::string_view command) {
    const nlohmann::json* value = find_arg(args, key);
    if (value == nullptr || value->is_null()) return {};
    if (!value->is_string()) invalid(key, command, "expected a string");
    return value->get<std::string>();
}

long long integer_arg(const nlohmann::json& args, std::string_view key, std::string_view command) {
    const nlohmann::json* value = find_arg(args, key);
    if (value == nullptr || value->is_null()) invalid(key, command, "missing required key");
    // Signed and unsigned integers both pass; 2.0 is held as a float and is refused, as is the
    // text "2".
    if (!value->is_number_integer()) invalid(key, command, "expected an integer");
    return value->get<long long>();
}

void Dispatcher::add(std::string name, Handler handler) {
    // A second add() under the same name replaces the earlier handler.
    handlers_.insert_or_assign(std::move(name), std::move(handler));
}

bool Dispatcher::contains(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

void Dispatcher::dispatch(std::string_view name, const nlohmann::json& args, const Reply& reply) const {
    auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        reply.reject("unknown command: " + std::string(name));
        return;
    }
    try {
        it->second(args, reply);
    } catch (const ArgumentError& e) {
        reply.reject(e.what());
    }
}

}  // namespace veltrium::bridge
