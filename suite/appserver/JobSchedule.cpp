/*
 * Turns a job's stored parameters into a schedule of numbered runs and tells when run k falls.
 * FromParams reads the optional schedule record. Without one the job runs once at its due time.
 * With one, it checks the run time, start day, cycle end and period, rejecting bad input with
 * EOleError. RunAt maps a run number to a date and time, through RunDate for calendar periods, and
 * then applies the run limit and end date. LatestDue searches those times for the last one due,
 * and ValuesForRun recomputes a run's date conditions.
 */
#include "JobSchedule.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ServerClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb::suite {

namespace {

// Indexed by weekday_ 0 to 6 with Sunday first, and by ordinal_ 0 to 4 with 4 meaning the last.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kOrdinals[] = {"first", "second", "third", "fourth", "last"};

[[noreturn]] void Unreadable(const std::string& what) {
    throw EOleError("the job's schedule cannot give run dates: " + what);
}

// A whole number of the record (the form sends counts as the texts typed).
std::int64_t WholeNumber(const Variant& v, const char* what, std::int64_t low, std::int64_t high) {
    std::int64_t n = 0;
    try {
        if (!v.IsNumeric() && !v.IsText()) throw EConvertError("no number");
        n = v.ToInt();
    } catch (const Exception&) {
        Unreadable(std::string(what) + " is no number");
    }
    if (n < low || n > high)
        Unreadable(std::string(what) + " must lie between " + std::to_string(low) + " and " + std::to_string(high));
    return n;
}

std::string Head6(const std::string& ymd) { return ymd.substr(0, 6); }

// Date values count in days, so this rounds to the nearest of the 86400 seconds in a day, dropping
// the error that accumulates from fractional hour steps.
double AtSecond(double when) { return std::round(when * 86400.0) / 86400.0; }

std::string TwoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string Plural(std::int64_t n, const char* unit) {
    // One gives the bare unit ("every day"); three gives "3 days".
    return n == 1 ? std::string(unit) : std::to_string(n) + " " + unit + "s";
}

}  // namespace

TJobSchedule TJobSchedule::Once(double due) {
    TJobSchedule s;
    s.due_ = due;
    return s;
}

