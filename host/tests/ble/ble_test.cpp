// The BLE central's bridge operations against the mock BlueZ (mock_bluez.py)
// on a private bus that stands in for the system bus.
#include "ble/ble_service.hpp"
#include "glib_ptr.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace veltrium::ble {
namespace {

// Serves as the advertised service in these tests, and also as a characteristic the mock device
// does not have.
constexpr const char* kSetup = "ffffffff-ffff-ffff-ffff-fffffffffff0";
constexpr const char* kTestCharacteristic = "ffffffff-ffff-ffff-ffff-fffffffffff4";
constexpr const char* kBox = "AA:BB:CC:00:00:01";

// A child process whose standard output is read line by line.
class Child {
public:
    // The bus address goes only into the child's environment, so this process's own is left alone.
    // argv gets the null terminator that the spawn call needs, and a failed spawn throws before
    // there is a stream to read.
    Child(std::vector<const char*> argv, GSubprocessFlags flags, const std::string& bus = {}) {
        argv.push_back(nullptr);
        GObjectPtr<GSubprocessLauncher> launcher(
            g_subprocess_launcher_new(static_cast<GSubprocessFlags>(flags | G_SUBPROCESS_FLAGS_STDOUT_PIPE)));
        if (!bus.empty()) g_subprocess_launcher_setenv(launcher.get(), "DBUS_SYSTEM_BUS_ADDRESS", bus.c_str(), TRUE);
        GErrorHolder error;
        process_.reset(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), error.out()));
        if (!process_) throw std::runtime_error(error.message());
        lines_.reset(g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_.get())));
    }
    // The wait after the kill makes sure that the process is gone when the destructor returns, so
    // whatever starts next does not overlap with it.
    ~Child() {
        g_subprocess_force_exit(process_.get());
        g_subprocess_wait(process_.get(), nullptr, nullptr);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Blocks on the pipe without running the main loop, so nothing that needs a main loop turn
    // moves on meanwhile. The end of the output throws, which fails the test instead of leaving it
    // to wait.
    std::string read_line() {
        const GCharPtr line(g_data_input_stream_read_line_utf8(lines_.get(), nullptr, nullptr, nullptr));
        if (!line) throw std::runtime_error("the child process ended");
        return line.get();
    }
    void write_line(const std::string& text) {
        const std::string line = text + "\n";
        g_output_stream_write_all(g_subprocess_get_stdin_pipe(process_.get()), line.data(), line.size(), nullptr,
                                  nullptr, nullptr);
    }

private:
    GObjectPtr<GSubprocess> process_;
    GObjectPtr<GDataInputStream> lines_;
};

// The mock answers each command with one line; event lines come in between.
class MockBluez {
public:
    // Reading the ready line first holds the test back until the mock has reported itself up; no
    // command is sent before that.
    explicit MockBluez(const std::string& bus)
        : child_({MOCK_BLUEZ}, G_SUBPROCESS_FLAGS_STDIN_PIPE, bus) {
        EXPECT_EQ(nlohmann::json::parse(child_.read_line()), (nlohmann::json{{"ready", true}}));
    }

    // Sends one command and reads until its answer. Events met on the way are queued for
    // next_event, so a test may ask for the mock's state without losing a write or discovery event
    // that came earlier.
    nlohmann::json command(const nlohmann::json& command) {
        child_.write_line(command.dump());
        for (;;) {
            nlohmann::json line = nlohmann::json::parse(child_.read_line());
            if (line.contains("event")) {
                events_.push_back(std::move(line));
                continue;
            }
            // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
            // value.
            EXPECT_TRUE(line.value("ok", false)) << command << " -> " << line;
            return line;
        }
    }

    // The mock writes an event before it answers the call that caused it.
    nlohmann::json next_event() {
        // Queued events are older than anything still in the pipe, so they go first. With an empty
        // queue this blocks until the mock writes a line, so call it only when an event is due.
        if (events_.empty()) return nlohmann::json::parse(child_.read_line());
        nlohmann::json event = std::move(events_.front());
        events_.erase(events_.begin());
        return event;
    }

private:
    Child child_;
    std::vector<nlohmann::json> events_;
};

nlohmann::json adapter(bool powered = true) { return {{"op", "adapter"}, {"id", "hci0"}, {"powered", powered}}; }

