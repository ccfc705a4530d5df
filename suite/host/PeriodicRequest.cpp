/*
 * TPeriodicRequest reads the periodic options through Take; each may be given once, except --move,
 * which is kept per condition name. Check then rejects combinations that do not fit. AddSteps
 * queues the periodic page's steps in a fixed order: open the page, run time, cycle, start date,
 * end by count or by date, condition moves, then OK. The steps share state_ with the request: the
 * OK step records Pressed and FirstRun, and Queued and OutcomeLine read them together with
 * Stopped.
 */
#include "PeriodicRequest.h"

#include <charconv>
#include <functional>
#include <stdexcept>

#include "FormSteps.h"
#include "InputDayPicker.h"
#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"

namespace zb::suite {

namespace {

// The index in this list is the weekday number, sun 0 to sat 6, which is what the weekday boxes
// are picked by.
constexpr const char* kWeekdayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr const char* kEveryUsage =
    "--every needs day:N, week:N:WEEKDAY, month:N:DAY, month:N:K:WEEKDAY (K 1 to 4 or last) or hour:H";
// The message of a run request naming controls the job does not have.
constexpr const char* kRequestRefused = "W;000014";

// Empty parts are kept, so "a::b" gives "a", "", "b" and "" gives one empty part. ParseEvery can
// therefore always read f[0].
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// A whole number within min..max; a sign only where `sign` allows one.
std::optional<int> Number(std::string_view text, int min, int max, bool sign = false) {
    // Only a leading '+' is stripped, and only when a sign is allowed; a '-' is refused unless a
    // sign is allowed. The six-character limit keeps the value within int before from_chars runs.
    if (sign && !text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || (!sign && text[0] == '-') || text.size() > 6) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters, as in "5x". The range check applies after
    // parsing, so "07" reads as 7.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<int> Weekday(std::string_view text) {
    for (int i = 0; i < 7; ++i)
        if (SameText(text, kWeekdayNames[i])) return i;
    return std::nullopt;
}

// Hours as the page's field takes them: digits, at most one decimal point
// with digits on both sides, six characters at most, more than nothing.
bool IsHours(const std::string& text) {
    if (text.empty() || text.size() > 6 || text.front() == '.' || text.back() == '.') return false;
    if (text.find_first_not_of("0123456789.") != std::string::npos) return false;
    if (text.find('.') != text.rfind('.')) return false;
    // At least one digit other than 0 is required, so "1.5" passes while "0.0" fails; ".5" and
    // "1.2.3" were already refused above.
    return text.find_first_not_of("0.") != std::string::npos;
}

// F2 on a date field with the picker set to answer `day` first: the form
// writes the day in the user's own date format.
void PickDay(TCustomForm& form, const std::string& name, const std::string& day, Variant host) {
    // Puts day at the front of the host's InputDayAnswers and keeps the answers already scripted
    // after it, then presses F2 on the field. Afterwards the list must be shorter. For example,
    // with two answers before, three are set; if three are still left after F2, the picker was
    // never asked and the step stops.
    auto& edit = Find<TCustomEdit>(form, name);
    Enter(form, edit);
    const Variant before = host.Get("InputDayAnswers");
    std::vector<Variant> answers = {Variant(day)};
    // The loop counts from 0 over the number of elements and reads each one at the low bound plus
    // i.
    for (int i = 0; VarIsArray(before) && i <= VarArrayHighBound(before, 1) - VarArrayLowBound(before, 1); ++i)
        answers.push_back(before[VarArrayLowBound(before, 1) + i]);
    host.Put("InputDayAnswers", VarArrayOf(answers));
    Word key = VK_F2;
    edit.KeyDown(key, 0);
    const Variant after = host.Get("InputDayAnswers");
    const int left = VarIsArray(after) ? VarArrayHighBound(after, 1) - VarArrayLowBound(after, 1) + 1 : 0;
    if (left >= static_cast<int>(answers.size())) throw EStopped("the date picker was not offered for " + name);
}

void ChooseCycle(TCustomForm& form, const TCycleSpec& c) {
    using K = TCycleSpec::TKind;
    // Each case selects the cycle's radio button before typing into its fields. The month cases
    // also select which of the two month forms is used.
    switch (c.Kind) {
    case K::Days:
        Choose(form, "rdoEveryday");
        Type(form, "meDay", std::to_string(c.Every));
        break;
    case K::Weeks:
        Choose(form, "rdoEveryWeek");
        Type(form, "meWeek", std::to_string(c.Every));
        Pick(form, "cboDayofWeek", c.Weekday);
        break;
    case K::MonthDay:
        Choose(form, "rdoEveryMonth");
        Choose(form, "rdomonth_1");
        Type(form, "meMonth_M1", std::to_string(c.Every));
        Type(form, "meMonth_D", std::to_string(c.Day));
        break;
    case K::MonthWeekday:
        Choose(form, "rdoEveryMonth");
        Choose(form, "rdomonth_2");
        Type(form, "meMonth_M2", std::to_string(c.Every));
        Pick(form, "cbo1Month_M2", c.Ordinal);
        Pick(form, "cbo2Month_M2", c.Weekday);
        break;
    case K::Hours:
        Choose(form, "rbEveryHour");
        Type(form, "edEveryHour", c.Hours);
        break;
    }
}

}  // namespace

// ---- the command line -----------------------------------------------------------------

std::optional<TCycleSpec> ParseEvery(std::string_view text) {
    const std::vector<std::string> f = Split(text, ':');
    TCycleSpec c;
    // The hour spec is tried first, and its text is passed to the page unchanged, so "hour:1.5"
    // stays "1.5".
    if (f[0] == "hour" && f.size() == 2 && IsHours(f[1])) {
        c.Kind = TCycleSpec::TKind::Hours;
        c.Hours = f[1];
        return c;
    }
    if (f[0] == "day" && f.size() == 2) {
        const auto n = Number(f[1], 1, 999);
        if (!n) return std::nullopt;
        c.Every = *n;
        return c;
    }
    // Week and month specs need at least three fields, and their N runs from 1 to 99, while day
    // allows up to 999.
    if (f.size() < 3) return std::nullopt;
    const auto n = Number(f[1], 1, 99);
    if (!n) return std::nullopt;
    c.Every = *n;
    if (f[0] == "week" && f.size() == 3) {
        const auto w = Weekday(f[2]);
        if (!w) return std::nullopt;
        c.Kind = TCycleSpec::TKind::Weeks;
        c.Weekday = *w;
        return c;
    }
    if (f[0] != "month") return std::nullopt;
    if (f.size() == 3) {
        const auto day = Number(f[2], 1, 31);
        if (!day) return std::nullopt;
        c.Kind = TCycleSpec::TKind::MonthDay;
        c.Day = *day;
        return c;
    }
    // "last" reads as 5, and Ordinal is K minus 1, so 1 to 4 become 0 to 3 and last becomes 4. For
    // example, "month:2:last:fri" gives Every 2, Ordinal 4, Weekday 5. A fifth field leaves the
    // weekday empty and fails.
    const auto k = f[2] == "last" ? std::optional<int>(5) : Number(f[2], 1, 4);
    const auto w = f.size() == 4 ? Weekday(f[3]) : std::nullopt;
    if (!k || !w) return std::nullopt;
    c.Kind = TCycleSpec::TKind::MonthWeekday;
    c.Ordinal = *k - 1;
    c.Weekday = *w;
    return c;
}

const char* TPeriodicRequest::Usage() {
    return "\n"
           "periodic submission (the settings are applied first, then the periodic page is\n"
           "filled and OK pressed; prints \"FirstRun yyyymmdd\" for a job queued):\n"
           "  --every SPEC       day:N, week:N:WEEKDAY (sun..sat), month:N:DAY,\n"
           "                     month:N:K:WEEKDAY (K 1..4 or last), hour:H (H may be 1.5)\n"
           "  --at HH:MM         the run time\n"
           "  --start yyyymmdd   the first day of the schedule (default today)\n"
           "  --times N          end after N runs\n"
           "  --until yyyymmdd   end on that day\n"
           "  --move NAME=RULE   how the date condition NAME moves with every run (repeatable):\n"
           "                     keep, or COUNT then w or m, a colon and first, last or +/-DAYS\n"
           "                     (-1m:first, 0w:+3); a date range takes FROM,TO\n";
}

bool TPeriodicRequest::IsOption(std::string_view option) {
    for (const char* known : {"--every", "--at", "--start", "--times", "--until", "--move"})
        if (option == known) return true;
    return false;
}

std::optional<std::string> TPeriodicRequest::Take(const std::string& option, const std::string& value) {
    if (option != "--move") {
        // The option is recorded before its value is checked, so a value that fails still counts
        // as given once.
        for (const std::string& seen : taken_)
            if (seen == option) return option + " is given twice";
    }
    taken_.push_back(option);
    if (option == "--every") {
        cycle_ = ParseEvery(value);
        if (!cycle_) return kEveryUsage;
    } else if (option == "--at") {
        const std::vector<std::string> hm = Split(value, ':');
        // Each part may have at most two characters, so "7:05" gives 7 and 5 while "007:00" and
        // "7" are refused.
        const auto h = hm.size() == 2 && hm[0].size() <= 2 ? Number(hm[0], 0, 23) : std::nullopt;
        const auto m = hm.size() == 2 && hm[1].size() <= 2 ? Number(hm[1], 0, 59) : std::nullopt;
        if (!h || !m) return "--at needs a time HH:MM";
        at_ = {*h, *m};
    } else if (option == "--start" || option == "--until") {
        if (!IsYmdDay(value)) return option + " needs a day yyyymmdd";
        (option == "--start" ? start_ : until_) = value;
    } else if (option == "--times") {
        const auto n = Number(value, 1, 999);
        if (!n) return "--times needs a number from 1 to 999";
        times_ = *n;
    } else if (option == "--move") {
        TMove move;
        // An error from ParseMove is returned as it is. Move names are compared
        // case-insensitively, so a repeat differing only in case is refused too.
        if (auto error = ParseMove(value, move)) return error;
        for (const TMove& other : moves_)
            if (SameText(other.Name, move.Name)) return "--move " + move.Name + " is given twice";
        moves_.push_back(std::move(move));
    }
    return std::nullopt;
}

std::optional<std::string> TPeriodicRequest::Check(long runMode) const {
    if (!Requested()) {
        // Without --every, the first periodic option taken is named in the message, for example
        // "--at needs --every".
        if (!taken_.empty()) return taken_.front() + " needs --every";
        return std::nullopt;
    }
    // The run count and the end date are two alternative ends of the schedule, so only one may be
    // given.
    if (times_ > 0 && !until_.empty()) return "--times and --until cannot both be given";
    if (runMode != 1) return "--run-mode cannot be used with --every: a periodic submission is made with OK";
    return std::nullopt;
}

// ---- the steps -------------------------------------------------------------------------

void TPeriodicRequest::AddSteps(TScriptedAgent& agent, const Variant& hostObject) {
    auto step = [&agent, state = state_](std::string description, std::function<void(TCustomForm&)> act) {
        AddStep(agent, state, std::move(description), std::move(act));
    };
    step("press btnPeriod", [host = hostObject](TCustomForm& form) {
        // A refused run request is caught before the page is opened. Afterwards, the button's Down
        // property shows whether the page opened.
        if (LogHolds(host, kRequestRefused)) throw EStopped("the run request's settings were refused");
        auto& button = Find<TControl>(form, "btnPeriod");
        button.Click();
        if (!GetPropValue(button, "Down").ToBool()) throw EStopped("the periodic page did not open");
    });
    if (at_) {
        step("set the run time", [at = *at_](TCustomForm& form) {
            Type(form, "sePeriodHour", std::to_string(at.first));
            Type(form, "sePeriodMin", std::to_string(at.second));
        });
    }
    // cycle_ is dereferenced here, so steps are to be added only after --every was read.
    step("choose the cycle", [cycle = *cycle_](TCustomForm& form) { ChooseCycle(form, cycle); });
    if (!start_.empty()) {
        step("set the start date",
             [day = start_, host = hostObject](TCustomForm& form) { PickDay(form, "meStartDate", day, host); });
    }
    if (times_ > 0) {
        step("end after " + std::to_string(times_) + " runs", [times = times_](TCustomForm& form) {
            Choose(form, "rbCycleRang_2");
            Type(form, "meCycleRang_2", std::to_string(times));
        });
    }
    if (!until_.empty()) {
        step("set the end date", [day = until_, host = hostObject](TCustomForm& form) {
            Choose(form, "rbCycleRang_3");
            PickDay(form, "meEndDate", day, host);
        });
    }
    for (const TMove& move : moves_)
        step("move " + move.Name, [move](TCustomForm& form) { MoveCondition(form, PeriodicPageConditions, move); });
    step("press btnOk", [state = state_](TCustomForm& form) {
        auto& ok = Find<TWinControl>(form, "btnOk");
        Enter(form, ok);
        // Pressed is set before the click, so a job that the click closes still counts as pressed.
        // FirstRun is read after the click, and only from a form that publishes it.
        state->Pressed = true;
        ok.Click();
        if (IsPublishedProp(&form, "FirstRun")) state->FirstRun = VarToStr(GetPropValue(form, "FirstRun"));
    });
}

bool TPeriodicRequest::Queued(int resultCode) const {
    // Queued requires all four: OK pressed, no stop, result code 1 and a first run date.
    return state_->Pressed && state_->Stopped.empty() && resultCode == 1 && !state_->FirstRun.empty();
}

std::string TPeriodicRequest::OutcomeLine(int resultCode) const {
    // The checks run in order: queued, stopped with a reason, closed before OK, and finally
    // pressed but not queued.
    if (Queued(resultCode)) return "FirstRun " + state_->FirstRun;
    if (!state_->Stopped.empty()) return "the periodic submission was stopped: " + state_->Stopped;
    if (!state_->Pressed) return "the periodic submission was not made: the job closed before OK";
    return "the periodic submission was not queued";
}

}  // namespace zb::suite
