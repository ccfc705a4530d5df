// Condition plans of the customs job from the client shell's command line:
// saved with the data dates moved, replaced only when asked, opened before
// the run request's settings; a plan that is not there, a name that is taken
// and options that do not read are one line each.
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

// Plans are stored in GENES under NCONDITION with their text in VCONDITION; jobs are read from
// ZBJOBS.
class PlanHostTest : public test::ShellTest {
protected:
    // Each call parses the PARAMS text of the job at that position, ordered by job number. It
    // returns an empty Variant when fewer jobs exist, so a missing job fails the comparisons
    // instead of reading out of range.
    Variant JobValues(std::size_t job) const {
        const std::vector<std::string> params = Column("SELECT PARAMS FROM ZBJOBS ORDER BY JOBID");
        if (job >= params.size()) return Variant();
        return NarrowTexts(ArrayElement(Variant::FromJson(params[job]), jobparams::Values));
    }
    // This saves a plan from a fixed range, a two-entry list, chk02c=N and a last-month rule for
    // sp01. Extra options are appended after these.
    test::ProgramRun SaveLastMonth(const std::string& name, std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {"--range",     "sp01=2026/07/15,2026/12/31",
                                         "--list",      "SP03=B12345678901,C20240001",
                                         "--set",       "chk02c=N",
                                         "--save-plan", name,
                                         "--move",      "sp01=-1m:first,-1m:last"};
        args.insert(args.end(), more.begin(), more.end());
        return Host(args);
    }
};

TEST_F(PlanHostTest, APlanSavedIsOpenedBeforeTheSettings) {
    const test::ProgramRun saved = SaveLastMonth("上月海关");
    ASSERT_EQ(saved.status, 0) << saved.err << saved.out;
    EXPECT_NE(saved.out.find("\nplan saved: 上月海关\n"), std::string::npos) << saved.out;
    // Saving a plan on its own submits no job.
    EXPECT_NE(saved.out.find("\noutcome: nothing submitted\n"), std::string::npos) << saved.out;
    // The field separator is wrapped in a one-character string so it can be joined into the
    // expected text below.
    const std::string f(1, kFieldSep);
    // Worked example: the typed range 2026-07-15..2026-12-31 is stored moved by one month, first
    // day and last day, so 20260601..20261130. Each list entry ends with kEntryEnd, and the six
    // flag lines follow, the third False from chk02c=N.
    EXPECT_EQ(Column("SELECT VCONDITION FROM GENES WHERE NCONDITION = '上月海关'"),
              std::vector<std::string>{"sp_Range" + f + "20260601" + f + "20261130\r\nsp_UserChoice" + f + "False" + f +
                                       "B12345678901" + kEntryEnd + "C20240001" + kEntryEnd +
                                       "\r\nTrue\r\nTrue\r\nFalse\r\nTrue\r\nTrue\r\nTrue\r\n"});
    EXPECT_TRUE(Column("SELECT JOBID FROM ZBJOBS").empty());

    // Opened, then the settings on top of it, then submitted.
    const test::ProgramRun opened = Host({"--plan", "上月海关", "--set", "chk02a=N"});
    ASSERT_EQ(opened.status, 0) << opened.err << opened.out;
    EXPECT_NE(opened.out.find("\nplan opened: 上月海关\n"), std::string::npos) << opened.out;
    EXPECT_NE(opened.out.find("\noutcome: queued as job "), std::string::npos) << opened.out;
    // Only one job exists, at position 0, and it holds the plan's values with the --set applied on
    // top.
    const Variant values = JobValues(0);
    EXPECT_EQ(values[1].ToJson(), RangeValue("20260601", "20261130").ToJson());
    // Both list entries saved in the plan arrive as separate rows.
    EXPECT_EQ(ReadListValue(values[2]), (TListRows{{"B12345678901"}, {"C20240001"}}));
    std::string kinds;
    for (int slot = 3; slot <= 8; ++slot) kinds += values[slot].ToString();
    // Slots 3 to 8 read "NYNYYY". Slot 3 is N from the "--set chk02a=N" given after the plan was
    // opened. Slot 5 is N from the plan's chk02c. The rest come from the plan, so the settings win
    // over the plan.
    EXPECT_EQ(kinds, "NYNYYY");
}

