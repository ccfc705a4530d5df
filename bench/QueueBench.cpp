// The application server's queue: dispatching 10,000 due jobs with the
// server's runner (claim, run a job library that does nothing, record, move
// on), on the server's SQLite setting and, as the reference, the durable
// default; and the coming runs of a daily schedule over ten years, with and
// without the moving date conditions of each run, and the latest of ten
// years of missed runs found by galloping against walking run by run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "JobRunner.h"
#include "JobSchedule.h"
#include "ReportCounter.h"
#include "ServerClock.h"
#include "platform/core/DateTime.h"
#include "platform/data/ZbADO.h"
#include "util/JobParams.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// Returns the directory of the running executable, read from /proc/self/exe. If that link can't be
// read, the path is empty, and BENCHS.so is then looked up relative to the working directory.
fs::path BinDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// A server folder with the do-nothing job library in its package folder and
// a fresh database, named by a registry file of its own.
class QueueHome {
public:
    // Connection() stays empty unless every step up to the end succeeds, because connection_ is
    // assigned last. BM_DispatchDueJobs relies on that empty string to skip.
    explicit QueueHome(TSqliteCommit commit) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "zb-queue-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        fs::create_directories(folder_ / "server" / "S_PKG", ec);
        fs::copy_file(BinDir() / "BENCHS.so", folder_ / "server" / "S_PKG" / "BENCHS.so", ec);
        // ec here holds the result of the copy, which overwrote any error from create_directories;
        // a missing BENCHS.so ends set-up.
        if (ec) return;
        std::ofstream(folder_ / "server" / "OrkelS.ini") << "[WorkDLLPath]\nPath1=S_PKG/\n";
        std::ofstream(folder_ / "registry.ini")
            << "[HKEY_LOCAL_MACHINE\\Software\\ZEB\\Orkel]\nServerPath=" << (folder_ / "server").string() << "/\n";
        // The overwrite flag of 1 makes each new home replace the registry file of the one before;
        // this is process-wide state.
        setenv("ZB_REGISTRY", (folder_ / "registry.ini").c_str(), 1);
        const std::string file = (folder_ / "server" / "suite.db").string();
        {
            TZbADOConnection make;
            make.SetConnectionString(SqliteConnectionString(file));
            make.Open();
        }
        connection_ = SqliteConnectionString(file, commit);
        suite::EnsureServerTables(connection_, true);
    }
    ~QueueHome() {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    const std::string& Connection() const { return connection_; }

private:
    fs::path folder_;
    std::string connection_;
};

Variant BenchJob(double due) {
    Variant env = VarArrayCreate({1, envslot::OptionFormCount});
    env[envslot::ProgramCode] = Variant("BENCH");
    env[envslot::CompanyID] = Variant("DEMO");
    env[envslot::UserID] = Variant("admin");
    env[envslot::CompanyDB] = Variant("DEMODB");
    env[envslot::ProgramKind] = Variant("B");
    env[envslot::RunMode] = Variant(static_cast<int>(TQueueMode::Queue));
    env[envslot::RunTime] = Variant::Date(due);
    env[envslot::Receivers] = Variant(std::string());
    Variant values = VarArrayCreate({1, 2});
    values[1] = RangeValue("20260701", "20261231");
    values[2] = Variant("Y");
    return VarArrayOf({env, VarArrayCreate({1, 2}), values});
}

