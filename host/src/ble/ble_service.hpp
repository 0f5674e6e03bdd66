#pragma once

#include "bridge/dispatcher.hpp"

namespace veltrium::ble {

// The BLE central's bridge operations. Without a Bluetooth stack each
// operation rejects with "Bluetooth is not available".
void register_commands(bridge::Dispatcher& dispatcher);

}  // namespace veltrium::ble
