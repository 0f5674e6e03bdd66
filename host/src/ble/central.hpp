#pragma once

#include "ble/bluez.hpp"
#include "bridge/background.hpp"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace veltrium::ble {

// The BLE central over BlueZ on the system bus: one scan and one connected
// device at a time. Main thread only. Every D-Bus call is asynchronous, so
// nothing waits on the main loop; each operation answers exactly once
// through its Done, on the main loop, and every failure is a rejection text.
// The bus connection is made on first use and again after it was lost.
class Central {
public:
    using Done = std::function<void(bridge::Outcome)>;
    using Listener = std::function<void(const nlohmann::json& message)>;

    Central() = default;
    ~Central();
    Central(const Central&) = delete;
    Central& operator=(const Central&) = delete;

    // Discovers LE devices on the first adapter for timeout_ms, then stops by
    // itself. on_devices receives the device records seen in this scan that
    // advertise one of `services` (all when empty), whenever that list
    // changes. A scan while one runs takes it over: new listener, new timer.
    void scan(std::vector<std::string> services, int timeout_ms, Listener on_devices, Done done);
    void stop_scan(Done done);
    bool scanning() const { return scan_.has_value(); }

    // Connects and waits for the device's services. on_disconnect receives
    // the address when the device goes away without a disconnect() call.
    void connect(std::string address, Listener on_disconnect, Done done);
    // Ends the connection, or the attempt in progress; resolves also when
    // there is none.
    void disconnect(Done done);
    bool connected() const { return link_.has_value(); }

    // GATT operations on the connected device's characteristic with this UUID.
    void write(std::string characteristic, Bytes data, Done done);
    void read(std::string characteristic, std::function<void(std::optional<Bytes>, std::string error)> done);
    void subscribe(std::string characteristic, std::function<void(const Bytes&)> on_value, Done done);
    void unsubscribe(std::string characteristic, Done done);

private:
    using BusDone = std::function<void(GDBusConnection* bus, const std::string& error)>;
    using PathDone = std::function<void(GDBusConnection* bus, const std::string& path, const std::string& error)>;

    struct Scan {
        std::string adapter;
        std::vector<std::string> services;
        Listener on_devices;
        guint timer = 0;
        nlohmann::json last_sent = nlohmann::json::array();
    };
    struct Link {
        std::string path;
        std::string address;
        Listener on_disconnect;
    };
    struct Attempt {
        std::uint64_t id;
        std::string address;
        Listener on_disconnect;
        Done done;
        std::string path;     // known once the device was found
        bool waiting = false;  // Connect returned; waiting for the services
        guint timer = 0;
    };

    template <typename F>
    auto guarded(F f);

    void with_bus(BusDone done);
    void bus_ready(GDBusConnection* bus, const std::string& error);
    void drop_bus(const std::string& why);
    void managed_objects(std::function<void(GDBusConnection*, const Objects*, const std::string& error)> done);

    void start_discovery(GDBusConnection* bus, const std::string& adapter, std::vector<std::string> services,
                         int timeout_ms, Listener on_devices, Done done);
    void arm_scan_timer(int timeout_ms);
    void end_scan();
    void schedule_publish();
    void publish();

    void connect_found(std::uint64_t id, GDBusConnection* bus, const std::string& path);
    void connect_returned(std::uint64_t id, GDBusConnection* bus);
    void finish_attempt(std::optional<std::string> failure);
    void lose_link();

    void find_characteristic(const std::string& uuid, PathDone done);

    void remember_devices(const Objects& objects);
    static void on_signal(GDBusConnection*, const gchar* sender, const gchar* path, const gchar* interface,
                          const gchar* signal, GVariant* params, gpointer self);
    void on_properties_changed(const std::string& path, GVariant* params);
    void on_interfaces_added(GVariant* params);
    void on_interfaces_removed(GVariant* params);

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    GObjectPtr<GDBusConnection> bus_;
    std::vector<BusDone> bus_waiters_;
    GObjectPtr<GCancellable> bus_cancel_;
    guint bus_timer_ = 0;
    std::vector<guint> subscriptions_;
    gulong closed_handler_ = 0;

    // Device1 properties of every device BlueZ reported, in the order first seen.
    std::map<std::string, Properties> devices_;
    std::vector<std::string> device_order_;

    bool scan_starting_ = false;
    std::optional<Scan> scan_;
    guint publish_source_ = 0;

    std::uint64_t next_attempt_ = 1;
    std::optional<Attempt> attempt_;
    std::optional<Link> link_;
    std::map<std::string, std::function<void(const Bytes&)>> notifications_;  // by characteristic path
};

}  // namespace veltrium::ble
