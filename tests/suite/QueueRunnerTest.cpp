// The application server runs its queue: a job queued by the customs job
// form runs by itself and tells its receivers; a periodic job runs under a
// clock the test moves, each run with the dates of its own previous month;
// missed runs are run once; cancelling; a run killed with its server is
// marked interrupted, not run again; the overview in words and JSON.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CountingJobs.h"
#include "ReportCounter.h"
#include "platform/core/DateTime.h"
#include "platform/data/ZbADO.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// The path to a program built next to the test binary.
std::string Program(const char* name) { return (test::BuildBinDir() / name).string(); }

// Succeeds only when the program exited normally with a nonzero status, its error output contains
// says, and the single newline is the last character.
bool FailedWithOneLine(const test::ProgramRun& o, const std::string& says) {
    return WIFEXITED(o.status) && WEXITSTATUS(o.status) != 0 && o.err.find(says) != std::string::npos &&
           o.err.find('\n') == o.err.size() - 1;
}

// The search restarts one character after each match, so overlapping matches count: Count("aaa",
// "aa") is 2.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

using test::CountingJob;

Variant Daily(const Variant& params, const char* start) { return test::DailyCountingJob(params, start); }

class QueueRunnerTest : public ::testing::Test {
protected:
    // The test is skipped when the temporary home could not be made. The two libraries are copied
    // into the server folder's S_PKG so the server can load them, and the run log table that the
    // counting jobs write to is created.
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        for (const char* library : {"VTAJ52S.so", "TSTJ04S.so"})
            fs::copy_file(test::BuildBinDir() / library, home_.ServerFolder() / "S_PKG" / library);
        home_.Execute({test::kRunLogTable});
    }

    // Server commands always get "--database" appended, after the test's own arguments.
    test::ProgramRun Server(std::vector<std::string> args) const {
        args.insert(args.begin(), Program("vtaj52-appserver"));
        args.insert(args.end(), {"--database", home_.Database().string()});
        return test::RunProgram(args);
    }
    // Queues through the report counter object on the test's connection. A valid job number is 14
    // characters; otherwise the object's error text is printed. The id is returned either way.
    std::string Queue(const Variant& params) const {
        Variant server = suite::CreateReportCounter(home_.ConnectionString());
        const std::string id = server.Call("Request", {params}).ToString();
        EXPECT_EQ(id.size(), 14u) << server.Call("ErrorDescript").ToString();
        return id;
    }
    // The first column of the first row; ":J" is the job's identifier.
    std::string Value(const std::string& sql, const std::string& job = "") const {
        // Each call opens its own connection, so it sees what the server programs committed. J is
        // bound only when the SQL names it. No rows gives an empty string.
        TZbADOConnection conn;
        conn.SetConnectionString(home_.ConnectionString());
        conn.Open();
        TZbADOQuery q(&conn);
        q.SetSQLText(sql);
        if (q.FindParam("J")) q.ParamByName("J").SetAsString(job);
        q.Open();
        return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
    }
    // Returns the 14 characters after "queued as job ", whose own length is also 14. When the
    // phrase is missing it returns an empty string, which the callers' size checks reject.
    std::string Host(std::vector<std::string> args) const {
        args.insert(args.begin(), Program("vtaj52-host"));
        const test::ProgramRun o = test::RunProgram(args);
        EXPECT_TRUE(o.Succeeded()) << o.out << o.err;
        const auto at = o.out.find("queued as job ");
        return at == std::string::npos ? std::string() : o.out.substr(at + 14, 14);
    }

    test::TempSuiteHome home_;
};

