/*
 * Wraps BlueZ's D-Bus calls and turns its GVariant data into C++ containers and JSON. An
 * asynchronous call keeps its callback on the heap until the answer arrives, and the answer is
 * either a reply body or an error text with the D-Bus error name. The parsers nest: the object
 * tree is built from interface maps, and those from property maps, whose values hold their own
 * references. Property readers check the type first and give an empty or false value when it does
 * not fit.
 */
#include "ble/bluez.hpp"

#include <algorithm>
#include <cctype>
#include <memory>

namespace veltrium::ble {

namespace {

void on_call_finished(GObject* source, GAsyncResult* async, gpointer data) {
    // Takes back the callback that call() allocated, so it is freed after running whichever way
    // the call went.
    std::unique_ptr<CallDone> done(static_cast<CallDone*>(data));
    GErrorHolder error;
    CallResult result;
    result.value.reset(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), async, error.out()));
    if (!result.value) {
        GErrorPtr copy(g_error_copy(*error.out()));
        // The name is read before the prefix is stripped, because GLib may have to take it from
        // that prefix. Failures raised locally have no remote name, so error_name stays empty.
        GCharPtr remote(g_dbus_error_get_remote_error(copy.get()));
        if (remote) result.error_name = remote.get();
        g_dbus_error_strip_remote_error(copy.get());
        result.error = copy->message != nullptr && copy->message[0] != '\0' ? copy->message : "unknown error";
    }
    (*done)(std::move(result));
}

// Both branches return a reference the caller must release: get_variant makes a new one, and ref
// adds one to the value itself.
GVariant* unboxed(GVariant* value) {
    return g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT) ? g_variant_get_variant(value) : g_variant_ref(value);
}

nlohmann::json bytes_json(GVariant* value) {
    const Bytes bytes = variant_bytes(value);
    return nlohmann::json(bytes);
}

}  // namespace

void call(GDBusConnection* bus, const std::string& path, const char* interface, const char* method,
          GVariant* params, int timeout_ms, CallDone done) {
    // GLib consumes floating params. No reply type is given, so GLib does not check the reply's
    // shape and readers have to know it.
    g_dbus_connection_call(bus, kBluezName, path.c_str(), interface, method, params, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, timeout_ms, nullptr, on_call_finished,
                           new CallDone(std::move(done)));
}

// "&s" borrows the name from the dictionary and the map key copies it. Each "v" arrives as a new
// reference, which the map's pointer takes over.
Properties parse_properties(GVariant* dict) {
    Properties props;
    GVariantIter iter;
    g_variant_iter_init(&iter, dict);
    const gchar* name = nullptr;
    GVariant* value = nullptr;
    while (g_variant_iter_next(&iter, "{&sv}", &name, &value)) props[name] = GVariantPtr(value);
    return props;
}

std::map<std::string, Properties> parse_interfaces(GVariant* dict) {
    std::map<std::string, Properties> interfaces;
    GVariantIter iter;
    g_variant_iter_init(&iter, dict);
    const gchar* name = nullptr;
    GVariant* props = nullptr;
    while (g_variant_iter_next(&iter, "{&s@a{sv}}", &name, &props)) {
        // The iterator hands out a new reference on each round; this releases it after the nested
        // parse, even if that throws.
        const GVariantPtr owned(props);
        interfaces[name] = parse_properties(props);
    }
    return interfaces;
}

Objects parse_managed_objects(GVariant* reply) {
    Objects objects;
    // A reply body is a tuple, here with the dictionary as its one member. It has to outlive the
    // loop because the paths are borrowed from it.
    const GVariantPtr dict(g_variant_get_child_value(reply, 0));
    GVariantIter iter;
    g_variant_iter_init(&iter, dict.get());
    const gchar* path = nullptr;
    GVariant* interfaces = nullptr;
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        const GVariantPtr owned(interfaces);
        objects[path] = parse_interfaces(interfaces);
    }
    return objects;
}

std::string text_property(const Properties& props, const char* name) {
    const auto it = props.find(name);
    if (it == props.end()) return {};
    GVariant* value = it->second.get();
    // Object paths are accepted beside strings because properties such as Adapter hold one. Asking
    // GLib for the string of another type would be an error.
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) && !g_variant_is_of_type(value, G_VARIANT_TYPE_OBJECT_PATH)) {
        return {};
    }
    return g_variant_get_string(value, nullptr);
}

