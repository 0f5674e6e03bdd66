#include "app/worker_pool.hpp"
#include "bridge/background.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace veltrium::bridge {
namespace {

struct Answer {
    bool ok;
    nlohmann::json value;
    // The thread the reply ran on, not the one that did the work.
    std::thread::id thread;
};

// Dispatches calls to background handlers and runs the main loop until all
// of them answered.
std::vector<Answer> run_calls(Dispatcher& dispatcher, const std::vector<std::pair<std::string, nlohmann::json>>& calls) {
    std::vector<Answer> answers;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    for (const auto& [name, args] : calls) {
        dispatcher.dispatch(name, args, Reply([&, loop](bool ok, const nlohmann::json& v) {
                                answers.push_back({ok, v, std::this_thread::get_id()});
                                if (answers.size() == calls.size()) g_main_loop_quit(loop);
                            }));
    }
    // If an answer never comes, the loop still ends after ten seconds, and the caller's size check
    // fails instead of the test hanging.
    const guint guard = g_timeout_add_seconds(10, [](gpointer l) {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    }, loop);
    // Quitting a loop that is not yet running has no effect, so if every reply came during
    // dispatch, running it now would wait for the timeout.
    if (answers.size() < calls.size()) g_main_loop_run(loop);
    g_source_remove(guard);
    g_main_loop_unref(loop);
    return answers;
}

TEST(Background, WorkRunsOffTheMainThreadAndAnswersOnIt) {
    app::WorkerPool pool(2);
    Dispatcher dispatcher;
    std::optional<std::thread::id> worker;
    dispatcher.add("double", background(pool, [&](const nlohmann::json& args) -> Outcome {
                       worker = std::this_thread::get_id();
                       return args.at("n").get<int>() * 2;
                   }));
    dispatcher.add("fail", background(pool, [](const nlohmann::json&) -> Outcome { return Rejection{"no network"}; }));
    dispatcher.add("throw", background(pool, [](const nlohmann::json&) -> Outcome {
                       throw std::runtime_error("broken");
                   }));

    const auto answers = run_calls(dispatcher, {{"double", {{"n", 21}}}, {"fail", {}}, {"throw", {}}});
    ASSERT_EQ(answers.size(), 3u);
    for (const Answer& a : answers) EXPECT_EQ(a.thread, std::this_thread::get_id());
    ASSERT_TRUE(worker.has_value());
    EXPECT_NE(*worker, std::this_thread::get_id());

    std::vector<std::pair<bool, nlohmann::json>> got;
    for (const Answer& a : answers) got.emplace_back(a.ok, a.value);
    // Answers are stored in order of arrival, which two workers may change, so each is searched
    // for rather than indexed: 21 doubled gives 42.
    EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(true, nlohmann::json(42))), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(false, nlohmann::json("no network"))), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), std::make_pair(false, nlohmann::json("broken"))), got.end());
}

TEST(WorkerPool, JobsThatWaitForEachOtherGetThreadsUpToTheLimit) {
    // Three jobs that each end only once all three run: only works if each got a thread.
    std::mutex mutex;
    std::condition_variable all_started;
    int started = 0;
    std::atomic<int> met{0};
    {
        app::WorkerPool pool(3);
        for (int i = 0; i < 3; ++i) {
            pool.post([&] {
                std::unique_lock lock(mutex);
                ++started;
                all_started.notify_all();
                if (all_started.wait_for(lock, std::chrono::seconds(10), [&] { return started == 3; })) ++met;
            });
        }
    }
    EXPECT_EQ(met.load(), 3);
}

TEST(WorkerPool, FinishesQueuedJobsBeforeStopping) {
    std::atomic<int> done{0};
    {
        app::WorkerPool pool(2);
        // The closing brace destroys the pool, possibly with jobs still queued; done is declared
        // outside so that it outlives them.
        for (int i = 0; i < 50; ++i) pool.post([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 50);
}

}  // namespace
}  // namespace veltrium::bridge