// What the form queues runs by itself on the serving server, and the one
// receiver the form put in gets the run's message.
TEST_F(QueueRunnerTest, TheCustomsJobQueuedByItsFormRunsByItself) {
    // The daemon polls the queue every 200 and logs to server.log, which is printed when it fails
    // to start.
    test::AppServerDaemon daemon({"--database", home_.Database().string(), "--poll-interval", "200"},
                                 home_.Home() / "server.log");
    ASSERT_GT(daemon.Port(), 0) << test::ReadFile(home_.Home() / "server.log");
    // Run mode 0 with the notify box ticked and OK clicked, as a user would submit from the form.
    const std::string job = Host({"--range", "sp01=2026/08/01,2026/09/30", "--run-mode", "0", "--click",
                                  "frmVTAJ52:chkNotify", "--click", "frmVTAJ52:btnOk"});
    ASSERT_EQ(job.size(), 14u);
    std::string jobs;
    // Polls the job list every 100 ms, up to 150 times, about 15 seconds, until a job shows
    // finished.
    for (int i = 0; i < 150 && jobs.find(" finished ") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        jobs = Server({"jobs"}).out;
    }
    // The expected message is built from the number of DEMO rows dated within the queued range.
    const std::string rows =
        Value("SELECT COUNT(*) FROM CUSTB WHERE TB002 = 'DEMO' AND TB004 BETWEEN '20260801' AND '20260930'");
    const std::string captured = "已撷取 " + rows + " 笔海关资料";
    // A zero count would make the equalities below hold without anything being captured.
    EXPECT_NE(rows, "0");
    EXPECT_NE(jobs.find(job + "  VTAJ52   queued    finished   -"), std::string::npos) << jobs;
    EXPECT_NE(jobs.find("finished: " + captured), std::string::npos) << jobs;
    // Each captured row is tagged with the job number in TC001.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CUSTC WHERE TC001 = :J", job), rows);

    // The single notice goes to admin, Type 5, by message only ("YNN"), with the job, the captured
    // message and the company in its fields.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ADMTC"), "1");
    EXPECT_EQ(
        Value("SELECT TC003 FROM ADMTC"),
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"admin\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>");
    EXPECT_EQ(Value("SELECT TC002 || '|' || TC005 || '|' || TC006 || '|' || TC007 || '|' || TC008 || '|' || TC009 || "
                    "'|' || COMPANY FROM ADMTC"),
              "admin|N|海关资料采集完成|" + job + "|" + captured + "|4|DEMO");
    // The run record links to the notice by its 14-character number.
    const std::string notice = Value("SELECT TC001 FROM ADMTC");
    EXPECT_EQ(notice.size(), 14u);
    const test::ProgramRun runs = Server({"runs", job, "--json"});
    EXPECT_NE(runs.out.find("\"notice\":\"" + notice + "\""), std::string::npos) << runs.out;
    EXPECT_NE(runs.out.find("\"state\":\"finished\",\"message\":\"" + captured + "\""), std::string::npos) << runs.out;
}