// A missing property and one of the wrong type both read as false, so a device without "Connected"
// counts as not connected.
bool flag_property(const Properties& props, const char* name) {
    const auto it = props.find(name);
    return it != props.end() && g_variant_is_of_type(it->second.get(), G_VARIANT_TYPE_BOOLEAN) &&
           g_variant_get_boolean(it->second.get());
}

std::vector<std::string> uuids_property(const Properties& props) {
    std::vector<std::string> uuids;
    const auto it = props.find("UUIDs");
    if (it == props.end() || !g_variant_is_of_type(it->second.get(), G_VARIANT_TYPE_STRING_ARRAY)) return uuids;
    GVariantIter iter;
    g_variant_iter_init(&iter, it->second.get());
    const gchar* uuid = nullptr;
    while (g_variant_iter_next(&iter, "&s", &uuid)) uuids.emplace_back(uuid);
    return uuids;
}

bool same_uuid(std::string_view a, std::string_view b) {
    // Given both ends, std::equal finds ranges of different length unequal, so a short UUID never
    // matches the start of a long one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values, and a plain char above 127 can be one.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

nlohmann::json device_record(const Properties& device) {
    nlohmann::json manufacturer = nlohmann::json::object();
    // The type is checked before iterating because the format string below must match the
    // dictionary exactly.
    if (auto it = device.find("ManufacturerData");
        it != device.end() && g_variant_is_of_type(it->second.get(), G_VARIANT_TYPE("a{qv}"))) {
        GVariantIter iter;
        g_variant_iter_init(&iter, it->second.get());
        guint16 company = 0;
        GVariant* data = nullptr;
        while (g_variant_iter_next(&iter, "{qv}", &company, &data)) {
            const GVariantPtr owned(data);
            // JSON keys are text, so the id is written in decimal: 0x0102 becomes "258".
            manufacturer[std::to_string(company)] = bytes_json(data);
        }
    }
    nlohmann::json service_data = nlohmann::json::object();
    if (auto it = device.find("ServiceData");
        it != device.end() && g_variant_is_of_type(it->second.get(), G_VARIANT_TYPE("a{sv}"))) {
        GVariantIter iter;
        g_variant_iter_init(&iter, it->second.get());
        const gchar* uuid = nullptr;
        GVariant* data = nullptr;
        while (g_variant_iter_next(&iter, "{&sv}", &uuid, &data)) {
            const GVariantPtr owned(data);
            service_data[uuid] = bytes_json(data);
        }
    }
    return {{"address", text_property(device, "Address")},
            {"name", text_property(device, "Name")},
            {"isConnected", flag_property(device, "Connected")},
            {"manufacturerData", std::move(manufacturer)},
            {"serviceData", std::move(service_data)},
            {"advertisementData", {{"serviceUuids", uuids_property(device)}}}};
}

// Chooses by D-Bus error name, since message wording may vary. Errors without a name, such as
// time-outs, reach the last line and read like "Failed to start scanning: " followed by the
// message.
std::string failure_text(const CallResult& result, std::string_view doing) {
    const std::string& name = result.error_name;
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" || name == "org.freedesktop.DBus.Error.NameHasNoOwner") {
        return "Bluetooth is not available: the Bluetooth service is not running";
    }
    if (name == "org.freedesktop.DBus.Error.AccessDenied" || name == "org.bluez.Error.NotPermitted" ||
        name == "org.bluez.Error.NotAuthorized") {
        return "Bluetooth access was refused: " + result.error;
    }
    if (name == "org.bluez.Error.NotReady") return "Bluetooth is turned off";
    return std::string(doing) + ": " + result.error;
}

GVariant* bytes_variant(const Bytes& bytes) {
    // The bytes are copied, so the vector may go at once. The last argument is the element size.
    return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
}

Bytes variant_bytes(GVariant* value) {
    const GVariantPtr inner(unboxed(value));
    // A value of another type gives an empty result, which callers cannot tell from an empty byte
    // array.
    if (!g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_BYTESTRING)) return {};
    gsize size = 0;
    const auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(inner.get(), &size, 1));
    // The pointer belongs to the variant, so the bytes are copied out before inner releases it.
    return Bytes(data, data + size);
}

}  // namespace veltrium::ble
