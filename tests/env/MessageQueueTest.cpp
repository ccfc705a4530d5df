// The message-queue writer: what a notification definition gives, which
// company database names may qualify a table, and numbers drawn by writers at
// the same moment on a SQLite database.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "env/MessageQueue.h"
#include "support/TestSupport.h"

namespace zb {
namespace {

// The definition is an XML head followed by parts separated by ||. The expectations show that the
// Receiver's children are rewrapped in a Root element under an XML declaration, the Title Value
// becomes Title, the text part loses its bracketed tail and spaces, and the last part becomes
// Extra.
TEST(MessageQueue, ADefinitionGivesItsMessageOrTheReasonItCannot) {
    TQueueMessage m;
    std::string why;
    ASSERT_TRUE(
        MessageFromDefinition("<MD007><Receiver><R1 ID=\"u1\" Type=\"5\"/></Receiver><Title Value=\"完成\"/></MD007>|| "
                              "已完成[**********] ||X",
                              m, why))
        << why;
    EXPECT_EQ(m.Receivers, "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"u1\" Type=\"5\"/></Root>");
    EXPECT_EQ(m.Title, "完成");
    EXPECT_EQ(m.Text, "已完成");
    EXPECT_EQ(m.Extra, "X");

    // The same m and why are reused for every case, so only the false result and a reason
    // containing the listed phrase are checked.
    const struct {
        const char* definition;
        const char* reason;
    } refused[] = {
        {"<MD007><Title Value=\"t\"/></MD007>||x", "names no Receiver"},
        {"<MD007><Receiver/><Title/></MD007>||x", "Title has no Value"},
        {"<MD007><Receiver>||x", "does not read"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(MessageFromDefinition(c.definition, m, why)) << c.definition;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// A name is accepted when it starts with a letter or underscore, continues with letters, digits,
// underscore or $, and has at most 128 characters. The names refused here are: empty, a leading
// digit, dots, a semicolon, a space, brackets and non-ASCII letters. The TMessageQueue constructor
// throws EDatabaseError for such a name, even on a connection that was never opened.
TEST(MessageQueue, OnlyAnIdentifierQualifiesATable) {
    for (const char* good : {"DEMODB", "_db", "Zb01$x"}) EXPECT_TRUE(IsCompanyDatabaseName(good)) << good;
    EXPECT_TRUE(IsCompanyDatabaseName(std::string(128, 'a')));
    for (const char* bad : {"", "1DB", "DB..X", "DB;DROP", "DB X", "[DB]", "演示"})
        EXPECT_FALSE(IsCompanyDatabaseName(bad)) << bad;
    EXPECT_FALSE(IsCompanyDatabaseName(std::string(129, 'a')));
    TZbADOConnection conn;
    EXPECT_THROW(TMessageQueue(conn, "DB;DROP"), EDatabaseError);
}

// Each test gets a new SQLite file in its own temporary folder, holding the ADMTC and ADMTD
// tables. When no SQLite ODBC driver is installed, the tests are skipped instead of failing.
class MessageQueueDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        if (FindSqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
        connection_ = SqliteConnectionString((dir_.Path() / "queue.db").string());
        TZbADOConnection conn;
        Open(conn);
        conn.Execute(
            "CREATE TABLE ADMTC (TC001 VARCHAR(14) NOT NULL PRIMARY KEY, TC002 VARCHAR(40), TC003 TEXT, TC004 "
            "VARCHAR(17), TC005 VARCHAR(1), TC006 VARCHAR(200), TC007 TEXT, TC008 TEXT, TC009 VARCHAR(4), COMPANY "
            "VARCHAR(40), CREATOR VARCHAR(40), CREATE_DATE VARCHAR(17), FLAG INTEGER)");
        conn.Execute(
            "CREATE TABLE ADMTD (TD001 VARCHAR(14) NOT NULL PRIMARY KEY, TD002 VARCHAR(40), TD004 VARCHAR(17))");
    }
    // Each writer thread opens its own connection through this, so no connection is shared between
    // threads.
    void Open(TZbADOConnection& conn) const {
        conn.SetConnectionString(connection_);
        conn.SetLoginPrompt(false);
        conn.Open();
    }

    test::TempDir dir_;
    std::string connection_;
};

// Writers that draw together conflict; each retries until it has a number
// nobody else took, so no message is lost and none shares a number.
TEST_F(MessageQueueDatabase, WritersAtTheSameMomentGetDistinctNumbers) {
    // Four threads each write ten messages with one shared stamp, so all 40 writes compete for
    // numbers under the same prefix.
    constexpr int kWriters = 4, kEach = 10;
    const std::string stamp = "20261213101500123";
    std::vector<std::vector<std::string>> drawn(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            TZbADOConnection conn;
            Open(conn);
            TMessageQueue queue(conn, "DEMODB");
            TQueueMessage m;
            m.UserID = "u" + std::to_string(w);
            for (int i = 0; i < kEach; ++i) drawn[w].push_back(queue.Write(m, stamp));
        });
    // Each thread writes only its own drawn[w], and the joins come before any reading, so the
    // vectors are never accessed concurrently.
    for (std::thread& t : writers) t.join();

    std::set<std::string> numbers;
    for (const auto& list : drawn) numbers.insert(list.begin(), list.end());
    // Forty distinct numbers show that no two writes shared one. The smallest and largest show
    // that numbering under this stamp began at counter 1 and ended at counter 40.
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kWriters * kEach));
    EXPECT_EQ(*numbers.begin(), "20261213000001");
    EXPECT_EQ(*numbers.rbegin(), "20261213000040");
    TZbADOConnection conn;
    Open(conn);
    TZbADOQuery q(&conn);
    // The row count shows that every returned number belongs to a stored row, so no write was
    // lost.
    q.SetSQLText("SELECT COUNT(*) FROM ADMTC");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), kWriters * kEach);
}

}  // namespace
}  // namespace zb
