// JobSchedule: when a queued job runs. A job runs once — at once or at the
// run date-time it carries — or, when it carries a schedule record, at every
// run of its period within the cycle range, at the schedule's run time. Runs
// are numbered from 0 (the first run); the run dates come from the same
// computations the job form uses for the first run (FirstRunDate), so a
// preview and the runs themselves always agree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Variant.h"

namespace zb::suite {

class TJobSchedule {
public:
    // A job that runs once, at `due`.
    static TJobSchedule Once(double due);
    // The schedule of a job's parameter array: its schedule record when it
    // has one (the job was stored at `stored`), else once at `due`. Throws
    // EOleError, saying what does not read, for a schedule record that
    // cannot give run dates.
    static TJobSchedule FromParams(const Variant& params, double due, double stored);

    bool Periodic() const { return periodic_; }
    // The time of run `run`; nullopt beyond the cycle range (or the calendar).
    std::optional<double> RunAt(std::int64_t run) const;
    // The last run from `from` on that is due at `now`, so that runs missed
    // while no server ran are run once, as the latest of them; `from` when
    // no later run is due.
    std::int64_t LatestDue(std::int64_t from, double now) const;
    // How many runs the cycle range allows; nullopt for a schedule without end.
    std::optional<std::int64_t> RunLimit() const;
    // The schedule in words: "every 2 weeks on Friday at 09:05 from
    // 2026-07-01, 12 runs".
    std::string Describe() const;

private:
    enum class Kind { Once, Days, Weeks, MonthDay, MonthWeekday, Hours };
    std::optional<std::string> RunDate(std::int64_t run) const;

    bool periodic_ = false;
    Kind kind_ = Kind::Once;
    double due_ = 0;          // Once: the time; Hours: the first run
    std::string first_;       // the first run date "yyyymmdd" (days, weeks, months)
    std::int64_t every_ = 1;  // n days, weeks or months
    int weekday_ = 0;         // 0 = Sunday
    int dayOfMonth_ = 1;      // MonthDay
    int ordinal_ = 0;         // MonthWeekday: 0..3 first to fourth, 4 last
    double hours_ = 0;        // Hours
    int hour_ = 0, minute_ = 0;
    std::string start_;  // the cycle range's start "yyyymmdd"
    std::optional<std::int64_t> limit_;
    std::string endDate_;  // "yyyymmdd", empty without end date
};

// The schedule of a stored job from its row: its parameters, run mode, run
// time and the time it was stored (ZBJOBS' RUNTIME and CREATE_DATE).
TJobSchedule StoredJobSchedule(const Variant& params, std::int64_t runMode, const std::string& runTime,
                               const std::string& created);

// The option values a run of the job works with: for a periodic job with a
// date-condition map, its moving date conditions recomputed for the run's
// date "yyyymmdd"; otherwise the values as stored. Throws EOleError when the
// conditions cannot be worked out for that date.
Variant ValuesForRun(const Variant& params, const std::string& runDate);

}  // namespace zb::suite
