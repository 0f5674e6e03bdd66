/*
 * Runs the configuration and asset-table construction on a thread with an explicit stack size,
 * while the caller waits. The result or the error text travels back through a Job on the caller's
 * stack, and the caller moves the result out or ends the process.
 */
#include "app/startup_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

namespace veltrium::app {

namespace {

// 8 shifted left by 20 is 8 * 1,048,576 = 8,388,608 bytes.
constexpr std::size_t kStackBytes = 8u << 20;

struct Job {
    std::optional<Generated> result;
    std::string error;
};

void* build(void* data) {
    auto& job = *static_cast<Job*>(data);
    // An exception cannot cross to the joining thread and would end the process if it left this
    // function, so its message is kept in the job.
    try {
        job.result.emplace(Generated{config::build_config(), assets::Table(assets::embedded_entries())});
    } catch (const std::exception& e) {
        job.error = e.what();
    }
    return nullptr;
}

}  // namespace

Generated build_generated() {
    Job job;
    pthread_attr_t attr;
    pthread_t thread;
    const bool created = pthread_attr_init(&attr) == 0 && pthread_attr_setstacksize(&attr, kStackBytes) == 0 &&
                         pthread_create(&thread, &attr, build, &job) == 0;
    if (!created) {
        std::fputs("unable to create thread with 8MiB stack\n", stderr);
        std::abort();
    }
    pthread_attr_destroy(&attr);
    // The job lives in this frame, so the thread must have finished before it is read or goes out
    // of scope.
    pthread_join(thread, nullptr);
    if (!job.result) {
        std::fprintf(stderr, "fatal: building the generated configuration failed: %s\n", job.error.c_str());
        std::exit(101);
    }
    return std::move(*job.result);
}

}  // namespace veltrium::app
