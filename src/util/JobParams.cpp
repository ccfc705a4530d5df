/*
 * Builds and reads the positional arrays and delimited texts that carry job parameters: option
 * values, caption pairs, schedule and period records, date-condition definitions, login arrays and
 * run-request blocks. Readers reach elements through ArrayCount and ArrayElement, which count from
 * whatever low bound an array has. Builders fix the bounds each layout names. When a value has the
 * wrong shape, readers return Empty, an empty text or nullopt instead of throwing.
 */
#include "util/JobParams.h"

#include "util/LibStrs.h"

namespace zb {

int ArrayCount(const Variant& v) {
    // A non-array or a multi-dimensional array counts as zero elements, so every reader built on
    // this treats it as absent.
    if (!v.IsArray() || VarArrayDimCount(v) != 1) return 0;
    return v.Array().Bound(1).Count();
}

Variant ArrayElement(const Variant& v, int position) {
    if (position < 0 || position >= ArrayCount(v)) return Variant();
    // Position 0 is the first element whatever the low bound: for an array with bounds 1..3,
    // position 0 gives v[1].
    return v[VarArrayLowBound(v, 1) + position];
}

Variant EnvironmentSlot(const Variant& params, int slot) {
    const Variant env = ArrayElement(params, jobparams::Environment);
    if (ArrayCount(env) == 0) return Variant();
    const int low = VarArrayLowBound(env, 1), high = VarArrayHighBound(env, 1);
    // Unlike ArrayElement, this uses the slot as the array's own index, checked against its
    // bounds. With environment bounds 1..9, slot 1 is env[1] and slot 10 is Empty.
    return slot >= low && slot <= high ? env[slot] : Variant();
}

Variant AlarmSlot(bool message, bool pager) {
    TAlarmChoice choice = TAlarmChoice::Nobody;
    if (message && pager)
        choice = TAlarmChoice::MessageAndPager;
    else if (message)
        choice = TAlarmChoice::Message;
    else if (pager)
        choice = TAlarmChoice::Pager;
    return Variant(static_cast<int>(choice));
}

// A number, or its one-digit text as a reader that takes every slot as text
// hands it on.
std::optional<TAlarmChoice> ReadAlarmSlot(const Variant& slot) {
    std::int64_t number = 0;
    if (slot.Type() == VarType::Integer)
        number = slot.ToInt();
    else if (slot.IsText() && slot.Text().size() == 1)
        number = slot.Text()[0] - '0';
    // A slot that is neither an integer nor one-character text leaves number at 0, below Nobody
    // (1), and reads as nullopt. The text "3" gives 3 (Pager), while "7" or "x" falls outside 1..4
    // and is refused.
    if (number < static_cast<int>(TAlarmChoice::Nobody) || number > static_cast<int>(TAlarmChoice::MessageAndPager))
        return std::nullopt;
    return static_cast<TAlarmChoice>(number);
}

const std::string& RangeMarkText() {
    // The string is built once on first use and returned by reference, so comparisons against it
    // make no new string.
    static const std::string mark(1, RangeMark);
    return mark;
}

const std::string& ListMarkText() {
    static const std::string mark(1, ListMark);
    return mark;
}

Variant RangeValue(const std::string& from, const std::string& to) {
    return VarArrayOf({Variant(RangeMarkText()), Variant(from), Variant(to)});
}

Variant ListValue(const TListRows& rows) {
    // Bounds 0..n for n rows: element 0 holds the mark and row i goes to element i+1. With no
    // rows, the array holds only the mark.
    Variant list = VarArrayCreate({0, static_cast<std::int32_t>(rows.size())});
    list[0] = Variant(ListMarkText());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<Variant> row;
        row.reserve(rows[i].size());
        for (const std::string& text : rows[i]) row.emplace_back(text);
        list[static_cast<std::int32_t>(i + 1)] = VarArrayOf(std::move(row));
    }
    return list;
}

namespace {

bool MarkedBy(const Variant& v, const std::string& mark) {
    const Variant first = ArrayElement(v, 0);
    return first.IsText() && first.Text() == mark;
}

}  // namespace

// A range has exactly three elements. A list needs only its mark, so a list with no rows still
// counts as one.
bool IsRangeValue(const Variant& v) { return ArrayCount(v) == 3 && MarkedBy(v, RangeMarkText()); }

