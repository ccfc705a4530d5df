// A periodic submission of the customs job from the client shell's command
// line: the job stored with its schedule record, its date-condition map and
// the moving dates of the first run; an end before the start, rules that do
// not fit the job's conditions and options that do not read stop it in one line.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/ZbADO.h"
#include "support/ShellTest.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb {
namespace {

using test::FailedWithOneLine;

// The shell test base supplies Host, StoredParams and the test home, so the fixture adds nothing
// of its own.
class PeriodicHostTest : public test::ShellTest {};

TEST_F(PeriodicHostTest, QueuesTheCustomsJobEveryOtherFriday) {
    // The range is typed end first (2026/12/31, 2026/07/01); slot 1 is overwritten by the moved
    // dates, so its order does not reach the stored values. "week:2:fri" becomes PeriodWeeks("2",
    // 5), and "--times 12" becomes an AfterRuns end of 12.
    const test::ProgramRun o =
        Host({"--range", "sp01=2026/12/31,2026/07/01", "--list", "SP03=B12345678901", "--every", "week:2:fri", "--at",
              "09:05", "--start", "20260701", "--times", "12", "--move", "sp01=-1m:first,-1m:last"});
    ASSERT_EQ(o.status, 0) << o.err << o.out;
    // The leading newline anchors the search at the start of a line, so text ending in the same
    // words elsewhere does not match.
    EXPECT_NE(o.out.find("\noutcome: queued as job "), std::string::npos) << o.out;
    // 1 July 2026 is a Wednesday: the Friday of the second week is the 10th.
    EXPECT_NE(o.out.find("\nfirst run: 20260710\n"), std::string::npos) << o.out;

    // Exactly one job is stored, as a one-dimensional array indexed 0 to 4, the same five-element
    // layout that Params builds in the schedule test.
    const std::vector<Variant> stored = StoredParams();
    ASSERT_EQ(stored.size(), 1u);
    const Variant& params = stored[0];
    ASSERT_EQ(VarArrayDimCount(params), 1);
    ASSERT_EQ(VarArrayLowBound(params, 1), 0);
    ASSERT_EQ(VarArrayHighBound(params, 1), 4);
    // Both sides go through NarrowTexts and JSON, so the comparison is by value and text width
    // does not matter.
    EXPECT_EQ(
        NarrowTexts(ArrayElement(params, jobparams::Schedule)).ToJson(),
        ScheduleRecord("09:05", PeriodWeeks("2", 5), CycleRange("20260701", TCycleEnd::AfterRuns, "12")).ToJson());
    // The map holds a count followed by the definitions: a count of 1 and one definition, for
    // sp01.
    const Variant map = NarrowTexts(ArrayElement(params, jobparams::ConditionMap));
    ASSERT_EQ(ArrayCount(map), 2);
    EXPECT_EQ(map[0].ToInt(), 1);
    const std::string def = VarToStr(map[1]);
    EXPECT_EQ(ConditionField(def, condfield::Name), "sp01");
    // The option slot of the condition is stored in the field right after the range fields. Here
    // it is "1", the slot holding sp01's range.
    EXPECT_EQ(ConditionField(def, condfield::RangeFields + 1), "1") << "the option slot of sp01";
    // Slot 1 holds last month of the first run, not the range typed.
    EXPECT_EQ(NarrowTexts(ArrayElement(params, jobparams::Values)[1]).ToJson(),
              RangeValue("20260601", "20260630").ToJson());
    EXPECT_EQ(VarToStr(EnvironmentSlot(params, envslot::ProgramKind)), "b");
    // A periodic job is stored with the AtTime queue mode and program kind "b".
    EXPECT_EQ(EnvironmentSlot(params, envslot::RunMode).ToInt(), static_cast<int>(TQueueMode::AtTime));
}

TEST_F(PeriodicHostTest, AnEndBeforeTheStartIsNotQueued) {
    // The end, 30 June, lies one day before the start, 1 July, so no run date exists.
    const test::ProgramRun o = Host({"--every", "day:1", "--start", "20260701", "--until", "20260630"});
    EXPECT_TRUE(FailedWithOneLine(o, "the periodic submission was stopped")) << o.err;
    // The shell prints the message code on standard output. No "first run" line follows, because
    // no run was worked out.
    EXPECT_NE(o.out.find("message E;100082 "), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("first run"), std::string::npos) << o.out;
    // The refusal happens before anything is written to the job table.
    EXPECT_TRUE(StoredParams().empty());
}

// The first case gives keep for a range condition, which needs a FROM,TO pair. The second names a
// condition the job does not have.
TEST_F(PeriodicHostTest, RulesMustFitTheJobsConditions) {
    const struct {
        std::vector<std::string> move;
        const char* says;
    } cases[] = {
        {{"--move", "sp01=keep"}, "sp01 is a date range: --move sp01=FROM,TO"},
        {{"--move", "SP09=keep"}, "the job has no moving date condition SP09"},
    };
    for (const auto& c : cases) {
        // Each case sets "--every" so that "--move" is accepted at all; without it, "--move" is
        // refused as needing "--every", as the plan tests show.
        std::vector<std::string> args = {"--every", "hour:1.5"};
        args.insert(args.end(), c.move.begin(), c.move.end());
        const test::ProgramRun o = Host(args);
        EXPECT_TRUE(FailedWithOneLine(o, c.says)) << o.err;
    }
    EXPECT_TRUE(StoredParams().empty());
}

// These cases are refused: a full weekday name, "friday" where "fri" is read; a month rule with
// one field too many; an hour count with no digits; a zero day count; 24:00; and 30 February.
TEST_F(PeriodicHostTest, OptionsThatDoNotReadAreOneLine) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--every", "week:2:friday"}, "--every needs"},
        {{"--every", "month:1:5:mon"}, "--every needs"},
        {{"--every", "hour:."}, "--every needs"},
        {{"--every", "day:0"}, "--every needs"},
        {{"--every", "day:1", "--at", "24:00"}, "--at needs a time HH:MM"},
        {{"--every", "day:1", "--start", "20260230"}, "--start needs a day yyyymmdd"},
        {{"--every", "day:1", "--times", "2", "--until", "20270101"}, "--times and --until cannot both be given"},
        {{"--every", "day:1", "--move", "sp01=-1x:first"}, "not \"-1x:first\""},
        {{"--every", "day:1", "--move", "sp01=1m:first,keep,keep"}, "--move needs"},
        {{"--every", "day:1", "--every", "day:2"}, "--every is given twice"},
        {{"--times", "3"}, "--times needs --every"},
        {{"--every", "day:1", "--run-mode", "5"}, "--run-mode cannot be used with --every"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun o = Host(c.args);
        // The last argument is printed to identify the failing case, since the cases have no
        // trace.
        EXPECT_TRUE(FailedWithOneLine(o, c.says)) << c.args.back() << ": " << o.err;
    }
    const test::ProgramRun help = Host({"--help"});
    // The help text must mention every periodic option.
    for (const char* opt : {"--every", "--at", "--start", "--times", "--until", "--move"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace zb