// Describes a device that advertises the setup service and has the test characteristic. Keys in
// extra replace the defaults: {"uuids", []} makes a device that advertises no service.
nlohmann::json device(const std::string& address, const std::string& name, nlohmann::json extra = {}) {
    nlohmann::json spec = {{"op", "device"},
                           {"address", address},
                           {"name", name},
                           {"uuids", {kSetup}},
                           {"characteristics", {kTestCharacteristic}}};
    // The default for extra is a null value, not an empty object, and update accepts only objects.
    if (extra.is_object()) spec.update(extra);
    return spec;
}

// The bytes of {"offset":"0"} as a list of 14 numbers, beginning with 123 and 34, which is the
// form ble.send takes and the mock reports.
std::vector<int> test_message() {
    const std::string text = nlohmann::json{{"offset", "0"}}.dump();
    return std::vector<int>(text.begin(), text.end());
}

// How a bridge call ended. A rejection carries its text as the value, so success and failure
// compare with the same EXPECT_EQ, and the stream operator makes a mismatch readable.
struct Answer {
    bool ok;
    nlohmann::json value;
    bool operator==(const Answer&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Answer& a) {
    return out << (a.ok ? "resolved " : "rejected ") << a.value;
}
Answer resolved(nlohmann::json value = nullptr) { return {true, std::move(value)}; }
Answer rejected(std::string text) { return {false, std::move(text)}; }

class BleTest : public ::testing::Test {
protected:
    // Each test gets a bus daemon of its own. --nofork keeps the daemon as the direct child, so
    // ending the child ends the bus, and its first output line is the address. The variable must
    // be set before the service is made, since that is how the service is led to this bus.
    BleTest() : bus_daemon_({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, G_SUBPROCESS_FLAGS_NONE) {
        bus_ = bus_daemon_.read_line();
        g_setenv("DBUS_SYSTEM_BUS_ADDRESS", bus_.c_str(), TRUE);
        events_.set_sink([this](const std::string& script) {
            // Takes the channel and its payload out of the script meant for the page: a call
            // __dispatch(2,"AA:BB:CC:00:00:01") adds that string to channel 2. Any other script
            // fails the test.
            static const std::regex call(R"(^window\.__VELTRIUM_IPC__&&window\.__VELTRIUM_IPC__\.__dispatch\((\d+),(.*)\)$)");
            std::smatch m;
            ASSERT_TRUE(std::regex_match(script, m, call)) << script;
            channels_[std::stoll(m[1])].push_back(nlohmann::json::parse(m[2].str()));
        });
        fresh_service();
    }

    // A new central with a bus connection of its own, which saw nothing of earlier mocks.
    void fresh_service() {
        // emplace destroys the old service before it builds the new one. The dispatcher is
        // replaced as well, so only the new service's handlers answer.
        service_.emplace(events_);
        dispatcher_ = {};
        service_->register_commands(dispatcher_);
    }

    // Ends a running mock before starting the next, so two never share the bus. The set-up
    // commands run in list order, and the returned reference holds until the next mock() or
    // mock_.reset().
    MockBluez& mock(const std::vector<nlohmann::json>& setup = {adapter()}) {
        mock_.emplace(bus_);
        for (const nlohmann::json& command : setup) mock_->command(command);
        return *mock_;
    }

    // Runs the main loop until the call is answered.
    Answer call(const std::string& command, const nlohmann::json& args = nlohmann::json::object()) {
        std::optional<Answer> answer;
        // The reply may come during dispatch or from a later main loop turn, and the loop below
        // covers both. A command that never replies would hang the test here.
        dispatcher_.dispatch(command, args, bridge::Reply([&](bool ok, const nlohmann::json& value) {
                                 answer = Answer{ok, value};
                             }));
        while (!answer) g_main_context_iteration(nullptr, TRUE);
        return *answer;
    }

    // Runs the main loop until the channel has received `count` messages.
    const std::vector<nlohmann::json>& messages(long long channel, std::size_t count) {
        while (channels_[channel].size() < count) g_main_context_iteration(nullptr, TRUE);
        // May hold more than the requested count, since one loop turn can deliver several
        // messages.
        return channels_[channel];
    }

    // Channel 2 is the disconnect channel throughout these tests. A failed ASSERT here leaves only
    // this helper, not the test that called it.
    void connect_box() {
        ASSERT_EQ(call("ble.connect", {{"address", kBox}, {"onDisconnect", 2}}), resolved());
    }

    // Members are destroyed in reverse order, so the daemon, declared first, outlives everything
    // that talks over its bus.
    Child bus_daemon_;
    std::string bus_;
    std::optional<MockBluez> mock_;
    bridge::EventHub events_;
    bridge::Dispatcher dispatcher_;
    // Messages by channel id, the number a test passes as onDevices or onDisconnect.
    std::map<long long, std::vector<nlohmann::json>> channels_;
    std::optional<Service> service_;  // last: goes first, before the bus and the mock
};

TEST_F(BleTest, ScanReportsTheDevicesSeenThatAdvertiseTheSetupService) {
    // Three devices, of which only the first should be reported: the second advertises no service,
    // and the third is known to BlueZ but not advertising.
    MockBluez& bluez = mock({adapter(), device(kBox, "box-livingroom", {{"manufacturerData", {{"76", {1, 2}}}}}),
                             device("AA:BB:CC:00:00:02", "Speaker", {{"uuids", nlohmann::json::array()}}),
                             // Known from an earlier scan but not in range now.
                             device("AA:BB:CC:00:00:03", "WiFiSetup-old", {{"known", true}, {"advertising", false}})});
    EXPECT_EQ(call("ble.scanning_state"), resolved(false));
    // The timeout is ten minutes, far longer than the test, so the scan can end only through
    // ble.stop_scan.
    ASSERT_EQ(call("ble.scan", {{"timeout", 600000}, {"onDevices", 1}}), resolved());
    EXPECT_EQ(bluez.next_event(), (nlohmann::json{{"event", "discovery"},
                                                  {"adapter", "/org/bluez/hci0"},
                                                  {"filter", {{"UUIDs", {kSetup}}, {"Transport", "le"}}}}));
    const nlohmann::json box = {{"address", kBox},
                                {"name", "box-livingroom"},
                                {"isConnected", false},
                                {"manufacturerData", {{"76", {1, 2}}}},
                                {"serviceData", nlohmann::json::object()},
                                {"advertisementData", {{"serviceUuids", {kSetup}}}}};
    EXPECT_EQ(messages(1, 1).back(), nlohmann::json::array({box}));
    EXPECT_EQ(call("ble.scanning_state"), resolved(true));

    EXPECT_EQ(call("ble.stop_scan"), resolved());
    EXPECT_EQ(call("ble.scanning_state"), resolved(false));
    // Asks the mock as well, because the service could report the scan as over while the adapter
    // still discovers.
    EXPECT_EQ(bluez.command({{"op", "state"}})["discovering"], nlohmann::json::array());
    // Stopping when no scan runs resolves too, so callers need not check the state first.
    EXPECT_EQ(call("ble.stop_scan"), resolved());

    // An empty service list reports every device seen.
    ASSERT_EQ(call("ble.scan", {{"onDevices", 3}, {"services", nlohmann::json::array()}}), resolved());
    const auto& all = messages(3, 1).back();
    // The box and the speaker. The known device stays out even without a service filter, as it was
    // not seen in this scan.
    ASSERT_EQ(all.size(), 2u) << all;
    EXPECT_EQ(all[1]["name"], "Speaker");
    EXPECT_EQ(channels_[1].size(), 1u) << "the first scan's channel is done";
}

TEST_F(BleTest, ScanEndsByItselfAfterItsTimeout) {
    mock({adapter(), device(kBox, "box")});
    // One millisecond is the shortest timeout accepted, so the test need not wait for a real scan.
    ASSERT_EQ(call("ble.scan", {{"timeout", 1}, {"onDevices", 1}}), resolved());
    while (call("ble.scanning_state").value == true) g_main_context_iteration(nullptr, TRUE);
    // The adapter hears the stop a moment later.
    while (mock_->command({{"op", "state"}})["discovering"] != nlohmann::json::array()) {
        // Does not block: each round already waits for the mock's answer, and with no source ready
        // a blocking turn could wait forever. The turn is still needed, so that the service can
        // get its pending work done.
        g_main_context_iteration(nullptr, FALSE);
    }
}

TEST_F(BleTest, ConnectWriteReadAndDisconnect) {
    // Marked as known, so it can be connected to without a scan first.
    MockBluez& bluez = mock({adapter(), device(kBox, "box", {{"known", true}})});
    EXPECT_EQ(call("ble.connection_state"), resolved(false));
    connect_box();
    EXPECT_EQ(call("ble.connection_state"), resolved(true));
    // The address is in lower case this time and must still match the connected device.
    EXPECT_EQ(call("ble.connect", {{"address", "aa:bb:cc:00:00:01"}, {"onDisconnect", 2}}), resolved())
        << "connecting again to the same device is no error";

    ASSERT_EQ(call("ble.send", {{"characteristic", kTestCharacteristic}, {"data", test_message()}}), resolved());
    EXPECT_EQ(bluez.next_event(), (nlohmann::json{{"event", "write"},
                                                  {"address", kBox},
                                                  {"characteristic", kTestCharacteristic},
                                                  {"value", test_message()}}));
    // A Uint8Array passed as it is arrives as an object of its indexes.
    ASSERT_EQ(call("ble.send", {{"characteristic", kTestCharacteristic}, {"data", {{"0", 104}, {"1", 105}}}}),
              resolved());
    EXPECT_EQ(bluez.next_event()["value"], nlohmann::json({104, 105}));
    // The characteristic is in upper case and must match all the same. The text goes out as UTF-8,
    // so "hé" becomes three bytes: 104, then 0xc3 and 0xa9 for the é.
    ASSERT_EQ(call("ble.send_string", {{"characteristic", "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFF4"}, {"data", "hé"}}),
              resolved());
    EXPECT_EQ(bluez.next_event()["value"], nlohmann::json({104, 0xc3, 0xa9}));
    // The mock gives back the last value written, so the same three bytes are read here as numbers
    // and below as text.
    EXPECT_EQ(call("ble.recv", {{"characteristic", kTestCharacteristic}}), resolved({104, 0xc3, 0xa9}));
    EXPECT_EQ(call("ble.recv_string", {{"characteristic", kTestCharacteristic}}), resolved("hé"));

    EXPECT_EQ(call("ble.disconnect"), resolved());
    EXPECT_EQ(call("ble.connection_state"), resolved(false));
    EXPECT_EQ(bluez.command({{"op", "state"}})["connected"], nlohmann::json::array());
    EXPECT_EQ(call("ble.disconnect"), resolved());
    // Gives a disconnect message that is already pending one turn to arrive; without it the check
    // below could pass too early.
    g_main_context_iteration(nullptr, FALSE);
    EXPECT_TRUE(channels_[2].empty()) << "an asked-for disconnect is not reported as the device leaving";
}

TEST_F(BleTest, TheDisconnectChannelHearsTheDeviceLeave) {
    // The link can end in two ways, the device disconnecting or BlueZ dropping its object, and the
    // page must hear the same from both.
    for (const char* how : {"disconnect", "remove"}) {
        SCOPED_TRACE(how);
        // Otherwise the message of the first round would satisfy messages(2, 1) in the second
        // before the device has left.
        channels_.clear();
        fresh_service();
        MockBluez& bluez = mock({adapter(), device(kBox, "box", {{"known", true}})});
        connect_box();
        bluez.command({{"op", how}, {"address", kBox}});
        EXPECT_EQ(messages(2, 1), std::vector<nlohmann::json>{kBox});
        EXPECT_EQ(call("ble.connection_state"), resolved(false));
        EXPECT_EQ(call("ble.send", {{"characteristic", kTestCharacteristic}, {"data", {1}}}),
                  rejected("Not connected to a device"));
        // Ends this round's mock, so the service of the next round starts on a bus without BlueZ,
        // as in the first.
        mock_.reset();
    }
}

// Each case: the mock's set-up (none: BlueZ is not running), then calls and their answers.
struct Step {
    std::string command;
    // Written as {} in the table, this is null and not an empty object, so those commands must
    // work without arguments.
    nlohmann::json args;
    Answer answer;
};
struct Case {
    std::string name;
    // An empty list is not the same as none: it starts the mock without an adapter, which has a
    // rejection text of its own.
    std::optional<std::vector<nlohmann::json>> bluez;
    std::vector<Step> steps;
};

TEST_F(BleTest, FailuresAreRejectionTexts) {
    const nlohmann::json scan = {{"timeout", 5000}, {"onDevices", 1}};
    const nlohmann::json connect = {{"address", kBox}, {"onDisconnect", 2}};
    const nlohmann::json send = {{"characteristic", kTestCharacteristic}, {"data", test_message()}};
    // Shared by the cases that need a working connection before the step that fails.
    const Step connected{"ble.connect", connect, resolved()};
    const std::vector<Case> cases = {
        {"BlueZ is not running", std::nullopt,
         {{"ble.scan", scan, rejected("Bluetooth is not available: the Bluetooth service is not running")},
          {"ble.connect", connect, rejected("Bluetooth is not available: the Bluetooth service is not running")},
          {"ble.stop_scan", {}, resolved()},
          {"ble.disconnect", {}, resolved()}}},
        {"no adapter", std::vector<nlohmann::json>{},
         {{"ble.scan", scan, rejected("No Bluetooth adapter found")}, {"ble.scanning_state", {}, resolved(false)}}},
        {"adapter off", std::vector<nlohmann::json>{adapter(false)},
         {{"ble.scan", scan, rejected("Bluetooth is turned off")}}},
        {"discovery not authorized", std::vector<nlohmann::json>{{{"op", "adapter"}, {"refuse", true}}},
         {{"ble.scan", scan, rejected("Bluetooth access was refused: Operation Not Authorized")},
          {"ble.scanning_state", {}, resolved(false)}}},
        {"device drops the link while connecting",
         std::vector<nlohmann::json>{adapter(), device(kBox, "box", {{"known", true}, {"connect", "drop"}})},
         {{"ble.connect", connect, rejected("Device disconnected while connecting")},
          {"ble.connection_state", {}, resolved(false)}}},
        {"unknown device", std::vector<nlohmann::json>{adapter()},
         {{"ble.connect", connect, rejected(std::string("Device not found: ") + kBox)}}},
        {"connect fails", std::vector<nlohmann::json>{adapter(), device(kBox, "box", {{"known", true}, {"connect", "fail"}})},
         {{"ble.connect", connect,
           rejected(std::string("Failed to connect to ") + kBox + ": le-connection-abort-by-local")},
          {"ble.connection_state", {}, resolved(false)},
          {"ble.disconnect", {}, resolved()},
          {"ble.send", send, rejected("Not connected to a device")}}},
        {"write fails", std::vector<nlohmann::json>{adapter(), device(kBox, "box", {{"known", true}, {"write", "fail"}})},
         {connected,
          {"ble.send", send,
           rejected(std::string("Failed to write to characteristic ") + kTestCharacteristic +
                    ": Operation failed with ATT error: 0x03")},
          {"ble.connection_state", {}, resolved(true)}}},
        {"no such characteristic", std::vector<nlohmann::json>{adapter(), device(kBox, "box", {{"known", true}})},
         {connected,
          {"ble.send", {{"characteristic", kSetup}, {"data", {1}}},
           rejected(std::string("Characteristic ") + kSetup + " not found on the connected device")}}},
        {"bad arguments", std::vector<nlohmann::json>{adapter()},
         {{"ble.scan", {{"timeout", 5000}}, rejected("invalid args `onDevices` for command `scan`: missing required key")},
          {"ble.scan", {{"timeout", -1}, {"onDevices", 1}},
           rejected("invalid args `timeout` for command `scan`: expected milliseconds between 1 and 3600000")},
          {"ble.send", {{"characteristic", kTestCharacteristic}, {"data", {256}}},
           rejected("invalid args `data` for command `send`: expected bytes (numbers 0-255)")},
          {"ble.send", {{"characteristic", kTestCharacteristic}, {"data", "text"}},
           rejected("invalid args `data` for command `send`: expected bytes (numbers 0-255)")}}},
    };
    // The steps of a case share one service, so a later step sees what a failure left behind:
    // after a failed connect the state must be false, while after a failed write the connection
    // must still stand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_service();
        if (c.bluez) mock(*c.bluez);
        for (const Step& step : c.steps) EXPECT_EQ(call(step.command, step.args), step.answer) << step.command;
        // The same order as in the fixture's teardown: the service goes while its mock still runs.
        // The dispatcher is not used again until fresh_service replaces it.
        service_.reset();
        mock_.reset();
    }
}

TEST_F(BleTest, WithoutASystemBusEveryCallRejects) {
    // Does not reach later tests, as the fixture's constructor sets the variable again for each of
    // them.
    g_setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/veltrium-test-bus", TRUE);
    const Answer answer = call("ble.scan", {{"onDevices", 1}});
    EXPECT_FALSE(answer.ok);
    // Only the start of the text is fixed; the reason after it is left open.
    EXPECT_TRUE(answer.value.get<std::string>().starts_with("Bluetooth is not available: ")) << answer;
}

}  // namespace
}  // namespace veltrium::ble
