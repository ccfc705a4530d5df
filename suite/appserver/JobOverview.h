// JobOverview: what the server's queue holds, for a person or a program —
// each job with its state, its next and its last run; the runs of one job;
// the coming runs of a periodic job with the date conditions each will have;
// and cancelling a job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "JobRunner.h"
#include "platform/data/ZbADO.h"

namespace zb::suite {

struct TJobSummary {
    std::string JobID, Program, User, Company, Created;
    std::string Kind;      // "queued", "periodic" or "direct" (run by its client)
    std::string State;     // "scheduled", "waiting", "running", "finished", "failed" or "cancelled"
    std::string NextRun;   // empty when none is coming
    std::string Schedule;  // the schedule in words; empty for a direct job
    std::int64_t Runs = 0;
    std::optional<TRunRecord> LastRun;
};

// A run still to come, with the date conditions it will run with.
struct TComingRun {
    std::int64_t Number = 0;  // of the schedule, from 1
    std::string Due, RunDate;
    std::vector<std::pair<std::string, std::string>> Conditions;  // name, "from..to" or the date
};

struct TCancelOutcome {
    TJobSummary Job;
    std::optional<TRunRecord> Running;  // the run let finish
};

class TJobOverview {
public:
    // Opens its own connection; throws EDatabaseError when it cannot.
    explicit TJobOverview(const std::string& connectionString);

    std::vector<TJobSummary> Jobs(double now);
    // Throws EOleError for a job the server does not have.
    TJobSummary Job(const std::string& jobId, double now);
    // The queue's runs of a job `Job` read, or the job library's records of
    // a direct one.
    std::vector<TRunRecord> Runs(const TJobSummary& job);
    // Up to `count` coming runs, the first being the one the runner takes next.
    std::vector<TComingRun> ComingRuns(const std::string& jobId, std::int64_t count, double now);
    // Throws EOleError for a job that is unknown, direct or has ended.
    TCancelOutcome Cancel(const std::string& jobId, double now);
    // The job's parameter array as stored.
    Variant StoredParams(const std::string& jobId);

private:
    std::vector<TJobSummary> Read(const std::string* jobId, double now);

    TZbADOConnection conn_;
};

}  // namespace zb::suite
