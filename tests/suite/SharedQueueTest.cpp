// Two application servers on one database run its queue: 200 due jobs, each
// run exactly once, by one server or the other — on the embedded SQLite
// database and on a PostgreSQL server of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "CountingJobs.h"
#include "ReportCounter.h"
#include "platform/core/DateTime.h"
#include "platform/data/ZbADO.h"
#include "support/TempPostgres.h"
#include "support/TempSuiteHome.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// Enough jobs that both servers, polling one queue, are each expected to run some of them, as
// checked below.
constexpr int kJobs = 200;
// Given only to the first job; after the run ADMTC must hold exactly one row, with this text in
// TC003.
constexpr const char* kReceivers =
    "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"admin\" Name=\"管理员\" Type=\"1\" Msg=\"YNN\"/></Root>";

// With false the case runs on the home's embedded SQLite database. With true it runs on a
// PostgreSQL server that is started once and shared by every case of the suite.
class SharedQueueTest : public ::testing::TestWithParam<bool> {
protected:
    // Stops the shared PostgreSQL server after the last case; each case only gets a fresh database
    // on it.
    static void TearDownTestSuite() { postgres_.reset(); }

    bool OnPostgres() const { return GetParam(); }

    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        fs::copy_file(test::BuildBinDir() / "TSTJ04S.so", home_.ServerFolder() / "S_PKG" / "TSTJ04S.so");
        if (OnPostgres()) {
            // Made by the first PostgreSQL case. If it fails to start, that case and every later
            // PostgreSQL case is skipped.
            if (!postgres_) postgres_ = std::make_unique<test::TempPostgres>();
            if (!postgres_->Ready()) GTEST_SKIP() << postgres_->Error();
            // A new database for each case, named queue1, queue2 and so on from the static
            // counter, so no case sees another's jobs.
            connection_ = postgres_->NewDatabase("queue" + std::to_string(++databases_));
            // database_ always holds two words, an option and its value, which the servers and the
            // jobs listing below take as they are.
            database_ = {"--connect", connection_};
        } else {
            connection_ = home_.ConnectionString();
            database_ = {"--database", home_.Database().string()};
        }
        conn_.SetConnectionString(connection_);
        conn_.Open();
        // RUNLOG is where the counting jobs record each run by JOBID and PID, the test's own count
        // beside the server's tables.
        conn_.Execute(test::kRunLogTable);
        // ADMTC and ADMTD are created here only on PostgreSQL, yet the ADMTC checks run on both
        // databases.
        if (OnPostgres()) {
            conn_.Execute(
                "CREATE TABLE ADMTC (TC001 VARCHAR(14) NOT NULL PRIMARY KEY, TC002 VARCHAR(40), TC003 TEXT,"
                " TC004 VARCHAR(17), TC005 VARCHAR(1), TC006 VARCHAR(200), TC007 TEXT, TC008 TEXT, TC009 VARCHAR(4),"
                " COMPANY VARCHAR(40), CREATOR VARCHAR(40), CREATE_DATE VARCHAR(17), FLAG INTEGER)");
            conn_.Execute(
                "CREATE TABLE ADMTD (TD001 VARCHAR(14) NOT NULL PRIMARY KEY, TD002 VARCHAR(40), TD004 VARCHAR(17))");
        }
    }

    std::int64_t Number(const std::string& sql) {
        TZbADOQuery q(&conn_);
        q.SetSQLText(sql);
        q.Open();
        // Reads the first column of the first row; every query passed here is a COUNT, which
        // always returns one row.
        return q.Fields(0).AsInteger();
    }
    std::string Text(const std::string& sql) {
        TZbADOQuery q(&conn_);
        q.SetSQLText(sql);
        q.Open();
        // An empty result gives an empty string instead of reading a missing row.
        return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
    }
    std::unique_ptr<test::AppServerDaemon> Server(const char* name) {
        std::vector<std::string> options = database_;
        // The name is what ZBQUEUERUNS.SERVER records, so the share check can tell alpha's runs
        // from beta's.
        options.insert(options.end(), {"--name", name, "--poll-interval", "100"});
        auto daemon = std::make_unique<test::AppServerDaemon>(options, home_.Home() / (std::string(name) + ".log"));
        // A port of 0 means the server never reported listening; its log is shown with the
        // failure.
        EXPECT_GT(daemon->Port(), 0) << test::ReadFile(home_.Home() / (std::string(name) + ".log"));
        return daemon;
    }

    static std::unique_ptr<test::TempPostgres> postgres_;
    static int databases_;
    test::TempSuiteHome home_;
    std::string connection_;
    std::vector<std::string> database_;
    TZbADOConnection conn_;
};
std::unique_ptr<test::TempPostgres> SharedQueueTest::postgres_;
int SharedQueueTest::databases_ = 0;

