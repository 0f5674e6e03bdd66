/*
 * Drives BlueZ over the system bus to scan for devices, hold one connection and use its
 * characteristics. The bus is opened on first need, and operations wait for it before they read
 * the object tree and make their calls. Signals keep a cache of devices up to date, from which the
 * scan list is published and connection changes are noticed. A connection is an attempt until its
 * services are resolved and then becomes the link that reads, writes and subscriptions need.
 * Callbacks arrive later from the GLib main loop, so they check again that the central, bus,
 * attempt or link still exists.
 */
#include "ble/central.hpp"

#include <algorithm>
#include <utility>

namespace veltrium::ble {

namespace {

// For a first connect these limits add up: 5 s to open the bus, 10 s to fetch the objects, 30 s
// for Connect and 10 s for the services, so 55 s at most.
constexpr int kBusTimeoutMs = 5'000;
constexpr int kCallTimeoutMs = 10'000;
constexpr int kConnectTimeoutMs = 30'000;
constexpr int kServicesTimeoutMs = 10'000;

constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// The success outcome for operations that have nothing to return: JSON null.
const bridge::Outcome kDone = nlohmann::json(nullptr);

bridge::Outcome rejection(std::string text) { return bridge::Rejection{std::move(text)}; }

// Folds ASCII letters alone, whatever the locale, which is enough for device addresses.
std::string lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(g_ascii_tolower(c));
    return text;
}

bool under(const std::string& path, const std::string& parent) {
    // The slash check keeps siblings apart: "/dev_1" is a parent of "/dev_1/x" but not of
    // "/dev_10/x". The size test makes the index valid and also means that a path is not under
    // itself.
    return path.size() > parent.size() && path.compare(0, parent.size(), parent) == 0 && path[parent.size()] == '/';
}

// A GLib source callback that runs a member function while its owner lives.
struct Timer {
    std::weak_ptr<int> alive;
    std::function<void()> fire;
};

// Starts a one-shot timer and returns its id. The callback must zero the stored id before anything
// else, because the source ends when it returns and a later removal would name an id that GLib no
// longer knows.
guint add_timer(int ms, std::weak_ptr<int> alive, std::function<void()> fire) {
    return g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(ms),
        [](gpointer data) -> gboolean {
            auto* timer = static_cast<Timer*>(data);
            if (!timer->alive.expired()) timer->fire();
            return G_SOURCE_REMOVE;
        },
        new Timer{std::move(alive), std::move(fire)}, destroy_owned<Timer>);
}

// Zeroing the caller's id makes a second call harmless.
void remove_source(guint& id) {
    if (id != 0) g_source_remove(id);
    id = 0;
}

}  // namespace

