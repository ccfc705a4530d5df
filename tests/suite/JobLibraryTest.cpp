// The job library VTAJ52S.so as a caller meets it: loaded by name, asked for
// a controller, run with the documented arrays against the demo data of a
// suite home; what it captured, what it said and what it recorded.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/data/ZbADO.h"
#include "platform/remote/SvrController.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb {
namespace {

constexpr const char* kNumberText = "202612110001";

// The job's option values: data dates, handbooks, the six kinds as "YNNNNY",
// log flag and work date.
Variant Values(const Variant& dates, const Variant& handbooks, const char* kinds = "YYYYYY") {
    // Slots run 1 to 10 so each index is the documented position. kinds must hold at least six
    // characters, one per transaction kind.
    Variant v = VarArrayCreate({1, 10});
    v[1] = dates;
    v[2] = handbooks;
    // Slot 3+i carries kind i+1 as "Y" or "N". For example, "YNNYNN" sets slots 3 and 6, which the
    // capture test expects as TB005 IN ('1', '4').
    for (int i = 0; i < 6; ++i) v[3 + i] = Variant(std::string(1, kinds[i]));
    v[9] = Variant(YesNo(false));
    v[10] = Variant("20261211");
    return v;
}

// The seven elements of a batch program's run.
Variant Batch(const std::string& job, const Variant& values, const char* company = "DEMO") {
    // The positions are job, company, user, option values, database, number text and 3. That 3
    // comes back as the PRODUCTID field that LastRecord reads.
    return VarArrayOf({Variant(job), Variant(company), Variant("admin"), values, Variant("DEMODB"),
                       Variant(kNumberText), Variant(3)});
}

// The twelve elements of the other program kinds.
Variant Other(const std::string& job, const Variant& values, const char* company = "DEMO") {
    // Here the option values sit at position 6, not 4. The number text and the 3 are still passed,
    // so LastRecord expects the same trailing fields from both shapes.
    return VarArrayOf({Variant(job), Variant(""), Variant(company), Variant("admin"), Variant("DEMODB"), values,
                       Variant(1), Variant("R"), Variant(kNumberText), Variant(3), Variant(1), Variant("936")});
}

// This is the message the job gives while the message table holds its default text. The text must
// match exactly, since the message test restores that same row.
std::string Captured(std::int64_t rows) { return "已撷取 " + std::to_string(rows) + " 笔海关资料"; }

// The suite home, with its demo data and captures, is shared by all tests. The library and the
// database connection are opened afresh for each test.
class JobLibraryTest : public ::testing::Test {
protected:
    // One home for the suite: runs only add captures under their own job.
    static void SetUpTestSuite() { home_ = std::make_unique<test::TempSuiteHome>(); }
    // The home is destroyed only after the last test of the suite, so captures from earlier tests
    // are still present in later ones.
    static void TearDownTestSuite() { home_.reset(); }