// Each iteration builds a fresh home and queues `jobs` copies of one job with the clock paused.
// Only the runner's RunOne loop is timed, and it ends when RunOne returns nothing. now is read
// before timing resumes, so every job, queued due at Now(), is already due. A bool adds 1 for each
// run whose state is "finished".
void BM_DispatchDueJobs(benchmark::State& state) {
    const auto jobs = static_cast<int>(state.range(0));
    const bool durable = state.range(1) != 0;
    state.SetLabel(durable ? "durable default (rollback journal, synced)" : "server (write-ahead log, NORMAL)");
    std::int64_t ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QueueHome home(durable ? TSqliteCommit::Durable : TSqliteCommit::Fast);
        if (home.Connection().empty()) {
            state.SkipWithError("no queue home (is BENCHS.so built beside this program?)");
            return;
        }
        {
            Variant server = suite::CreateReportCounter(home.Connection());
            const Variant job = BenchJob(Now());
            for (int i = 0; i < jobs; ++i) server.Call("Request", {job});
        }
        suite::TJobRunner runner(home.Connection(), suite::TRunnerIdentity::ThisProcess("bench"));
        const double now = suite::ServerNow();
        state.ResumeTiming();
        int finished = 0;
        while (auto run = runner.RunOne(now)) finished += run->State == "finished";
        state.PauseTiming();
        if (finished != jobs) state.SkipWithError("not every job finished");
        ran += finished;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(ran);
}
// One iteration per case, since each one builds a whole home. The durable case queues 1,000 jobs
// against 10,000, and SetItemsProcessed puts both on a per-job rate.
BENCHMARK(BM_DispatchDueJobs)
    ->ArgNames({"jobs", "durable"})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A daily job from 1 January 2026 whose data dates move to the month before each run.
Variant DailyParams() {
    // Due time 0, then the array is grown to hold the schedule and the condition map.
    Variant params = BenchJob(0);
    VarArrayRedim(params, jobparams::ConditionMap);
    params[jobparams::Schedule] = ScheduleRecord("09:05", PeriodDays("1"), CycleRange("20260101", TCycleEnd::Never));
    // Both dates move back one month, begin to its first day and end to its last: a run on
    // 2026-03-10 gets 20260201 to 20260228.
    const TDateShift begin{true, "-1", ShiftMonths, ShiftFirstDay, "0"},
        end{true, "-1", ShiftMonths, ShiftLastDay, "0"};
    params[jobparams::ConditionMap] = ConditionMap({ConditionWithSlot(RangeCondition("sp01", begin, end, "D"), 1)});
    return params;
}

// Daily runs from 2026-01-01 through 2035-12-31: 3650 days plus the leap days of 2028 and 2032.
constexpr int kTenYears = 3652;

// Each turn asks for every run from index 0 to 3651. With conditions, it also formats each run's
// date as yyyymmdd and computes that run's moving values, so the difference between the two cases
// is the cost of those values.
void BM_NextRunPreviewOfTenDailyYears(benchmark::State& state) {
    const bool conditions = state.range(0) != 0;
    state.SetLabel(conditions ? "run dates and each run's moving dates" : "run dates only");
    const Variant params = DailyParams();
    const suite::TJobSchedule schedule = suite::TJobSchedule::FromParams(params, 0, 0);
    for (auto _ : state) {
        for (int run = 0; run < kTenYears; ++run) {
            const auto at = schedule.RunAt(run);
            if (!conditions) {
                benchmark::DoNotOptimize(at);
                continue;
            }
            benchmark::DoNotOptimize(suite::ValuesForRun(params, FormatDateTime("yyyymmdd", *at)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kTenYears);
}
BENCHMARK(BM_NextRunPreviewOfTenDailyYears)->ArgName("conditions")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LatestOfTenYearsMissed(benchmark::State& state) {
    const bool walk = state.range(0) != 0;
    state.SetLabel(walk ? "walking run by run (reference)" : "galloping");
    const suite::TJobSchedule schedule = suite::TJobSchedule::FromParams(DailyParams(), 0, 0);
    // 23:00 on the last day comes after that day's 09:05 run, so the last run of the ten years
    // counts as missed.
    const double now = EncodeDate(2035, 12, 31) + EncodeTime(23, 0, 0, 0);
    for (auto _ : state) {
        std::int64_t latest = 0;
        if (walk) {
            // The reference counts run by run, stopping at the first run after now or when RunAt
            // gives nothing. It should reach the same index that LatestDue finds from 0.
            while (auto next = schedule.RunAt(latest + 1)) {
                if (*next > now) break;
                ++latest;
            }
        } else {
            latest = schedule.LatestDue(0, now);
        }
        benchmark::DoNotOptimize(latest);
    }
}
BENCHMARK(BM_LatestOfTenYearsMissed)->ArgName("walk")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zb

BENCHMARK_MAIN();