// Wraps a callback so that it does nothing once the central is gone.
template <typename F>
auto Central::guarded(F f) {
    // The weak pointer expires when the destructor resets alive_, so a late answer from the bus is
    // dropped before it can touch a dead central.
    return [alive = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) mutable {
        if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
}

Central::~Central() {
    // This goes first: cancelling the bus below can still lead to callbacks later, and they must
    // find the central gone.
    alive_.reset();
    if (scan_) remove_source(scan_->timer);
    if (attempt_) remove_source(attempt_->timer);
    // The idle callback holds a bare pointer to the central with no liveness check, so it has to
    // be removed here.
    remove_source(publish_source_);
    remove_source(bus_timer_);
    if (bus_cancel_) g_cancellable_cancel(bus_cancel_.get());
    drop_bus("");
}

// ---- the system bus ----

void Central::with_bus(BusDone done) {
    // With a bus at hand the callback runs before with_bus returns, so callers must have their
    // state ready beforehand.
    if (bus_) {
        done(bus_.get(), {});
        return;
    }
    // Requests made while the bus is opening queue up, and just the first one opens it.
    bus_waiters_.push_back(std::move(done));
    if (bus_waiters_.size() > 1) return;  // already connecting

    GErrorHolder error;
    // Without an address there is nothing to wait for. The queue is emptied with the error, so the
    // next request tries again.
    const GCharPtr address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, error.out()));
    if (!address) {
        bus_ready(nullptr, "Bluetooth is not available: " + error.message());
        return;
    }
    bus_cancel_.reset(g_cancellable_new());
    // A bus that accepts the socket but never answers must not leave the call hanging.
    bus_timer_ = add_timer(kBusTimeoutMs, alive_, [this] {
        // The cancelled open still completes, with a "cancelled" error, and the callback below
        // reports it to the waiters.
        bus_timer_ = 0;
        g_cancellable_cancel(bus_cancel_.get());
    });
    using Finish = std::function<void(GAsyncResult*)>;
    auto finish = std::make_unique<Finish>([this, alive = std::weak_ptr<int>(alive_)](GAsyncResult* result) {
        GErrorHolder failure;
        // The result is collected even if the central is gone, so that a connection opened too
        // late is released.
        GObjectPtr<GDBusConnection> bus(g_dbus_connection_new_for_address_finish(result, failure.out()));
        if (alive.expired()) return;
        remove_source(bus_timer_);
        bus_cancel_.reset();
        if (!bus) {
            // A cancelled open means the timer fired here, since cancelling from the destructor
            // has already returned above.
            bus_ready(nullptr, "Bluetooth is not available: " + (g_error_matches(*failure.out(), G_IO_ERROR,
                                                                                   G_IO_ERROR_CANCELLED)
                                                                      ? std::string("the system bus does not answer")
                                                                      : failure.message()));
            return;
        }
        bus_ = std::move(bus);
        bus_ready(bus_.get(), {});
    });
    // Opens a connection of its own, not the shared one from g_bus_get, so dropping it affects
    // nobody else.
    g_dbus_connection_new_for_address(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, bus_cancel_.get(),
        [](GObject*, GAsyncResult* result, gpointer data) {
            // Takes back ownership that was released to GLib when the open was started.
            std::unique_ptr<Finish> finish(static_cast<Finish*>(data));
            (*finish)(result);
        },
        finish.release());
}

void Central::bus_ready(GDBusConnection* bus, const std::string& error) {
    if (bus != nullptr) {
        // GLib can end the process when a bus connection closes. That is turned off, and the
        // "closed" handler below deals with it.
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        // The central is passed as a bare pointer, so drop_bus must remove these subscriptions
        // before it goes.
        const auto subscribe = [&](const char* sender, const char* interface, const char* member,
                                   const char* arg0) {
            subscriptions_.push_back(g_dbus_connection_signal_subscribe(bus, sender, interface, member, nullptr,
                                                                        arg0, G_DBUS_SIGNAL_FLAGS_NONE, on_signal,
                                                                        this, nullptr));
        };
        subscribe(kBluezName, kObjectManager, "InterfacesAdded", nullptr);
        subscribe(kBluezName, kObjectManager, "InterfacesRemoved", nullptr);
        subscribe(kBluezName, kPropertiesInterface, "PropertiesChanged", nullptr);
        // The arg0 filter limits this signal to changes in who owns BlueZ's name; it tells when
        // the service stops.
        subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", kBluezName);
        closed_handler_ = g_signal_connect_swapped(bus, "closed", G_CALLBACK(+[](Central* self) {
                                                        self->drop_bus(
                                                            "Bluetooth is not available: the system bus "
                                                            "connection was closed");
                                                    }),
                                                    this);
    }
    // The queue is emptied before the waiters run, because a waiter may ask for the bus again and
    // must start a fresh queue.
    std::vector<BusDone> waiters = std::move(bus_waiters_);
    bus_waiters_.clear();
    for (BusDone& waiter : waiters) waiter(bus, error);
}

// Forgets the bus and everything that lived on it. An empty `why` is the
// central shutting down: nobody is told.
void Central::drop_bus(const std::string& why) {
    if (!bus_) return;
    // The signal ids belong to this connection, so they are removed while bus_ still holds it.
    for (guint id : subscriptions_) g_dbus_connection_signal_unsubscribe(bus_.get(), id);
    subscriptions_.clear();
    if (closed_handler_ != 0) g_signal_handler_disconnect(bus_.get(), closed_handler_);
    closed_handler_ = 0;
    // The bus is cleared before anyone is told, so a callback that retries at once opens a new one
    // and does not get the closed one.
    bus_.reset();
    if (why.empty()) return;
    devices_.clear();
    device_order_.clear();
    end_scan();
    if (attempt_) finish_attempt(why);
    lose_link();
}

