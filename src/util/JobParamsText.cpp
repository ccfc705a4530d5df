/*
 * Turns a job parameter array into readable lines, one per part, for a person checking what a job
 * was queued with. DescribeJobParams emits them in a fixed order: program and submitter,
 * submission time and server class, run mode, who is told when the job ends, a numbered option
 * list, and the schedule with its moving dates. Each helper in the unnamed namespace renders one
 * slot. Most fall back to the value's raw text or JSON when it has an unexpected shape, so an odd
 * slot gives odd text rather than a gap. No state is kept between calls; the tables here are
 * read-only.
 */
#include "util/JobParamsText.h"

#include <cstdio>

#include "platform/core/DateTime.h"
#include "platform/xml/XmlDom.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// Indexed by weekday number, 0 for Sunday through 6 for Saturday; Weekday checks the range before
// reading.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Indexed by the ordinal of a monthly period; DescribePeriod guards the index with
// LastWeekdayOrdinal, so that constant must stay within this table's last index.
const char* const kOrdinals[] = {"first", "second", "third", "fourth", "last"};

// Text variants pass through as they are; anything else goes through VarToStr, and a value it
// cannot convert is shown as JSON.
std::string Text(const Variant& v) {
    if (v.IsText()) return v.Text();
    try {
        return VarToStr(v);
    } catch (const std::exception&) {
        return v.ToJson();  // an array or an object has no text of its own
    }
}

// Only DateTime or numeric values are formatted as dates; a text such as "tomorrow" is returned
// unchanged through Text.
std::string When(const Variant& v) {
    if (v.Type() != VarType::DateTime && !v.IsNumeric()) return Text(v);
    try {
        return FormatDateTime("yyyy-mm-dd hh:nn:ss", v.ToDate());
    } catch (const std::exception&) {
        return Text(v);  // a day count outside the calendar
    }
}

std::string Weekday(const Variant& v) {
    // Numbers are read directly; a text that is not an integer becomes -1 and lands in the
    // fallback, e.g. "5" gives "Friday" and 9 gives "weekday 9".
    const std::int64_t day = v.IsNumeric() ? v.ToInt() : StrToIntDef(Text(v), -1);
    return day >= 0 && day < 7 ? kWeekdays[day] : "weekday " + Text(v);
}

std::string RunMode(const Variant& params) {
    // Both the mode and the due time come from environment slots; the due time is shown inside
    // each mode's line.
    const Variant mode = EnvironmentSlot(params, envslot::RunMode);
    const Variant due = EnvironmentSlot(params, envslot::RunTime);
    // An empty or null mode means none was chosen, so no due time is shown.
    if (IsEmptyOrNull(mode)) return "runs: when the server takes it";
    // A mode number matching none of the cases leaves the switch and is shown by number at the
    // end.
    switch (static_cast<TQueueMode>(mode.ToInt())) {
    case TQueueMode::Queue: return "runs: in the work queue (queued " + When(due) + ")";
    case TQueueMode::RealTime: return "runs: at once (" + When(due) + ")";
    case TQueueMode::AtTime: return "runs: at " + When(due);
    }
    return "runs: run mode " + Text(mode);
}

// "admin (message), u2 (message, e-mail)" from the receivers XML.
std::string Receivers(const std::string& xml) {
    // An empty receivers text means no one is notified.
    if (xml.empty()) return "told when done: nobody";
    XmlDocument doc;
    // XML that does not parse, or has no root element, is shown raw rather than dropped.
    if (!doc.LoadXML(xml) || !doc.DocumentElement()) return "told when done: " + xml;
    std::string list;
    // Each element child of the root is one receiver; text and comment nodes are skipped.
    for (const XmlNode& r : doc.DocumentElement().ChildNodes()) {
        if (r.NodeType() != XmlNodeType::Element) continue;
        const std::string msg = r.GetAttribute("Msg");
        std::string channels;
        // The first three characters of Msg are flags in this order, e.g. Msg "YNY" gives
        // "message, e-mail"; a shorter Msg is checked only as far as it goes.
        const char* names[] = {"message", "short message", "e-mail"};
        for (std::size_t i = 0; i < 3 && i < msg.size(); ++i)
            if (msg[i] == 'Y') channels += (channels.empty() ? "" : ", ") + std::string(names[i]);
        // Receivers are joined by "; ", each ID followed by its channels in parentheses, or by
        // nothing when no flag is set.
        list += (list.empty() ? "" : "; ") + r.GetAttribute("ID") + (channels.empty() ? "" : " (" + channels + ")");
    }
    return "told when done: " + (list.empty() ? std::string("nobody") : list);
}

