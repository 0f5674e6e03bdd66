/*
 * Feeds raw JSON messages to the router and checks the answer that comes back, then checks the
 * permission defaults and origin_of on their own. The fixture wires a real dispatcher, permissions
 * and router together, registers the host commands plus one that counts its runs, and passes
 * messages in through send. The expected answers also fix the order of the router's checks: size
 * and nesting come before the message's shape and token, and permission comes before a command's
 * body.
 */
#include "app/host_commands.hpp"
#include "bridge/origin.hpp"
#include "bridge/permissions.hpp"
#include "bridge/router.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace veltrium::bridge {
namespace {

// The router is built with this origin and send uses it by default, so a test that names no origin
// speaks as the app's own page.
constexpr const char* kOrigin = "app://localhost";
// Some raw JSON strings below spell this value out instead of using the constant. Change them
// together, or the greeting with brackets in its name is turned away as a foreign caller.
constexpr const char* kToken = "secret";

struct Answer {
    bool ok;
    nlohmann::json value;
};

// The router with the host's own commands, as the main window sees it.
class RouterTest : public ::testing::Test {
protected:
    // The router receives the dispatcher before any command is registered, so it has to see
    // commands that are added later.
    RouterTest() : router_(kOrigin, kToken, dispatcher_, permissions_) {
        config_.version = "2.1.0";
        config_.identifier = "com.quorrel.veltrium";
        app::register_host_commands(dispatcher_, config_, initial_);
        // This command exists in the dispatcher but is not granted to the main window. A call must
        // be refused before the body runs, and the counter would give it away if it did run.
        dispatcher_.add("ble.check_permissions", [this](const nlohmann::json&, const Reply& reply) {
            ++body_runs_;
            reply.resolve(true);
        });
    }

    // Returns what the router answered. If no answer arrives, the test is marked as failed and a
    // rejection with null is returned, so the caller's own checks can still run.
    Answer send(const std::string& raw, const std::string& origin = kOrigin) {
        std::optional<Answer> answer;
        // The callback writes to a local variable by reference, so this suits only commands that
        // answer before handle returns.
        router_.handle(origin, raw, Reply([&](bool ok, const nlohmann::json& v) { answer = Answer{ok, v}; }));
        EXPECT_TRUE(answer.has_value()) << raw;
        return answer.value_or(Answer{false, nullptr});
    }
    // Wraps a command in a well-formed message with the right token. An empty brace list for args
    // arrives as JSON null, not as an empty object.
    Answer call(const std::string& cmd, const nlohmann::json& args) {
        return send(nlohmann::json{{"token", kToken}, {"cmd", cmd}, {"args", args}}.dump());
    }