// sp01 moves to the month before each run: three runs under a clock the test
// moves, each capturing the transactions of its own previous month; runs
// missed while no server ran are run once, as the latest of them.
TEST_F(QueueRunnerTest, APeriodicJobRunsWithTheDatesOfItsOwnPreviousMonth) {
    // The job is queued under a clock of 1 August 08:00. The inner scope ends the guard, so each
    // run below sets its own clock.
    std::string job;
    {
        test::EnvGuard clock("ZB_NOW", "20260801080000");
        job = Host({"--every", "month:1:5", "--at", "09:05", "--start", "20260801", "--times", "12", "--move",
                    "sp01=-1m:first,-1m:last"});
    }
    ASSERT_EQ(job.size(), 14u);
    const struct {
        const char* now;
        const char* from;
        const char* to;
    } runs[] = {{"20260805091000", "20260701", "20260731"},
                {"20260905090600", "20260801", "20260831"},
                {"20261005120000", "20260901", "20260930"},
                // October and November were missed: one run, for the latest.
                {"20261206000000", "20261101", "20261130"}};
    // This counts the queue runs made, so the nth loop reads RUNNO n: the December run is queue
    // run 4, though it is the fifth scheduled date.
    int ran = 0;
    for (const auto& r : runs) {
        SCOPED_TRACE(r.now);
        test::EnvGuard clock("ZB_NOW", r.now);
        const test::ProgramRun o = Server({"run"});
        ASSERT_TRUE(o.Succeeded()) << o.err;
        EXPECT_EQ(Count(o.out, "of job " + job + " finished"), 1) << o.out;
        ++ran;
        // The capture holds the run's own month and all of it.
        EXPECT_EQ(Value("SELECT MIN(TC005) || '..' || MAX(TC005) FROM CUSTC WHERE TC001 = :J", job).substr(0, 6),
                  std::string(r.from).substr(0, 6));
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CUSTC WHERE TC001 = :J", job),
                  Value(std::string("SELECT COUNT(*) FROM CUSTB WHERE TB002 = 'DEMO' AND TB004 BETWEEN '") + r.from +
                        "' AND '" + r.to + "'"));
        // The conditions each run actually used are stored with the run, so the moved sp01 can be
        // read back per run.
        const Variant values = Variant::FromJson(
            Value("SELECT CONDITIONS FROM ZBQUEUERUNS WHERE JOBID = :J AND RUNNO = " + std::to_string(ran), job));
        EXPECT_EQ(NarrowTexts(values[1]).ToJson(), RangeValue(r.from, r.to).ToJson());
        // Run again at the same moment: nothing more is due.
        EXPECT_NE(Server({"run"}).out.find("no job was due"), std::string::npos);
    }
    // Four runs were made, since the two missed months gave only one run.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZBJOBRUNS WHERE JOBID = :J", job), "4") << "the library ran four times";

    test::EnvGuard clock("ZB_NOW", "20261206000000");
    const test::ProgramRun listed = Server({"runs", job});
    EXPECT_NE(listed.out.find("every month on day 5 at 09:05 from 2026-08-01, 12 runs): scheduled"), std::string::npos)
        << listed.out;
    // Queue run 4 was due 5 December 09:05 and started 6 December 00:00.
    EXPECT_NE(listed.out.find("\n4    2026-12-05 09:05:00  2026-12-06 00:00:00"), std::string::npos) << listed.out;
    // What the job was queued with: the dates worked out for its first run.
    const test::ProgramRun shown = Server({"show", job});
    // An rfind at position 0 returning 0 checks that the output starts with this line.
    EXPECT_EQ(shown.out.rfind("job " + job +
                                  " (VTAJ52, periodic, every month on day 5 at 09:05 from 2026-08-01, 12 runs): "
                                  "scheduled\n",
                              0),
              0u)
        << shown.out;
    // Show reports the values stored at queuing, the dates for the first run (July), not those of
    // the latest run.
    EXPECT_NE(shown.out.find("sp01 \"撷取数据日期\": 20260701 .. 20260731\n"), std::string::npos) << shown.out;
    const test::ProgramRun shownJson = Server({"show", job, "--json"});
    EXPECT_NE(shownJson.out.find(",\"params\":{\"t\":\"array\""), std::string::npos) << shownJson.out;
    EXPECT_NE(shownJson.out.find(",\"description\":[\"program VTAJ52"), std::string::npos) << shownJson.out;
    // Counting from August as run 1, January is the sixth scheduled date and February the seventh,
    // each with the month before it.
    const test::ProgramRun coming = Server({"next-runs", job, "--count", "2"});
    EXPECT_NE(coming.out.find("\n6      2027-01-05 09:05:00  sp01 20261201..20261231\n"
                              "7      2027-02-05 09:05:00  sp01 20270101..20270131\n"),
              std::string::npos)
        << coming.out;
    const test::ProgramRun json = Server({"next-runs", job, "--count", "1", "--json"});
    EXPECT_NE(json.out.find("\"coming_runs\":[\n  {\"run\":6,\"due\":\"2027-01-05 09:05:00\",\"run_date\":\"20270105\","
                            "\"conditions\":{\"sp01\":\"20261201..20261231\"}}]"),
              std::string::npos)
        << json.out;
}