bool IsListValue(const Variant& v) { return ArrayCount(v) >= 1 && MarkedBy(v, ListMarkText()); }

std::optional<TRangeValue> ReadRangeValue(const Variant& v) {
    if (!IsRangeValue(v)) return std::nullopt;
    const Variant from = ArrayElement(v, 1), to = ArrayElement(v, 2);
    // Both ends must be texts; a range whose ends are numbers is refused, not converted.
    if (!from.IsText() || !to.IsText()) return std::nullopt;
    return TRangeValue{from.Text(), to.Text()};
}

std::optional<TListRows> ReadListValue(const Variant& v) {
    if (!IsListValue(v)) return std::nullopt;
    TListRows rows;
    const int count = ArrayCount(v);
    rows.reserve(count - 1);
    for (int i = 1; i < count; ++i) {
        const Variant row = ArrayElement(v, i);
        const int cells = ArrayCount(row);
        // One bad row refuses the whole list, so a caller never gets only part of it.
        if (cells == 0) return std::nullopt;
        std::vector<std::string>& texts = rows.emplace_back();
        texts.reserve(cells);
        for (int k = 0; k < cells; ++k) {
            const Variant cell = ArrayElement(row, k);
            if (!cell.IsText()) return std::nullopt;
            texts.push_back(cell.Text());
        }
    }
    return rows;
}

Variant CaptionPair(const std::string& caption, const std::string& componentName) {
    return VarArrayOf({Variant(caption), Variant(componentName)});
}

std::string CaptionPairName(const Variant& pair) {
    const Variant name = ArrayElement(pair, 1);
    return name.IsText() ? name.Text() : std::string();
}

std::string CaptionPairCaption(const Variant& pair) {
    const Variant caption = ArrayElement(pair, 0);
    return caption.IsText() ? caption.Text() : std::string();
}

Variant PeriodDays(const std::string& days) {
    return VarArrayOf({Variant(static_cast<int>(TPeriodKind::Days)), Variant(days)});
}

Variant PeriodWeeks(const std::string& weeks, int weekday) {
    return VarArrayOf({Variant(static_cast<int>(TPeriodKind::Weeks)), VarArrayOf({Variant(weeks), Variant(weekday)})});
}

Variant PeriodMonthDay(const std::string& months, const std::string& day) {
    // The Months detail carries a sub-kind as its first element: 0 for a day of the month here, 1
    // for an ordinal weekday in PeriodMonthWeekday.
    return VarArrayOf(
        {Variant(static_cast<int>(TPeriodKind::Months)), VarArrayOf({Variant(0), Variant(months), Variant(day)})});
}

Variant PeriodMonthWeekday(const std::string& months, int ordinal, int weekday) {
    return VarArrayOf({Variant(static_cast<int>(TPeriodKind::Months)),
                       VarArrayOf({Variant(1), Variant(months), Variant(ordinal), Variant(weekday)})});
}

Variant PeriodHours(double hours) {
    return VarArrayOf({Variant(static_cast<int>(TPeriodKind::Hours)), Variant(hours)});
}

std::optional<TPeriodKind> ReadPeriodKind(const Variant& period) {
    const Variant kind = ArrayElement(period, period::Kind);
    if (!kind.IsNumeric()) return std::nullopt;
    const auto k = kind.ToInt();
    // A kind outside Days..Hours (0..3), and a missing or non-numeric kind, reads as nullopt.
    if (k < static_cast<int>(TPeriodKind::Days) || k > static_cast<int>(TPeriodKind::Hours)) return std::nullopt;
    return static_cast<TPeriodKind>(k);
}

Variant CycleRange(const std::string& start, TCycleEnd end, const std::string& limit) {
    const Variant how(static_cast<int>(end));
    // A cycle that never ends has no limit element, so its array is two elements long instead of
    // three.
    if (end == TCycleEnd::Never) return VarArrayOf({Variant(start), how});
    return VarArrayOf({Variant(start), how, Variant(limit)});
}

Variant ScheduleRecord(const std::string& runTime, const Variant& period, const Variant& range) {
    return VarArrayOf({Variant("Y"), Variant(runTime), period, range});
}