// Fetches BlueZ's whole object tree and refreshes the device cache on the way. A null bus tells
// the callback that it failed. The objects pointer is valid just during the callback, as the tree
// is a local there.
void Central::managed_objects(std::function<void(GDBusConnection*, const Objects*, const std::string&)> done) {
    with_bus(guarded([this, done = std::move(done)](GDBusConnection* bus, const std::string& error) mutable {
        if (bus == nullptr) {
            done(nullptr, nullptr, error);
            return;
        }
        call(bus, "/", kObjectManager, "GetManagedObjects", nullptr, kCallTimeoutMs,
             guarded([this, done = std::move(done)](CallResult result) mutable {
                 // Read again from the member, because the bus may have been dropped while the
                 // call was under way.
                 GDBusConnection* bus = bus_.get();
                 if (!result.ok() || bus == nullptr) {
                     done(nullptr, nullptr, failure_text(result, "Bluetooth is not available"));
                     return;
                 }
                 const Objects objects = parse_managed_objects(result.value.get());
                 remember_devices(objects);
                 done(bus, &objects, {});
             }));
    }));
}

// ---- scanning ----

void Central::scan(std::vector<std::string> services, int timeout_ms, Listener on_devices, Done done) {
    // A running scan is taken over: the new services, listener and time limit replace the old
    // ones, with no further call to BlueZ.
    if (scan_) {
        scan_->services = std::move(services);
        scan_->on_devices = std::move(on_devices);
        // Forgetting the last list makes publish send the current one to the new listener. If no
        // device matches, the list equals this empty array and nothing is sent.
        scan_->last_sent = nlohmann::json::array();
        arm_scan_timer(timeout_ms);
        done(kDone);
        publish();
        return;
    }
    if (scan_starting_) {
        done(rejection("A scan is already starting"));
        return;
    }
    // Stays set until discovery has started or failed, so that two starts cannot overlap.
    scan_starting_ = true;
    managed_objects([this, services = std::move(services), timeout_ms, on_devices = std::move(on_devices),
                     done = std::move(done)](GDBusConnection* bus, const Objects* objects,
                                             const std::string& error) mutable {
        const auto fail = [&](std::string text) {
            // Cleared before the answer, so the caller may start a new scan from within its
            // callback.
            scan_starting_ = false;
            done(rejection(std::move(text)));
        };
        if (bus == nullptr) return fail(error);
        // The map is ordered by path, so with several adapters the first path wins: one ending in
        // hci0 comes before hci1.
        const auto adapter = std::find_if(objects->begin(), objects->end(), [](const auto& object) {
            return object.second.count(kAdapterInterface) != 0;
        });
        if (adapter == objects->end()) return fail("No Bluetooth adapter found");
        if (!flag_property(adapter->second.at(kAdapterInterface), "Powered")) return fail("Bluetooth is turned off");
        start_discovery(bus, adapter->first, std::move(services), timeout_ms, std::move(on_devices),
                        std::move(done));
    });
}