TJobSchedule TJobSchedule::FromParams(const Variant& params, double due, double stored) {
    const Variant record = ArrayElement(params, jobparams::Schedule);
    // Parameters with no schedule slot make a one-time job.
    if (ArrayCount(params) <= jobparams::Schedule) return Once(due);
    if (ArrayCount(record) <= schedule::Range) Unreadable("the schedule record is not [flag, run time, period, range]");

    TJobSchedule s;
    s.periodic_ = true;
    const std::string runTime = VarToStr(ArrayElement(record, schedule::RunTime));
    // The time must be exactly "hh:mm": "07:30" gives hour 7, minute 30, while "7:30" fails on its
    // length.
    if (runTime.size() != 5 || runTime[2] != ':' || !TryStrToInt(runTime.substr(0, 2), s.hour_) ||
        !TryStrToInt(runTime.substr(3, 2), s.minute_) || s.hour_ < 0 || s.hour_ > 23 || s.minute_ < 0 || s.minute_ > 59)
        Unreadable("the run time \"" + runTime + "\" is no time hh:mm");

    const Variant range = ArrayElement(record, schedule::Range);
    s.start_ = VarToStr(ArrayElement(range, 0));
    if (!IsValidYmd(s.start_) || s.start_.size() != 8) Unreadable("the start \"" + s.start_ + "\" is no day yyyymmdd");
    // AfterRuns sets a run limit and OnDate an inclusive end day; the accepted value matching
    // neither case sets no end.
    switch (WholeNumber(ArrayElement(range, 1), "the end of the cycle", 0, 2)) {
    case static_cast<int>(TCycleEnd::AfterRuns):
        s.limit_ = WholeNumber(ArrayElement(range, 2), "the number of runs", 1, 1000000);
        break;
    case static_cast<int>(TCycleEnd::OnDate):
        s.endDate_ = VarToStr(ArrayElement(range, 2));
        if (!IsValidYmd(s.endDate_) || s.endDate_.size() != 8)
            Unreadable("the end \"" + s.endDate_ + "\" is no day yyyymmdd");
        break;
    default: break;
    }

    const Variant period = ArrayElement(record, schedule::Period);
    const auto kind = ReadPeriodKind(period);
    if (!kind) Unreadable("the period record names no kind");
    const Variant detail = ArrayElement(period, period::Detail);
    switch (*kind) {
    case TPeriodKind::Days:
        s.kind_ = Kind::Days;
        s.every_ = WholeNumber(detail, "the number of days", 1, 99999);
        break;
    case TPeriodKind::Weeks:
        s.kind_ = Kind::Weeks;
        s.every_ = WholeNumber(ArrayElement(detail, 0), "the number of weeks", 1, 9999);
        s.weekday_ = static_cast<int>(WholeNumber(ArrayElement(detail, 1), "the weekday", 0, 6));
        break;
    case TPeriodKind::Months:
        s.every_ = WholeNumber(ArrayElement(detail, 1), "the number of months", 1, 9999);
        // 0 picks a day of the month; 1 picks an ordinal weekday.
        if (WholeNumber(ArrayElement(detail, 0), "the kind of monthly run", 0, 1) == 0) {
            s.kind_ = Kind::MonthDay;
            s.dayOfMonth_ = static_cast<int>(WholeNumber(ArrayElement(detail, 2), "the day of the month", 1, 31));
        } else {
            s.kind_ = Kind::MonthWeekday;
            s.ordinal_ = static_cast<int>(WholeNumber(ArrayElement(detail, 2), "the week of the month", 0, 4));
            s.weekday_ = static_cast<int>(WholeNumber(ArrayElement(detail, 3), "the weekday", 0, 6));
        }
        break;
    case TPeriodKind::Hours: {
        s.kind_ = Kind::Hours;
        double hours = 0;
        try {
            hours = detail.ToFloat();
        } catch (const Exception&) {
            Unreadable("the number of hours is no number");
        }
        // The negated comparison also rejects NaN.
        if (!(hours >= 1.0 / 60) || hours > 99999) Unreadable("the number of hours must be a minute or more");
        s.hours_ = hours;
        // Every n hours from the start day's run time: the first of those
        // times not before the job was stored.
        const double anchor = YmdToDate(s.start_) + EncodeTime(s.hour_, s.minute_, 0, 0);
        const double step = hours / 24.0;
        // The 1e-9 keeps an exact hit from skipping a step. With the anchor at 08:00 and a 6-hour
        // step, a job stored at 13:10 gives ceil(0.861) = 1, so it is due at 14:00. One stored
        // exactly at 14:00 also gets 14:00.
        const double skipped = stored > anchor ? std::ceil((stored - anchor) / step - 1e-9) : 0;
        s.due_ = AtSecond(anchor + skipped * step);
        // Hour schedules return here with due_ set and no first run date.
        return s;
    }
    }
    s.first_ = FirstRunDate(s.start_, period);
    if (s.first_.empty()) Unreadable("the period gives no first run date");
    return s;
}

std::optional<std::string> TJobSchedule::RunDate(std::int64_t run) const {
    // Each run is the first run of a one-step period from its own anchor:
    // the day n·k days or weeks on, or the first day of the month n·k months on.
    const std::int64_t steps = run * every_ * (kind_ == Kind::Weeks ? 7 : 1);
    if (steps > std::numeric_limits<int>::max()) return std::nullopt;
    const int n = static_cast<int>(steps);
    std::string anchor;
    Variant unit;
    switch (kind_) {
    case Kind::Days:
        anchor = ShiftYmd(Variant(first_), "D", n);
        unit = PeriodDays("1");
        break;
    case Kind::Weeks:
        anchor = ShiftYmd(Variant(first_), "D", n);
        unit = PeriodWeeks("1", weekday_);
        break;
    case Kind::MonthDay:
        anchor = ShiftYmd(Variant(Head6(first_) + "01"), "M", n);
        unit = PeriodMonthDay("1", std::to_string(dayOfMonth_));
        break;
    case Kind::MonthWeekday:
        anchor = ShiftYmd(Variant(Head6(first_) + "01"), "M", n);
        unit = PeriodMonthWeekday("1", ordinal_, weekday_);
        break;
    // Once and Hours never reach RunDate; RunAt handles them itself.
    default: return std::nullopt;
    }
    if (anchor.empty()) return std::nullopt;
    std::string date = FirstRunDate(anchor, unit);
    if (date.empty()) return std::nullopt;
    return date;
}

