// PeriodicRequest: a periodic submission asked for on the shell's command
// line (--every, --at, --start, --times, --until, --move), carried out as the
// user would: press the job form's periodic switch, fill its periodic page,
// press OK; then the first run date the job was queued for.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DateMoves.h"
#include "platform/core/Variant.h"
#include "platform/ui/UserAgent.h"

namespace zb::suite {

// The cycle of --every: day:N, week:N:WEEKDAY, month:N:DAY,
// month:N:K:WEEKDAY (K 1..4 or last), hour:H.
struct TCycleSpec {
    enum class TKind { Days, Weeks, MonthDay, MonthWeekday, Hours };
    TKind Kind = TKind::Days;
    int Every = 1;      // days, weeks or months
    int Weekday = 0;    // 0 = Sunday
    int Day = 1;        // of the month
    int Ordinal = 0;    // 0..3 first to fourth, 4 last
    std::string Hours;  // as typed: digits with at most one decimal point
};
std::optional<TCycleSpec> ParseEvery(std::string_view text);

class TPeriodicRequest {
public:
    static bool IsOption(std::string_view option);
    // The options' part of the shell's --help.
    static const char* Usage();
    // Takes the value of one periodic option; the error line when it does not read.
    std::optional<std::string> Take(const std::string& option, const std::string& value);
    // The options as a whole, with the shell's run mode; the error line when they do not fit.
    std::optional<std::string> Check(long runMode) const;
    bool Requested() const { return cycle_.has_value(); }

    // The user's steps on the job form, after the run request's settings:
    // periodic switch, page, OK. `hostObject` is the shell's automation object
    // (its date picker and message log).
    void AddSteps(TScriptedAgent& agent, const Variant& hostObject);
    // What became of it once the job is closed: the line to print for a job
    // queued, or the error line.
    bool Queued(int resultCode) const;
    // The first run date ("yyyymmdd") the form reported for the schedule.
    const std::string& FirstRun() const { return state_->FirstRun; }
    std::string OutcomeLine(int resultCode) const;

    using TMove = TDateMove;

private:
    std::optional<TCycleSpec> cycle_;
    std::optional<std::pair<int, int>> at_;
    std::string start_, until_;
    int times_ = 0;
    std::vector<TMove> moves_;
    std::vector<std::string> taken_;
    // Filled by the steps.
    struct TState {
        std::string Stopped;  // why the submission was not made
        bool Pressed = false;
        std::string FirstRun;
    };
    std::shared_ptr<TState> state_ = std::make_shared<TState>();
};

}  // namespace zb::suite
