/*
 * Runs due jobs on a set of worker threads that share a stop flag and a wake counter under one
 * mutex. Start recovers earlier runs once and then starts the threads. Each thread keeps its own
 * job runner, runs jobs until none is due, then sleeps until the next due time, the poll interval,
 * a Wake or Stop, whichever comes first. Stop joins every worker, and the destructor calls it.
 */
#include "RunnerLoop.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include "JobReport.h"
#include "ServerClock.h"

namespace zb::suite {

namespace {

// A job that is due but was not claimed (another server holds it for a
// moment) is looked at again after this, not at once.
constexpr int kMinPauseMs = 50;

}  // namespace

// At least one runner, and a poll interval of at least 50 ms.
TRunnerLoop::TRunnerLoop(std::string connectionString, TRunnerIdentity me, int runners, int pollMs, LogHandler log)
    : connectionString_(std::move(connectionString)),
      me_(std::move(me)),
      runners_(std::max(1, runners)),
      pollMs_(std::max(kMinPauseMs, pollMs)),
      log_(std::move(log)) {}

TRunnerLoop::~TRunnerLoop() { Stop(); }

void TRunnerLoop::Start() {
    try {
        TJobRunner runner(connectionString_, me_);
        // Recovery runs once, before any worker starts, on a runner of its own; a failure is
        // logged and the workers start anyway.
        for (const TRunRecord& r : runner.Recover()) log_(RunLogLine(r));
    } catch (const std::exception& e) {
        log_(std::string("runner: ") + e.what());
    }
    for (int i = 0; i < runners_; ++i) threads_.emplace_back([this] { Loop(); });
}

void TRunnerLoop::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
}

void TRunnerLoop::Wake() {
    {
        std::lock_guard lock(mutex_);
        // Counting wakes instead of setting a flag means a wake that arrives during a run is not
        // lost: the waiting thread compares against the count it saw before its work.
        ++generation_;
    }
    wake_.notify_all();
}

int TRunnerLoop::Pause(TJobRunner& runner) const {
    const auto next = runner.NextDue();
    if (!next) return pollMs_;
    // NextDue is in days; a job due 0.5 s ahead gives 500 ms, and one already past gives a
    // negative value and so the 50 ms minimum.
    const double ms = (*next - ServerNow()) * 86400000.0;
    return static_cast<int>(std::clamp(ms, static_cast<double>(kMinPauseMs), static_cast<double>(pollMs_)));
}

void TRunnerLoop::Loop() {
    std::unique_ptr<TJobRunner> runner;
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            seen = generation_;
        }
        // If the work below fails, the thread waits a full poll interval before trying again with
        // a new runner.
        int pause = pollMs_;
        try {
            if (!runner) runner = std::make_unique<TJobRunner>(connectionString_, me_);
            for (;;) {
                {
                    std::lock_guard lock(mutex_);
                    // Stop is checked between runs, so a worker finishes the run in hand but
                    // starts no further one.
                    if (stopping_) return;
                }
                const auto run = runner->RunOne(ServerNow());
                if (!run) break;
                log_(RunLogLine(*run));
            }
            pause = Pause(*runner);
        } catch (const std::exception& e) {
            // The database may be gone for a while: a new connection next time.
            log_(std::string("runner: ") + e.what());
            runner.reset();
        }
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(pause), [&] { return stopping_ || generation_ != seen; });
    }
}

}  // namespace zb::suite
