#pragma once

#include "app/worker_pool.hpp"
#include "bridge/dispatcher.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <variant>

namespace veltrium::bridge {

// What background work answers: a JSON result or a rejection text.
struct Rejection {
    std::string message;
};
using Outcome = std::variant<nlohmann::json, Rejection>;

// A dispatcher handler that runs `work` on the pool and answers the call on
// the main loop. Arguments are read on the main thread first, so argument
// errors reject at once.
using BackgroundWork = std::function<Outcome(const nlohmann::json& args)>;
Dispatcher::Handler background(app::WorkerPool& pool, BackgroundWork work);

}  // namespace veltrium::bridge
