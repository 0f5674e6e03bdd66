#include "bridge/background.hpp"

#include "app/main_loop.hpp"

namespace veltrium::bridge {

Dispatcher::Handler background(app::WorkerPool& pool, BackgroundWork work) {
    return [&pool, work = std::move(work)](const nlohmann::json& args, const Reply& reply) {
        // The Reply moves on to the main loop so its last reference (and the page
        // objects behind it) is never dropped on a worker thread.
        pool.post([work, args, reply]() mutable {
            Outcome outcome = [&]() -> Outcome {
                try {
                    return work(args);
                } catch (const std::exception& e) {
                    return Rejection{e.what()};
                }
            }();
            app::invoke_on_main([reply = std::move(reply), outcome = std::move(outcome)] {
                if (const auto* rejection = std::get_if<Rejection>(&outcome)) {
                    reply.reject(rejection->message);
                } else {
                    reply.resolve(std::get<nlohmann::json>(outcome));
                }
            });
        });
    };
}

}  // namespace veltrium::bridge
