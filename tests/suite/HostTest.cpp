// The client shell from outside: its command line, what it tells of a run
// (in words, in detail, as JSON, and the form as shown), the job it cannot
// open yet, and its automation object and service objects made by ProgID in
// a suite home.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "env/ZBDownLoadNewFileU.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/data/ZbADO.h"
#include "platform/remote/ComObj.h"
#include "support/ShellTest.h"
#include "support/TempSuiteHome.h"

namespace zb {
namespace {

using test::FailedWithOneLine;

// A strict little JSON reader for the shell's --json document: every value by
// its path ("outcome/resultCode", "dialogs/0/caption"; "[]" and "{}" for empty
// ones); Ok() is false unless the whole text is one well-formed value.
class JsonPaths {
public:
    // Parses one value under the root path "" and then skips trailing whitespace. Ok() holds only
    // if that parse succeeded and every character was used, so trailing text after the value fails
    // it. values_ may hold a partial set when parsing fails.
    explicit JsonPaths(std::string_view text) : s_(text) {
        ok_ = Value("");
        Skip();
        ok_ = ok_ && pos_ == s_.size();
    }
    bool Ok() const { return ok_; }
    // An absent path gives "(missing)", not "", so it never matches an expected empty string.
    std::string operator[](const std::string& path) const {
        auto it = values_.find(path);
        return it == values_.end() ? "(missing)" : it->second;
    }

private:
    // Skips only the four JSON whitespace characters.
    void Skip() {
        while (pos_ < s_.size() && std::string_view(" \t\r\n").find(s_[pos_]) != std::string_view::npos) ++pos_;
    }
    // Skips whitespace first, so callers never need to call Skip before Eat.
    bool Eat(char c) {
        Skip();
        if (pos_ >= s_.size() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // A key at the root stays bare ("job"); below, parts are joined with "/"
    // ("outcome/resultCode", "dialogs/0/caption").
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "/" + key;
    }
    // Stores each leaf under its path. Objects and arrays store nothing of their own unless empty,
    // when "{}" or "[]" is stored. Any failure returns false at once.
    bool Value(const std::string& path) {
        Skip();
        if (pos_ >= s_.size()) return false;
        if (Eat('{')) {
            // The comma expression stores the marker and then returns true.
            if (Eat('}')) return values_[path] = "{}", true;
            do {
                std::string key;
                // The key is read by String, so its escapes are decoded before it becomes part of
                // the path.
                if (!String(key) || !Eat(':') || !Value(Join(path, key))) return false;
            } while (Eat(','));
            return Eat('}');
        }
        if (Eat('[')) {
            if (Eat(']')) return values_[path] = "[]", true;
            int i = 0;
            do {
                // Elements are numbered from 0: [256,272] gives notifications/0 and
                // notifications/1.
                if (!Value(Join(path, std::to_string(i++)))) return false;
            } while (Eat(','));
            return Eat(']');
        }
        // Strings are stored decoded, so tests compare against the text itself, not its JSON form.
        if (s_[pos_] == '"') return String(values_[path]);
        // Otherwise scan a run of characters that may belong to a number or to true, false or
        // null. The set is a union, so a word like "tru" is scanned but fails below; in "2," the
        // scan stops at the comma.
        const std::size_t start = pos_;
        while (pos_ < s_.size() &&
               std::string_view("+-.0123456789eEtruefalsn").find(s_[pos_]) != std::string_view::npos)
            ++pos_;
        const std::string word(s_.substr(start, pos_ - start));
        values_[path] = word;
        // The three literals must match whole; any other word must be a number in full.
        if (word == "true" || word == "false" || word == "null") return true;
        char* end = nullptr;
        // strtod leaves end after the last character it used: "1e" stops at 'e' and fails. An
        // empty word, as at a stray '}', fails through word.empty().
        std::strtod(word.c_str(), &end);
        return !word.empty() && end == word.c_str() + word.size();
    }
    // Appends to out. Control bytes stop it, bytes of 0x80 and above are copied as they are, and
    // escapes are decoded.
    bool String(std::string& out) {
        Skip();
        if (pos_ >= s_.size() || s_[pos_++] != '"') return false;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            const char c = s_[pos_++];
            // A raw CR or LF in the shell's JSON output makes the whole document not Ok.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) return false;
            const char e = s_[pos_++];
            // Named escapes are found by their position in the two parallel strings: 'n' at index
            // 0 becomes '\n'.
            const std::string_view plain = "\"\\/", named = "nrtbf", meant = "\n\r\t\b\f";
            if (plain.find(e) != std::string_view::npos) {
                out += e;
            } else if (named.find(e) != std::string_view::npos) {
                out += meant[named.find(e)];
            } else if (e == 'u' && pos_ + 4 <= s_.size()) {
                AppendUtf8(out, static_cast<char32_t>(std::stoul(std::string(s_.substr(pos_, 4)), nullptr, 16)));
                pos_ += 4;
            } else {
                return false;
            }
        }
        // True only if a closing quote was reached; the post-increment steps past it.
        return pos_++ < s_.size();
    }