namespace {

std::string ShiftFields(const TDateShift& s) {
    const std::string sep(1, ConditionSep);
    // The five shift fields in their numbered order: moves as Y or N, count, unit, mode and days.
    return std::string(YesNo(s.Moves)) + sep + s.Count + sep + std::to_string(s.Unit) + sep + std::to_string(s.Mode) +
           sep + s.Days;
}

}  // namespace

std::string SingleCondition(const std::string& name, const TDateShift& shift, const std::string& valueKind) {
    const std::string sep(1, ConditionSep);
    // Kind, name, five shift fields and the value kind make the eight fields of
    // condfield::SingleFields.
    return SingleConditionKind + sep + name + sep + ShiftFields(shift) + sep + valueKind;
}

std::string RangeCondition(const std::string& name, const TDateShift& begin, const TDateShift& end,
                           const std::string& valueKind) {
    const std::string sep(1, ConditionSep);
    // Kind, name, two sets of five shift fields and the value kind make the 13 fields of
    // condfield::RangeFields.
    return RangeConditionKind + sep + name + sep + ShiftFields(begin) + sep + ShiftFields(end) + sep + valueKind;
}

std::string ConditionField(const std::string& definition, int field) {
    return GetDelimitedField(definition, std::string(1, ConditionSep), field);
}

bool IsRangeCondition(const std::string& definition) {
    return ConditionField(definition, condfield::Kind) == RangeConditionKind;
}

std::string ConditionWithoutSlot(const std::string& definition) {
    // The definition is cut at the separator after its last built field. With # standing for the
    // separator, the single definition "1#n#Y#2#0#0#0#D#7" has its 8th separator before "7", so
    // the result is "1#n#Y#2#0#0#0#D".
    const int fields = IsRangeCondition(definition) ? condfield::RangeFields : condfield::SingleFields;
    // The separator after field k is the k-th one.
    std::size_t at = std::string::npos;
    for (int i = 0, from = 0; i < fields; ++i, from = static_cast<int>(at) + 1) {
        at = definition.find(ConditionSep, static_cast<std::size_t>(from));
        // Fewer separators than fields means no slot index was appended, so the definition comes
        // back whole.
        if (at == std::string::npos) return definition;
    }
    return definition.substr(0, at);
}

std::string ConditionWithSlot(const std::string& definition, int slot) {
    // Any slot index already appended is dropped first, so calling this again replaces the index
    // instead of adding a second one.
    return ConditionWithoutSlot(definition) + ConditionSep + std::to_string(slot);
}

Variant ConditionMap(const std::vector<std::string>& definitions) {
    const auto count = static_cast<std::int32_t>(definitions.size());
    Variant map = VarArrayCreate({0, count});
    // Element 0 holds the count, so definition i sits at element i; an empty list gives [0].
    map[0] = Variant(count);
    for (std::int32_t i = 0; i < count; ++i) map[i + 1] = Variant(definitions[static_cast<std::size_t>(i)]);
    return map;
}

Variant ConditionJobRecord(const Variant& values, const Variant& scheduleRecord, const Variant& map) {
    // Bounds 1..3 match the slots the recomputation reads.
    Variant job = VarArrayCreate({1, 3});
    job[1] = values;
    job[2] = scheduleRecord;
    job[3] = map;
    return job;
}

Variant LoginArray(const TLogin& login) {
    return VarArrayOf({Variant(login.UserID), Variant(login.CompanyID), Variant(login.CompanyDB),
                       Variant(login.HostWindow), login.Extra});
}

Variant RunRequestBlock(int mode, const std::vector<TRequestSetting>& settings) {
    std::vector<Variant> pairs, values;
    pairs.reserve(settings.size());
    values.reserve(settings.size());
    for (const TRequestSetting& s : settings) {
        pairs.push_back(CaptionPair(s.Name, s.Name));
        values.push_back(s.Value);
    }
    const Variant request = VarArrayOf({VarArrayOf(std::move(pairs)), VarArrayOf(std::move(values))});
    // Pairs and values stay parallel: setting i gives pair i and value i.
    return VarArrayOf({Variant(mode), VarArrayOf({Variant(true), request})});
}

}  // namespace zb