// The receivers XML, or the notification group's number.
std::string Told(const Variant& slot) {
    // A slot that does not read as an alarm choice is taken as receivers XML text.
    const std::optional<TAlarmChoice> choice = ReadAlarmSlot(slot);
    if (!choice) return Receivers(Text(slot));
    switch (*choice) {
    // Nobody, and any value outside the cases, falls through to the shared line below.
    case TAlarmChoice::Nobody: break;
    case TAlarmChoice::Message: return "told when done: by message";
    case TAlarmChoice::Pager: return "told when done: by B.B.CALL";
    case TAlarmChoice::MessageAndPager: return "told when done: by message and B.B.CALL";
    }
    return "told when done: nobody";
}

// Reads five consecutive condition fields starting at `first`: flag, count, unit, mode and day
// offset. Only the flag "Y" means the date moves; e.g. "Y", "2", months, first day gives "2
// months, first day".
std::string Shift(const std::string& def, int first) {
    if (ConditionField(def, first) != "Y") return "stays";
    const std::string count = ConditionField(def, first + 1);
    // A unit that is not an integer counts as weeks.
    const bool months = StrToIntDef(ConditionField(def, first + 2), ShiftWeeks) == ShiftMonths;
    std::string text = count + (months ? " months" : " weeks");
    // A mode that is not an integer counts as a day offset, read from the fifth field.
    switch (StrToIntDef(ConditionField(def, first + 3), ShiftDays)) {
    case ShiftFirstDay: return text + ", first day";
    case ShiftLastDay: return text + ", last day";
    default: return text + ", " + ConditionField(def, first + 4) + " days";
    }
}

std::string MovingDate(const std::string& def) {
    const std::string name = ConditionField(def, condfield::Name);
    // A single condition has one move; a range has a start move and an end move, and its slot
    // field sits after the range fields instead.
    if (!IsRangeCondition(def)) {
        const std::string slot = ConditionField(def, condfield::SingleFields + 1);
        return "  " + name + (slot.empty() ? "" : " (slot " + slot + ")") + ": " + Shift(def, condfield::Moves);
    }
    const std::string slot = ConditionField(def, condfield::RangeFields + 1);
    return "  " + name + (slot.empty() ? "" : " (slot " + slot + ")") + ": from " + Shift(def, condfield::Moves) +
           "; to " + Shift(def, condfield::EndMoves);
}

// The range array holds the start in slot 0, the end kind in slot 1 and the limit in slot 2. An
// unreadable end kind reads as 0, and a kind that is neither a run count nor a date means no end,
// e.g. start "20240101" with a run-count end and limit "10" gives "from 20240101, 10 runs".
std::string CycleRangeText(const Variant& range) {
    const std::string start = Text(ArrayElement(range, 0));
    const std::string limit = Text(ArrayElement(range, 2));
    switch (static_cast<TCycleEnd>(StrToIntDef(Text(ArrayElement(range, 1)), 0))) {
    case TCycleEnd::AfterRuns: return "from " + start + ", " + limit + " runs";
    case TCycleEnd::OnDate: return "from " + start + " until " + limit;
    case TCycleEnd::Never: break;
    }
    return "from " + start + ", without end";
}

void AddSchedule(const Variant& params, std::vector<std::string>& lines) {
    const Variant schedule = ArrayElement(params, jobparams::Schedule);
    // Without a schedule there are no schedule lines, and the condition map is not read either.
    if (ArrayCount(schedule) == 0) return;
    lines.push_back("schedule: " + DescribePeriod(ArrayElement(schedule, schedule::Period)) + " at " +
                    Text(ArrayElement(schedule, schedule::RunTime)) + ", " +
                    CycleRangeText(ArrayElement(schedule, schedule::Range)));
    const Variant map = ArrayElement(params, jobparams::ConditionMap);
    // Entry 0 of the map is skipped, so a map with one entry or fewer has no moving dates.
    if (ArrayCount(map) <= 1) return;
    lines.push_back("moving dates:");
    for (int i = 1; i < ArrayCount(map); ++i) lines.push_back(MovingDate(Text(ArrayElement(map, i))));
}

}  // namespace

