// What BlueZ passes on from nearby devices (names, UUIDs, manufacturer and
// service data, characteristic values), in the D-Bus types BlueZ declares:
// the first byte picks the message, the rest is its serialised body.

#include "ble/bluez.hpp"
#include "check.hpp"

#include <cstdint>

using namespace veltrium::ble;
using veltrium::GVariantPtr;
using veltrium::fuzz::require;

namespace {

void check_bytes(const nlohmann::json& bytes) {
    require(bytes.is_array(), "data is an array of bytes");
    for (const auto& byte : bytes) require(byte.is_number_unsigned() && byte.get<unsigned>() <= 255, "a byte is 0-255");
}

void check_device(const Properties& device) {
    const nlohmann::json record = device_record(device);
    require(record.at("address").is_string() && record.at("name").is_string() && record.at("isConnected").is_boolean(),
            "a device record has address, name and isConnected");
    for (const auto& [company, data] : record.at("manufacturerData").items()) check_bytes(data);
    for (const auto& [uuid, data] : record.at("serviceData").items()) check_bytes(data);
    for (const std::string& uuid : uuids_property(device)) require(same_uuid(uuid, uuid), "a UUID equals itself");
    // As the page receives the list.
    require(!record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).empty(), "a record dumps");
}

// GetManagedObjects: every device of the tree.
void managed_objects(GVariant* reply) {
    for (const auto& [path, interfaces] : parse_managed_objects(reply)) {
        if (const auto device = interfaces.find(kDeviceInterface); device != interfaces.end()) check_device(device->second);
    }
}

// PropertiesChanged of a device or of a characteristic (its Value).
void properties_changed(GVariant* params) {
    const GVariantPtr changed(g_variant_get_child_value(params, 1));
    const Properties props = parse_properties(changed.get());
    check_device(props);
    if (const auto value = props.find("Value"); value != props.end()) {
        const Bytes bytes = variant_bytes(value->second.get());
        const GVariantPtr round(g_variant_ref_sink(bytes_variant(bytes)));
        require(variant_bytes(round.get()) == bytes, "a value survives the trip to a variant and back");
    }
}

// InterfacesAdded: one object's interfaces.
void interfaces_added(GVariant* params) {
    const GVariantPtr interfaces(g_variant_get_child_value(params, 1));
    for (const auto& [name, props] : parse_interfaces(interfaces.get())) check_device(props);
}

struct Message {
    const char* type;
    void (*check)(GVariant*);
};
constexpr Message kMessages[] = {
    {"(a{oa{sa{sv}}})", managed_objects},
    {"(sa{sv}as)", properties_changed},
    {"(oa{sa{sv}})", interfaces_added},
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veltrium::fuzz::make_glib_warnings_fatal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Message& message = kMessages[data[0] % std::size(kMessages)];
    // Copied, so the body is aligned as GVariant wants; not trusted to be in normal form.
    GBytes* body = g_bytes_new(data + 1, size - 1);
    const GVariantPtr value(g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(message.type), body, FALSE)));
    g_bytes_unref(body);
    message.check(value.get());
    return 0;
}
