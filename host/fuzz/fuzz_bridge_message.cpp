// Messages from the web page to the host: the raw JSON text the page posts,
// checked and routed to a command table like the app's.

#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"
#include "bridge/permissions.hpp"
#include "bridge/router.hpp"
#include "check.hpp"

#include <cstdint>
#include <string>

using namespace veltrium::bridge;
using veltrium::fuzz::require;

namespace {

constexpr const char* kOrigin = "veltrium://localhost";
constexpr const char* kToken = "f00dfeed";

// The argument readers the commands use, and the event commands as they are.
struct Host {
    Dispatcher dispatcher;
    EventHub events;
    Permissions permissions = Permissions::main_window_defaults();
    Router router{kOrigin, kToken, dispatcher, permissions};

    Host() {
        events.register_commands(dispatcher);
        events.set_sink([](const std::string& script) {
            require(script.find('\n') == std::string::npos, "an event script is one line");
        });
        dispatcher.add("echo", [](const nlohmann::json& args, const Reply& reply) {
            nlohmann::json out = {{"text", string_arg(args, "text", "echo")},
                                  {"note", optional_string_arg(args, "note", "echo")},
                                  {"count", integer_arg(args, "count", "echo")}};
            reply.resolve(out);
        });
        dispatcher.add("ble.send", [](const nlohmann::json& args, const Reply& reply) {
            reply.resolve(string_arg(args, "characteristic", "send"));
        });
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Host host;
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    int answers = 0;
    const Reply reply([&](bool, const nlohmann::json& value) {
        ++answers;
        // As the bridge answers the page.
        const nlohmann::json answer = {{"ok", true}, {"value", value}};
        require(!answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).empty(), "an answer dumps");
    });
    host.router.handle(kOrigin, raw, reply);
    require(answers == 1, "every message is answered exactly once");

    int foreign = 0;
    host.router.handle("https://elsewhere.example", raw, Reply([&](bool ok, const nlohmann::json&) {
                           require(!ok, "a message from another origin is refused");
                           ++foreign;
                       }));
    require(foreign == 1, "a message from another origin is answered");
    host.events.reset();  // listeners from this input do not pile up over the run
    return 0;
}