TEST_F(QueueRunnerTest, JobsRunAtTheirTimeAndCancelledOnesNotAtAll) {
    // The due time is built from date and time parts, the same way the server's clock is read.
    const double noon = EncodeDate(2026, 12, 13) + EncodeTime(12, 0, 0, 0);
    test::EnvGuard clock("ZB_NOW", "20261213100000");
    // Five jobs: one queued to run now, one at noon, one that asks to fail, one daily from the
    // 14th, and one that is cancelled before any run.
    const std::string now = Queue(CountingJob(TQueueMode::Queue, noon));
    const std::string later = Queue(CountingJob(TQueueMode::AtTime, noon));
    const std::string failing = Queue(CountingJob(TQueueMode::RealTime, noon, 0, "fail"));
    const std::string daily = Queue(Daily(CountingJob(TQueueMode::AtTime, noon), "20261214"));
    const std::string cancelled = Queue(CountingJob(TQueueMode::Queue, noon));

    // The job is cancelled before any server run, so it never reaches the run log.
    const test::ProgramRun cancel = Server({"cancel", cancelled});
    EXPECT_TRUE(cancel.Succeeded()) << cancel.err;
    EXPECT_EQ(cancel.out, "job " + cancelled + " cancelled\n");
    const test::ProgramRun jobs = Server({"jobs"});
    // The waiting job shows 10:00, the clock time at queuing; the daily one shows its first date
    // at 09:00; the cancelled one shows no time.
    for (const std::string& line : {now + "  TSTJ04   queued    waiting    2026-12-13 10:00:00  0     -",
                                    later + "  TSTJ04   queued    scheduled  2026-12-13 12:00:00  0     -",
                                    daily + "  TSTJ04   periodic  scheduled  2026-12-14 09:00:00  0     -",
                                    cancelled + "  TSTJ04   queued    cancelled  -                    0     -"})
        EXPECT_NE(jobs.out.find(line), std::string::npos) << line << "\n" << jobs.out;

    // At 10:00 the queued job finishes and the failing one fails. The noon job is not yet due, so
    // only one run finishes.
    const test::ProgramRun first = Server({"run", "--json"});
    EXPECT_EQ(Count(first.out, "\"state\":\"finished\""), 1) << first.out;
    EXPECT_EQ(Count(first.out, "\"state\":\"failed\",\"message\":\"asked to fail; see the count\""), 1) << first.out;
    {
        test::EnvGuard noon2("ZB_NOW", "20261214091500");
        const test::ProgramRun second = Server({"run"});
        // At 09:15 on the 14th both the noon job of the 13th and the daily job's first run are
        // due, and they run in that order.
        EXPECT_EQ(second.out, "run 1 of job " + later + " finished: counted " + later + "\nrun 1 of job " + daily +
                                  " finished: counted " + daily + "\n");
        // Cancelling the daily job after its first run keeps its later dates from running.
        EXPECT_TRUE(Server({"cancel", daily}).Succeeded());
    }
    test::EnvGuard week("ZB_NOW", "20261220091500");
    // On the 20th, six daily dates have passed, but the cancelled job runs none of them.
    EXPECT_NE(Server({"run"}).out.find("no job was due"), std::string::npos);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUNLOG WHERE JOBID = :J", cancelled), "0");
    // The run log has four entries: the immediate job, the failing one, the noon one and the daily
    // one.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUNLOG"), "4");
    EXPECT_EQ(Value("SELECT STATUS FROM ZBJOBS WHERE JOBID = :J", failing), "FAILED");
    // The daily job's number text is the first eight characters of its job number followed by
    // 0001.
    EXPECT_EQ(Value("SELECT NUMBERTEXT FROM RUNLOG WHERE JOBID = :J", daily), daily.substr(0, 8) + "0001");

    const struct {
        std::string job;
        const char* says;
    } refusals[] = {
        {daily, "has ended (cancelled)"},
        {now, "has ended (finished)"},
        {"20991231000001", "there is no job \"20991231000001\""},
    };
    // Cancelling refuses jobs that have already ended, whether by cancel or by finishing, and job
    // numbers that do not exist.
    for (const auto& r : refusals) EXPECT_TRUE(FailedWithOneLine(Server({"cancel", r.job}), r.says)) << r.says;
    const test::ProgramRun json = Server({"jobs", "--json"});
    EXPECT_NE(json.out.find("{\"job\":\"" + daily +
                            "\",\"program\":\"TSTJ04\",\"user\":\"admin\",\"company\":\"DEMO\",\"kind\":\"periodic\","
                            "\"state\":\"cancelled\",\"schedule\":\"every day at 09:00 from 2026-12-14\""),
              std::string::npos)
        << json.out;
}

