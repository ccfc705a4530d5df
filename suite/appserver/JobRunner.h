// JobRunner: runs the server's queue. A runner claims one due job at a time:
// the claim and the record of its run are one transaction, taken with row
// locks, so that of several servers on one database exactly one runs each
// due run. It runs the program's job library with the option values of that
// run (the moving date conditions recomputed for the run's date), records
// how the run ended, moves the job on to its next run and tells the job's
// receivers through the message queue (ADMTC).
//
// A run that was due while no server ran is run once, as the latest of the
// runs missed. A server killed during a run leaves the run "running"; the
// next server of the same name finds it, marks it interrupted and moves its
// job on, without running it again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "env/MessageQueue.h"
#include "platform/data/ZbADO.h"

namespace zb::suite {

// Who claims: the server's name (the machine's by default), its machine and
// its process, so that a run left by a process that is gone can be told
// from one still going.
struct TRunnerIdentity {
    std::string Name;
    std::string Host;
    long Pid = 0;
    // The machine's name and this process.
    static TRunnerIdentity ThisProcess(const std::string& name = {});
};

// One run as recorded; times are stamps "yyyy-mm-dd hh:nn:ss".
struct TRunRecord {
    std::string JobID;
    std::int64_t RunNo = 0;       // 1, 2, ... for each run of the job
    std::int64_t Occurrence = 0;  // the run of the schedule it stands for, from 0
    std::string Due, RunDate, Server, Started, Finished;
    std::string State;  // "running", "finished", "failed" or "interrupted"
    std::string Message;
    std::string Notice;      // the ADMTC number of the receivers' message
    std::string Conditions;  // the option values the run worked with (Variant JSON)
};

class TJobRunner {
public:
    // Opens its own connection; throws EDatabaseError when it cannot.
    TJobRunner(const std::string& connectionString, TRunnerIdentity me);
    ~TJobRunner();
    TJobRunner(const TJobRunner&) = delete;
    TJobRunner& operator=(const TJobRunner&) = delete;

    // Once when a server starts: its runs that a process now gone left
    // running become interrupted and their jobs move on, and queued jobs a
    // server without a runner stored get their first run time. The runs
    // marked interrupted.
    std::vector<TRunRecord> Recover();
    // Claims one job due at `now` and runs it; nullopt when none is due.
    std::optional<TRunRecord> RunOne(double now);
    // When the next queued job is due; nullopt when none is queued.
    std::optional<double> NextDue();

    // The receivers XML a notice is written for: a bounded text with at least one receiver.
    static constexpr std::size_t kMaxReceivers = 1u << 20;

private:
    struct Claim;
    std::optional<Claim> ClaimDue(double now);
    void Run(Claim& c);
    void Finish(Claim& c);
    void Notify(Claim& c);
    void Interrupt(TRunRecord& run);
    void AdoptStoredJobs();
    std::string MoveOnSql() const;

    TZbADOConnection conn_;
    TSqlDialect dialect_;
    TRunnerIdentity me_;
};

}  // namespace zb::suite
