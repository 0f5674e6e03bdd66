/*
 * Runs posted jobs on threads that share one queue, whose state changes only under the mutex.
 */
#include "app/worker_pool.hpp"

namespace veltrium::app {

WorkerPool::WorkerPool(std::size_t max_threads) : max_threads_(max_threads) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Every idle thread is already spoken for by a job still queued.
        if (idle_ < jobs_.size() && threads_.size() < max_threads_) threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // A notified thread counts as idle until it retakes the lock, so post() compares with
            // the queue length: one idle, two queued starts another.
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            // Empty here means stopping, so jobs still queued run first.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Unlocked, so a job may itself call post().
        job();
    }
}

}  // namespace veltrium::app