    void SetUp() override {
        // If the home could not be built, every test skips instead of failing, and the home's
        // error is reported.
        if (!home_->Ready()) GTEST_SKIP() << home_->Error();
        // RTLD_NOW resolves every symbol at load, so a library with an unresolved dependency fails
        // here rather than midway through a run. RTLD_LOCAL keeps its symbols out of the global
        // namespace.
        handle_ = dlopen((test::BuildBinDir() / "VTAJ52S.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        // The controller factory is found only by its exported name, the same way any caller meets
        // it.
        get_ = reinterpret_cast<TGetSvrController*>(dlsym(handle_, kGetSvrControllerName));
        ASSERT_NE(get_, nullptr);
        // This is the test's own connection to the home's database. It reads the captures and run
        // records independently of the job.
        conn_.SetConnectionString(home_->ConnectionString());
        conn_.Open();
    }
    void TearDown() override {
        // The connection is closed before the library is unloaded. Controllers never outlive
        // RunJob, so no code from the library runs after dlclose.
        conn_.Close();
        if (handle_) dlclose(handle_);
    }

    struct Run {
        bool threw = false;
        std::string lastMessage;
    };
    // Only Exception is caught, so any other throw fails the test. LastMessage is read whether or
    // not the run threw, which lets failure tests match the reason.
    Run RunJob(const Variant& params) {
        Run r;
        std::unique_ptr<TSvrController> c(get_());
        try {
            c->Run(params);
        } catch (const Exception&) {
            r.threw = true;
        }
        r.lastMessage = c->LastMessage();
        return r;
    }

    // The first column of the first row; ":J" is the job's identifier.
    std::string Value(const std::string& sql, const std::string& job = "") {
        // :J is bound only when the SQL names it. A query with no rows yields an empty string.
        TZbADOQuery q(&conn_);
        q.SetSQLText(sql);
        if (q.FindParam("J")) q.ParamByName("J").SetAsString(job);
        q.Open();
        return q.IsEmpty() ? std::string() : q.Fields(0).AsString();
    }
    // std::stoll throws on an empty string, so Count suits only queries that always return a row,
    // such as COUNT(*).
    std::int64_t Count(const std::string& sql, const std::string& job = "") { return std::stoll(Value(sql, job)); }
    std::int64_t CapturedRows(const std::string& job) {
        // A job's captured rows are found by its identifier in TC001.
        return Count("SELECT COUNT(*) FROM CUSTC WHERE TC001 = :J", job);
    }
    // RESULT|MESSAGE|NUMBERTEXT|PRODUCTID of the job's last recorded run.
    std::string LastRecord(const std::string& job) {
        // Fields are joined with '|' into one string. Descending rowid makes the first row, the
        // only one Value reads, the most recently recorded run.
        return Value(
            "SELECT RESULT || '|' || MESSAGE || '|' || NUMBERTEXT || '|' || PRODUCTID FROM ZBJOBRUNS"
            " WHERE JOBID = :J ORDER BY rowid DESC",
            job);
    }

    static std::unique_ptr<test::TempSuiteHome> home_;
    TZbADOConnection conn_;
    void* handle_ = nullptr;
    TGetSvrController* get_ = nullptr;
};
// Out-of-class definition of the static member, empty until SetUpTestSuite runs.
std::unique_ptr<test::TempSuiteHome> JobLibraryTest::home_;

// Each case names the rows it must capture with a plain condition on the demo
// transactions; the captured rows must be exactly those, copied whole.
TEST_F(JobLibraryTest, CapturesTheCompanysTransactionsTheConditionsName) {
    // The where clause is used twice: to count the expected rows in CUSTB, and to restrict the
    // join that proves each captured row is a full copy.
    struct Case {
        const char* job;
        Variant params;
        const char* where;
    } cases[] = {
        {"20261211000001", Batch("20261211000001", Values(RangeValue("", ""), RangeValue("", ""))), "TB002 = 'DEMO'"},
        {"20261211000002", Batch("20261211000002", Values(RangeValue("", "20260815"), RangeValue("", ""))),
         "TB002 = 'DEMO' AND TB004 <= '20260815'"},
        {"20261211000003",
         Batch("20261211000003",
               Values(RangeValue("20261101", ""), ListValue({{"C98765432109", "进料加工手册"}}), "YNNYNN")),
         "TB002 = 'DEMO' AND TB004 >= '20261101' AND TB003 = 'C98765432109' AND TB005 IN ('1', '4')"},
        // The other company's handbook sorts inside the range: still not captured.
        {"20261211000004",
         Batch("20261211000004", Values(RangeValue("20260901", "20260930"), RangeValue("C", ""), "NYYNNY")),
         "TB002 = 'DEMO' AND TB004 BETWEEN '20260901' AND '20260930' AND TB003 >= 'C' AND TB005 IN ('2', '3', '6')"},
        // A handbook picked twice is captured once; another company's handbook not at all.
        {"20261211000005",
         Other("20261211000005", Values(RangeValue("", ""),
                                        ListValue({{"B12345678901"}, {"D24681357900"}, {" B12345678901 "}}), "NNNNYN")),
         "TB002 = 'DEMO' AND TB003 = 'B12345678901' AND TB005 = '5'"},
        {"20261211000006", Batch("20261211000006", Values(RangeValue("", ""), RangeValue("", "")), "OTHER"),
         "TB002 = 'OTHER'"},
        {"20261211000007", Batch("20261211000007", Values(RangeValue("20260101", "20260131"), RangeValue("", ""))),
         "1 = 0"},
        // A list nobody filled sets no condition, like an untouched range.
        {"20261211000008", Batch("20261211000008", Values(RangeValue("20260701", "20260731"), ListValue({}))),
         "TB002 = 'DEMO' AND TB004 LIKE '202607%'"},
    };
    // Every case uses its own job identifier, so captures from earlier cases cannot be counted in
    // later ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        Run r = RunJob(c.params);
        EXPECT_FALSE(r.threw) << r.lastMessage;
        const std::int64_t expected = Count(std::string("SELECT COUNT(*) FROM CUSTB WHERE ") + c.where);
        EXPECT_EQ(CapturedRows(c.job), expected);
        // TB001..TB012 are matched to TC002..TC013 column by column. The joined count equals
        // expected only when every captured row is a whole copy of a matching transaction.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM CUSTC JOIN CUSTB ON TB001 = TC002 AND TB002 = TC003 AND TB003 = TC004"
                        " AND TB004 = TC005 AND TB005 = TC006 AND TB006 = TC007 AND TB007 = TC008 AND TB008 = TC009"
                        " AND TB009 = TC010 AND TB010 = TC011 AND TB011 = TC012 AND TB012 = TC013"
                        " WHERE TC001 = :J AND " +
                            std::string(c.where),
                        c.job),
                  expected);
        EXPECT_EQ(r.lastMessage, Captured(expected));
        // A successful run is recorded as OK with the same message, the number text passed in, and
        // 3.
        EXPECT_EQ(LastRecord(c.job), "OK|" + Captured(expected) + "|" + kNumberText + "|3");
    }
    // The cases are worth something only when the demo data gives them rows.
    EXPECT_GT(CapturedRows("20261211000003"), 0);
    // These cases depend on demo rows existing. With no matching rows they would pass with zero
    // captured, so they are checked to be non-empty.
    EXPECT_GT(CapturedRows("20261211000005"), 0);
    EXPECT_GT(CapturedRows("20261211000006"), 0);
}

