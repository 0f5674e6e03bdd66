#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace veltrium::bridge {

// The answer channel of one bridge call. Copyable so a command can keep it
// and answer later; only the first answer counts. Main thread only.
class Reply {
public:
    using Sink = std::function<void(bool ok, const nlohmann::json& value)>;

    explicit Reply(Sink sink) : state_(std::make_shared<State>(State{std::move(sink), false})) {}

    void resolve(const nlohmann::json& value) const { send(true, value); }
    void reject(const std::string& message) const { send(false, message); }
    bool answered() const { return state_->answered; }

private:
    struct State {
        Sink sink;
        bool answered;
    };

    void send(bool ok, const nlohmann::json& value) const {
        if (state_->answered) return;
        state_->answered = true;
        state_->sink(ok, value);
    }

    std::shared_ptr<State> state_;
};

}  // namespace veltrium::bridge
