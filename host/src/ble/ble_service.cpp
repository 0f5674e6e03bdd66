/*
 * Exposes the Bluetooth central to the page as named bridge commands. Each handler checks its JSON
 * arguments, turns callback ids into event channels, calls the central and answers through the
 * reply it was given, often after the handler has returned. Arguments are read before the central
 * is called, so a bad one throws before any Bluetooth work starts. Read and subscribe commands
 * exist in a byte form and a text form that differ in the conversion alone.
 */
#include "ble/ble_service.hpp"

#include <string_view>

namespace veltrium::ble {

namespace {

constexpr long long kDefaultScanMs = 10'000;

using bridge::ArgumentError;
using bridge::Outcome;
using bridge::Reply;

// Throws in all cases, so callers need no return after it. A bad time limit reads: invalid args
// `timeout` for command `scan`: expected milliseconds between 1 and 3600000.
[[noreturn]] void invalid(std::string_view key, std::string_view command, std::string_view why) {
    throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + std::string(command) +
                        "`: " + std::string(why));
}

void answer(const Reply& reply, const Outcome& outcome) {
    if (const auto* rejection = std::get_if<bridge::Rejection>(&outcome)) {
        reply.reject(rejection->message);
    } else {
        reply.resolve(std::get<nlohmann::json>(outcome));
    }
}

// The reply is captured by value because the central may call back long after the handler's
// reference has ended.
Central::Done answering(const Reply& reply) {
    return [reply](const Outcome& outcome) { answer(reply, outcome); };
}

// A channel argument is the handler id the page's bridge gave the callback.
long long channel_arg(const nlohmann::json& args, std::string_view key, std::string_view command) {
    const long long id = bridge::integer_arg(args, key, command);
    if (id <= 0) invalid(key, command, "expected a channel");
    return id;
}

int timeout_arg(const nlohmann::json& args, std::string_view command) {
    // The key is tested first, as reading a missing key from a const JSON object is undefined. An
    // explicit null counts as absent.
    if (!args.contains("timeout") || args["timeout"].is_null()) return kDefaultScanMs;
    const long long ms = bridge::integer_arg(args, "timeout", command);
    // Zero is refused, not read as "no limit". The upper bound of one hour also makes the cast to
    // int lossless.
    if (ms <= 0 || ms > 3'600'000) invalid("timeout", command, "expected milliseconds between 1 and 3600000");
    return static_cast<int>(ms);
}

std::vector<std::string> services_arg(const nlohmann::json& args, std::string_view command) {
    const auto it = args.find("services");
    // Leaving the key out is not the same as passing an empty array: the first looks for the setup
    // service, the second gives an empty list, which the central takes as "any device".
    if (it == args.end() || it->is_null()) return {kSetupServiceUuid};
    if (!it->is_array()) invalid("services", command, "expected an array of UUIDs");
    std::vector<std::string> services;
    for (const nlohmann::json& uuid : *it) {
        if (!uuid.is_string()) invalid("services", command, "expected an array of UUIDs");
        services.push_back(uuid.get<std::string>());
    }
    return services;
}

// Bytes come as an array of numbers 0-255; a Uint8Array given as it is
// arrives as an object of its indexes ("0", "1", ...), which is taken too.
Bytes bytes_arg(const nlohmann::json& args, std::string_view command) {
    const auto it = args.find("data");
    if (it == args.end() || it->is_null()) invalid("data", command, "missing required key");
    const auto byte = [&](const nlohmann::json& value) {
        // The range is tested on the wide integer before narrowing, so 256 is refused and cannot
        // wrap to 0. A fraction such as 1.5 fails the integer test.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 255) {
            invalid("data", command, "expected bytes (numbers 0-255)");
        }
        return static_cast<std::uint8_t>(value.get<int>());
    };
    Bytes bytes;
    if (it->is_array()) {
        for (const nlohmann::json& value : *it) bytes.push_back(byte(value));
    } else if (it->is_object()) {
        // Indexes are looked up by number because the object iterates in text order, where "10"
        // comes before "2". A gap is refused: with the keys "0" and "2" the size is 2, and the
        // lookup of "1" fails.
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto value = it->find(std::to_string(i));
            if (value == it->end()) invalid("data", command, "expected bytes (numbers 0-255)");
            bytes.push_back(byte(*value));
        }
    } else {
        invalid("data", command, "expected bytes (numbers 0-255)");
    }
    return bytes;
}

