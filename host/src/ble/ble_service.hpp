#pragma once

#include "ble/central.hpp"
#include "bridge/dispatcher.hpp"
#include "bridge/events.hpp"

namespace veltrium::ble {

// The BLE central's bridge operations: ble.scan, stop_scan, scanning_state,
// connect, disconnect, connection_state, send, send_string, recv,
// recv_string, subscribe, subscribe_string and unsubscribe. Callback
// arguments (onDevices, onDisconnect, onNotify) are page channels.
class Service {
public:
    explicit Service(bridge::EventHub& events) : events_(events) {}

    void register_commands(bridge::Dispatcher& dispatcher);

private:
    bridge::EventHub& events_;
    Central central_;
};

}  // namespace veltrium::ble