void Central::start_discovery(GDBusConnection* bus, const std::string& adapter, std::vector<std::string> services,
                              int timeout_ms, Listener on_devices, Done done) {
    GVariantBuilder filter;
    g_variant_builder_init(&filter, G_VARIANT_TYPE_VARDICT);
    GVariantBuilder uuids;
    g_variant_builder_init(&uuids, G_VARIANT_TYPE_STRING_ARRAY);
    // With no services the UUIDs entry is still sent, as an empty array.
    for (const std::string& uuid : services) g_variant_builder_add(&uuids, "s", uuid.c_str());
    g_variant_builder_add(&filter, "{sv}", "UUIDs", g_variant_builder_end(&uuids));
    g_variant_builder_add(&filter, "{sv}", "Transport", g_variant_new_string("le"));

    // Kept in a shared pointer because std::function needs callbacks that can be copied, and the
    // request has to survive until the second answer.
    auto request =
        std::make_shared<Scan>(Scan{adapter, std::move(services), std::move(on_devices), 0, nlohmann::json::array()});
    // Shared for the same reason, and because the failure path and the success path both need it.
    auto shared_done = std::make_shared<Done>(std::move(done));
    const auto fail = [this, shared_done](const CallResult& result) {
        scan_starting_ = false;
        (*shared_done)(rejection(failure_text(result, "Failed to start scanning")));
    };
    call(bus, adapter, kAdapterInterface, "SetDiscoveryFilter", g_variant_new("(@a{sv})", g_variant_builder_end(&filter)),
         kCallTimeoutMs,
         guarded([this, adapter, request, shared_done, timeout_ms, fail](CallResult result) {
             if (!result.ok()) return fail(result);
             // The bus can close between the two calls. A hand-made result gives this the same
             // path as a failure from BlueZ.
             if (!bus_) return fail({nullptr, "the system bus connection was closed", ""});
             call(bus_.get(), adapter, kAdapterInterface, "StartDiscovery", nullptr, kCallTimeoutMs,
                  guarded([this, request, shared_done, timeout_ms, fail](CallResult result) {
                      // InProgress: this client's discovery already runs.
                      if (!result.ok() && result.error_name != "org.bluez.Error.InProgress") return fail(result);
                      scan_starting_ = false;
                      // Only now does a scan exist. Until this line publish and schedule_publish
                      // do nothing, whatever signals arrive.
                      scan_ = std::move(*request);
                      arm_scan_timer(timeout_ms);
                      (*shared_done)(kDone);
                      // Devices already in the cache are sent right away, without waiting for the
                      // next signal.
                      publish();
                  }));
         }));
}

void Central::arm_scan_timer(int timeout_ms) {
    // Any earlier limit is dropped, so a repeated scan counts its time from the start again. A
    // scan must exist here.
    remove_source(scan_->timer);
    scan_->timer = add_timer(timeout_ms, alive_, [this] {
        // The source is already firing, so its id is cleared before stop_scan reaches end_scan,
        // which removes any id still set.
        scan_->timer = 0;
        stop_scan([](const bridge::Outcome&) {});
    });
}

void Central::stop_scan(Done done) {
    if (!scan_) {
        done(kDone);
        return;
    }
    // Copied because end_scan destroys the scan that holds it.
    const std::string adapter = scan_->adapter;
    // The scan ends locally before BlueZ is asked, so no list is published while the call is
    // pending.
    end_scan();
    if (!bus_) {
        done(kDone);
        return;
    }
    // Failing to stop (adapter gone, discovery already over) still leaves no scan running.
    call(bus_.get(), adapter, kAdapterInterface, "StopDiscovery", nullptr, kCallTimeoutMs,
         [done = std::move(done)](const CallResult&) { done(kDone); });
}

// Ends the local side alone, without a call to BlueZ and without telling the listener. Known
// devices stay cached, and calling it with no scan does nothing.
void Central::end_scan() {
    if (!scan_) return;
    remove_source(scan_->timer);
    remove_source(publish_source_);
    scan_.reset();
}