// A job queued by a form without the receivers dialog carries the number of
// its notification group: the user who queued it is told by message, by
// short message (the pager call), by both, or not at all, and no run reads
// the number as receivers that failed.
TEST_F(QueueRunnerTest, TheNotificationGroupsNumberTellsTheUserWhoQueued) {
    const double noon = EncodeDate(2026, 12, 13) + EncodeTime(12, 0, 0, 0);
    // The clock is at noon, so each queued job is due on the next run.
    test::EnvGuard clock("ZB_NOW", "20261213120000");
    const struct {
        TAlarmChoice choice;
        const char* flags;  // empty: nobody is told
    } choices[] = {{TAlarmChoice::Nobody, ""},
                   {TAlarmChoice::Message, "YNN"},
                   {TAlarmChoice::Pager, "NYN"},
                   {TAlarmChoice::MessageAndPager, "YYN"}};
    std::vector<std::string> jobs;
    for (const auto& c : choices)
        jobs.push_back(Queue(CountingJob(TQueueMode::Queue, noon, 0, "ok", Variant(static_cast<int>(c.choice)))));
    const test::ProgramRun ran = Server({"run"});
    ASSERT_TRUE(ran.Succeeded()) << ran.err;
    // No run treats the number as a receivers list that could not be told.
    EXPECT_EQ(ran.out.find("not told"), std::string::npos) << ran.out;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(choices[i].flags);
        EXPECT_EQ(Value("SELECT STATUS FROM ZBJOBS WHERE JOBID = :J", jobs[i]), "FINISHED");
        const std::string notice = Value("SELECT NOTICE FROM ZBQUEUERUNS WHERE JOBID = :J", jobs[i]);
        const std::string receivers = Value("SELECT TC003 FROM ADMTC WHERE TC001 = :J", notice);
        // The Nobody choice leaves the run with no notice, so its receivers lookup is empty and
        // skipped.
        if (*choices[i].flags == '\0') {
            EXPECT_EQ(notice, "");
            continue;
        }
        EXPECT_EQ(receivers, std::string("<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"admin\" Name=\"\" "
                                         "Type=\"5\" Msg=\"") +
                                 choices[i].flags + "\"/></Root>");
    }
    // There are three notices, one for each choice except Nobody.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ADMTC"), "3");
}