    // Only read in the constructor; values_ holds copies, so the text only has to live through
    // construction.
    std::string_view s_;
    std::size_t pos_ = 0;
    bool ok_ = false;
    std::map<std::string, std::string> values_;
};

// Each test gets a fresh suite home built by vtaj52-suite-home in its own temporary directory.
// ZB_REGISTRY points at that home's registry.ini for every program run and every object made in
// the test.
class HostTest : public ::testing::Test {
protected:
    // The check comes before the home is made, so a machine without the driver skips instead of
    // failing.
    void SetUp() override {
        if (FindSqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
        test::ProgramRun made = test::RunProgram({(test::BuildBinDir() / "vtaj52-suite-home").string(), home_});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    std::string Host() const { return (test::BuildBinDir() / "vtaj52-host").string(); }
    // The test plug-in TSTJ02C.so, a small job on the general job form, under
    // its title in the program master; empty when it is not built.
    std::string GenePlugin() const {
        // Writes the job's title into ADMMB, which gives the "job: 测试作业" lines; it runs only when
        // the plug-in exists.
        const std::string plugin = (test::BuildBinDir() / "TSTJ02C.so").string();
        if (!std::filesystem::exists(plugin)) return "";
        Execute("INSERT INTO ADMMB (MB001, MB002) VALUES ('TSTJ02', '测试作业')");
        return plugin;
    }
    // Replaces only the first match. The ASSERT stops only this helper, not the calling test.
    void EditClientProfile(const std::string& from, const std::string& to) const {
        const std::string profile = home_ + "/client/OrkelC.ini";
        std::string text = test::ReadFile(profile);
        ASSERT_NE(text.find(from), std::string::npos) << text;
        text.replace(text.find(from), from.size(), to);
        std::ofstream(profile, std::ios::binary | std::ios::trunc) << text;
    }
    // Each call opens its own connection to the home's suite.db and drops it at the end of the
    // scope.
    void Execute(const std::string& sql) const {
        TZbADOConnection conn;
        conn.SetConnectionString(SqliteConnectionString(home_ + "/server/suite.db"));
        conn.SetLoginPrompt(false);
        conn.Open();
        conn.Execute(sql);
    }

    test::TempDir dir_;
    // Depends on declaration order: dir_ is built before home_, and home_ before registry_ uses
    // it.
    std::string home_ = (dir_.Path() / "home").string();
    test::EnvGuard registry_{"ZB_REGISTRY", home_ + "/registry.ini"};
    // Held with no value for the test's length, next to the registry setting.
    test::EnvGuard noDb_{"ZB_SUITE_DB", std::nullopt};
    test::EnvGuard noConnect_{"ZB_SUITE_CONNECT", std::nullopt};
};

// --help must name every option. Each malformed value must fail with one line holding the given
// text.
TEST_F(HostTest, CommandLine) {
    test::ProgramRun help = test::RunProgram({Host(), "--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* opt :
         {"--plugin", "--user", "--company", "--company-db", "--set", "--range", "--list", "--run-mode", "--modeless",
          "--click", "--input-day", "--database", "--print-form", "--verbose", "--json"})
        EXPECT_NE(help.out.find(opt), std::string::npos) << opt;
    // A click needs both a form and a control: a missing colon, an empty form or an empty name are
    // all refused.
    for (const char* click : {"btnOk", ":btnOk", "frmX:"})
        EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--click", click}), "--click needs FORM:NAME"))
            << click;
    EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--bogus"}), "unknown option"));
    EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--set", "novalue"}), "--set needs NAME=VALUE"));
    EXPECT_TRUE(
        FailedWithOneLine(test::RunProgram({Host(), "--range", "sp01=20260101"}), "--range needs NAME=FROM,TO"));
    // An empty item between two commas is refused.
    EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--list", "SP03=A,,B"}), "--list needs NAME=ITEM"));
    EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--run-mode", "x"}), "--run-mode"));
    // 20260230 is no calendar day, the dashed form has the wrong layout, and "later" has no
    // digits.
    for (const char* day : {"20260230", "2026-03-01", "later"})
        EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--input-day", day}), "--input-day needs a day"))
            << day;
    EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--plugin", "/nonexistent/VTAJ52C.so"}),
                                  "cannot load the plug-in"));
    EXPECT_TRUE(FailedWithOneLine(test::RunProgram({Host(), "--database", "/nonexistent/dir/x.db"}),
                                  "cannot open the suite database"));
}

// A plug-in that registers no job form refuses to open the job: the shell
// must say so in one line and fail, not crash or claim success.
TEST_F(HostTest, JobThePlugInCannotOpenIsOneClearLine) {
    // TSTJ00C registers no job form; the one line must name the class the shell looked for.
    const std::string plugin = (test::BuildBinDir() / "TSTJ00C.so").string();
    test::ProgramRun o = test::RunProgram({Host(), "--plugin", plugin, "--set", "chk02a=Y"});
    EXPECT_TRUE(FailedWithOneLine(o, "\"frmBaseBatchClass\"")) << o.err;
    // No ResultCode is printed, so the shell does not act as if the job ran.
    EXPECT_EQ(o.out.find("ResultCode"), std::string::npos);
}

// A job on the general job form (the test plug-in TSTJ02C): shown when it
// opens and told in words; submitted by a request built from the settings,
// with its outcome told once the form is gone; when it cannot reach its
// server it is not shown, the shell fails, and the message the job reported
// is told with its text.
TEST_F(HostTest, TheShellShowsOnlyAJobThatOpenedAndTellsItsOutcome) {
    const std::string plugin = GenePlugin();
    if (plugin.empty()) GTEST_SKIP() << "the test plug-in TSTJ02C.so is not built";
    // Nobody does anything: the loop ends with Cancel before the job is
    // submitted or cancelled by the form.
    test::ProgramRun opened = test::RunProgram({Host(), "--plugin", plugin});
    // No clicks are scripted, and the shell still exits 0 although nothing was submitted.
    EXPECT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, "job: 测试作业[演示公司]\noutcome: nothing submitted\n");

