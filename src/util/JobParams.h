// JobParams: the vocabulary of the arrays that travel between the host, the
// job forms, the application server and the job libraries — the login array,
// the run-parameter block of a host's run request, the job parameter array
// with its environment slots, caption pairs and option values (plain texts,
// ranges and lists). Everybody builds and reads them here, so a slot number or
// a mark character is written in exactly one place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Variant.h"

namespace zb {

// ---- positional access ------------------------------------------------------
// Arrays crossing an interface may come with any low bound; these count
// elements from it. A value that is not a one-dimensional array has none.

int ArrayCount(const Variant& v);
// The element at `position` counted from the low bound; Empty beyond the end.
Variant ArrayElement(const Variant& v, int position);

// ---- the job parameter array -------------------------------------------------
// [environment 1..EnvCount, captions 1..OptionCount, values 1..OptionCount],
// extended by a periodic submission with the schedule record and the
// date-condition map.
namespace jobparams {
inline constexpr int Environment = 0;
inline constexpr int Captions = 1;
inline constexpr int Values = 2;
inline constexpr int Schedule = 3;
inline constexpr int ConditionMap = 4;
}  // namespace jobparams

// Environment slots, numbered from 1. Every job form fills 1..9; the option
// form adds 10..12.
namespace envslot {
inline constexpr int ProgramCode = 1;  // upper case
inline constexpr int EnvCount = 2;
inline constexpr int OptionCount = 3;
inline constexpr int CompanyID = 4;
inline constexpr int UserID = 5;
inline constexpr int CompanyDB = 6;
inline constexpr int Now = 7;  // date-time of the submission
inline constexpr int ServerClass = 8;
inline constexpr int ProgramKind = 9;  // upper case; lower case for a periodic job
inline constexpr int RunMode = 10;     // a TQueueMode
inline constexpr int RunTime = 11;     // date-time the job is due
inline constexpr int Receivers = 12;   // receivers XML, or "" for nobody; or a TAlarmChoice
inline constexpr int GeneralCount = 9;
inline constexpr int OptionFormCount = 12;
}  // namespace envslot

// When a queued job runs (environment slot 10).
enum class TQueueMode : int { Queue = 0, RealTime = 1, AtTime = 2 };

// Who is told when the job has finished (environment slot 12) in the editions
// without the receivers dialog: the notification group's two boxes, "显示讯息"
// (a message) and "B.B.CALL" (a pager call), as one number.
enum class TAlarmChoice : int { Nobody = 1, Message = 2, Pager = 3, MessageAndPager = 4 };
Variant AlarmSlot(bool message, bool pager);
// The choice a slot 12 holds; nullopt for receivers XML or anything else.
std::optional<TAlarmChoice> ReadAlarmSlot(const Variant& slot);

// The environment slot `slot` (numbered from 1) of a job parameter array;
// Empty when the array has no such slot.
Variant EnvironmentSlot(const Variant& params, int slot);

// ---- option values ------------------------------------------------------------

// The one-character marks that open a range [#4, from, to] and a list
// [#5, [caption, sub-items...], ...].
inline constexpr char RangeMark = '\x04';
inline constexpr char ListMark = '\x05';
const std::string& RangeMarkText();
const std::string& ListMarkText();

struct TRangeValue {
    std::string From, To;
};
using TListRows = std::vector<std::vector<std::string>>;

Variant RangeValue(const std::string& from, const std::string& to);
// A list with one entry per row: [#5, [caption, sub-item 1, ...], ...]
// (bounds 0..rows).
Variant ListValue(const TListRows& rows);
bool IsRangeValue(const Variant& v);
bool IsListValue(const Variant& v);
// The two texts of a range; nullopt for anything else.
std::optional<TRangeValue> ReadRangeValue(const Variant& v);
// The rows of a list, each with at least its caption; nullopt for anything
// else (a row that is not an array of texts, or an empty row).
std::optional<TListRows> ReadListValue(const Variant& v);

// A check box's value.
inline const char* YesNo(bool on) { return on ? "Y" : "N"; }

// ---- caption pairs --------------------------------------------------------------

// [caption text, component name]: how an option slot names its control.
Variant CaptionPair(const std::string& caption, const std::string& componentName);
// The component name of a caption pair; empty when it is not one.
std::string CaptionPairName(const Variant& pair);
std::string CaptionPairCaption(const Variant& pair);

// ---- the periodic schedule ------------------------------------------------------
// A periodic submission adds the schedule record and the date-condition map to
// the job parameter array (jobparams::Schedule, jobparams::ConditionMap).

// Schedule record [flag "Y", run time "hh:mm", period record, cycle range].
namespace schedule {
inline constexpr int Flag = 0;
inline constexpr int RunTime = 1;
inline constexpr int Period = 2;
inline constexpr int Range = 3;
}  // namespace schedule

// Period record [kind, detail]; the detail by kind: days n; weeks [n,
// weekday 0 = Sunday]; months [0, n, day] or [1, n, ordinal, weekday]; hours a
// number. Counts travel as the texts the user typed.
namespace period {
inline constexpr int Kind = 0;
inline constexpr int Detail = 1;
}  // namespace period
enum class TPeriodKind : int { Days = 0, Weeks = 1, Months = 2, Hours = 3 };
// The ordinal of "the last such weekday of the month" (0..3 first to fourth).
inline constexpr int LastWeekdayOrdinal = 4;

Variant PeriodDays(const std::string& days);
Variant PeriodWeeks(const std::string& weeks, int weekday);
Variant PeriodMonthDay(const std::string& months, const std::string& day);
Variant PeriodMonthWeekday(const std::string& months, int ordinal, int weekday);
Variant PeriodHours(double hours);
// The kind of a period record; nullopt when it has none.
std::optional<TPeriodKind> ReadPeriodKind(const Variant& period);

// Cycle range [start "yyyymmdd", how it ends] and for an end its limit: the
// number of runs (a text) or the end date.
enum class TCycleEnd : int { Never = 0, AfterRuns = 1, OnDate = 2 };
Variant CycleRange(const std::string& start, TCycleEnd end, const std::string& limit = {});
Variant ScheduleRecord(const std::string& runTime, const Variant& period, const Variant& range);

// ---- date-condition definitions ---------------------------------------------------
// How a date condition moves with every run: fields separated by #3, numbered
// from 1. A single date: kind "1", name, moves, count, unit, mode, days, value
// kind; a range: kind "0", name, then moves, count, unit, mode, days for its
// begin and for its end, and the value kind. A submission appends the index of
// the condition's option slot.
inline constexpr char ConditionSep = '\x03';
namespace condfield {
inline constexpr int Kind = 1;
inline constexpr int Name = 2;
inline constexpr int Moves = 3;  // of a range: its begin
inline constexpr int Count = 4;
inline constexpr int Unit = 5;
inline constexpr int Mode = 6;
inline constexpr int Days = 7;
inline constexpr int ValueKind = 8;  // a single date's
inline constexpr int EndMoves = 8;   // a range's end, fields 8..12
inline constexpr int RangeValueKind = 13;
inline constexpr int SingleFields = 8;  // without the slot index
inline constexpr int RangeFields = 13;
}  // namespace condfield
inline constexpr const char* SingleConditionKind = "1";
inline constexpr const char* RangeConditionKind = "0";
inline constexpr const char* FullDateValue = "D";
// Units and modes as the definitions number them.
inline constexpr int ShiftWeeks = 0, ShiftMonths = 1;
inline constexpr int ShiftDays = 0, ShiftFirstDay = 1, ShiftLastDay = 2;

// One side of a condition: whether it moves, and by how much from the run date.
struct TDateShift {
    bool Moves = false;
    std::string Count = "0";
    int Unit = ShiftWeeks;
    int Mode = ShiftDays;
    std::string Days = "0";
};
std::string SingleCondition(const std::string& name, const TDateShift& shift, const std::string& valueKind);
std::string RangeCondition(const std::string& name, const TDateShift& begin, const TDateShift& end,
                           const std::string& valueKind);
// Field `field` of a definition; empty beyond its end.
std::string ConditionField(const std::string& definition, int field);
bool IsRangeCondition(const std::string& definition);
// The definition as built, without a slot index appended to it, and with one.
std::string ConditionWithoutSlot(const std::string& definition);
std::string ConditionWithSlot(const std::string& definition, int slot);
// [count, definition 1, ..., definition n] (bounds 0..n).
Variant ConditionMap(const std::vector<std::string>& definitions);
// What the recomputation of the moving dates reads: the option values, the
// schedule record and the date-condition map in slots 1..3.
Variant ConditionJobRecord(const Variant& values, const Variant& scheduleRecord, const Variant& map);

// ---- the login array ----------------------------------------------------------------

// [user ID, company ID, company database name, host window, further host value].
struct TLogin {
    std::string UserID, CompanyID, CompanyDB;
    std::int64_t HostWindow = 0;
    Variant Extra = Variant(std::string());
};
inline constexpr int LoginCount = 5;
Variant LoginArray(const TLogin& login);

// ---- the run-parameter block ------------------------------------------------------------

// The run modes of a host's run request.
namespace runmode {
inline constexpr int Check = 0;          // check the named controls only
inline constexpr int Submit = 1;         // check and press OK, confirming
inline constexpr int SubmitQuietly = 2;  // check and press OK without the confirmation
inline constexpr int Direct = 5;         // a batch job: run directly, then close
}  // namespace runmode

// One setting of a run request: the control's name and the value it takes.
struct TRequestSetting {
    std::string Name;
    Variant Value;
};
// [run mode, [use-names flag True, [caption pairs, values]]]; each pair names
// its control twice (caption and name), as a host that knows no captions does.
Variant RunRequestBlock(int mode, const std::vector<TRequestSetting>& settings);

}  // namespace zb
