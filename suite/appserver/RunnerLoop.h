// RunnerLoop: the runners of a serving application server. One or more
// threads, each with a runner of its own (and its own connection), run what
// is due, then sleep until the next job is due, the poll interval has passed
// (other servers queue jobs too) or a job was queued here.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JobRunner.h"

namespace zb::suite {

class TRunnerLoop {
public:
    using LogHandler = std::function<void(const std::string& line)>;

    TRunnerLoop(std::string connectionString, TRunnerIdentity me, int runners, int pollMs, LogHandler log);
    ~TRunnerLoop();
    TRunnerLoop(const TRunnerLoop&) = delete;
    TRunnerLoop& operator=(const TRunnerLoop&) = delete;

    // Recovers what a killed server of this name left, then starts the threads.
    void Start();
    // Lets the runs under way finish, then ends the threads.
    void Stop();
    // A job was queued: look now rather than at the next poll.
    void Wake();

private:
    void Loop();
    // How long to sleep after a pass, in milliseconds.
    int Pause(TJobRunner& runner) const;

    std::string connectionString_;
    TRunnerIdentity me_;
    int runners_;
    int pollMs_;
    LogHandler log_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
};

}  // namespace zb::suite