// A neighbouring job's capture is taken first, so the test can show that replacing one job's rows
// leaves another job's rows alone.
TEST_F(JobLibraryTest, RunningAJobAgainReplacesItsCapture) {
    const std::string job = "20261211000011", neighbour = "20261211000012";
    const Variant everything = Values(RangeValue("", ""), RangeValue("", ""));
    // "YYNNNN" limits the capture to kinds 1 and 2, matching the IN ('1','2') in the expected
    // count.
    const Variant july = Values(RangeValue("20260701", "20260731"), RangeValue("", ""), "YYNNNN");
    ASSERT_FALSE(RunJob(Batch(neighbour, everything)).threw);
    const std::int64_t all = CapturedRows(neighbour);

    ASSERT_FALSE(RunJob(Batch(job, everything)).threw);
    EXPECT_EQ(CapturedRows(job), all);
    ASSERT_FALSE(RunJob(Batch(job, july)).threw);
    const std::int64_t inJuly = CapturedRows(job);
    EXPECT_EQ(inJuly,
              Count("SELECT COUNT(*) FROM CUSTB WHERE TB002 = 'DEMO' AND TB004 LIKE '202607%' AND TB005 IN ('1','2')"));
    // Running the same parameters again must give the same count, not double it. This shows the
    // old capture is replaced rather than added to.
    Run again = RunJob(Batch(job, july));
    EXPECT_FALSE(again.threw) << again.lastMessage;
    EXPECT_EQ(again.lastMessage, Captured(inJuly));
    EXPECT_EQ(CapturedRows(job), inJuly);
    EXPECT_EQ(CapturedRows(neighbour), all);
}

