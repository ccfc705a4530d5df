// Several client shells running the customs job directly at the same moment
// against one suite database: every run registers its job, and every run's
// notification lands in the message queue under a number of its own.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "platform/data/ZbADO.h"
#include "support/TempSuiteHome.h"

namespace zb {
namespace {

TEST(DirectRuns, SimultaneousRunsWriteOneMessageEachUnderDistinctNumbers) {
    test::TempSuiteHome home;
    if (!home.Ready()) GTEST_SKIP() << home.Error();
    constexpr int kRuns = 4;
    const std::vector<std::string> args = {(test::BuildBinDir() / "vtaj52-host").string(), "--range",
                                           "sp01=20260701,20261231", "--run-mode", "5"};
    std::vector<test::ProgramRun> runs(kRuns);
    std::vector<std::thread> shells;
    for (int i = 0; i < kRuns; ++i) shells.emplace_back([&, i] { runs[i] = test::RunProgram(args); });
    for (std::thread& t : shells) t.join();
    for (const test::ProgramRun& run : runs) EXPECT_TRUE(run.Succeeded()) << run.out << run.err;

    TZbADOConnection conn;
    conn.SetConnectionString(home.ConnectionString());
    conn.SetLoginPrompt(false);
    conn.Open();
    TZbADOQuery q(&conn);
    q.SetSQLText("SELECT TC001 FROM ADMTC");
    q.Open();
    std::set<std::string> numbers;
    for (q.First(); !q.Eof(); q.Next()) {
        EXPECT_EQ(q.Fields(0).AsString().size(), 14u);
        numbers.insert(q.Fields(0).AsString());
    }
    EXPECT_EQ(q.RecordCount(), kRuns);
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kRuns));
    q.SetSQLText("SELECT COUNT(*) FROM ZBJOBS WHERE STATUS = 'FINISHED'");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), kRuns);
}

}  // namespace
}  // namespace zb