// The string's UTF-8 bytes go out as they are, with no terminator added.
Bytes text_bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Characteristic values are sent as text with invalid UTF-8 replaced.
nlohmann::json bytes_text(const Bytes& bytes) {
    const GCharPtr text(g_utf8_make_valid(reinterpret_cast<const char*>(bytes.data()), static_cast<gssize>(bytes.size())));
    return std::string(text.get());
}

// The bytes 72 and 105 become the array [72, 105].
nlohmann::json bytes_json(const Bytes& bytes) { return nlohmann::json(bytes); }

// The byte and text forms of the reading operations.
struct Form {
    // The name without its "ble." prefix, as used in argument errors; the prefix is added on
    // registration.
    const char* command;
    nlohmann::json (*convert)(const Bytes&);
};
constexpr Form kReads[] = {{"recv", &bytes_json}, {"recv_string", &bytes_text}};
constexpr Form kSubscriptions[] = {{"subscribe", &bytes_json}, {"subscribe_string", &bytes_text}};

}  // namespace

// The handlers capture this, so the service must outlive any call the dispatcher makes to them.
void Service::register_commands(bridge::Dispatcher& dispatcher) {
    dispatcher.add("ble.scan", [this](const nlohmann::json& args, const Reply& reply) {
        const int timeout = timeout_arg(args, "scan");
        std::vector<std::string> services = services_arg(args, "scan");
        const auto channel = events_.channel(channel_arg(args, "onDevices", "scan"));
        central_.scan(std::move(services), timeout, channel, answering(reply));
    });
    dispatcher.add("ble.stop_scan",
                   [this](const nlohmann::json&, const Reply& reply) { central_.stop_scan(answering(reply)); });
    // Answers at once from the central's current state, without a call to BlueZ.
    dispatcher.add("ble.scanning_state",
                   [this](const nlohmann::json&, const Reply& reply) { reply.resolve(central_.scanning()); });
    dispatcher.add("ble.connect", [this](const nlohmann::json& args, const Reply& reply) {
        std::string address = bridge::string_arg(args, "address", "connect");
        const auto channel = events_.channel(channel_arg(args, "onDisconnect", "connect"));
        // The channel is kept for the life of the connection, while the reply is used once for the
        // outcome of connecting.
        central_.connect(std::move(address), channel, answering(reply));
    });
    dispatcher.add("ble.disconnect",
                   [this](const nlohmann::json&, const Reply& reply) { central_.disconnect(answering(reply)); });
    dispatcher.add("ble.connection_state",
                   [this](const nlohmann::json&, const Reply& reply) { reply.resolve(central_.connected()); });
    dispatcher.add("ble.send", [this](const nlohmann::json& args, const Reply& reply) {
        std::string characteristic = bridge::string_arg(args, "characteristic", "send");
        central_.write(std::move(characteristic), bytes_arg(args, "send"), answering(reply));
    });
    dispatcher.add("ble.send_string", [this](const nlohmann::json& args, const Reply& reply) {
        std::string characteristic = bridge::string_arg(args, "characteristic", "send_string");
        central_.write(std::move(characteristic), text_bytes(bridge::string_arg(args, "data", "send_string")),
                       answering(reply));
    });
    // The form is copied into the handlers, which run long after the loop variable is gone.
    for (const Form form : kReads) {
        dispatcher.add(std::string("ble.") + form.command, [this, form](const nlohmann::json& args, const Reply& reply) {
            central_.read(bridge::string_arg(args, "characteristic", form.command),
                          [reply, form](std::optional<Bytes> value, const std::string& error) {
                              // An empty value still counts as success; a missing optional is what
                              // marks failure, and then the error text is set.
                              if (value) reply.resolve(form.convert(*value));
                              else reply.reject(error);
                          });
        });
    }
    for (const Form form : kSubscriptions) {
        dispatcher.add(std::string("ble.") + form.command, [this, form](const nlohmann::json& args, const Reply& reply) {
            std::string characteristic = bridge::string_arg(args, "characteristic", form.command);
            const auto channel = events_.channel(channel_arg(args, "onNotify", form.command));
            // The listener converts each notification before passing it to the page's channel. The
            // reply tells whether subscribing worked, not what was received.
            central_.subscribe(
                std::move(characteristic), [channel, form](const Bytes& value) { channel(form.convert(value)); },
                answering(reply));
        });
    }
    dispatcher.add("ble.unsubscribe", [this](const nlohmann::json& args, const Reply& reply) {
        central_.unsubscribe(bridge::string_arg(args, "characteristic", "unsubscribe"), answering(reply));
    });
}

}  // namespace veltrium::ble
