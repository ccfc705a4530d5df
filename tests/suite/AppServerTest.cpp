// The application server across process boundaries: the daemon serving a
// client in this process, and the same object made here by its ProgID, both
// storing into one suite database.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "env/OrkelINI.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/data/ZbADO.h"
#include "platform/remote/ClientDataSet.h"
#include "platform/remote/ComObj.h"
#include "platform/remote/SocketConnection.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb {
namespace {

// The ProgID under which the fixture registers the in-process server and the server name the
// socket connection asks the daemon for; the suite-home and direct-run tests also create the
// object by it.
constexpr const char* kProgID = "ReportCounterS.dmReportCounter";

// The daemon program in the build's binary folder; it serves sockets and also answers the "list"
// command, "--help" and the argument checks below.
std::string AppServerProgram() { return (test::BuildBinDir() / "vtaj52-appserver").string(); }

// A job parameter array as the option form builds it: environment 1..12,
// captions and values 1..3, and a periodic schedule behind them.
Variant SampleParams(const std::string& user) {
    // Environment slots run from 1 to 12. The listing checks expect runmode "2" and runtime
    // "2026-03-05 10:30:15", which are the values put in slots 10 and 11.
    Variant env = VarArrayCreate({1, 12});
    env[1] = Variant("VTAJ52");
    env[2] = Variant(12);
    env[3] = Variant(3);
    env[4] = Variant("DEMO");
    // The user goes in as a wide string, so a name such as the one the socket test passes survives
    // the round trip through JSON.
    env[5] = Variant::Wide(user);
    env[6] = Variant("DEMODB");
    env[7] = Variant::Date(EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0));
    env[8] = Variant("VTAJ52S.Class1");
    env[9] = Variant("B");
    env[10] = Variant(2);
    env[11] = Variant::Date(EncodeDate(2026, 3, 5) + EncodeTime(10, 30, 15, 0));
    env[12] = Variant(std::string());
    Variant captions = VarArrayCreate({1, 3});
    captions[1] = VarArrayOf({Variant::Wide("日期范围"), Variant("edRange")});
    captions[2] = VarArrayOf({Variant::Wide("记录"), Variant("chkLog")});
    captions[3] = VarArrayOf({Variant::Wide("打印日期"), Variant("edPrintDate")});
    Variant values = VarArrayCreate({1, 3});
    values[1] = RangeValue("20260101", "20260131");
    values[2] = Variant("Y");
    values[3] = Variant(std::string());
    Variant schedule = ScheduleRecord("10:30", PeriodDays("1"), CycleRange("20260305", TCycleEnd::AfterRuns, "3"));
    // The outer array is zero-based: 0 environment, 1 captions, 2 values, 3 schedule, 4
    // conditions. The tests below index it that way, for example huge[2][2] for the second option
    // value and params[3] for the schedule.
    return VarArrayOf({env, captions, values, schedule, ConditionMap({})});
}

