/*
 * Runs the event hub without a page: the fixture installs a sink that takes the hub's scripts
 * apart again and stores handler and JSON in delivered_. Listeners are mostly added through the
 * dispatcher, as a page would do it, and events are then emitted from either side. Calling reset
 * stands for a new document; it drops listeners and silences old channels, but the sink stays
 * installed.
 */
#include "bridge/events.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace veltrium::bridge {
namespace {

// Pulls (handler, event object) back out of the scripts the hub emits.
struct Delivery {
    long long handler;
    nlohmann::json event;
};

class EventHubTest : public ::testing::Test {
protected:
    EventHubTest() {
        hub_.set_sink([this](const std::string& script) {
            // The greedy group runs up to the last parenthesis, so parentheses inside the JSON do
            // no harm. A dot does not match a line break, so a script must be a single line. The
            // leading && keeps the script harmless on a page that lacks the IPC object.
            static const std::regex call(R"(^window\.__VELTRIUM_IPC__&&window\.__VELTRIUM_IPC__\.__dispatch\((\d+),(.*)\)$)");
            std::smatch m;
            ASSERT_TRUE(std::regex_match(script, m, call)) << script;
            delivered_.push_back({std::stoll(m[1]), nlohmann::json::parse(m[2].str())});
        });
        hub_.register_commands(dispatcher_);
    }

    // Runs a command and returns its answer. A command that never replies counts as not ok and
    // gives null, so tests for a rejection also check that the value is a string.
    nlohmann::json call(const std::string& cmd, const nlohmann::json& args, bool expect_ok = true) {
        std::optional<nlohmann::json> value;
        bool ok = false;
        dispatcher_.dispatch(cmd, args, Reply([&](bool k, const nlohmann::json& v) { ok = k, value = v; }));
        EXPECT_EQ(ok, expect_ok) << cmd << " " << args;
        return value.value_or(nullptr);
    }

    EventHub hub_;
    Dispatcher dispatcher_;
    std::vector<Delivery> delivered_;
};

TEST_F(EventHubTest, DeliversToEveryListenerInOrderUntilUnlistened) {
    const auto any = nlohmann::json{{"kind", "Any"}};
    // The result is the listener's id, which unlisten expects later. The handler number is the
    // page's own and tells it which callback to run.
    const long long first = call("events.listen", {{"event", "deep-link"}, {"target", any}, {"handler", 7}});
    const long long second = call("events.listen", {{"event", "deep-link"}, {"target", any}, {"handler", 9}});
    call("events.listen", {{"event", "update-progress"}, {"target", any}, {"handler", 11}});

    hub_.emit("deep-link", "veltrium://a");
    hub_.emit("deep-link", "veltrium://b");
    // Two emissions to two listeners make four deliveries; the listener for update-progress must
    // add none.
    ASSERT_EQ(delivered_.size(), 4u);
    EXPECT_EQ(delivered_[0].handler, 7);
    // The id inside the event belongs to the listener that receives it, so the same emission
    // carries a different id for each handler.
    EXPECT_EQ(delivered_[0].event, (nlohmann::json{{"event", "deep-link"}, {"id", first}, {"payload", "veltrium://a"}}));
    EXPECT_EQ(delivered_[1].handler, 9);
    EXPECT_EQ(delivered_[1].event["id"], second);
    EXPECT_EQ(delivered_[2].event["payload"], "veltrium://b");

    EXPECT_EQ(call("events.unlisten", {{"event", "deep-link"}, {"eventId", first}}), nullptr);
    delivered_.clear();
    call("events.emit", {{"event", "deep-link"}, {"payload", {1, 2}}});
    // No payload is given here, and the listener must then see null.
    call("events.emit_to", {{"event", "deep-link"}, {"target", any}});
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[0].handler, 9);
    EXPECT_EQ(delivered_[0].event["payload"], nlohmann::json({1, 2}));
    EXPECT_EQ(delivered_[1].event["payload"], nullptr);

    hub_.reset();
    delivered_.clear();
    hub_.emit("deep-link", "x");
    EXPECT_TRUE(delivered_.empty());
}

TEST_F(EventHubTest, BadArgumentsAreRejected) {
    // The first four have a missing or unusable event name, the last three a handler that is
    // missing, a string or a fraction.
    for (const nlohmann::json& args : {
             nlohmann::json{{"handler", 1}},
             nlohmann::json{{"event", ""}, {"handler", 1}},
             nlohmann::json{{"event", "a b"}, {"handler", 1}},
             nlohmann::json{{"event", "x');alert(1);('"}, {"handler", 1}},
             nlohmann::json{{"event", "deep-link"}},
             nlohmann::json{{"event", "deep-link"}, {"handler", "1"}},
             nlohmann::json{{"event", "deep-link"}, {"handler", 1.5}},
         }) {
        EXPECT_TRUE(call("events.listen", args, false).is_string()) << args;
    }
    EXPECT_TRUE(call("events.unlisten", {{"event", "deep-link"}}, false).is_string());
    // Colons, slashes, hyphens and underscores are allowed in names, unlike the spaces, quotes and
    // parentheses above.
    EXPECT_TRUE(valid_event_name("deep-link://new-url"));
    EXPECT_TRUE(valid_event_name("update_download:finished"));
}

TEST_F(EventHubTest, EmissionNeverFailsTheCaller) {
    hub_.listen("deep-link", 1);
    // Text from the command line need not be UTF-8.
    hub_.emit("deep-link", std::string("veltrium://\xff\xfe"));
    ASSERT_EQ(delivered_.size(), 1u);
    // The JSON library throws by default when it serialises invalid UTF-8, so the hub has to deal
    // with such bytes itself. The test asks for some string and leaves the replacement open.
    EXPECT_TRUE(delivered_[0].event["payload"].is_string());

    // The listener added above is still registered, so this emission does reach the throwing sink.
    hub_.set_sink([](const std::string&) { throw std::runtime_error("page gone"); });
    EXPECT_NO_THROW(hub_.emit("deep-link", "veltrium://a"));
    hub_.set_sink(nullptr);
    EXPECT_NO_THROW(hub_.emit("deep-link", "veltrium://a"));
}

TEST_F(EventHubTest, ChannelsHearMessagesAsTheyAreUntilTheirPageIsGone) {
    // A channel sends the bare value to its handler, without the event, id and payload wrapper
    // that listeners get.
    const EventHub::Channel devices = hub_.channel(5);
    devices(nlohmann::json::array({{{"address", "AA"}}}));
    ASSERT_EQ(delivered_.size(), 1u);
    EXPECT_EQ(delivered_[0].handler, 5);
    EXPECT_EQ(delivered_[0].event, nlohmann::json::array({{{"address", "AA"}}}));

    // The next document numbers its handlers afresh: an old channel must not reach them.
    hub_.reset();
    devices("late");
    // The number 5 is reused after the reset. The total of two is the first message plus this one,
    // so the old channel's message was dropped although its number is valid again.
    hub_.channel(5)("new page");
    ASSERT_EQ(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[1].event, "new page");
}

}  // namespace
}  // namespace veltrium::bridge