    config::Config config_;
    deeplink::InitialDeepLink initial_;
    Dispatcher dispatcher_;
    Permissions permissions_ = Permissions::main_window_defaults();
    // Declared after the dispatcher and the permissions because members are initialised in
    // declaration order and the router's constructor takes both.
    Router router_;
    int body_runs_ = 0;
};

TEST_F(RouterTest, HostCommandsAnswer) {
    const Answer greet = call("greet", {{"name", "Ada"}});
    EXPECT_TRUE(greet.ok);
    EXPECT_EQ(greet.value, "Hello, Ada! You've been greeted from the native side.");

    // With no link stored the command answers null. The two links are stored after registration,
    // so the command must read the slot when called, and the later link must not replace the
    // first.
    EXPECT_EQ(call("get_initial_deep_link", {}).value, nullptr);
    initial_.store("veltrium://first");
    initial_.store("veltrium://second");
    EXPECT_EQ(call("get_initial_deep_link", {}).value, "veltrium://first");

    EXPECT_EQ(call("app.version", {}).value, "2.1.0");
    EXPECT_EQ(call("app.identifier", {}).value, "com.quorrel.veltrium");
}

TEST_F(RouterTest, RejectsWithPlainText) {
    struct Case {
        nlohmann::json message;
        std::string rejection;
    };
    // A bare name that is not registered is unknown, while a dotted name without a grant is not
    // allowed, whether it is registered (ble.check_permissions) or not (foo.bar). A missing token
    // is treated like a wrong one, and missing args like an args object without the key.
    const std::vector<Case> cases = {
        {{{"token", kToken}, {"cmd", "greet"}, {"args", {{"name", 42}}}},
         "invalid args `name` for command `greet`: expected a string"},
        {{{"token", kToken}, {"cmd", "greet"}, {"args", nlohmann::json::object()}},
         "invalid args `name` for command `greet`: missing required key"},
        {{{"token", kToken}, {"cmd", "greet"}}, "invalid args `name` for command `greet`: missing required key"},
        {{{"token", kToken}, {"cmd", "greet"}, {"args", {1, 2}}}, "invalid args for command `greet`: expected an object"},
        {{{"token", kToken}, {"cmd", "foo"}}, "unknown command: foo"},
        {{{"token", kToken}, {"cmd", "check_for_updates"}}, "unknown command: check_for_updates"},
        {{{"token", kToken}, {"cmd", "ble.check_permissions"}}, "not allowed: ble.check_permissions"},
        {{{"token", kToken}, {"cmd", "foo.bar"}}, "not allowed: foo.bar"},
        {{{"token", kToken}, {"cmd", "window.close"}}, "not allowed: window.close"},
        {{{"token", "guess"}, {"cmd", "greet"}}, "not allowed: the caller is not the app's main frame"},
        {{{"cmd", "greet"}}, "not allowed: the caller is not the app's main frame"},
        {{{"token", kToken}, {"cmd", 7}}, "invalid message: expected an object with a string `cmd`"},
        {{{"token", kToken}}, "invalid message: expected an object with a string `cmd`"},
        {nlohmann::json::array({"greet"}), "invalid message: expected an object with a string `cmd`"},
        {"greet", "invalid message: expected an object with a string `cmd`"},
    };
    for (const Case& c : cases) {
        const Answer answer = send(c.message.dump());
        EXPECT_FALSE(answer.ok) << c.message;
        EXPECT_EQ(answer.value, c.rejection) << c.message;
    }
    // The rejection text alone would not prove that the command's body was skipped; the counter
    // does.
    EXPECT_EQ(body_runs_, 0);
}

TEST_F(RouterTest, RejectsMalformedAndForeignMessages) {
    EXPECT_EQ(send("{not json").value, "invalid message: not JSON");
    EXPECT_EQ(send("").value, "invalid message: not JSON");
    // One byte over the limit. The content is all spaces, which is not JSON either, so this answer
    // shows that the size is checked before parsing.
    EXPECT_EQ(send(std::string(kMaxMessageBytes + 1, ' ')).value, "invalid message: larger than 8388608 bytes");

    const std::string greet = nlohmann::json{{"token", kToken}, {"cmd", "greet"}, {"args", {{"name", "x"}}}}.dump();
    // The message itself is valid and carries the right token, so the origin is the sole reason
    // for refusal. The development address is refused too, because this router was built for
    // another origin.
    for (const char* origin : {"https://evil.example", "app://other", "null", "http://localhost:1420"}) {
        const Answer answer = send(greet, origin);
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.value, std::string("not allowed: calls from origin `") + origin + "`");
    }
    // Deep nesting within the size limit must not exhaust the stack.
    const std::size_t depth = 1'000'000;
    // Two million bytes in total, well under the limit of 8388608, so the size check cannot be
    // what stops it.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    const std::string deep = R"({"token":"secret","cmd":"greet","args":{"name":)" + nested + "}}";
    EXPECT_EQ(send(deep).value, "invalid message: nested deeper than 128 levels");
    // Without an envelope or token this still gets the nesting answer, so depth is judged before
    // the message's shape and its token.
    EXPECT_EQ(send(nested).value, "invalid message: nested deeper than 128 levels");
    // Brackets inside strings do not count; moderate nesting is fine.
    const std::string brackets = R"({"token":"secret","cmd":"greet","args":{"name":"[[[[{{{{\"[[[[","x":)" +
                                 std::string(100, '[') + std::string(100, ']') + "}}";
    // Outside the string the depth is 102: the message object, the args object and 100 arrays,
    // which is under 128. The escaped quote must not end the string early, or the four brackets
    // after it would be counted.
    EXPECT_EQ(send(brackets).value, "Hello, [[[[{{{{\"[[[[! You've been greeted from the native side.");

    // A big but acceptable payload still goes through.
    const std::string name(1 << 20, 'a');
    EXPECT_TRUE(call("greet", {{"name", name}}).ok);
}

TEST(Permissions, MainWindowGrants) {
    const Permissions p = Permissions::main_window_defaults();
    // Bare names are allowed even when no such command exists; the dispatcher is what reports
    // those as unknown. Dotted names need a grant of their own.
    for (const char* granted : {"greet", "get_initial_deep_link", "restart_app", "anything_bare", "events.listen",
                                "events.emit_to", "app.version", "opener.open_url", "url_scheme.get_current",
                                "ble.scan", "ble.send", "ble.unsubscribe", "window.title"}) {
        EXPECT_TRUE(p.allows(granted)) << granted;
    }
    // Grants match the whole name, case included. Having window.title does not bring
    // window.set_title, and neither a longer name nor one with an empty first part gets through.
    for (const char* refused : {"ble.check_permissions", "window.close", "window.set_title", "opener.open_path",
                                "shell.execute", ".listen", "events.listen.x", "Events.listen"}) {
        EXPECT_FALSE(p.allows(refused)) << refused;
    }
}

TEST(Origin, OfUrls) {
    EXPECT_EQ(origin_of("app://localhost/"), "app://localhost");
    EXPECT_EQ(origin_of("app://localhost/settings?x=1#y"), "app://localhost");
    EXPECT_EQ(origin_of("http://localhost:1420/chat"), "http://localhost:1420");
    // URLs without a usable origin give the text "null", which does not equal the app's origin.
    EXPECT_EQ(origin_of("about:blank"), "null");
    EXPECT_EQ(origin_of("not a url"), "null");
    // The explicit length of 21 keeps the zero byte and the five characters after it. Cutting the
    // text at the zero byte would have produced the app's own origin.
    EXPECT_EQ(origin_of(std::string("app://localhost\0.evil", 21)), "null");
}

}  // namespace
}  // namespace veltrium::bridge
