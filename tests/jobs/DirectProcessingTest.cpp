// Direct processing of the customs job: registration with the application
// server in this process, the job library fetched into the server's package
// folder and run here, the notification messages written into the message
// queue, and the server told how the run ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/SelectPnl.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Mask.h"
#include "support/JobFormFixture.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// One ADMTC row as text, with fields in the order of Queue's SELECT: TC001, TC003, TC006, TC007,
// TC008, TC004.
struct QueueRow {
    std::string number, receivers, title, extra, text, stamp;
};

class DirectProcessing : public test::JobFormFixture<TfrmVTAJ52> {
protected:
    // Logs in as admin unless told otherwise, and sets the data range every run needs.
    TfrmVTAJ52* OpenWithDates(const Variant& login = test::LoginFor("admin")) {
        TfrmVTAJ52* form = Open(login);
        form->sp01->BeginEdit->SetText("2026/07/01");
        form->sp01->FinalEdit->SetText("2026/12/31");
        return form;
    }
    std::vector<QueueRow> Queue() const {
        TZbADOConnection conn;
        conn.SetConnectionString(home_.ConnectionString());
        conn.SetLoginPrompt(false);
        conn.Open();
        TZbADOQuery q(&conn);
        // Ordered by number, so the later message always comes at the higher index.
        q.SetSQLText("SELECT TC001, TC003, TC006, TC007, TC008, TC004 FROM ADMTC ORDER BY TC001");
        q.Open();
        std::vector<QueueRow> rows;
        for (q.First(); !q.Eof(); q.Next())
            rows.push_back({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                            q.Fields(3).AsString(), q.Fields(4).AsString(), q.Fields(5).AsString()});
        return rows;
    }
    fs::path PackageFolder() const { return home_.ServerFolder() / "S_PKG"; }
    // This member hides zb::Today, so the call inside names the namespace to avoid calling itself.
    std::string Today() const { return FormatDateTime("yyyymmdd", zb::Today()); }
};

TEST_F(DirectProcessing, TheJobRunsHereTellsTheReceiversAndIsRecorded) {
    TfrmVTAJ52* form = OpenWithDates();
    // The library is absent at first, so the run must fetch it for the test to pass.
    ASSERT_FALSE(fs::exists(PackageFolder() / "VTAJ52S.so"));
    form->btnQuery->Click();

    // On any other result, the form's message log is printed.
    ASSERT_EQ(form->ResultCode, 1) << form->MessageTextLog();
    EXPECT_TRUE(fs::exists(PackageFolder() / "VTAJ52S.so"));  // fetched through the host's file service
    // The button is enabled again once the run ends.
    EXPECT_TRUE(form->btnQuery->Enabled());
    const std::vector<test::StoredJob> jobs = Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].Kind, "R");
    EXPECT_EQ(jobs[0].Status, "FINISHED");

    const std::vector<QueueRow> rows = Queue();
    ASSERT_EQ(rows.size(), 1u);
    // A queue number is today's yyyymmdd followed by a six-digit counter; the day's first message
    // is 000001.
    EXPECT_EQ(rows[0].number, Today() + "000001");
    EXPECT_EQ(
        rows[0].receivers,
        "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"admin\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>");
    EXPECT_EQ(rows[0].title, "海关资料采集完成");
    EXPECT_EQ(rows[0].text, "作业已完成");  // without the placeholder
    EXPECT_EQ(rows[0].extra, "VTAJ52");
    // 17 characters, starting with the date: for example, yyyymmdd plus nine time digits, like the
    // "120000000" used below.
    EXPECT_EQ(rows[0].stamp.size(), 17u);
    EXPECT_EQ(rows[0].stamp.substr(0, 8), Today());
    const auto& dialogs = HeadlessDialogs().Requests();
    ASSERT_FALSE(dialogs.empty());
    // rfind(prefix, 0) == 0 holds only when the text starts with the prefix.
    EXPECT_EQ(dialogs.back().Text.rfind("处理完毕! ", 0), 0u) << dialogs.back().Text;
    EXPECT_FALSE(Closed());  // the user started it: the form stays

    // The day's numbers go on from the larger one in either table.
    home_.Execute(
        {"INSERT INTO ADMTD (TD001, TD002, TD004) VALUES ('" + Today() + "000050', 'x', '" + Today() + "120000000')"});
    form->btnQuery->Click();
    ASSERT_EQ(Queue().size(), 2u);
    EXPECT_EQ(Queue()[1].number, Today() + "000051");
}