std::string DescribeOptionValue(const Variant& value) {
    // Shapes are tried in order: range, then list, then any other array as JSON, then a scalar as
    // text.
    if (std::optional<TRangeValue> range = ReadRangeValue(value)) {
        // An empty side is shown as "...", e.g. From "A" and empty To give "A .. ...".
        auto side = [](const std::string& s) { return s.empty() ? std::string("...") : s; };
        return side(range->From) + " .. " + side(range->To);
    }
    if (std::optional<TListRows> rows = ReadListValue(value)) {
        if (rows->empty()) return "(no entries)";
        std::string text;
        // Only the first column of each row, its caption, is listed.
        for (const auto& row : *rows) text += (text.empty() ? "" : ", ") + row.front();
        return text;
    }
    if (value.IsArray()) return value.ToJson();
    const std::string text = Text(value);
    // A blank option is shown as "(empty)" so that it remains visible in the list.
    return text.empty() ? "(empty)" : text;
}

std::string DescribePeriod(const Variant& period) {
    const Variant detail = ArrayElement(period, period::Detail);
    const std::optional<TPeriodKind> kind = ReadPeriodKind(period);
    // A kind that cannot be read is shown with the whole period record as JSON.
    if (!kind) return "an unknown cycle " + period.ToJson();
    switch (*kind) {
    case TPeriodKind::Days: return "every " + Text(detail) + " days";
    case TPeriodKind::Weeks:
        return "every " + Text(ArrayElement(detail, 0)) + " weeks on " + Weekday(ArrayElement(detail, 1));
    case TPeriodKind::Months:
        // Detail slot 0 selects the monthly form, and an unreadable selector counts as 0. Selector
        // 0 uses slots 1 and 2 (count, day of month); any other uses slots 1 to 3, e.g. (1, 2, 0,
        // 1) gives "every 2 months on the first Monday".
        if (StrToIntDef(Text(ArrayElement(detail, 0)), 0) == 0)
            return "every " + Text(ArrayElement(detail, 1)) + " months on day " + Text(ArrayElement(detail, 2));
        else {
            // An ordinal outside the guarded range is shown as its raw text.
            const int ordinal = StrToIntDef(Text(ArrayElement(detail, 2)), -1);
            return "every " + Text(ArrayElement(detail, 1)) + " months on the " +
                   (ordinal >= 0 && ordinal <= LastWeekdayOrdinal ? kOrdinals[ordinal]
                                                                  : Text(ArrayElement(detail, 2))) +
                   " " + Weekday(ArrayElement(detail, 3));
        }
    case TPeriodKind::Hours: return "every " + Text(detail) + " hours";
    }
    // Reached only by a kind value that none of the cases match.
    return period.ToJson();
}

std::vector<std::string> DescribeJobParams(const Variant& params) {
    std::vector<std::string> lines;
    // Reads one environment slot as text; used for the identity fields of the first line.
    auto env = [&](int slot) { return Text(EnvironmentSlot(params, slot)); };
    lines.push_back("program " + env(envslot::ProgramCode) + " (kind " + env(envslot::ProgramKind) + "), company " +
                    env(envslot::CompanyID) + ", database " + env(envslot::CompanyDB) + ", user " +
                    env(envslot::UserID));
    lines.push_back("submitted " + When(EnvironmentSlot(params, envslot::Now)) + " for " + env(envslot::ServerClass));
    lines.push_back(RunMode(params));
    lines.push_back(Told(EnvironmentSlot(params, envslot::Receivers)));
    const Variant captions = ArrayElement(params, jobparams::Captions);
    const Variant values = ArrayElement(params, jobparams::Values);
    lines.push_back("options:");
    // The loop runs over the values, and each caption pair is read at the same index.
    for (int i = 0; i < ArrayCount(values); ++i) {
        const Variant pair = ArrayElement(captions, i);
        char number[16];
        // "%3d" right-aligns the one-based number to width three, e.g. 7 becomes "  7"; 16 bytes
        // hold any int.
        std::snprintf(number, sizeof number, "%3d", i + 1);
        lines.push_back(std::string(number) + " " + CaptionPairName(pair) + " \"" + CaptionPairCaption(pair) +
                        "\": " + DescribeOptionValue(ArrayElement(values, i)));
    }
    // The schedule comes last, after the options.
    AddSchedule(params, lines);
    return lines;
}

}  // namespace zb