// A server killed during a run: the next server of its name marks the run
// interrupted and moves the job on without running that run again; a server
// of that name still running keeps its run.
TEST_F(QueueRunnerTest, ARunKilledWithItsServerIsInterruptedNotRunAgain) {
    test::EnvGuard clock("ZB_NOW", "20261213100000");
    // Both jobs are due at 09:00, before the clock's 10:00, so the daemon starts them as soon as
    // it polls.
    const double due = EncodeDate(2026, 12, 13) + EncodeTime(9, 0, 0, 0);
    const std::string once = Queue(CountingJob(TQueueMode::Queue, due, 60000));
    const std::string daily = Queue(Daily(CountingJob(TQueueMode::AtTime, due, 60000), "20261213"));
    // The daemon is named alpha and given two runners, so both jobs can be running at once.
    test::AppServerDaemon daemon({"--database", home_.Database().string(), "--name", "alpha", "--runners", "2"},
                                 home_.Home() / "server.log");
    ASSERT_GT(daemon.Port(), 0);
    std::string running;
    // Waits up to about 10 seconds for both runs to be marked RUNNING.
    for (int i = 0; i < 100 && running != "2"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        running = Value("SELECT COUNT(*) FROM ZBQUEUERUNS WHERE STATE = 'RUNNING'");
    }
    ASSERT_EQ(running, "2") << test::ReadFile(home_.Home() / "server.log");
    EXPECT_NE(Server({"jobs"}).out.find(once + "  TSTJ04   queued    running "), std::string::npos);
    // The server is alive: its runs are its own.
    EXPECT_NE(Server({"run", "--name", "alpha"}).out.find("no job was due"), std::string::npos);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZBQUEUERUNS WHERE STATE = 'RUNNING'"), "2");

    daemon.Kill();
    // Runs left by a killed server are recovered only by a server of the same name. Beta sees
    // nothing due and leaves them RUNNING.
    const test::ProgramRun again = Server({"run", "--name", "beta"});
    EXPECT_NE(again.out.find("no job was due"), std::string::npos) << "another name leaves them: " << again.out;
    // Alpha marks both runs interrupted. The one-off job becomes FAILED; the daily job moves to
    // its next date, 14 December 09:00.
    const test::ProgramRun recovered = Server({"run", "--name", "alpha"});
    EXPECT_EQ(Count(recovered.out, " interrupted: the server ended during the run"), 2) << recovered.out;
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZBQUEUERUNS WHERE STATE = 'INTERRUPTED'"), "2");
    EXPECT_EQ(Value("SELECT STATUS FROM ZBJOBS WHERE JOBID = :J", once), "FAILED");
    EXPECT_EQ(Value("SELECT STATUS || ' ' || NEXTRUN FROM ZBJOBS WHERE JOBID = :J", daily),
              "QUEUED 2026-12-14 09:00:00");
    // Neither run was started again.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUNLOG"), "0");
    // No new queue run was added, so the interrupted runs were not repeated.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZBQUEUERUNS"), "2");
    const test::ProgramRun runs = Server({"runs", once});
    EXPECT_NE(runs.out.find("interrupted  alpha"), std::string::npos) << runs.out;
}

TEST_F(QueueRunnerTest, TheCommandsSayWhatIsWrongInOneLine) {
    // This database file does not exist, and it must still not exist after the commands are
    // refused.
    const std::string missing = (home_.Home() / "missing.db").string();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"list", "--database", missing}, "missing.db does not exist"},
        {{"jobs", "--connect", "DRIVER=" + FindSqliteOdbcDriver() + ";Database=" + missing},
         "missing.db does not exist"},
        {{"runs"}, "runs needs a job number"},
        {{"runs", "1", "2"}, "unexpected argument \"2\""},
        {{"jobs", "--port", "1"}, "--port is not an option of jobs"},
        {{"next-runs", "1", "--count", "0"}, "--count needs a number"},
        {{"runs", "20991231000001"}, "there is no job \"20991231000001\""},
    };
    // List and jobs carry their own database or connect option, so "--database" is added only to
    // the other commands.
    for (const auto& c : cases) {
        std::vector<std::string> args = {Program("vtaj52-appserver")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.args.front() != "list" && c.args.front() != "jobs")
            args.insert(args.end(), {"--database", home_.Database().string()});
        EXPECT_TRUE(FailedWithOneLine(test::RunProgram(args), c.says)) << c.says;
    }
    EXPECT_FALSE(fs::exists(missing)) << "no database is made on the way";
    // ZB_NOW must be 14 digits as yyyymmddHHMMSS; a dashed date is refused in one line.
    test::EnvGuard clock("ZB_NOW", "2026-12-13");
    EXPECT_TRUE(FailedWithOneLine(Server({"jobs"}), "ZB_NOW needs a time yyyymmddHHMMSS, not \"2026-12-13\""));
}

}  // namespace
}  // namespace zb