// The message comes from the ZEBMS row with keys 'I' and '100220', with %s filled by the count.
// Without that row the job reports the keys and the count joined by semicolons.
TEST_F(JobLibraryTest, TheCountIsToldInTheMessageTablesWords) {
    const std::string job = "20261211000021";
    const Variant params = Batch(job, Values(RangeValue("", ""), RangeValue("", "")));
    ASSERT_FALSE(RunJob(params).threw);
    const std::string rows = std::to_string(CapturedRows(job));
    struct Case {
        std::vector<std::string> change;
        std::string says;
    } cases[] = {
        {{"UPDATE ZEBMS SET MS003 = 'captured %s rows' WHERE MS001 = 'I' AND MS002 = '100220'"},
         "captured " + rows + " rows"},
        // Without a text the caller still gets the count, as the message's code.
        {{"DELETE FROM ZEBMS WHERE MS001 = 'I' AND MS002 = '100220'"}, "I;100220;" + rows},
    };
    for (const auto& c : cases) {
        // These changes are made to the shared home, so each case sees the effect of the one
        // before it.
        home_->Execute(c.change);
        Run r = RunJob(params);
        EXPECT_FALSE(r.threw) << r.lastMessage;
        EXPECT_EQ(r.lastMessage, c.says);
    }
    // The default row is restored so that later tests still see the message that Captured expects.
    home_->Execute({"DELETE FROM ZEBMS WHERE MS001 = 'I' AND MS002 = '100220'",
                    "INSERT INTO ZEBMS VALUES ('I', '100220', '已撷取 %s 笔海关资料')"});
}

TEST_F(JobLibraryTest, BadConditionsFailWithTheirReasonAndKeepTheCapture) {
    const std::string job = "20261211000031";
    // A good run first creates a capture, so the test can show that none of the failures below
    // removes it.
    ASSERT_FALSE(RunJob(Batch(job, Values(RangeValue("", ""), RangeValue("", "")))).threw);
    const std::int64_t kept = CapturedRows(job);
    // Wraps each set of bad option values in a Batch run under the same job identifier.
    auto bad = [&](const Variant& values) { return Batch(job, values); };
    const Variant all = RangeValue("", "");
    struct Case {
        Variant params;
        const char* says;
    } cases[] = {
        {Variant("junk"), "7 or 12"},
        {Batch("", Values(all, all)), "no identifier"},
        {bad(Variant("no values")), "at least 8"},
        {bad(Values(RangeValue("20260201", "20260101"), all)), "end before"},
        {bad(Values(RangeValue("2026-1-1", ""), all)), "yyyymmdd"},
        {bad(Values(RangeValue("", "20260231"), all)), "yyyymmdd"},
        {bad(Values(Variant("20260101"), all)), "not a range"},
        {bad(Values(all, all, "NNNNNN")), "no transaction kind"},
        {bad(Values(all, Variant("B12345678901"))), "neither a range nor a list"},
        {bad(Values(all, RangeValue("C98765432109", "B12345678901"))), "handbooks end before"},
    };
    // Each case must throw, and the message must contain the listed reason as a substring.
    for (const auto& c : cases) {
        Run r = RunJob(c.params);
        EXPECT_TRUE(r.threw) << c.says;
        EXPECT_NE(r.lastMessage.find(c.says), std::string::npos) << r.lastMessage;
    }
    EXPECT_EQ(CapturedRows(job), kept);
    std::string record = LastRecord(job);
    // rfind with position 0 tests for a prefix. The last case is the handbook-range error, so the
    // most recent record is its failure.
    EXPECT_EQ(record.rfind("FAILED|", 0), 0u) << record;
    EXPECT_NE(record.find("handbooks end before"), std::string::npos) << record;
}

}  // namespace
}  // namespace zb