    // rfind(..., 0) == 0 checks a prefix: the words come first, then the detail lines.
    test::ProgramRun detailed = test::RunProgram({Host(), "--plugin", plugin, "--verbose"});
    EXPECT_EQ(detailed.status, 0) << detailed.err;
    EXPECT_EQ(detailed.out.rfind("job: 测试作业[演示公司]\noutcome: nothing submitted\n", 0), 0u) << detailed.out;
    // The order of detail: 256, OpenJob 0, 272, 288, RunModal 2 (Cancel), 304, then ResultCode 0.
    for (const char* part : {"\nnotify 256\nOpenJob 0\nnotify 272\nnotify 288\nRunModal 2\nnotify 304\nResultCode 0\n",
                             "\nResultData {\"t\":\"empty\"}\n", "\nResults {\"t\":\"array\"",
                             "\ndiagnostic Modal loop of frmTSTJ02 (TfrmTSTJ02) ended with Cancel"})
        EXPECT_NE(detailed.out.find(part), std::string::npos) << part << "\n" << detailed.out;

    test::ProgramRun submitted =
        test::RunProgram({Host(), "--plugin", plugin, "--range", "sp01=20260131,20260101", "--set", "edCode=B1",
                          "--run-mode", "1", "--print-form", "--verbose"});
    EXPECT_EQ(submitted.status, 0) << submitted.err;
    // Run mode 1 with the settings finishes the job inside the request, so no modal loop is run.
    EXPECT_EQ(submitted.out.find("RunModal"), std::string::npos) << submitted.out;  // done before it was shown
    // This job answers with its parameters, not a job number.
    EXPECT_EQ(submitted.out.rfind("job: 测试作业\n"
                                  "form: not shown (the job was done before it was shown)\n"
                                  "outcome: queued (the answer is not a job number; --verbose shows it)\n",
                                  0),
              0u)
        << submitted.out;
    // The range was given from 20260131 to 20260101, and the parameters hold the two days in
    // rising order.
    EXPECT_NE(submitted.out.find("\nResultCode 1\n"), std::string::npos) << submitted.out;
    // The range arrives as a range, put in order by the form.
    EXPECT_NE(submitted.out.find("{\"t\":\"wstr\",\"v\":\"\\u0004\"},{\"t\":\"wstr\",\"v\":\"20260101\"},"
                                 "{\"t\":\"wstr\",\"v\":\"20260131\"}"),
              std::string::npos)
        << submitted.out;

