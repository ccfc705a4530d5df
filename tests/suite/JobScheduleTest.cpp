// When a queued job runs: the runs of a periodic schedule within its cycle
// range, the latest of the runs missed, schedules that cannot give run dates,
// and the option values each run works with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobSchedule.h"
#include "ServerClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "util/JobParams.h"

namespace zb::suite {
namespace {

double At(const char* clock) { return *ParseClockText(clock); }

// A job's parameters with the schedule record and a date-condition map
// moving option slot 1 (a range) to the month before the run.
Variant Params(const Variant& schedule) {
    Variant values = VarArrayCreate({1, 2});
    values[1] = RangeValue("20260101", "20260131");
    values[2] = Variant("Y");
    TDateShift lastMonthBegin{true, "-1", ShiftMonths, ShiftFirstDay, "0"};
    TDateShift lastMonthEnd{true, "-1", ShiftMonths, ShiftLastDay, "0"};
    const std::string def = ConditionWithSlot(RangeCondition("sp01", lastMonthBegin, lastMonthEnd, FullDateValue), 1);
    return VarArrayOf({VarArrayCreate({1, 12}), VarArrayCreate({1, 2}), values, schedule, ConditionMap({def})});
}

Variant Weekly(const std::string& every, int weekday, const Variant& range) {
    return ScheduleRecord("09:05", PeriodWeeks(every, weekday), range);
}

std::vector<std::string> Runs(const TJobSchedule& s, int most) {
    std::vector<std::string> runs;
    for (int i = 0; i < most; ++i)
        if (auto at = s.RunAt(i)) runs.push_back(Stamp(*at));
    return runs;
}

TEST(JobScheduleTest, RunsFollowThePeriodWithinTheCycleRange) {
    const double stored = At("20261213100000");
    const struct {
        const char* what;
        Variant schedule;
        std::vector<std::string> runs;
    } cases[] = {
        {"every other Friday, three runs",
         Weekly("2", 5, CycleRange("20260701", TCycleEnd::AfterRuns, "3")),
         {"2026-07-10 09:05:00", "2026-07-24 09:05:00", "2026-08-07 09:05:00"}},
        // Day 31 is the last day of a shorter month, and the next month has its 31st again.
        {"day 31 until the end of April",
         ScheduleRecord("23:59", PeriodMonthDay("1", "31"), CycleRange("20260115", TCycleEnd::OnDate, "20260430")),
         {"2026-01-31 23:59:00", "2026-02-28 23:59:00", "2026-03-31 23:59:00", "2026-04-30 23:59:00"}},
        {"the last Friday of each month",
         ScheduleRecord("00:00", PeriodMonthWeekday("1", LastWeekdayOrdinal, 5),
                        CycleRange("20260101", TCycleEnd::AfterRuns, "3")),
         {"2026-01-30 00:00:00", "2026-02-27 00:00:00", "2026-03-27 00:00:00"}},
        // The first run of every n months lies n - 1 months on, as the form works it out.
        {"the second Tuesday of every third month",
         ScheduleRecord("08:30", PeriodMonthWeekday("3", 1, 2), CycleRange("20260101", TCycleEnd::AfterRuns, "3")),
         {"2026-03-10 08:30:00", "2026-06-09 08:30:00", "2026-09-08 08:30:00"}},
        {"every three days over the new year",
         ScheduleRecord("12:00", PeriodDays("3"), CycleRange("20261230", TCycleEnd::AfterRuns, "3")),
         {"2026-12-30 12:00:00", "2027-01-02 12:00:00", "2027-01-05 12:00:00"}},
        // Every 1.5 hours from the start day's run time, from the storing on.
        {"every 1.5 hours",
         ScheduleRecord("09:00", PeriodHours(1.5), CycleRange("20261213", TCycleEnd::AfterRuns, "3")),
         {"2026-12-13 10:30:00", "2026-12-13 12:00:00", "2026-12-13 13:30:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TJobSchedule s = TJobSchedule::FromParams(Params(c.schedule), 0, stored);
        EXPECT_TRUE(s.Periodic());
        EXPECT_EQ(Runs(s, 10), c.runs);
    }
}

TEST(JobScheduleTest, OfRunsMissedTheLatestIsDue) {
    const TJobSchedule daily = TJobSchedule::FromParams(
        Params(ScheduleRecord("09:05", PeriodDays("1"), CycleRange("20160101", TCycleEnd::Never))), 0, 0);
    // Ten years and three leap days from the first run.
    EXPECT_EQ(daily.LatestDue(0, At("20260101120000")), 3653);
    EXPECT_EQ(Stamp(*daily.RunAt(3653)), "2026-01-01 09:05:00");
    EXPECT_EQ(daily.LatestDue(3653, At("20260101120000")), 3653);
    EXPECT_EQ(daily.LatestDue(10, At("20150101000000")), 10) << "nothing due: the run it is at";
    EXPECT_EQ(daily.LatestDue(0, At("20260101090459")), 3652);

    const TJobSchedule five = TJobSchedule::FromParams(
        Params(ScheduleRecord("09:05", PeriodDays("1"), CycleRange("20160101", TCycleEnd::AfterRuns, "5"))), 0, 0);
    EXPECT_EQ(five.LatestDue(0, At("20260101120000")), 4);
    EXPECT_FALSE(five.RunAt(5));

    const TJobSchedule once = TJobSchedule::Once(At("20260101120000"));
    EXPECT_FALSE(once.Periodic());
    EXPECT_EQ(Runs(once, 3), std::vector<std::string>{"2026-01-01 12:00:00"});
}

TEST(JobScheduleTest, AScheduleThatGivesNoRunDatesIsRefusedWithItsReason) {
    const Variant fine = CycleRange("20260701", TCycleEnd::Never);
    const struct {
        Variant schedule;
        const char* says;
    } cases[] = {
        {ScheduleRecord("25:00", PeriodDays("1"), fine), "the run time \"25:00\""},
        {ScheduleRecord("09:05", PeriodDays("0"), fine), "the number of days"},
        {ScheduleRecord("09:05", PeriodDays("x"), fine), "the number of days is no number"},
        {ScheduleRecord("09:05", PeriodWeeks("1", 7), fine), "the weekday"},
        {ScheduleRecord("09:05", PeriodHours(0), fine), "the number of hours"},
        {ScheduleRecord("09:05", Variant("daily"), fine), "names no kind"},
        {ScheduleRecord("09:05", PeriodDays("1"), CycleRange("2026-07-01", TCycleEnd::Never)), "the start"},
        {ScheduleRecord("09:05", PeriodDays("1"), CycleRange("20260701", TCycleEnd::AfterRuns, "0")),
         "the number of runs"},
        {ScheduleRecord("09:05", PeriodDays("1"), CycleRange("20260701", TCycleEnd::OnDate, "someday")), "the end"},
        {VarArrayOf({Variant("Y"), Variant("09:05")}), "not [flag, run time, period, range]"},
    };
    for (const auto& c : cases) {
        try {
            TJobSchedule::FromParams(Params(c.schedule), 0, 0);
            ADD_FAILURE() << c.says;
        } catch (const EOleError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot give run dates"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(JobScheduleTest, EachRunWorksWithTheDatesOfItsOwnDay) {
    const Variant params = Params(Weekly("1", 1, CycleRange("20260701", TCycleEnd::Never)));
    const struct {
        const char* runDate;
        const char* from;
        const char* to;
    } cases[] = {{"20260805", "20260701", "20260731"},
                 {"20260302", "20260201", "20260228"},
                 {"20270104", "20261201", "20261231"}};
    for (const auto& c : cases) {
        const Variant values = ValuesForRun(params, c.runDate);
        EXPECT_EQ(values[1].ToJson(), RangeValue(c.from, c.to).ToJson()) << c.runDate;
        EXPECT_EQ(VarToStr(values[2]), "Y") << "a value that does not move stays";
    }
    // A one-off job runs with its values as stored.
    const Variant once = VarArrayOf({VarArrayCreate({1, 12}), VarArrayCreate({1, 1}), VarArrayOf({Variant("x")})});
    EXPECT_EQ(ValuesForRun(once, "20260805").ToJson(), VarArrayOf({Variant("x")}).ToJson());

    // A map naming a slot the values lack: the run does not go ahead with no conditions.
    Variant broken = params;
    broken[4] = ConditionMap({ConditionWithSlot(
        RangeCondition("sp01", TDateShift{true, "-1", ShiftMonths, ShiftFirstDay, "0"}, TDateShift{}, FullDateValue),
        9)});
    EXPECT_THROW(ValuesForRun(broken, "20260805"), EOleError);
}

}  // namespace
}  // namespace zb::suite