// Each test gets its own temporary folder holding an empty SQLite file, a temporary registry, and
// ZB_SUITE_DB pointing at that same file.
class AppServerTest : public ::testing::Test {
protected:
    // The skip happens before any file is made, so a machine without the driver reports skipped
    // tests, not failures.
    void SetUp() override {
        if (FindSqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
        db_ = (dir_.Path() / "suite.db").string();
        MakeDatabase(db_);
    }
    // An empty SQLite file: the server makes its tables, not its database.
    static void MakeDatabase(const std::string& file) {
        TZbADOConnection conn;
        conn.SetConnectionString(SqliteConnectionString(file));
        conn.Open();
    }
    // Each call writes the ProgID's entry into the temporary registry before creating the object,
    // so CreateOleObject loads ReportCounterS.so from the build into this process.
    Variant InProcessServer() {
        registry_.Write("[HKEY_CLASSES_ROOT\\" + std::string(kProgID) +
                        "]\nLibrary=" + (test::BuildBinDir() / "ReportCounterS.so").string() + "\n");
        return CreateOleObject(kProgID);
    }
    // The exit status is checked, but the output is returned either way, so a failing listing
    // still shows up in the messages of the caller's checks.
    std::string List() {
        test::ProgramRun r = test::RunProgram({AppServerProgram(), "list", "--database", db_});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    test::TempDir dir_;
    test::TempRegistry registry_;
    std::string db_;
    // dir_ is declared before dbEnv_, so it exists when this initializer builds the path. The path
    // is the same as db_, which SetUp assigns only later.
    test::EnvGuard dbEnv_{"ZB_SUITE_DB", (dir_.Path() / "suite.db").string()};
};

// Counts overlapping occurrences, because each search resumes one character past the last hit:
// Count("aaa", "aa") is 2. An empty part matches at every position, giving text.size() + 1.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

// Sends one parameter array twice, through the daemon and in process, and checks that both land in
// the database identically.
TEST_F(AppServerTest, RequestOverTheSocketAndInProcessAreStoredAlike) {
    std::string today = FormatDateTime("yyyymmdd", Now());
    Variant params = SampleParams("管理员");
    std::string remoteAnswer;
    {
        // The block ends the socket connection and then the daemon before the in-process server
        // opens the same database file.
        test::AppServerDaemon daemon(db_);
        ASSERT_GT(daemon.Port(), 0) << "the daemon did not say where it listens";
        TSocketConnection conn;
        conn.SetAddress("127.0.0.1");
        conn.SetPort(daemon.Port());
        conn.SetServerName(kProgID);
        Variant server = conn.AppServer();
        EXPECT_EQ(server.Get("SQLType").ToInt(), 1);  // not SQL Server
        // The answer is kept outside the block so it can be checked after the daemon has stopped.
        remoteAnswer = server.Call("Request", {params}).ToString();
        // A malformed array is refused with a reason, not stored.
        EXPECT_EQ(server.Call("Request", {Variant("junk")}).ToString(), "ERROR");
        EXPECT_NE(server.Call("ErrorDescript").ToString(), "");
    }
    // An accepted job answers with 14 characters, the first 8 of which are today's date as
    // yyyymmdd.
    ASSERT_EQ(remoteAnswer.size(), 14u);
    EXPECT_EQ(remoteAnswer.substr(0, 8), today);

    Variant local = InProcessServer();
    std::string localAnswer = local.Call("Request", {params}).ToString();
    ASSERT_EQ(localAnswer.size(), 14u);
    EXPECT_EQ(localAnswer.substr(0, 8), today);
    // Both answers start with the same date, so this string comparison compares the 6 characters
    // after it: the later job numbers higher.
    EXPECT_GT(localAnswer, remoteAnswer);  // numbered on in the day

    std::string listed = List();
    // A count of 2 for this exact text means both requests stored the same JSON, byte for byte.
    std::string stored = "\"params\":" + params.ToJson();
    EXPECT_EQ(Count(listed, stored), 2) << listed;
    EXPECT_EQ(Count(listed, "\"jobid\":\""), 2);
    EXPECT_NE(listed.find("\"jobid\":\"" + remoteAnswer + "\""), std::string::npos);
    EXPECT_NE(listed.find("\"jobid\":\"" + localAnswer + "\""), std::string::npos);
    EXPECT_EQ(Count(listed, "\"runmode\":\"2\""), 2);
    EXPECT_EQ(Count(listed, "\"runtime\":\"2026-03-05 10:30:15\""), 2);
    // The stored schedule is the pair of outer elements 3 and 4, the schedule record together with
    // the condition map.
    EXPECT_EQ(Count(listed, "\"schedule\":" + VarArrayOf({params[3], params[4]}).ToJson()), 2);
    EXPECT_EQ(Count(listed, "\"status\":\"QUEUED\""), 2);
    // The stored array reads back as the very array sent.
    auto p = listed.find(stored);
    ASSERT_NE(p, std::string::npos);
    EXPECT_TRUE(Variant::FromJson(listed.substr(p + 9, params.ToJson().size())) == params);
}

// A queued job that could never run, or that would swell every listing, is
// refused when it is sent, with the reason for ErrorDescript.
TEST_F(AppServerTest, AJobTheServerCannotKeepIsRefusedWithItsReason) {
    Variant server = InProcessServer();
    Variant huge = SampleParams("admin");
    // Replaces the second option value with 5 << 20 = 5,242,880 characters.
    huge[2][2] = Variant(std::string(5u << 20, 'x'));
    Variant unreadable = SampleParams("admin");
    // A weekly period given 9 as its second argument; the expected reason names the weekday.
    unreadable[3] = ScheduleRecord("10:30", PeriodWeeks("1", 9), CycleRange("20260305", TCycleEnd::Never));
    Variant ended = SampleParams("admin");
    // The cycle starts on 20260305 but ends on 20260101, so no run date falls inside it.
    ended[3] = ScheduleRecord("10:30", PeriodDays("1"), CycleRange("20260305", TCycleEnd::OnDate, "20260101"));
    const struct {
        Variant params;
        const char* says;
    } cases[] = {
        {huge, "the job is too large to keep: its parameters take"},
        {unreadable, "the job's schedule cannot give run dates: the weekday"},
        {ended, "the job's schedule has no run within its cycle range"},
    };
    // Each refusal answers "ERROR", and ErrorDescript must contain the case's reason. The second
    // ErrorDescript call only feeds the failure message, so it relies on the description staying
    // the same between calls.
    for (const auto& c : cases) {
        EXPECT_EQ(server.Call("Request", {c.params}).ToString(), "ERROR") << c.says;
        EXPECT_NE(server.Call("ErrorDescript").ToString().find(c.says), std::string::npos)
            << server.Call("ErrorDescript").ToString();
    }
    // After three refusals the listing holds no job at all.
    EXPECT_EQ(Count(List(), "\"jobid\":\""), 0);
}

TEST_F(AppServerTest, RegisteredJobCarriesItsOutcome) {
    Variant server = InProcessServer();
    // Request1 takes the workstation as a second argument; the listing shows such a job with
    // jobkind "R" and that workstation.
    std::string answer = server.Call("Request1", {SampleParams("u1"), Variant("WS01")}).ToString();
    ASSERT_EQ(answer.size(), 14u);
    std::vector<Variant> args = {Variant(answer), Variant("I;000004;done"), Variant::Date(EncodeDate(2026, 3, 6))};
    // CallRef takes the arguments as a vector it may write back into, so they must be a named
    // lvalue.
    server.CallRef("UpdateStatus1", args);
    std::string listed = List();
    EXPECT_NE(listed.find("\"jobkind\":\"R\""), std::string::npos) << listed;
    EXPECT_NE(listed.find("\"workstation\":\"WS01\""), std::string::npos);
    EXPECT_NE(listed.find("\"status\":\"FINISHED\",\"messages\":\"I;000004;done\""), std::string::npos);
    // A date with no time of day lists as midnight.
    EXPECT_NE(listed.find("\"finish_date\":\"2026-03-06 00:00:00\""), std::string::npos);
}

// Plans are keyed by name, user and program. An empty answer means success and any other text is a
// refusal.
TEST_F(AppServerTest, PlansAreKeptPerUserAndProgram) {
    Variant server = InProcessServer();
    // The fields are: name, creator, creation date, program, control list (read back as
    // SCONDITION), values (VCONDITION), and the flag that allows overwriting.
    auto plan = [](const std::string& name, const std::string& user, const std::string& values, bool replace) {
        return VarArrayOf({Variant(name), Variant(user), Variant("20260311"), Variant("VTAJ52"),
                           Variant("edA.text;chkB.checked;"), Variant(values), Variant(replace)});
    };
    auto key = [](const std::string& name, const std::string& user) {
        return VarArrayOf({Variant(name), Variant(user), Variant("VTAJ52")});
    };
    // The name contains quotes and SQL text; the test later finds it again by FindKey as a plain
    // key, which shows it was stored literally.
    const std::string tricky = "it's'; DROP TABLE GENES;--";
    EXPECT_EQ(server.Call("InsertConTable", {plan("月报", "u1", "A|Y", false)}).ToString(), "");
    EXPECT_EQ(server.Call("InsertConTable", {plan(tricky, "u1", "B|N", false)}).ToString(), "");
    // The same name under another user is a different key, so this is accepted.
    EXPECT_EQ(server.Call("InsertConTable", {plan("月报", "u2", "C|N", false)}).ToString(), "");
    // Same key without Replace is refused; with Replace it overwrites.
    EXPECT_NE(server.Call("InsertConTable", {plan("月报", "u1", "X|X", false)}).ToString(), "");
    EXPECT_EQ(server.Call("InsertConTable", {plan("月报", "u1", "D|Y", true)}).ToString(), "");
    EXPECT_NE(server.Call("InsertConTable", {Variant("not an array")}).ToString(), "");

    // LoadTable selects the user's plans for the program. The dataset then reads them through
    // provider "pvdConSave" of the same server object, and the index on the three key fields is
    // what FindKey searches.
    auto load = [&](const std::string& user) {
        EXPECT_EQ(server.Call("LoadTable", {VarArrayOf({Variant(user), Variant("VTAJ52")})}).ToString(), "");
        auto ds = std::make_unique<TClientDataSet>();
        ds->SetAppServer(server);
        ds->SetProviderName("pvdConSave");
        ds->SetIndexFieldNames("NCONDITION;CREATOR;PROGRAMME");
        ds->Open();
        return ds;
    };
    auto ds = load("u1");
    // u1 keeps two plans: "月报", overwritten to "D|Y", and the tricky one. Neither refused insert
    // added a row.
    ASSERT_EQ(ds->RecordCount(), 2);
    ASSERT_TRUE(ds->FindKey({Variant("月报"), Variant("u1"), Variant("VTAJ52")}));
    EXPECT_EQ(ds->FieldByName("VCONDITION").AsString(), "D|Y");
    EXPECT_EQ(ds->FieldByName("SCONDITION").AsString(), "edA.text;chkB.checked;");
    EXPECT_EQ(ds->FieldByName("CREATE_DATE").AsString(), "20260311");
    EXPECT_TRUE(ds->FindKey({Variant(tricky), Variant("u1"), Variant("VTAJ52")}));

    // Renaming onto an existing plan is refused; onto a free name it moves.
    EXPECT_NE(server.Call("ChangeConName", {key(tricky, "u1"), key("月报", "u1")}).ToString(), "");
    EXPECT_EQ(server.Call("ChangeConName", {key(tricky, "u1"), key("季报", "u1")}).ToString(), "");
    EXPECT_NE(server.Call("ChangeConName", {key("none", "u1"), key("other", "u1")}).ToString(), "");
    EXPECT_EQ(server.Call("DeleteConTable", {key("月报", "u1")}).ToString(), "");
    EXPECT_NE(server.Call("DeleteConTable", {key("月报", "u1")}).ToString(), "");

    // Assigning a fresh dataset frees the previous one. This load sees the rename and the delete:
    // only "季报" is left for u1, and u2's plan is untouched.
    ds = load("u1");
    ASSERT_EQ(ds->RecordCount(), 1);
    ds->First();
    EXPECT_EQ(ds->FieldByName("NCONDITION").AsString(), "季报");
    ds = load("u2");
    ASSERT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(ds->FieldByName("VCONDITION").AsString(), "C|N");
}

// GetPower takes database, user, program and an empty fourth element, and answers an array with
// bounds 1..5.
TEST_F(AppServerTest, RightsComeFromTheUsersRowOrTheDefaultRow) {
    Variant server = InProcessServer();
    auto power = [&](const std::string& user) {
        return server.Call("GetPower",
                           {VarArrayOf({Variant("DEMODB"), Variant(user), Variant("vtaj52"), Variant("")})});
    };
    // With no rows in ZBRIGHTS at all, even an unknown user gets the all-"N" rights string in
    // element 1.
    Variant none = power("nobody");
    ASSERT_EQ(VarArrayLowBound(none, 1), 1);
    ASSERT_EQ(VarArrayHighBound(none, 1), 5);
    EXPECT_EQ(none[1].ToString(), "N,N,N,NNNNNNNN,,");

    TZbADOConnection conn;
    conn.SetConnectionString(SqliteConnectionString(db_));
    conn.Open();
    // A row with '*' for both user and program serves as the default for users who have no row of
    // their own.
    conn.Execute("INSERT INTO ZBRIGHTS VALUES ('*', '*', 'A,Y,Y,NNNNNNNN,x,y', '', '', '', '')");
    TZbADOQuery q(&conn);
    q.SetSQLText("INSERT INTO ZBRIGHTS VALUES ('u1', 'VTAJ52', 'B,Y,N,NNNNNNYY,p,q', 'r2', 'r3', 'base', :L)");
    // The last column is filled through a parameter with an array in JSON; own[5] comes back as
    // the array itself, not as text.
    q.ParamByName("L").SetAsString(VarArrayOf({Variant(1), Variant("C01")}).ToJson());
    q.ExecSQL();
    // The connection is closed before the server is asked again, so this test holds nothing open
    // on the file while the server reads it.
    conn.Close();
    // The request names the program as lower-case "vtaj52" while the row stores 'VTAJ52', and the
    // user's own row is still the one returned.
    Variant own = power("u1");
    EXPECT_EQ(own[1].ToString(), "B,Y,N,NNNNNNYY,p,q");
    EXPECT_EQ(own[2].ToString(), "r2");
    EXPECT_EQ(own[4].ToString(), "base");
    EXPECT_TRUE(own[5] == VarArrayOf({Variant(1), Variant("C01")}));
    // u9 has no row of its own, so it gets the '*' row.
    EXPECT_EQ(power("u9")[1].ToString(), "A,Y,Y,NNNNNNNN,x,y");
}

// Clients may store texts in a code page, and a site may fill the rights by
// hand: the listing stays JSON all the same.
TEST_F(AppServerTest, ListingIsJsonWhateverTheRowsHold) {
    Variant server = InProcessServer();
    // Four raw bytes, not valid UTF-8.
    const std::string gbk = "\xd4\xc2\xb1\xa8";  // a plan name in GBK bytes
    EXPECT_EQ(
        server
            .Call("InsertConTable", {VarArrayOf({Variant(gbk), Variant("u1"), Variant("20260311"), Variant("VTAJ52"),
                                                 Variant("edA.text;"), Variant("A"), Variant(false)})})
            .ToString(),
        "");
    TZbADOConnection conn;
    conn.SetConnectionString(SqliteConnectionString(db_));
    conn.Open();
    conn.Execute("INSERT INTO ZBRIGHTS VALUES ('u1', 'VTAJ52', 'Y,Y,Y,NNNNNNNN,,', '', '', '', '{not json')");
    conn.Close();
    std::string listed = List();
    EXPECT_NE(listed.find("\"ncondition\":\"\\u00d4\\u00c2\\u00b1\\u00a8\""), std::string::npos) << listed;
    // A limits column that does not parse as JSON is listed as a plain string.
    EXPECT_NE(listed.find("\"limits\":\"{not json\""), std::string::npos) << listed;
}

TEST_F(AppServerTest, DaemonCommandLine) {
    test::ProgramRun help = test::RunProgram({AppServerProgram(), "--help"});
    EXPECT_EQ(help.status, 0);
    // The help text must mention every option, every command, and the ZB_NOW variable.
    for (const char* opt : {"--address",
                            "--allow-remote",
                            "--port",
                            "--database",
                            "--connect",
                            "--durable",
                            "--idle-timeout",
                            "--max-connections",
                            "--per-address",
                            "--no-runner",
                            "--name",
                            "--runners",
                            "--poll-interval",
                            "--json",
                            "--count",
                            "list",
                            "run",
                            "show",
                            "jobs",
                            "runs",
                            "next-runs",
                            "cancel",
                            "ZB_NOW"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;

    // Each case must exit normally with a non-zero status and print exactly one line on stderr
    // containing the given text.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option"},
        {{"frobnicate"}, "unknown command"},
        {{"--port", "70000"}, "--port"},
        {{"--port"}, "--port"},
        {{"--address", "0.0.0.0", "--database", db_}, "--allow-remote"},
        // A name is no loopback address, however it begins.
        {{"--address", "127.0.0.1.example.com", "--database", db_}, "--allow-remote"},
        {{"--database", "/nonexistent/folder/x.db", "--port", "0"}, "cannot open the suite database"},
        {{"list", "--connect", "DRIVER=/nonexistent/odbc.so;Database=x"}, "cannot open the suite database"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {AppServerProgram()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        test::ProgramRun r = test::RunProgram(args);
        // WIFEXITED fails a run that was ended by a signal, so a crash does not count as a
        // refusal.
        EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
    }
}

// The server writes ahead into a log unless told to keep the synced journal;
// the mode stays with the file.
TEST_F(AppServerTest, ServerWritesAheadUnlessToldToBeDurable) {
    // Reads the journal mode through a fresh connection after the program has exited, so the
    // result is what the file itself keeps.
    auto journal = [](const std::string& file) {
        TZbADOConnection conn;
        conn.SetConnectionString(SqliteConnectionString(file));
        conn.Open();
        TZbADOQuery q(&conn);
        q.SetSQLText("PRAGMA journal_mode");
        q.Open();
        return LowerCase(q.Fields(0).AsString());
    };
    const std::string durable = (dir_.Path() / "durable.db").string();
    MakeDatabase(durable);
    // The first run uses the fixture's file and the default mode. The second uses a separate file
    // with --durable.
    for (const auto& args : {std::vector<std::string>{AppServerProgram(), "list", "--database", db_},
                             std::vector<std::string>{AppServerProgram(), "list", "--durable", "--database", durable}})
        EXPECT_EQ(test::RunProgram(args).status, 0);
    EXPECT_EQ(journal(db_), "wal");
    EXPECT_EQ(journal(durable), "delete");
}

// The suite home command: a folder the readers, the ODBC layer and the
// in-process server all find their way in.
TEST(SuiteHomeTest, MakesAHomeTheSuiteRunsIn) {
    if (FindSqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
    test::TempDir dir;
    std::string home = (dir.Path() / "home").string();
    std::string program = (test::BuildBinDir() / "vtaj52-suite-home").string();
    test::ProgramRun made = test::RunProgram({program, home});
    ASSERT_EQ(made.status, 0) << made.err;
    // Making the same home a second time is refused with a one-line message, as are a missing
    // folder argument and an unknown option.
    test::ProgramRun again = test::RunProgram({program, home});
    EXPECT_NE(again.status, 0);
    EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
    EXPECT_EQ(Count(again.err, "\n"), 1);
    EXPECT_NE(test::RunProgram({program}).status, 0);
    EXPECT_NE(test::RunProgram({program, "--nonsense", home}).status, 0);

    // The registry points into the home while both database variables are unset, so the readers
    // and the server have only the home to go by.
    test::EnvGuard registry("ZB_REGISTRY", home + "/registry.ini");
    test::EnvGuard noDb("ZB_SUITE_DB", std::nullopt);
    test::EnvGuard noConnect("ZB_SUITE_CONNECT", std::nullopt);
    TOrkelIniC clientIni;
    EXPECT_EQ(clientIni.ErrorCode, "");
    EXPECT_EQ(clientIni.ClientPath, home + "/client/");
    ASSERT_EQ(clientIni.WorkDLLPaths.size(), 1u);
    EXPECT_EQ(clientIni.WorkDLLPaths[0], home + "/client/C_PKG/");
    // The first server entry in the client reader is the loopback address.
    EXPECT_EQ(clientIni.Servers.At({0, 0}).ToString(), "127.0.0.1");
    TOrkelIniS serverIni;
    EXPECT_EQ(serverIni.ServerPath, home + "/server/");
    ASSERT_EQ(serverIni.WorkDLLPaths.size(), 1u);
    EXPECT_EQ(serverIni.WorkDLLPaths[0], home + "/server/S_PKG/");
    for (const char* folder : {"client/MultiLanguage/CHS", "client/Log", "server/Log", "server/S_PKG"})
        EXPECT_TRUE(std::filesystem::is_directory(home + "/" + folder)) << folder;
    // The framework's texts for a Traditional-Chinese and an English desktop.
    for (const char* file : {"client/MultiLanguage/CHT/TfrmBaseGene.Lng", "client/MultiLanguage/ENG/TfrmBaseGene.Lng"})
        EXPECT_TRUE(std::filesystem::is_regular_file(home + "/" + file)) << file;

    TZbADOConnection conn;
    conn.SetConnectionString(SqliteConnectionString(home + "/server/suite.db"));
    conn.Open();
    auto count = [&](const std::string& sql) {
        TZbADOQuery q(&conn);
        q.SetSQLText(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    };
    // COUNT(*) on a missing table throws, so each table only needs to exist, not to hold rows.
    for (const char* table : {"TMCMD", "TMCMC", "ADMTC", "ADMTD", "ZEBINTMA", "ADMMB", "ZEBMA", "CUSTA", "CUSTB",
                              "CUSTC", "ZEBMS", "ZEBSYS", "ZEBPH", "GENES", "ZBJOBS", "ZBRIGHTS"})
        EXPECT_NO_THROW(count(std::string("SELECT COUNT(*) FROM ") + table)) << table;
    // A text for every message code the plug-in reports or shows.
    for (const char* code : {"E;000005", "E;000006", "E;000013", "E;000015", "E;000016", "E;000030", "E;000036",
                             "E;000037", "E;000038", "E;100082", "E;100219", "I;000003", "I;000004", "I;000009",
                             "I;000010", "I;000011", "I;100220", "R;200235", "W;000002", "W;000003", "W;000014"}) {
        TZbADOQuery q(&conn);
        q.SetSQLText("SELECT MS003 FROM ZEBMS WHERE MS001 = :K AND MS002 = :N");
        // For "E;000005" the kind is the first character, "E", and the number is what follows the
        // letter and semicolon, "000005".
        q.ParamByName("K").SetAsString(std::string(code, 1));
        q.ParamByName("N").SetAsString(std::string(code + 2));
        q.Open();
        EXPECT_EQ(q.RecordCount(), 1) << code;
        EXPECT_FALSE(q.FieldByName("MS003").AsString().empty()) << code;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ADMMB WHERE MB001 = 'VTAJ52'"), 1);
    // Customs transactions of both demo handbooks, of every kind, over half a year, and of another company.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT TB003 || TB005 || SUBSTR(TB004, 1, 6)) FROM CUSTB WHERE TB002 = 'DEMO'"
                    " AND TB003 IN ('B12345678901', 'C98765432109') AND TB005 BETWEEN '1' AND '6'"
                    " AND TB004 BETWEEN '20260701' AND '20261231'"),
              2 * 6 * 6);
    EXPECT_GT(count("SELECT COUNT(*) FROM CUSTB WHERE TB002 <> 'DEMO'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMCMD JOIN TMCMC ON MC001 = MD001 AND MC002 = MD002 WHERE MC005 = 'VTAJ52' "
                    "AND MD004 = '6'"),
              1);
    conn.Close();

    // The registered server object finds the home's database by itself.
    Variant server = CreateOleObject(kProgID);
    // The home has no ZBRIGHTS rows for admin, yet admin gets full rights in element 1.
    EXPECT_EQ(
        server.Call("GetPower", {VarArrayOf({Variant("DEMODB"), Variant("admin"), Variant("VTAJ52"), Variant("")})})[1]
            .ToString(),
        "Y,Y,Y,NNNNNNNN,,");
    // A request is accepted and answers 14 characters, so the server writes into the home's
    // database.
    EXPECT_EQ(server.Call("Request", {SampleParams("admin")}).ToString().size(), 14u);
}

// The customs job's option values for every transaction of the company from
// the given data date on.
Variant CustomsValues(const std::string& from) {
    // One-based values: 1 is the data-date range from `from` with an open end, 2 is an empty
    // range, 3 to 8 are yes, 9 is no, 10 is empty. Passing "" leaves both ends of the first range
    // open.
    Variant values = VarArrayCreate({1, 10});
    values[1] = RangeValue(from, "");
    values[2] = RangeValue("", "");
    for (int i = 3; i <= 8; ++i) values[i] = Variant(YesNo(true));
    values[9] = Variant(YesNo(false));
    values[10] = Variant("");
    return values;
}

// ExecSvrDLL's twelve arguments for the customs job of company DEMO.
std::vector<Variant> ExecArgs(const std::string& answer, const std::string& code, const Variant& values) {
    // The 11th argument is the answer's first 8 characters plus "0001". substr does not throw on
    // shorter answers: "ERROR" gives "ERROR0001" and "" gives "0001".
    return {Variant(answer),
            Variant(code),
            Variant(""),
            Variant("DEMO"),
            Variant("admin"),
            Variant("VTAJ52S.Class1"),
            Variant("B"),
            Variant("DEMODB"),
            values,
            Variant(1),
            Variant(answer.substr(0, 8) + "0001"),
            Variant(3)};
}

// Direct processing against the server of a suite home, made here by its
// ProgID or served by the daemon: a job registered with Request1 runs from
// the job library in the server's package folder, and its identifier is the
// one every later call must name.
class DirectRunTest : public ::testing::TestWithParam<bool> {
protected:
    // Runs once in process and once over the daemon, with the same home and checks.
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        // The job library must sit in the server's package folder. copy_file with default options
        // fails if the file is already there, so each test relies on a fresh home.
        std::filesystem::copy_file(test::BuildBinDir() / "VTAJ52S.so", home_.ServerFolder() / "S_PKG" / "VTAJ52S.so");
        if (!GetParam()) {
            server_ = CreateOleObject(kProgID);
            return;
        }
        // The daemon serves the home's database; the socket's AppServer stands in for the
        // in-process object.
        daemon_ = std::make_unique<test::AppServerDaemon>(home_.Database());
        ASSERT_GT(daemon_->Port(), 0);
        socket_.SetAddress("127.0.0.1");
        socket_.SetPort(daemon_->Port());
        socket_.SetServerName(kProgID);
        server_ = socket_.AppServer();
    }

    // The first column of the first row; ":J" is the job's identifier.
    std::string Value(const std::string& sql, const std::string& job = "") {
        TZbADOConnection conn;
        conn.SetConnectionString(home_.ConnectionString());
        conn.Open();
        TZbADOQuery q(&conn);
        q.SetSQLText(sql);
        if (q.FindParam("J")) q.ParamByName("J").SetAsString(job);
        q.Open();
        return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
    }

    test::TempSuiteHome home_;
    std::unique_ptr<test::AppServerDaemon> daemon_;
    TSocketConnection socket_;
    // Members are destroyed in reverse order: the server object goes first, then the socket, then
    // the daemon, and the home folder last.
    Variant server_;
};

TEST_P(DirectRunTest, RegisteredJobCapturesOnTheServer) {
    // ErrorDescript is shown only when the answer is not a 14-character job identifier.
    std::string answer = server_.Call("Request1", {SampleParams("admin"), Variant("WS")}).ToString();
    ASSERT_EQ(answer.size(), 14u) << server_.Call("ErrorDescript").ToString();
    std::vector<Variant> args = ExecArgs(answer, "VTAJ52", CustomsValues("20261001"));
    ASSERT_NO_THROW(server_.CallRef("ExecSvrDLL", args));
    // The source rows are counted independently, and the count must be non-zero, so an empty
    // capture cannot pass.
    const std::string rows = Value("SELECT COUNT(*) FROM CUSTB WHERE TB002 = 'DEMO' AND TB004 >= '20261001'");
    EXPECT_NE(rows, "0");
    // The job's capture table holds one row per source row under the job's identifier. The status
    // message names the same count.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CUSTC WHERE TC001 = :J", answer), rows);
    EXPECT_EQ(Value("SELECT STATUS || '|' || MESSAGES FROM ZBJOBS WHERE JOBID = :J", answer),
              "EXECUTED|已撷取 " + rows + " 笔海关资料");

    // A run that fails is told to the caller and kept with the job.
    for (const auto& bad : {ExecArgs(answer, "VTAJ52", Variant("bad")), ExecArgs(answer, "../VTAJ52", Variant()),
                            ExecArgs(answer, "NOSUCH", Variant())}) {
        std::vector<Variant> a = bad;
        EXPECT_THROW(server_.CallRef("ExecSvrDLL", a), Exception);
        EXPECT_NE(server_.Call("ErrorDescript").ToString(), "");
        EXPECT_EQ(Value("SELECT STATUS FROM ZBJOBS WHERE JOBID = :J", answer), "FAILED");
    }
    // A status update still moves the job from FAILED to FINISHED.
    std::vector<Variant> status = {Variant(answer), Variant("I;000004;"), Variant::Date(Now())};
    EXPECT_NO_THROW(server_.CallRef("UpdateStatus1", status));
    EXPECT_EQ(Value("SELECT STATUS FROM ZBJOBS WHERE JOBID = :J", answer), "FINISHED");
}

// The batch form sends the status of a registration that failed with the
// answer "ERROR"; neither that nor a mistyped identifier may pass for success.
TEST_P(DirectRunTest, RunAndStatusOfAnUnknownJobFail) {
    std::string answer = server_.Call("Request1", {SampleParams("admin"), Variant("WS")}).ToString();
    ASSERT_EQ(answer.size(), 14u);
    // The same date as the real job with a number it does not have.
    const std::string unknown = answer.substr(0, 8) + "999999";
    // The three identifiers are: the answer of a failed registration, an unknown number, and an
    // empty string. Each fails both the run and the status update, with the identifier quoted in
    // the description.
    for (const std::string& job : {std::string("ERROR"), unknown, std::string()}) {
        SCOPED_TRACE(job);
        std::vector<Variant> run = ExecArgs(job, "VTAJ52", CustomsValues(""));
        EXPECT_THROW(server_.CallRef("ExecSvrDLL", run), Exception);
        EXPECT_NE(server_.Call("ErrorDescript").ToString().find("does not exist"), std::string::npos);
        std::vector<Variant> status = {Variant(job), Variant(""), Variant::Date(Now())};
        EXPECT_THROW(server_.CallRef("UpdateStatus1", status), Exception);
        EXPECT_NE(server_.Call("ErrorDescript").ToString().find("\"" + job + "\" does not exist"), std::string::npos)
            << server_.Call("ErrorDescript").ToString();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM CUSTC WHERE TC001 = :J", job), "0");
    }
    // None of the failed calls touched the registered job, whose status stays REGISTERED.
    EXPECT_EQ(Value("SELECT STATUS FROM ZBJOBS WHERE JOBID = :J", answer), "REGISTERED");
}

// The parameter names the instances: false is "InProcess", true is "Daemon".
INSTANTIATE_TEST_SUITE_P(InProcessAndDaemon, DirectRunTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Daemon" : "InProcess"; });

// The shell line of a home whose folder name holds a quote still names it.
TEST(SuiteHomeTest, EnvScriptNamesTheRegistryOfAnyFolder) {
    if (FindSqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
    test::TempDir dir;
    const std::string home = (dir.Path() / "it's home").string();
    test::ProgramRun made = test::RunProgram({(test::BuildBinDir() / "vtaj52-suite-home").string(), home});
    ASSERT_EQ(made.status, 0) << made.err;
    // The script path goes in as $1, with "sh" as $0, so the quote in the folder name never
    // becomes part of the command text. printf %s adds no newline, so the output compares exactly.
    test::ProgramRun shell =
        test::RunProgram({"/bin/sh", "-c", ". \"$1\" && printf %s \"$ZB_REGISTRY\"", "sh", home + "/env.sh"});
    EXPECT_EQ(shell.status, 0) << shell.err;
    EXPECT_EQ(shell.out, home + "/registry.ini");
}

}  // namespace
}  // namespace zb
