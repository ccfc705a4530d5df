// A job parameter array in words: what a person reads of a queued job.
#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "util/JobParams.h"
#include "util/JobParamsText.h"

namespace zb {
namespace {

// Builds a sample queued-job parameter array and checks the lines that DescribeJobParams and
// DescribePeriod make of it. CustomsJob assembles a 1-based environment of twelve slots, three
// option captions and three option values, then appends any tail parts, such as a schedule and a
// condition map. Slot 12 is left to the caller, which passes receivers XML, an empty text or an
// alarm number. The tests read the result by position: the receivers line is the fourth, and the
// schedule and moving-date lines come at the end.
Variant CustomsJob(const Variant& extraEnv12, const std::vector<Variant>& tail = {}) {
    Variant env = VarArrayCreate({1, 12});
    const std::vector<Variant> slots = {Variant("VTAJ52"),
                                        Variant(12),
                                        Variant(3),
                                        Variant("DEMO"),
                                        Variant("admin"),
                                        Variant("DEMODB"),
                                        Variant::Date(EncodeDate(2026, 12, 13)),
                                        Variant("VTAJ52S.Class1"),
                                        Variant("B"),
                                        Variant(2),
                                        Variant::Date(EncodeDate(2026, 12, 14) + EncodeTime(9, 5, 0, 0)),
                                        extraEnv12};
    for (int i = 0; i < 12; ++i) env[i + 1] = slots[static_cast<std::size_t>(i)];
    Variant captions = VarArrayCreate({1, 3}), values = VarArrayCreate({1, 3});
    captions[1] = CaptionPair("撷取数据日期", "sp01");
    captions[2] = CaptionPair("撷取手册编号", "SP03");
    captions[3] = CaptionPair("作业日期", "edPrintDate");
    values[1] = RangeValue("20260701", "");
    values[2] = ListValue({{"B12345678901", "来料加工手册"}, {"C98765432109"}});
    values[3] = Variant("");
    std::vector<Variant> parts = {env, captions, values};
    parts.insert(parts.end(), tail.begin(), tail.end());
    return VarArrayOf(parts);
}

TEST(JobParamsText, AQueuedJobReadsAsItsProgramRunTimeReceiversAndOptions) {
    // Slot 12 holds receivers XML. The fourth line shows admin with message and e-mail and u2 with
    // neither.
    const std::vector<std::string> lines = DescribeJobParams(CustomsJob(
        Variant("<?xml version=\"1.0\"?><Root><R1 ID=\"admin\" Msg=\"YNY\"/><R2 ID=\"u2\" Msg=\"NNN\"/></Root>")));
    // A range with an empty end shows ... for that end, a list shows only its codes, and an empty
    // value shows (empty).
    const std::vector<std::string> expected = {
        "program VTAJ52 (kind B), company DEMO, database DEMODB, user admin",
        "submitted 2026-12-13 00:00:00 for VTAJ52S.Class1",
        "runs: at 2026-12-14 09:05:00",
        "told when done: admin (message, e-mail); u2",
        "options:",
        "  1 sp01 \"撷取数据日期\": 20260701 .. ...",
        "  2 SP03 \"撷取手册编号\": B12345678901, C98765432109",
        "  3 edPrintDate \"作业日期\": (empty)",
    };
    EXPECT_EQ(lines, expected);
}

TEST(JobParamsText, APeriodicJobAddsItsScheduleAndMovingDates) {
    // Both ends move back one month from the run date, one to the first day and one to the last
    // day.
    TDateShift first{true, "-1", ShiftMonths, ShiftFirstDay, "0"}, last{true, "-1", ShiftMonths, ShiftLastDay, "0"};
    const Variant map = ConditionMap({ConditionWithSlot(RangeCondition("sp01", first, last, FullDateValue), 1)});
    const Variant schedule =
        ScheduleRecord("09:05", PeriodWeeks("2", 5), CycleRange("20261213", TCycleEnd::AfterRuns, "12"));
    // An empty slot 12 names no receivers. The schedule line is third from last and the moving
    // condition is last.
    const std::vector<std::string> lines = DescribeJobParams(CustomsJob(Variant(""), {schedule, map}));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[3], "told when done: nobody");
    // Weekday 5 reads as Friday, counting from 0 for Sunday, the same as the 0 passed to
    // PeriodMonthWeekday below.
    EXPECT_EQ(lines[lines.size() - 3], "schedule: every 2 weeks on Friday at 09:05, from 20261213, 12 runs");
    EXPECT_EQ(lines.back(), "  sp01 (slot 1): from -1 months, first day; to -1 months, last day");
    const struct {
        Variant period;
        const char* text;
    } periods[] = {{PeriodDays("3"), "every 3 days"},
                   {PeriodMonthDay("1", "15"), "every 1 months on day 15"},
                   {PeriodMonthWeekday("3", LastWeekdayOrdinal, 0), "every 3 months on the last Sunday"},
                   {PeriodHours(1.5), "every 1.5 hours"}};
    for (const auto& p : periods) EXPECT_EQ(DescribePeriod(p.period), p.text);
}

// The editions without the receivers dialog send the notification group's
// number; receivers XML and the numbers never read as each other.
TEST(JobParamsText, SlotTwelveTellsTheNotificationGroupsNumber) {
    const struct {
        bool message, pager;
        int number;
        const char* told;
    } choices[] = {{false, false, 1, "told when done: nobody"},
                   {true, false, 2, "told when done: by message"},
                   {false, true, 3, "told when done: by B.B.CALL"},
                   {true, true, 4, "told when done: by message and B.B.CALL"}};
    for (const auto& c : choices) {
        SCOPED_TRACE(c.number);
        // AlarmSlot packs the two flags as 1 + message + 2 * pager, an integer from 1 to 4. The
        // same number given as text reads the same way.
        const Variant slot = AlarmSlot(c.message, c.pager);
        EXPECT_EQ(slot.Type(), VarType::Integer);
        EXPECT_EQ(slot.ToInt(), c.number);
        EXPECT_EQ(ReadAlarmSlot(Variant(std::to_string(c.number))), ReadAlarmSlot(slot));
        EXPECT_EQ(DescribeJobParams(CustomsJob(slot))[3], c.told);
    }
    // These are not alarm numbers: numbers outside 1 to 4, other variant types, the text 12, an
    // empty text and receivers XML.
    for (const Variant& other :
         {Variant(0), Variant(5), Variant(true), Variant(2.0), Variant("12"), Variant(""), Variant("<Root/>")})
        EXPECT_FALSE(ReadAlarmSlot(other)) << other.ToJson();
}

}  // namespace
}  // namespace zb