TEST_F(DirectProcessing, DefinitionsWithoutReceiversOrTitleAreLoggedAndTheRestWritten) {
    // Three definitions under N01/0001: one with no receiver, one whose Title has no Value, and
    // one that is only spaces.
    home_.Execute(
        {"INSERT INTO TMCMD VALUES ('N01', '0001', '0002', '6', 'no receiver', "
         "'<MD007><Title Value=\"t\"/></MD007>||x||y')",
         "INSERT INTO TMCMD VALUES ('N01', '0001', '0003', '6', 'no title', "
         "'<MD007><Receiver><R1 ID=\"demo\"/></Receiver><Title/></MD007>||x||y')",
         "INSERT INTO TMCMD VALUES ('N01', '0001', '0004', '6', 'blank', '   ')"});
    TfrmVTAJ52* form = OpenWithDates();
    form->btnQuery->Click();
    // The broken definitions add no rows, so the queue still ends with exactly one.
    EXPECT_EQ(Queue().size(), 1u);
    // The log file lives in the client folder and is named per day.
    const fs::path log = home_.ClientFolder() / "Log" / ("Alert_MessageQueue_" + Today() + ".log");
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find("N01/0001/0002 skipped: it names no Receiver"), std::string::npos) << text;
    EXPECT_NE(text.find("N01/0001/0003 skipped: its Title has no Value"), std::string::npos) << text;
    // The blank definition is not mentioned anywhere in the log.
    EXPECT_EQ(text.find("0004"), std::string::npos);  // a blank definition is no definition
}

TEST_F(DirectProcessing, ACompanyDatabaseNameThatIsNoNameReachesNoStatement) {
    // The third login element is a database name carrying extra statement text. The run has to
    // refuse it, write no queue row, tell the user, and still record the run.
    TfrmVTAJ52* form = OpenWithDates(LoginArray({"admin", "DEMO", "DEMODB..ADMTC; DELETE FROM ADMTC --"}));
    form->btnQuery->Click();
    EXPECT_TRUE(Queue().empty());
    bool told = false;
    // Every dialog is searched, not only the last, because the refusal need not be the final
    // message.
    for (const auto& d : HeadlessDialogs().Requests())
        told = told || d.Text.find("is no database name") != std::string::npos;
    EXPECT_TRUE(told) << form->MessageTextLog();
    EXPECT_EQ(Jobs().at(0).Status, "FINISHED");  // the run is still recorded
}

// A job library that cannot be had is a failed run: nobody is told the job
// finished, and the user learns why.
TEST_F(DirectProcessing, AJobLibraryThatCannotBeHadIsAFailureNotADoneMessage) {
    // With the stored zip gone, the library cannot be fetched.
    fs::remove(home_.Home() / "store" / "s_pkg" / "vtaj52s.so.zip");
    TfrmVTAJ52* form = OpenWithDates();
    form->btnQuery->Click();
    EXPECT_TRUE(Queue().empty());
    const auto& dialogs = HeadlessDialogs().Requests();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().Text.rfind("有问题! 原因: ", 0), 0u) << dialogs.back().Text;
    EXPECT_NE(dialogs.back().Text.find("VTAJ52S.so"), std::string::npos) << dialogs.back().Text;
    // The run stays REGISTERED; it never reaches FINISHED.
    EXPECT_EQ(Jobs().at(0).Status, "REGISTERED");
}

TEST_F(DirectProcessing, AControllerThatRaisesLeavesItsFailureAndLastMessage) {
    TfrmVTAJ52* form = Open();
    // TSTJ03S.so is put into the package folder by hand, so RunInProcess finds it without fetching
    // anything.
    fs::create_directories(PackageFolder());
    fs::copy_file(test::BuildBinDir() / "TSTJ03S.so", PackageFolder() / "TSTJ03S.so");
    EXPECT_FALSE(form->RunInProcess("20261213000001", "TSTJ03", "", "DEMO", "admin", "", "B", "DEMODB",
                                    VarArrayOf({Variant("x")}), 1, "202612130001"));
    // Both the raised failure and the controller's last message end up in the message log.
    EXPECT_NE(form->MessageTextLog().find("the capture failed"), std::string::npos) << form->MessageTextLog();
    EXPECT_NE(form->MessageTextLog().find("see the capture log"), std::string::npos) << form->MessageTextLog();
}

TEST_F(DirectProcessing, TheJobLibraryIsLookedForInThePackageFoldersInOrder) {
    TfrmVTAJ52* form = Open();
    test::TempDir folders;
    // Each folder ends in a slash. b is the one named S_PKG, and it is where the fetched library
    // lands.
    const std::string a = (folders.Path() / "A").string() + "/", b = (folders.Path() / "B" / "S_PKG").string() + "/";
    fs::create_directories(a);
    fs::create_directories(b);
    std::string path;
    // Present nowhere: fetched into the package folder.
    ASSERT_TRUE(form->FindJobLibrary("VTAJ52", {a, b}, path));
    EXPECT_EQ(path, b + "VTAJ52S.so");
    EXPECT_TRUE(fs::exists(path));
    // Present in the first folder and up to date: taken from there.
    fs::copy_file(path, a + "VTAJ52S.so");
    ASSERT_TRUE(form->FindJobLibrary("VTAJ52", {a, b}, path));
    EXPECT_EQ(path, a + "VTAJ52S.so");
    // With no folders to search, the lookup fails.
    EXPECT_FALSE(form->FindJobLibrary("VTAJ52", {}, path));
}

}  // namespace
}  // namespace zb