    // Nothing listens on port 1 of this machine.
    EditClientProfile("ComputerName=127.0.0.1\nServerPort=211\n", "ComputerName=localhost\nServerPort=1\n");
    // With the server port unreachable, OpenJob answers -1. The form is never shown, and the job's
    // message E;000006 is printed with its text.
    test::ProgramRun refused = test::RunProgram({Host(), "--plugin", plugin, "--print-form"});
    EXPECT_TRUE(FailedWithOneLine(refused, "the job did not open (OpenJob -1)")) << refused.err;
    EXPECT_EQ(refused.out.find("RunModal"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("\nform: not shown"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("\nmessage E;000006 无法连接应用服务器!\n"), std::string::npos) << refused.out;
}

// The form as a person sees it: after it has taken on the configured screen
// (a BIG5 desktop here: Traditional characters), with the values a request
// put in, and before the script's first click.
TEST_F(HostTest, PrintFormShowsTheFormAsShownBeforeTheFirstClick) {
    const std::string plugin = GenePlugin();
    if (plugin.empty()) GTEST_SKIP() << "the test plug-in TSTJ02C.so is not built";
    // Switches the client to code page 950, so the form's own captions come out in Traditional
    // characters.
    EditClientProfile("UICodePage=936", "UICodePage=950");
    // chkAll is set by the request and then clicked; the outline is printed before the clicks, so
    // it shows "checked".
    test::ProgramRun o = test::RunProgram({Host(), "--plugin", plugin, "--set", "chkAll=Y", "--set", "edCode=B1",
                                           "--run-mode", "0", "--print-form", "--click", "frmTSTJ02:chkAll", "--click",
                                           "frmTSTJ02:btnCancel", "--verbose"});
    EXPECT_EQ(o.status, 0) << o.err;
    const std::vector<std::string> inOrder = {
        // The title comes from the program master as stored.
        "job: 测试作业[演示公司]\nform:\n  frmTSTJ02 TfrmTSTJ02 \"测试作业[演示公司]\"\n",
        "\n    Panel1 TPanel\n      btnOk TBitBtn \"確定\" hint \"確定\"\n      btnCancel TBitBtn \"取消\" hint "
        "\"取消\"\n",
        "\n      tsOption1 TTabSheet \"基本選項\" open\n        sp01 TSelectPanel \"資料日期\"\n",
        "\n            (no name) TLabel \"起\"\n            (no name) TYenMaskEdit \"    /  /  \" hint ",
        "\n        edCode TEdit \"B1\"\n        chkAll TCheckBox \"全部\" checked\n"
        "        cboKind TComboBox \"進口\"\n        meNote TMemo \"\"\n"
        "      tsOption2 TTabSheet \"系統選項\" closed\n",
        "\noutcome: cancelled\n",
        "\nagent frmTSTJ02: print the form\nagent frmTSTJ02: click chkAll\nagent frmTSTJ02: click btnCancel\n",
    };
    // Each part is searched from one past the previous match, so the parts must appear in the
    // order listed.
    std::size_t at = 0;
    for (const std::string& part : inOrder) {
        const std::size_t found = o.out.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << o.out;
        at = found + 1;
    }
}

TEST_F(HostTest, JsonTellsTheRunAsOneDocument) {
    const std::string plugin = GenePlugin();
    if (plugin.empty()) GTEST_SKIP() << "the test plug-in TSTJ02C.so is not built";
    test::ProgramRun o =
        test::RunProgram({Host(), "--plugin", plugin, "--json", "--print-form", "--click", "frmTSTJ02:btnCancel"});
    EXPECT_EQ(o.status, 0) << o.err;
    JsonPaths doc(o.out);
    ASSERT_TRUE(doc.Ok()) << o.out;
    // Only two notifications are checked. "runModal/v" and "results/v/2/v" show that both are
    // written as Variant objects, and the latter is the third element of the results.
    const std::map<std::string, std::string> expected = {
        {"job", "测试作业[演示公司]"},
        {"notifications/0", "256"},
        {"notifications/1", "272"},
        {"openJob", "0"},
        {"request", "null"},
        {"runModal/v", "2"},
        {"outcome/resultCode", "2"},
        {"outcome/resultData/t", "empty"},
        {"outcome/words", "cancelled"},
        {"results/v/2/v", "TSTJ02"},
        {"form/0/name", "frmTSTJ02"},
        {"form/0/text", "测试作业[演示公司]"},
        {"agent/0", "frmTSTJ02: print the form"},
        {"agent/1", "frmTSTJ02: click btnCancel"},
        {"dialogs", "[]"},
        {"failures", "[]"},
    };
    // Compares every expected path; a path not in the document reads "(missing)".
    for (const auto& [path, value] : expected) EXPECT_EQ(doc[path], value) << path << "\n" << o.out;

    // A click on a control the form lacks is the caller's mistake: told on
    // stderr and in the document, and the shell fails.
    test::ProgramRun bad = test::RunProgram({Host(), "--plugin", plugin, "--json", "--click", "frmTSTJ02:btnNope"});
    // The bad control name goes to stderr as one line, and is also the first entry of "failures".
    EXPECT_TRUE(FailedWithOneLine(bad, "--click frmTSTJ02:btnNope: the form has no control btnNope")) << bad.err;
    JsonPaths badDoc(bad.out);
    ASSERT_TRUE(badDoc.Ok()) << bad.out;
    EXPECT_EQ(badDoc["failures/0"], "--click frmTSTJ02:btnNope: the form has no control btnNope");
    // A click for a form that never comes up is not played, and says so.
    test::ProgramRun unplayed = test::RunProgram({Host(), "--plugin", plugin, "--click", "frmOther:btnOk"});
    // The click's form never appeared, so the click was never played, and that fails the run.
    EXPECT_TRUE(FailedWithOneLine(unplayed, "--click frmOther:btnOk was not played")) << unplayed.err;
}

TEST_F(HostTest, WorkCenterAnswersFromTheSuiteDatabase) {
    // Made by ProgID; it answers from the suite home set up for the test.
    Variant host = CreateOleObject("PilvoWorkCenter.Manager");
    EXPECT_EQ(host.Get("ProductID").ToInt(), 3);
    EXPECT_EQ(host.Get("VersionType").ToInt(), 1);
    // A known message keeps its %s; an unknown code is answered with the code in brackets.
    EXPECT_EQ(host.Call("GetMessage", {Variant("E"), Variant("000013")}).ToString(), "作业提交失败! 原因: %s");
    EXPECT_EQ(host.Call("GetMessage", {Variant("E"), Variant("999999")}).ToString(), "[E;999999]");

    Variant counter = host.Get("Com_Counter");
    // A two-dimensional array: row 0 holds keys and row 1 values, one column per entry. found
    // keeps the result of the last ZEB002 column.
    Variant info = counter.Call("GetSysInfo", {Variant("DEMO")});
    ASSERT_EQ(VarArrayDimCount(info), 2);
    bool found = false;
    for (int i = 0; i <= VarArrayHighBound(info, 2); ++i)
        if (info.At({0, i}).ToString() == "ZEB002") found = info.At({1, i}).ToString() == "演示公司";
    EXPECT_TRUE(found);

    Variant company = VarArrayOf({Variant("DEMO"), Variant("DEMODB")});
    // The result database is the suite database: the ODBC layer opens it.
    TZbADOConnection conn;
    // The connection string returned must open through the same ODBC layer the test uses.
    conn.SetConnectionString(
        counter.Call("GetCounter", {Variant("ResultConnectString"), VarArrayOf({Variant("")}), company}).ToString());
    EXPECT_NO_THROW(conn.Open());
    // SimpleSQL takes the SQL and a column name and answers rows of columns, so flag[0][0] is the
    // first row's MA003.
    Variant flag = counter.Call(
        "GetCounter",
        {Variant("SimpleSQL"),
         VarArrayOf({Variant("SELECT MA003 FROM ZEBINTMA WHERE MA001='StartupPortal' "), Variant("MA003")}), company});
    ASSERT_TRUE(VarIsArray(flag));
    EXPECT_EQ(flag[0][0].ToString(), "N");
    // A query that matches nothing answers Empty, not an empty array.
    EXPECT_TRUE(
        counter
            .Call("GetCounter",
                  {Variant("SimpleSQL"),
                   VarArrayOf({Variant("SELECT MA003 FROM ZEBINTMA WHERE MA001='none'"), Variant("MA003")}), company})
            .IsEmpty());
    // The lookup reads; it never changes the database.
    for (const char* sql : {"DELETE FROM ZEBMS", "SELECT 1; DELETE FROM ZEBMS"})
        EXPECT_THROW(
            counter.Call("GetCounter", {Variant("SimpleSQL"), VarArrayOf({Variant(sql), Variant("X")}), company}),
            Exception)
            << sql;
    // Statements that change data, alone or after a SELECT, throw, as does a counter name that
    // does not exist.
    EXPECT_THROW(counter.Call("GetCounter", {Variant("NoSuchCounter"), Variant(), company}), Exception);
}

// Both calls get the same five arguments through CallRef, with the last one preset to "stale". A
// miss must clear it to Empty; a hit must fill it with an array holding the expected value at
// index.
TEST_F(HostTest, ValidatorAnswersEachTableAndKeyInItsShape) {
    // A stored plan for user admin, so the GENES cases can find it for admin and miss it for demo.
    Execute(
        "INSERT INTO GENES (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION)"
        " VALUES ('月初', 'admin', 'VTAJ52', '20260101', 'sp01', 'x')");
    Variant validator = CreateOleObject("PilvoWorkCenter.Manager").Get("Com_Validator");
    auto list = [](std::vector<Variant> v) { return VarArrayOf(std::move(v)); };
    struct Case {
        const char* table;
        const char* key;
        Variant params;
        // The position in the returned array that is checked; -1 means the call must report not
        // found.
        int index;  // -1: not found
        const char* value = "";
    } cases[] = {
        {"ADMMB", "11", list({Variant("vtaj52")}), 0, "VTAJ52"},
        {"ADMMB", "11", list({Variant("VTAJ52")}), 3, "N"},  // direct processing allowed
        {"ADMMB", "01", list({Variant("VTAJ52")}), 0, "海关资料采集"},
        {"ADMMB", "01", list({Variant("VTAJ52")}), 4, "Y"},  // writes a run log
        {"ADMMB", "01", list({Variant("vtaj52")}), 7, "Customs Data Capture"},
        {"ADMMB", "01", list({Variant("NOSUCH")}), -1},
        {"GENES", "01", list({Variant("月初"), Variant("admin"), Variant("VTAJ52")}), 0, "月初"},
        {"GENES", "01", list({Variant("月初"), Variant("demo"), Variant("VTAJ52")}), -1},
        {"GENES", "01", list({Variant("none"), Variant("admin"), Variant("VTAJ52")}), -1},
        {"CUSTA", "01", list({Variant("B12345678901"), Variant("DEMO")}), 2, "来料加工手册"},
        {"CUSTA", "01", list({Variant("B12345678901"), Variant("OTHER")}), -1},
        {"ZEBMA", "01", Variant("admin"), 1, "系统管理员"},
        {"ZEBMA", "01", Variant("admin' OR '1'='1"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.key + " " + c.params.ToJson());
        for (const char* call : {"CheckValue", "QueryData"}) {
            std::vector<Variant> args = {Variant(c.table), Variant(c.key), Variant("DEMODB"), c.params,
                                         Variant("stale")};
            // CallRef writes the out argument back into args, so args[4] holds the answer
            // afterwards.
            bool found = validator.CallRef(call, args).ToBool();
            EXPECT_EQ(found, c.index >= 0) << call;
            if (c.index < 0) {
                EXPECT_TRUE(args[4].IsEmpty()) << call;
            } else {
                ASSERT_TRUE(VarIsArray(args[4])) << call;
                EXPECT_EQ(args[4][c.index].ToString(), c.value) << call;
            }
        }
    }

    Variant r;
    // The fifth argument is left Empty here; the unknown key or table throws before any answer is
    // written.
    std::vector<Variant> unknownKey = {Variant("ADMMB"), Variant("99"), Variant("DEMODB"), Variant("VTAJ52"), r};
    EXPECT_THROW(validator.CallRef("CheckValue", unknownKey), Exception);
    std::vector<Variant> unknownTable = {Variant("NOSUCH"), Variant("01"), Variant("DEMODB"), Variant("x"), r};
    EXPECT_THROW(validator.CallRef("QueryData", unknownTable), Exception);

    // The form writes these before every query.
    validator.Put("ProductID", Variant(5));
    // Split into two literals because "\x031" would be read as one hex escape; the round trip must
    // keep the control bytes as they are.
    validator.Put("BaseLimited", Variant::Wide("A\x03"
                                               "1\x03"));
    EXPECT_EQ(validator.Get("ProductID").ToInt(), 5);
    EXPECT_EQ(validator.Get("BaseLimited").ToString(),
              "A\x03"
              "1\x03");
}

// The query array as the job forms build it (19 elements).
Variant F2Query(const char* table, const char* key, bool multi, const char* filter, const char* company) {
    // Bounds 0..18 give 19 elements. Only the table, key, multi flag, filter and company vary;
    // element 17 is left unset.
    Variant q = VarArrayCreate({0, 18});
    q[0] = Variant(table);
    q[1] = Variant(key);
    q[2] = VarArrayOf({Variant("")});
    q[3] = Variant(multi);
    q[4] = Variant(filter);
    q[5] = Variant(company);
    q[6] = Variant("DEMODB");
    q[7] = Variant(0);
    q[8] = Variant(1);
    q[9] = Variant(false);
    q[10] = Variant(3);
    for (int i = 11; i <= 14; ++i) q[i] = Variant("");
    q[15] = Variant(false);
    q[16] = Variant(false);
    q[18] = Variant("admin");
    return q;
}

// Reads the first column of each row across the first dimension. A non-array, such as Null, gives
// an empty list, which the cases use for Null.
std::vector<std::string> Codes(const Variant& rows) {
    std::vector<std::string> codes;
    if (VarIsArray(rows))
        for (int i = VarArrayLowBound(rows, 1); i <= VarArrayHighBound(rows, 1); ++i)
            codes.push_back(rows[i][0].ToString());
    return codes;
}

TEST_F(HostTest, LookupWindowAnswersTheRowsMatchingTheFilter) {
    // A handbook of a second company, so the company filter has a row to leave out.
    Execute("INSERT INTO CUSTA VALUES ('B99999999999', 'OTHER', '其他公司手册', '20260101', '20261231', '广州海关')");
    Variant window = CreateOleObject("PilvoWorkCenter.Manager").Get("Com_F2Window");
    using CodeList = std::vector<std::string>;
    struct Case {
        const char* table;
        const char* key;
        bool multi;
        const char* filter;
        const char* company;
        CodeList codes;  // empty: Null
    } cases[] = {
        {"CUSTA", "01", true, "", "DEMO", {"B12345678901", "C98765432109"}},
        {"CUSTA", "01", false, "", "DEMO", {"B12345678901"}},
        {"CUSTA", "01", true, "进料", "DEMO", {"C98765432109"}},     // part of the name
        {"CUSTA", "01", true, " c9876 ", "DEMO", {"C98765432109"}},  // part of the code, any case
        {"CUSTA", "01", true, "手册", "OTHER", {"B99999999999"}},    // only the company's handbooks
        {"CUSTA", "01", true, "%", "DEMO", {}},                      // typed wildcards are plain text
        {"CUSTA", "01", true, "zzz", "DEMO", {}},
        {"ZEBMA", "04", true, "", "DEMO", {"admin", "demo"}},
        {"ZEBMA", "04", false, "演示", "", {"demo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.key + (c.multi ? " multi" : " single") + " \"" + c.filter + "\" " +
                     c.company);
        // An empty expected list stands for a Null answer, not an empty array.
        Variant rows = window.Call("F2GetData", {F2Query(c.table, c.key, c.multi, c.filter, c.company)});
        if (c.codes.empty())
            EXPECT_TRUE(VarIsNull(rows)) << rows.ToJson();
        else
            EXPECT_EQ(Codes(rows), c.codes);
    }

    // Columns: the code, then what a picker shows beside it.
    Variant handbook = window.Call("F2GetData", {F2Query("CUSTA", "01", false, "B123", "DEMO")})[0];
    // A high bound of 4 means five columns: code, name, two days and the customs office.
    ASSERT_EQ(VarArrayHighBound(handbook, 1), 4);
    EXPECT_EQ(handbook.ToJson(), VarArrayOf({Variant("B12345678901"), Variant("来料加工手册"), Variant("20260101"),
                                             Variant("20271231"), Variant("深圳海关")})
                                     .ToJson());
    Variant user = window.Call("F2GetData", {F2Query("ZEBMA", "04", false, "admin", "")})[0];
    EXPECT_EQ(user.ToJson(), VarArrayOf({Variant("admin"), Variant("系统管理员"), Variant("13800000001"),
                                         Variant("admin@demo.example")})
                                 .ToJson());

    // The table is unknown; ZEBMA with key 01, which the validator accepts, is refused here; the
    // array is too short; and a plain string is not an array. Each of them throws.
    for (const Variant& bad : {F2Query("NOSUCH", "01", true, "", "DEMO"), F2Query("ZEBMA", "01", true, "", "DEMO"),
                               VarArrayOf({Variant("CUSTA"), Variant("01"), Variant("")}), Variant("CUSTA")})
        EXPECT_THROW(window.Call("F2GetData", {bad}), Exception) << bad.ToJson();
}

TEST_F(HostTest, StoredPhraseAndDatePicker) {
    Variant host = CreateOleObject("PilvoWorkCenter.Manager");
    Variant window = host.Get("Com_F2Window");
    // The stored phrase belongs to one user in one database; another user or database gets "".
    EXPECT_EQ(window.Call("GetPhrase", {Variant("admin"), Variant("DEMODB"), Variant(0)}).ToString(),
              "按月采集上月的海关资料");
    EXPECT_EQ(window.Call("GetPhrase", {Variant("demo"), Variant("DEMODB"), Variant(0)}).ToString(), "");
    EXPECT_EQ(window.Call("GetPhrase", {Variant("admin"), Variant("OTHERDB"), Variant(0)}).ToString(), "");

    // ShowInputDay takes a three-element array: a flag, the proposed day and the database.
    auto pick = [&](const Variant& proposal) {
        return window.Call("ShowInputDay", {VarArrayOf({Variant(false), proposal, Variant("DEMODB")})}).ToString();
    };
    // Nobody picks: the day offered is confirmed, a day that is none cancels.
    EXPECT_EQ(pick(Variant("20240229")), "20240229");
    // 20230229 falls in no leap year; seven digits, a dashed day and "" are not days either. All
    // of them answer "" as a cancel.
    for (const char* notADay : {"20230229", "2024022", "2024-2-9", ""})
        EXPECT_EQ(pick(Variant(notADay)), "") << notADay;
    // A one-element array and a plain string are both refused with an exception.
    EXPECT_THROW(window.Call("ShowInputDay", {VarArrayOf({Variant(false)})}), Exception);
    EXPECT_THROW(window.Call("ShowInputDay", {Variant("20240229")}), Exception);

    // A scripted run picks other days or cancels, one answer per pick.
    host.Put("InputDayAnswers", VarArrayOf({Variant("20270101"), Variant("")}));
    // Each pick uses up the first scripted answer. "" cancels, and once the script is used up the
    // proposal is confirmed again.
    EXPECT_EQ(pick(Variant("20240229")), "20270101");
    EXPECT_EQ(host.Get("InputDayAnswers").ToJson(), VarArrayOf({Variant("")}).ToJson());
    EXPECT_EQ(pick(Variant("20240229")), "");
    EXPECT_EQ(pick(Variant("20240229")), "20240229");
    // A single string counts as a one-answer script. A script holding a bad day is refused as a
    // whole and leaves the earlier script in place.
    host.Put("InputDayAnswers", Variant("20270102"));
    EXPECT_THROW(host.Put("InputDayAnswers", VarArrayOf({Variant("20270103"), Variant("2027-01-03")})), Exception);
    EXPECT_EQ(pick(Variant("20240229")), "20270102") << "a refused script leaves the one before";
}

TEST_F(HostTest, HelpRequestsAreRecordedInTheClientLog) {
    Variant host = CreateOleObject("PilvoWorkCenter.Manager");
    // Joins the text of every Alert_CallHelp_ file in the client's Log folder.
    auto helpLog = [&] {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(home_ + "/client/Log"))
            if (entry.path().filename().string().rfind("Alert_CallHelp_", 0) == 0) text += test::ReadFile(entry.path());
        return text;
    };
    EXPECT_TRUE(host.Call("CallHelp", {VarArrayOf({Variant("ABC"), Variant("12050000")})}).ToBool());
    std::string log = helpLog();
    // Each request is one line ending in CR LF, after a bracketed prefix that ends in "]".
    EXPECT_NE(log.find("] help asked for: system ABC, help number 12050000\r\n"), std::string::npos) << log;

    // Not an array, the wrong number of elements, an empty system, a help number carrying a CR LF
    // and a second bracketed line, or a nested array: each is refused.
    for (const Variant& bad :
         {Variant("ABC"), VarArrayOf({Variant("ABC")}), VarArrayOf({Variant("ABC"), Variant("12050000"), Variant("x")}),
          VarArrayOf({Variant(""), Variant("12050000")}),
          VarArrayOf({Variant("ABC"), Variant("1205\r\n[2026/01/01] forged")}),
          VarArrayOf({VarArrayOf({Variant("ABC")}), Variant("12050000")})})
        EXPECT_THROW(host.Call("CallHelp", {bad}), Exception) << bad.ToJson();
    // The whole log text must be unchanged after the refused requests.
    EXPECT_EQ(helpLog(), log) << "a refused request writes nothing";
}

// What the shell answers is what the download needs: the job library missing
// from the server's package folder is fetched from the home's store.
TEST_F(HostTest, FileListLeadsTheDownloadToTheStore) {
    test::TempDir tmp;
    // TMPDIR points at a directory the test owns for as long as the download runs.
    test::EnvGuard tmpdir("TMPDIR", tmp.Path().string());
    Variant host = CreateOleObject("PilvoWorkCenter.Manager");
    std::string info = host.Call("GetFileList", {VarArrayOf({Variant("vtaj52s.so")})}).ToString();
    // The answer names the file in lower case under s_pkg/ in the store, followed by a Modify
    // stamp starting with "20".
    EXPECT_EQ(info.rfind("<Path>s_pkg/vtaj52s.so</Path><Modify>20", 0), 0u) << info;
    // The name is matched whatever its case, and the answer is the same.
    EXPECT_EQ(host.Call("GetFileList", {VarArrayOf({Variant("VTAJ52S.so")})}).ToString(), info);

    // The local file does not exist yet, so the download has to create it.
    std::string local = home_ + "/server/S_PKG/VTAJ52S.so", message;
    ASSERT_FALSE(std::filesystem::exists(local));
    // The fetched file must be byte for byte the built library.
    EXPECT_TRUE(UpdateFromFileInfo(info, local, false, message)) << message;
    EXPECT_EQ(test::ReadFile(local), test::ReadFile(test::BuildBinDir() / "VTAJ52S.so"));

    // Unknown files get the neutral answer; names reaching out of the store none.
    EXPECT_EQ(host.Call("GetFileList", {VarArrayOf({Variant("nosuch.so")})}).ToString(), "");
    // An unknown file answers "". A name leaving the store, a name with a folder, an empty name, a
    // number or a plain string all throw.
    for (const Variant& bad : {VarArrayOf({Variant("../server/suite.db")}), VarArrayOf({Variant("s_pkg/vtaj52s.so")}),
                               VarArrayOf({Variant("")}), VarArrayOf({Variant(3)}), Variant("vtaj52s.so")})
        EXPECT_THROW(host.Call("GetFileList", {bad}), Exception) << bad.ToJson();
}

}  // namespace
}  // namespace zb