std::optional<double> TJobSchedule::RunAt(std::int64_t run) const {
    // Runs are numbered 0 to limit − 1, so a limit of 3 has no run 3.
    if (run < 0 || (limit_ && run >= *limit_)) return std::nullopt;
    if (kind_ == Kind::Once) return run == 0 ? std::optional<double>(due_) : std::nullopt;
    double when = 0;
    if (kind_ == Kind::Hours) {
        when = AtSecond(due_ + static_cast<double>(run) * hours_ / 24.0);
        if (!(when < 2958466.0)) return std::nullopt;  // past the year 9999
    } else {
        const auto date = RunDate(run);
        if (!date) return std::nullopt;
        when = YmdToDate(*date) + EncodeTime(hour_, minute_, 0, 0);
    }
    // yyyymmdd text orders like the dates, and a run on the end day itself still counts.
    if (!endDate_.empty() && FormatDateTime("yyyymmdd", when) > endDate_) return std::nullopt;
    return when;
}

// Assumes RunAt times rise with the run number. Starting from 3 with runs due through 10, the
// gallop checks 4, 6 and 10, finds 18 not due, and halves down to 10.
std::int64_t TJobSchedule::LatestDue(std::int64_t from, double now) const {
    auto due = [&](std::int64_t run) {
        const auto at = RunAt(run);
        return at && *at <= now;
    };
    if (!due(from)) return from;
    // Runs come in order of time: gallop past the last due run, then halve.
    std::int64_t low = from, step = 1;
    // The 2^40 cap bounds the gallop; the cap's end is then treated as not due.
    while (step < (std::int64_t{1} << 40) && due(low + step)) {
        low += step;
        step *= 2;
    }
    std::int64_t high = low + step;  // not due
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        (due(mid) ? low : high) = mid;
    }
    return low;
}

std::optional<std::int64_t> TJobSchedule::RunLimit() const {
    // A one-time job has one run; a periodic one returns its limit, or nullopt when it has none.
    if (!periodic_) return 1;
    return limit_;
}

std::string TJobSchedule::Describe() const {
    std::string every;
    switch (kind_) {
    case Kind::Once: return "once at " + Stamp(due_);
    case Kind::Days: every = "every " + Plural(every_, "day"); break;
    case Kind::Weeks: every = "every " + Plural(every_, "week") + " on " + kWeekdays[weekday_]; break;
    case Kind::MonthDay: every = "every " + Plural(every_, "month") + " on day " + std::to_string(dayOfMonth_); break;
    case Kind::MonthWeekday:
        every = "every " + Plural(every_, "month") + " on the " + kOrdinals[ordinal_] + " " + kWeekdays[weekday_];
        break;
    case Kind::Hours: {
        char hours[32];
        // %g prints 1.5 as "1.5" and 0.25 as "0.25".
        std::snprintf(hours, sizeof hours, "%g", hours_);
        every = "every " + std::string(hours) + (hours_ == 1 ? " hour" : " hours");
        break;
    }
    }
    std::string text = every;
    // Hour schedules omit "at", since their time of day moves from run to run.
    if (kind_ != Kind::Hours) text += " at " + TwoDigits(hour_) + ":" + TwoDigits(minute_);
    text += " from " + start_.substr(0, 4) + "-" + start_.substr(4, 2) + "-" + start_.substr(6, 2);
    if (limit_) text += ", " + std::to_string(*limit_) + (*limit_ == 1 ? " run" : " runs");
    if (!endDate_.empty())
        text += ", until " + endDate_.substr(0, 4) + "-" + endDate_.substr(4, 2) + "-" + endDate_.substr(6, 2);
    return text;
}

TJobSchedule StoredJobSchedule(const Variant& params, std::int64_t runMode, const std::string& runTime,
                               const std::string& created) {
    // An unreadable creation stamp counts as 0. Only the AtTime mode takes its due time from
    // runTime, and it falls back to the creation time.
    const double stored = ReadStamp(created).value_or(0);
    double due = stored;
    if (runMode == static_cast<int>(TQueueMode::AtTime)) due = ReadStamp(runTime).value_or(stored);
    return TJobSchedule::FromParams(params, due, stored);
}

Variant ValuesForRun(const Variant& params, const std::string& runDate) {
    const Variant values = ArrayElement(params, jobparams::Values);
    const Variant map = ArrayElement(params, jobparams::ConditionMap);
    // Without a condition map, the stored values are used unchanged.
    if (ArrayCount(params) <= jobparams::ConditionMap || ArrayCount(map) == 0) return values;
    const Variant moved =
        RecomputeConditionDates(ConditionJobRecord(values, ArrayElement(params, jobparams::Schedule), map), runDate);
    // A run with its conditions emptied would act on everything: it does not run.
    if (!moved.IsArray()) throw EOleError("the job's moving date conditions cannot be worked out for " + runDate);
    return moved;
}

}  // namespace zb::suite