void Central::schedule_publish() {
    // One pending idle callback is enough, as publish reads the state current when it runs.
    if (!scan_ || publish_source_ != 0) return;
    // Coalesces the burst of signals one advertisement causes into one message.
    publish_source_ = g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer self) -> gboolean {
            auto* central = static_cast<Central*>(self);
            // Cleared first, so that a change made while publishing can schedule another round.
            central->publish_source_ = 0;
            central->publish();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

void Central::publish() {
    if (!scan_) return;
    nlohmann::json list = nlohmann::json::array();
    // The separate order list keeps devices in the order they were first seen, where the map would
    // sort them by path. Each path in it must also be in devices_, or at() throws.
    for (const std::string& path : device_order_) {
        const Properties& device = devices_.at(path);
        if (text_property(device, "Adapter") != scan_->adapter) continue;
        // BlueZ keeps devices it saw earlier; RSSI is only there for those seen in this discovery.
        if (device.count("RSSI") == 0 && !flag_property(device, "Connected")) continue;
        const std::vector<std::string> uuids = uuids_property(device);
        // One shared service is enough. Matching is repeated here on the device's own UUIDs, and
        // an empty wish list lets all devices through.
        const bool wanted = scan_->services.empty() ||
                            std::any_of(uuids.begin(), uuids.end(), [&](const std::string& uuid) {
                                return std::any_of(scan_->services.begin(), scan_->services.end(),
                                                   [&](const std::string& s) { return same_uuid(s, uuid); });
                            });
        if (wanted) list.push_back(device_record(device));
    }
    // Compares whole records, so any field change sends the full list again, and a change that
    // leaves the records alike, such as a new RSSI value, sends nothing.
    if (list == scan_->last_sent) return;
    scan_->last_sent = list;
    // The listener is copied because it may stop or replace the scan, which would destroy the
    // function while it runs.
    const Listener listener = scan_->on_devices;
    listener(list);
}

// ---- connection ----

void Central::connect(std::string address, Listener on_disconnect, Done done) {
    if (link_) {
        // Addresses are compared without regard to case. Asking again for the linked device
        // succeeds at once and just replaces the disconnect listener.
        if (lowercase(link_->address) != lowercase(address)) {
            done(rejection("Already connected to " + link_->address));
            return;
        }
        link_->on_disconnect = std::move(on_disconnect);
        done(kDone);
        return;
    }
    if (attempt_) {
        done(rejection("A connection is already in progress"));
        return;
    }
    // Late answers carry this number. If the attempt was cancelled and another begun meanwhile,
    // the numbers differ and the old answer is ignored.
    const std::uint64_t id = next_attempt_++;
    // Set before the lookup starts, because that can fail within the call itself, and
    // finish_attempt needs an attempt to end.
    attempt_ = Attempt{id, address, std::move(on_disconnect), std::move(done), {}, false, 0};
    managed_objects([this, id, address](GDBusConnection* bus, const Objects* objects, const std::string& error) {
        if (!attempt_ || attempt_->id != id) return;
        if (bus == nullptr) return finish_attempt(error);
        for (const auto& [path, interfaces] : *objects) {
            const auto device = interfaces.find(kDeviceInterface);
            if (device != interfaces.end() &&
                lowercase(text_property(device->second, "Address")) == lowercase(address)) {
                return connect_found(id, bus, path);
            }
        }
        finish_attempt("Device not found: " + address);
    });
}

void Central::connect_found(std::uint64_t id, GDBusConnection* bus, const std::string& path) {
    // Until this is set, disconnect has no device to call and the signal handlers cannot tie an
    // event to the attempt.
    attempt_->path = path;
    call(bus, path, kDeviceInterface, "Connect", nullptr, kConnectTimeoutMs, guarded([this, id](CallResult result) {
             if (!attempt_ || attempt_->id != id) return;
             if (!result.ok()) return finish_attempt(failure_text(result, "Failed to connect to " + attempt_->address));
             if (!bus_) return finish_attempt("Bluetooth is not available: the system bus connection was closed");
             connect_returned(id, bus_.get());
         }));
}

void Central::connect_returned(std::uint64_t id, GDBusConnection* bus) {
    // From here a property change with Connected false ends the attempt. Before Connect has
    // answered, that value is still normal.
    attempt_->waiting = true;
    // finish_attempt removes this timer, so whenever it fires the attempt is still there.
    attempt_->timer = add_timer(kServicesTimeoutMs, alive_, [this] {
        attempt_->timer = 0;
        // Copied because finish_attempt clears the attempt, and the path is needed to close the
        // connection BlueZ had already made.
        const std::string path = attempt_->path;
        finish_attempt("Timed out discovering the services of " + attempt_->address);
        if (bus_) call(bus_.get(), path, kDeviceInterface, "Disconnect", nullptr, kCallTimeoutMs, [](CallResult) {});
    });
    // The services may have been resolved before Connect answered.
    call(bus, attempt_->path, kPropertiesInterface, "Get", g_variant_new("(ss)", kDeviceInterface, "ServicesResolved"),
         kCallTimeoutMs, guarded([this, id](CallResult result) {
             // A failed query is not fatal: the signal may still report the services, and the
             // timer ends the wait if it does not.
             if (!attempt_ || attempt_->id != id || !result.ok()) return;
             // The reply is a tuple holding a variant that holds the value, so it is unwrapped
             // twice.
             GVariantPtr value(g_variant_get_child_value(result.value.get(), 0));
             GVariantPtr inner(g_variant_get_variant(value.get()));
             // If the value is still false, nothing happens and the wait goes on.
             if (g_variant_is_of_type(inner.get(), G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(inner.get())) {
                 finish_attempt(std::nullopt);
             }
         }));
}

// Ends the attempt exactly once, as a failure when a text is given and otherwise as the new link.
// An attempt must exist.
void Central::finish_attempt(std::optional<std::string> failure) {
    // Moved out and cleared before the callback runs, so the callback may call connect again at
    // once.
    Attempt attempt = std::move(*attempt_);
    attempt_.reset();
    remove_source(attempt.timer);
    if (failure) {
        attempt.done(rejection(std::move(*failure)));
        return;
    }
    // The link is in place before success is reported, so the callback can read or write straight
    // away.
    link_ = Link{attempt.path, attempt.address, std::move(attempt.on_disconnect)};
    attempt.done(kDone);
}

void Central::lose_link() {
    if (!link_) return;
    // Moved out first, as in finish_attempt: the listener may reconnect, and must find neither the
    // old link nor its notifications.
    Link link = std::move(*link_);
    link_.reset();
    notifications_.clear();
    link.on_disconnect(link.address);
}

void Central::disconnect(Done done) {
    std::string path;
    if (link_) {
        path = link_->path;
        link_.reset();  // asked for: the disconnect listener is not told
        notifications_.clear();
    } else if (attempt_) {
        // Empty while the device is still being looked up. The attempt is then cancelled with no
        // call to BlueZ, and the lookup's answer fails the id check.
        path = attempt_->path;
        finish_attempt("Connection cancelled");
    }
    if (path.empty() || !bus_) {
        done(kDone);
        return;
    }
    // A device that is already gone is as disconnected as can be.
    call(bus_.get(), path, kDeviceInterface, "Disconnect", nullptr, kCallTimeoutMs,
         [done = std::move(done)](const CallResult&) { done(kDone); });
}

// ---- GATT ----

void Central::find_characteristic(const std::string& uuid, PathDone done) {
    if (!link_) {
        done(nullptr, {}, "Not connected to a device");
        return;
    }
    managed_objects([this, uuid, done = std::move(done)](GDBusConnection* bus, const Objects* objects,
                                                          const std::string& error) {
        if (bus == nullptr) return done(nullptr, {}, error);
        // Checked again, as the link may have been lost while the tree was fetched.
        if (!link_) return done(nullptr, {}, "Not connected to a device");
        for (const auto& [path, interfaces] : *objects) {
            const auto characteristic = interfaces.find(kCharacteristicInterface);
            // Several devices can offer the same UUID, so the object must lie below the linked
            // device's path. If two there match, the first in path order is used.
            if (characteristic != interfaces.end() && under(path, link_->path) &&
                same_uuid(text_property(characteristic->second, "UUID"), uuid)) {
                return done(bus, path, {});
            }
        }
        done(nullptr, {}, "Characteristic " + uuid + " not found on the connected device");
    });
}

void Central::write(std::string characteristic, Bytes data, Done done) {
    find_characteristic(characteristic, [characteristic, data = std::move(data), done = std::move(done)](
                                            GDBusConnection* bus, const std::string& path, const std::string& error) {
        if (bus == nullptr) return done(rejection(error));
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        // The empty options leave the write at BlueZ's defaults. The answer's callback touches no
        // central state, so it needs no guard.
        call(bus, path, kCharacteristicInterface, "WriteValue",
             g_variant_new("(@ay@a{sv})", bytes_variant(data), g_variant_builder_end(&options)), kCallTimeoutMs,
             [characteristic, done](const CallResult& result) {
                 done(result.ok() ? kDone
                                  : rejection(failure_text(result, "Failed to write to characteristic " + characteristic)));
             });
    });
}

// Gives either the bytes with an empty error, or no value with the reason.
void Central::read(std::string characteristic, std::function<void(std::optional<Bytes>, std::string)> done) {
    find_characteristic(characteristic, [characteristic, done = std::move(done)](
                                            GDBusConnection* bus, const std::string& path, const std::string& error) {
        if (bus == nullptr) return done(std::nullopt, error);
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        call(bus, path, kCharacteristicInterface, "ReadValue", g_variant_new("(@a{sv})", g_variant_builder_end(&options)),
             kCallTimeoutMs, [characteristic, done](const CallResult& result) {
                 if (!result.ok()) {
                     return done(std::nullopt, failure_text(result, "Failed to read characteristic " + characteristic));
                 }
                 const GVariantPtr value(g_variant_get_child_value(result.value.get(), 0));
                 done(variant_bytes(value.get()), {});
             });
    });
}

void Central::subscribe(std::string characteristic, std::function<void(const Bytes&)> on_value, Done done) {
    find_characteristic(characteristic, guarded([this, characteristic, on_value = std::move(on_value),
                                                 done = std::move(done)](GDBusConnection* bus, const std::string& path,
                                                                         const std::string& error) mutable {
        if (bus == nullptr) return done(rejection(error));
        // The listener is stored once BlueZ has agreed, so a failed subscription leaves nothing
        // behind.
        call(bus, path, kCharacteristicInterface, "StartNotify", nullptr, kCallTimeoutMs,
             guarded([this, characteristic, path, on_value = std::move(on_value), done](const CallResult& result) {
                 if (!result.ok()) {
                     return done(rejection(failure_text(result, "Failed to subscribe to characteristic " + characteristic)));
                 }
                 // The link may have gone or changed to another device since the lookup.
                 // Subscribing to the same characteristic again replaces the earlier listener.
                 if (link_ && under(path, link_->path)) notifications_[path] = on_value;
                 done(kDone);
             }));
    }));
}

void Central::unsubscribe(std::string characteristic, Done done) {
    find_characteristic(characteristic, guarded([this, done = std::move(done)](GDBusConnection* bus,
                                                                              const std::string& path,
                                                                              const std::string&) {
        // Giving up a subscription that does not exist counts as success. Erasing comes before the
        // call, so values stop at once and not when BlueZ answers.
        if (bus == nullptr || notifications_.erase(path) == 0) return done(kDone);
        call(bus, path, kCharacteristicInterface, "StopNotify", nullptr, kCallTimeoutMs,
             [done](const CallResult&) { done(kDone); });
    }));
}

// ---- what BlueZ tells ----

void Central::remember_devices(const Objects& objects) {
    std::map<std::string, Properties> devices;
    for (const auto& [path, interfaces] : objects) {
        const auto device = interfaces.find(kDeviceInterface);
        if (device == interfaces.end()) continue;
        Properties& props = devices[path];
        // The tree is const and still needed by the caller, so the cache takes its own references
        // to the values.
        for (const auto& [name, value] : device->second) props[name].reset(g_variant_ref(value.get()));
        // Looks in the old cache, which is why it is not replaced until the loop is over.
        if (devices_.count(path) == 0) device_order_.push_back(path);
    }
    devices_ = std::move(devices);
    std::erase_if(device_order_, [this](const std::string& path) { return devices_.count(path) == 0; });
}

void Central::on_signal(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* signal,
                        GVariant* params, gpointer data) {
    auto* self = static_cast<Central*>(data);
    const std::string name = signal;
    if (name == "PropertiesChanged") {
        self->on_properties_changed(path, params);
    } else if (name == "InterfacesAdded") {
        self->on_interfaces_added(params);
    } else if (name == "InterfacesRemoved") {
        self->on_interfaces_removed(params);
    } else if (name == "NameOwnerChanged") {
        const gchar* new_owner = nullptr;
        g_variant_get(params, "(&s&s&s)", nullptr, nullptr, &new_owner);
        // The third field is empty when the name loses its owner. When BlueZ starts, it holds the
        // new owner and nothing has to be done.
        if (new_owner == nullptr || new_owner[0] != '\0') return;
        // BlueZ stopped: its devices, discovery and connection are gone.
        self->devices_.clear();
        self->device_order_.clear();
        self->end_scan();
        // The attempt is ended before the link is dropped, and each callback runs after the device
        // cache has been emptied.
        if (self->attempt_) self->finish_attempt("Bluetooth is not available: the Bluetooth service stopped");
        self->lose_link();
    }
}

void Central::on_properties_changed(const std::string& path, GVariant* params) {
    const gchar* interface = nullptr;
    GVariant* changed_raw = nullptr;
    GVariant* invalidated_raw = nullptr;
    // "&s" borrows from params, while each "@" yields a new reference that the two pointers below
    // release.
    g_variant_get(params, "(&s@a{sv}@as)", &interface, &changed_raw, &invalidated_raw);
    const GVariantPtr changed_owned(changed_raw);
    const GVariantPtr invalidated(invalidated_raw);
    Properties changed = parse_properties(changed_raw);

    if (std::string_view(interface) == kCharacteristicInterface) {
        const auto listener = notifications_.find(path);
        const auto value = changed.find("Value");
        if (listener != notifications_.end() && value != changed.end()) {
            // Copied because the listener may unsubscribe or disconnect, which erases the map
            // entry it is running from.
            const auto on_value = listener->second;
            on_value(variant_bytes(value->second.get()));
        }
        return;
    }
    if (std::string_view(interface) != kDeviceInterface) return;
    const auto device = devices_.find(path);
    // Changes to a device not in the cache are ignored; it enters through the object tree or
    // InterfacesAdded.
    if (device == devices_.end()) return;
    GVariantIter iter;
    // Invalidated properties lose their cached value. Once RSSI goes this way, publish leaves the
    // device out unless it is connected.
    g_variant_iter_init(&iter, invalidated.get());
    const gchar* gone = nullptr;
    while (g_variant_iter_next(&iter, "&s", &gone)) device->second.erase(gone);
    for (auto& [name, value] : changed) device->second[name] = std::move(value);

    // Read from the merged properties, because a signal carries just what changed: an RSSI update
    // says nothing about Connected.
    const bool is_connected = flag_property(device->second, "Connected");
    if (attempt_ && attempt_->waiting && attempt_->path == path) {
        if (!is_connected) {
            finish_attempt("Device disconnected while connecting");
        } else if (flag_property(device->second, "ServicesResolved")) {
            finish_attempt(std::nullopt);
        }
    }
    // If the attempt has just become the link, the device is connected, so this cannot drop it
    // again.
    if (link_ && link_->path == path && !is_connected) lose_link();
    schedule_publish();
}

void Central::on_interfaces_added(GVariant* params) {
    const gchar* path = nullptr;
    GVariant* interfaces_raw = nullptr;
    g_variant_get(params, "(&o@a{sa{sv}})", &path, &interfaces_raw);
    const GVariantPtr owned(interfaces_raw);
    auto interfaces = parse_interfaces(interfaces_raw);
    const auto device = interfaces.find(kDeviceInterface);
    if (device == interfaces.end()) return;
    // Tested before the assignment below, which creates the entry and would make each device look
    // known.
    if (devices_.count(path) == 0) device_order_.emplace_back(path);
    // The signal carries the whole property set, so old values are replaced, not merged.
    devices_[path] = std::move(device->second);
    schedule_publish();
}

void Central::on_interfaces_removed(GVariant* params) {
    const gchar* raw_path = nullptr;
    GVariant* names_raw = nullptr;
    g_variant_get(params, "(&o@as)", &raw_path, &names_raw);
    const GVariantPtr names(names_raw);
    const std::string path = raw_path;
    GVariantIter iter;
    g_variant_iter_init(&iter, names.get());
    const gchar* name = nullptr;
    while (g_variant_iter_next(&iter, "&s", &name)) {
        const std::string_view interface = name;
        // A scan cannot outlive its adapter. It ends here without a StopDiscovery call.
        if (interface == kAdapterInterface && scan_ && scan_->adapter == path) end_scan();
        if (interface != kDeviceInterface) continue;
        // Both containers are changed together, since publish relies on their agreeing, and before
        // the callbacks below can run.
        devices_.erase(path);
        std::erase(device_order_, path);
        if (attempt_ && attempt_->path == path) finish_attempt("Device disconnected while connecting");
        // A device may vanish without a property change first, so the loss of the link is reported
        // from here as well.
        if (link_ && link_->path == path) lose_link();
        schedule_publish();
    }
}

}  // namespace veltrium::ble
