#include "ble/ble_service.hpp"

namespace veltrium::ble {

void register_commands(bridge::Dispatcher& dispatcher) {
    for (const char* op : {"scan", "stop_scan", "scanning_state", "connect", "disconnect", "connection_state",
                           "send", "send_string", "recv", "recv_string", "subscribe", "subscribe_string",
                           "unsubscribe", "check_permissions"}) {
        dispatcher.add(std::string("ble.") + op, [](const nlohmann::json&, const bridge::Reply& reply) {
            reply.reject("Bluetooth is not available");
        });
    }
}

}  // namespace veltrium::ble
