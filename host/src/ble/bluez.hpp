#pragma once

// BlueZ's D-Bus surface as the central uses it: asynchronous calls whose
// answers arrive on the caller's main context, the object manager's tree,
// device records and failure texts.

#include "glib_ptr.hpp"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace veltrium::ble {

inline constexpr const char* kBluezName = "org.bluez";
inline constexpr const char* kAdapterInterface = "org.bluez.Adapter1";
inline constexpr const char* kDeviceInterface = "org.bluez.Device1";
inline constexpr const char* kCharacteristicInterface = "org.bluez.GattCharacteristic1";
inline constexpr const char* kSetupServiceUuid = "ffffffff-ffff-ffff-ffff-fffffffffff0";

using Bytes = std::vector<std::uint8_t>;

// One answer of org.bluez: the reply body, or the failure with its D-Bus
// error name ("" for local failures such as a time-out).
struct CallResult {
    GVariantPtr value;
    std::string error;
    std::string error_name;
    bool ok() const { return error.empty(); }
};
using CallDone = std::function<void(CallResult)>;

// Calls a method of org.bluez; `params` is floating or null. `done` runs on
// the thread-default main context of the caller.
void call(GDBusConnection* bus, const std::string& path, const char* interface, const char* method,
          GVariant* params, int timeout_ms, CallDone done);

// Property name -> value of one interface.
using Properties = std::map<std::string, GVariantPtr>;
// Object path -> interface name -> properties.
using Objects = std::map<std::string, std::map<std::string, Properties>>;

Properties parse_properties(GVariant* dict);                          // a{sv}
std::map<std::string, Properties> parse_interfaces(GVariant* dict);  // a{sa{sv}}
Objects parse_managed_objects(GVariant* reply);                      // (a{oa{sa{sv}}})

std::string text_property(const Properties& props, const char* name);
bool flag_property(const Properties& props, const char* name);
std::vector<std::string> uuids_property(const Properties& props);

bool same_uuid(std::string_view a, std::string_view b);

// The record the page receives for a device: address, name, isConnected,
// manufacturerData ({company id: bytes}), serviceData ({uuid: bytes}) and
// advertisementData.serviceUuids.
nlohmann::json device_record(const Properties& device);

// Turns a failed call into the rejection text; `doing` starts the text of
// failures that are particular to the operation.
std::string failure_text(const CallResult& result, std::string_view doing);

GVariant* bytes_variant(const Bytes& bytes);  // floating ay
Bytes variant_bytes(GVariant* value);         // ay (or a variant holding one)

}  // namespace veltrium::ble