TEST_F(PlanHostTest, ATakenNameIsReplacedOnlyWithReplace) {
    ASSERT_EQ(SaveLastMonth("月报").status, 0);
    // The same name is saved again without "--replace". The refused save leaves the first plan's
    // text unchanged.
    const test::ProgramRun kept = Host({"--set", "chk02c=Y", "--save-plan", "月报"});
    EXPECT_TRUE(FailedWithOneLine(kept, "the plan \"月报\" was not saved: a plan of that name exists already"))
        << kept.err;
    const std::vector<std::string> before = Column("SELECT VCONDITION FROM GENES");
    ASSERT_EQ(before.size(), 1u);
    // The row still holds the third flag False from the first save.
    EXPECT_NE(before[0].find("True\r\nTrue\r\nFalse\r\n"), std::string::npos);

    // "--replace" overwrites the plan in place, so one row remains with the third flag now True.
    // "--json" reports the saved name under planSaved.
    const test::ProgramRun replaced = Host({"--set", "chk02c=Y", "--save-plan", "月报", "--replace", "--json"});
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(replaced.out.find("\"planSaved\": \"月报\""), std::string::npos) << replaced.out;
    const std::vector<std::string> after = Column("SELECT VCONDITION FROM GENES");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0].find("True\r\nTrue\r\nTrue\r\n"), std::string::npos) << after[0];
}

TEST_F(PlanHostTest, APlanThatIsNotThereIsOneLine) {
    const test::ProgramRun o = Host({"--plan", "没有", "--set", "chk02a=N"});
    // A plan that cannot be opened stops the run, so no job is queued.
    EXPECT_TRUE(FailedWithOneLine(o, "the plan \"没有\" was not opened: the user has no plan of that name")) << o.err;
    EXPECT_TRUE(Column("SELECT JOBID FROM ZBJOBS").empty());
}

TEST_F(PlanHostTest, RulesMustFitThePlansConditions) {
    // A rule that does not fit sp01's kind stops the save before any plan row is written.
    const test::ProgramRun o = Host({"--save-plan", "P", "--move", "sp01=keep"});
    EXPECT_TRUE(FailedWithOneLine(o, "sp01 is a date range: --move sp01=FROM,TO")) << o.err;
    EXPECT_TRUE(Column("SELECT NCONDITION FROM GENES").empty());
}

// The name limit counts bytes, not characters: ten CJK characters and a letter exceed 20 bytes. A
// name of spaces counts as no name.
TEST_F(PlanHostTest, OptionsThatDoNotReadAreOneLine) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--save-plan", "一二三四五六七八九十A"}, "--save-plan needs a name of at most 20 bytes"},
        {{"--plan", "  "}, "--plan needs a name"},
        {{"--plan", "A", "--plan", "B"}, "--plan is given twice"},
        {{"--replace"}, "--replace needs --save-plan"},
        {{"--save-plan", "P", "--every", "day:1"}, "--save-plan cannot be used with --every"},
        {{"--save-plan", "P", "--run-mode", "2"}, "--run-mode cannot be used with --save-plan"},
        {{"--save-plan", "P", "--move", "sp01=-1x:first"}, "not \"-1x:first\""},
        {{"--move", "sp01=keep,keep"}, "--move needs --every"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun o = Host(c.args);
        // The first argument is printed to identify the case.
        EXPECT_TRUE(FailedWithOneLine(o, c.says)) << c.args.front() << ": " << o.err;
    }
    const test::ProgramRun help = Host({"--help"});
    // The help text must mention each plan option.
    for (const char* opt : {"--plan", "--save-plan", "--replace"}) EXPECT_NE(help.out.find(opt), std::string::npos);
}

}  // namespace
}  // namespace zb