TEST_P(SharedQueueTest, TwoServersRunEachDueJobOnce) {
    // All due at one moment, a few seconds on, when both servers are looking.
    const double due = Now() + 3.0 / 86400;
    {
        // All jobs are queued before any server runs, so both servers find all 200 already
        // waiting.
        Variant server = suite::CreateReportCounter(connection_);
        for (int i = 0; i < kJobs; ++i) {
            const Variant job = test::CountingJob(TQueueMode::AtTime, due, 5, "ok", i == 0 ? kReceivers : "");
            // An accepted request answers with a 14-character job number; any other reply fails
            // the case and shows the server's error text.
            ASSERT_EQ(server.Call("Request", {job}).ToString().size(), 14u) << server.Call("ErrorDescript").ToString();
        }
    }
    {
        // due is Now() plus 3/86400, three seconds when Now() counts days, so both daemons should
        // be polling before it arrives.
        auto alpha = Server("alpha");
        auto beta = Server("beta");
        // Polls at most 1200 times at 100 ms, two minutes in all, until all 200 are FINISHED.
        // Leaving the block destroys both daemons before the checks read the database.
        for (int i = 0; i < 1200 && Number("SELECT COUNT(*) FROM ZBJOBS WHERE STATUS = 'FINISHED'") < kJobs; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The job library's own count and the server's records agree: every job once.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM RUNLOG"), kJobs);
    // Equal COUNT and COUNT DISTINCT on JOBID mean no job ran twice and none was missed.
    EXPECT_EQ(Number("SELECT COUNT(DISTINCT JOBID) FROM RUNLOG"), kJobs);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ZBQUEUERUNS WHERE STATE = 'FINISHED'"), kJobs);
    EXPECT_EQ(Number("SELECT COUNT(DISTINCT JOBID) FROM ZBQUEUERUNS"), kJobs);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ZBJOBS WHERE STATUS = 'FINISHED' AND RUNCOUNT = 1"), kJobs);
    // Both servers took their share.
    const std::int64_t byAlpha = Number("SELECT COUNT(*) FROM ZBQUEUERUNS WHERE SERVER = 'alpha'");
    // Strictly between 0 and 200 means alpha ran at least one job and beta ran at least one.
    EXPECT_GT(byAlpha, 0);
    EXPECT_LT(byAlpha, kJobs);
    // Two distinct process ids show that the jobs ran in two separate server processes.
    EXPECT_EQ(Number("SELECT COUNT(DISTINCT PID) FROM RUNLOG"), 2);
    // The receivers of the first job have their message, once.
    EXPECT_EQ(Number("SELECT COUNT(*) FROM ADMTC"), 1);
    EXPECT_EQ(Text("SELECT TC003 FROM ADMTC"), kReceivers);
    EXPECT_EQ(Text("SELECT TC006 FROM ADMTC"), "TSTJ04") << "a program without a definition of its own";

    test::ProgramRun jobs = test::RunProgram(
        {(test::BuildBinDir() / "vtaj52-appserver").string(), "jobs", "--json", database_[0], database_[1]});
    EXPECT_TRUE(jobs.Succeeded()) << jobs.err;
    int finished = 0;
    // Counts finished jobs by the state key followed directly by schedule in the JSON; p + 1 moves
    // past the match just found.
    for (auto p = jobs.out.find("\"state\":\"finished\",\"schedule\""); p != std::string::npos;
         p = jobs.out.find("\"state\":\"finished\",\"schedule\"", p + 1))
        ++finished;
    EXPECT_EQ(finished, kJobs);
}

// Cases are named SQLite for false and PostgreSQL for true.
INSTANTIATE_TEST_SUITE_P(SQLiteAndPostgreSQL, SharedQueueTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSQL" : "SQLite"; });

}  // namespace
}  // namespace zb
