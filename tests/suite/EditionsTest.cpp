// The three editions of VTAJ52C.so as a site gets them. What an edition lacks
// is not linked into its library at all. Installed, each edition lies in a
// folder of its own; a suite home made for it has the client shell load it,
// open the customs job and queue it, with slot 12 as the edition fills it;
// the minimal edition shows no plan panel and loads no translation library,
// and the basic edition offers no hourly cycle.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/data/ZbADO.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// ---- what each edition's library holds ----------------------------------------------

// Symbols only the code of a feature group defines, as nm shows them.
const struct TGroupSymbols {
    const char* group;
    std::vector<const char*> symbols;
    bool basic;  // the basic edition keeps the group
} kGroups[] = {
    {"notification dialogs and portal", {"zb::TfrmNotify::", "zb::TfrmPortalUser::", "zb::TfrmZbDialog::"}, false},
    {"XML helpers and web-service call", {"zb::NormalizeXmlHeader(", "zb::CallWebService("}, false},
    {"labelled edits", {"zb::TZbEdit::", "zb::TZbBtnDBEdit::"}, false},
    {"hourly period", {"zb::TfrmBaseOpt::rbEveryHourClick(", "zb::TfrmBaseOpt::edEveryHourExit("}, false},
    {"goods-category captions", {"zb::TfrmBaseGene::CategoryCaption("}, false},
    {"notification messages of direct processing",
     {"zb::TMessageQueue::", "zb::TfrmBaseBatch::WriteNotifications("},
     false},
    {"condition plans", {"zb::TfrmBaseGene::LoadPlanList(", "zb::TfrmBaseGene::SavePlan("}, true},
    {"plan date-condition dialog", {"zb::TfrmGeneCondition::", "zb::ShowConditionDialog("}, true},
    {"language controller", {"zb::TZbLangController::", "zb::TLanguageController::"}, true},
    {"translation library binding", {"zb::TTranslator::"}, true},
    {"localised dialog button captions", {"zb::LocalizeButtonCaption"}, true},
    {"new-file download", {"zb::UpdateFromFileInfo("}, true},
};

TEST(Editions, WhatAnEditionLacksIsNotLinkedIntoIt) {
    const fs::path nm = test::FindOnPath("nm");
    if (nm.empty()) GTEST_SKIP() << "no nm on the PATH";
    for (const char* edition : {"full", "basic", "minimal"}) {
        SCOPED_TRACE(edition);
        const fs::path plugin = test::BuildBinDir() / "editions" / edition / "VTAJ52C.so";
        const test::ProgramRun symbols = test::RunProgram({nm.string(), "-C", "--defined-only", plugin.string()});
        ASSERT_TRUE(symbols.Succeeded()) << symbols.err;
        ASSERT_NE(symbols.out.find("GetController"), std::string::npos);
        for (const TGroupSymbols& g : kGroups) {
            const bool kept = edition == std::string("full") || (edition == std::string("basic") && g.basic);
            for (const char* symbol : g.symbols)
                EXPECT_EQ(symbols.out.find(symbol) != std::string::npos, kept) << g.group << ": " << symbol;
        }
    }
}

// ---- the installed editions -----------------------------------------------------------

// The customs job's conditions on the shell's command line.
const std::vector<std::string> kConditions = {
    "--range", "sp01=2026/12/31,2026/07/01", "--list", "SP03=B12345678901", "--set", "chk02f=N"};

class InstalledEditions : public ::testing::Test {
protected:
    // One installation for the whole suite: it takes a while.
    static void SetUpTestSuite() {
        const fs::path cmake = test::FindOnPath("cmake");
        if (cmake.empty()) return;
        prefix_ = new test::TempDir;
        const test::ProgramRun installed =
            test::RunProgram({cmake.string(), "--install", test::BuildBinDir().parent_path().string(), "--prefix",
                              (prefix_->Path() / "prefix").string()});
        if (!installed.Succeeded()) installError_ = installed.err;
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override {
        if (!prefix_) GTEST_SKIP() << "no cmake on the PATH";
        ASSERT_TRUE(installError_.empty()) << installError_;
        if (FindSqliteOdbcDriver().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
    }

    static fs::path Prefix() { return prefix_->Path() / "prefix"; }

    // A suite home made by the installed command for the edition; the
    // registry file is the one the shell reads from now on.
    void MakeHome(const std::string& edition) {
        home_ = dir_.Path() / edition;
        const test::ProgramRun made =
            test::RunProgram({(Prefix() / "bin" / "vtaj52-suite-home").string(), "--edition", edition, home_.string()});
        ASSERT_TRUE(made.Succeeded()) << made.err;
        registry_.emplace("ZB_REGISTRY", (home_ / "registry.ini").string());
    }
    // The installed shell, on the edition the home names.
    test::ProgramRun Host(std::vector<std::string> args) const {
        args.insert(args.begin(), (Prefix() / "bin" / "vtaj52-host").string());
        return test::RunProgram(args);
    }
    std::vector<Variant> StoredSlot12() const {
        TZbADOConnection conn;
        conn.SetConnectionString(SqliteConnectionString((home_ / "server" / "suite.db").string()));
        conn.SetLoginPrompt(false);
        conn.Open();
        TZbADOQuery q(&conn);
        q.SetSQLText("SELECT PARAMS FROM ZBJOBS ORDER BY JOBID");
        q.Open();
        std::vector<Variant> slots;
        for (q.First(); !q.Eof(); q.Next())
            slots.push_back(EnvironmentSlot(Variant::FromJson(q.Fields(0).AsString()), envslot::Receivers));
        return slots;
    }
    void SetClientCodePage(const std::string& codePage) const {
        const fs::path profile = home_ / "client" / "OrkelC.ini";
        std::string text = test::ReadFile(profile);
        const std::size_t at = text.find("UICodePage=936");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 14, "UICodePage=" + codePage);
        std::ofstream(profile, std::ios::binary | std::ios::trunc) << text;
    }

    static test::TempDir* prefix_;
    static std::string installError_;
    test::TempDir dir_;
    fs::path home_;
    std::optional<test::EnvGuard> registry_;
    test::EnvGuard noDb_{"ZB_SUITE_DB", std::nullopt};
    test::EnvGuard noConnect_{"ZB_SUITE_CONNECT", std::nullopt};
};

test::TempDir* InstalledEditions::prefix_ = nullptr;
std::string InstalledEditions::installError_;

// Each edition, from its own folder, opens the customs job and queues it: the
// full one with a receiver picked in its receivers dialog, the basic one with
// "B.B.CALL" ticked, the minimal one with neither box of the group.
TEST_F(InstalledEditions, EachEditionQueuesTheCustomsJobFromItsSuiteHome) {
    const struct {
        const char* edition;
        std::vector<std::string> told;
    } runs[] = {{"full", {"--notify", "demo"}}, {"basic", {"--set", "chkZbPager=Y"}}, {"minimal", {}}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.edition);
        MakeHome(r.edition);
        std::vector<std::string> args = kConditions;
        args.insert(args.end(), r.told.begin(), r.told.end());
        args.push_back("--json");
        const test::ProgramRun o = Host(args);
        ASSERT_TRUE(o.Succeeded()) << o.err << o.out;
        const fs::path plugin = Prefix() / "lib" / "editions" / r.edition / "VTAJ52C.so";
        EXPECT_TRUE(fs::is_regular_file(plugin));
        EXPECT_NE(o.out.find("\"plugin\": \"" + plugin.string() + "\""), std::string::npos) << o.out;
        EXPECT_NE(o.out.find("\"resultCode\":1"), std::string::npos) << o.out;
        const std::vector<Variant> slots = StoredSlot12();
        ASSERT_EQ(slots.size(), 1u);
        const Variant& slot = slots.front();
        if (r.edition == std::string("full")) {
            EXPECT_TRUE(slot.IsText() && slot.Text().rfind("<?xml", 0) == 0 &&
                        slot.Text().find("ID=\"demo\"") != std::string::npos)
                << slot.ToJson();
        } else {
            EXPECT_EQ(ReadAlarmSlot(slot),
                      r.edition == std::string("basic") ? TAlarmChoice::Pager : TAlarmChoice::Nobody);
        }
    }
}

// On a Traditional-Chinese desktop the full edition loads the translation
// library (the dynamic loader says so) and shows its plan panel; the minimal
// edition does neither.
TEST_F(InstalledEditions, TheMinimalEditionShowsNoPlanPanelAndLoadsNoTranslationLibrary) {
    for (const char* edition : {"full", "minimal"}) {
        SCOPED_TRACE(edition);
        MakeHome(edition);
        SetClientCodePage("950");
        test::EnvGuard loader("LD_DEBUG", "files");
        const test::ProgramRun o = Host({"--print-form"});
        const bool full = edition == std::string("full");
        ASSERT_NE(o.out.find("tsOption1 TTabSheet"), std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("pnlCondition TPanel") != std::string::npos, full) << o.out;
        EXPECT_EQ(o.err.find("Zblanguage.so") != std::string::npos, full);
        EXPECT_EQ(o.out.find("\"基本選項\"") != std::string::npos, full) << o.out;
    }
}

TEST_F(InstalledEditions, TheBasicEditionOffersNoHourlyCycle) {
    for (const char* edition : {"full", "basic"}) {
        SCOPED_TRACE(edition);
        MakeHome(edition);
        std::vector<std::string> args = kConditions;
        args.insert(args.end(), {"--every", "hour:2"});
        const test::ProgramRun o = Host(args);
        if (edition == std::string("full")) {
            EXPECT_TRUE(o.Succeeded()) << o.err;
            EXPECT_NE(o.out.find("queued as job"), std::string::npos) << o.out;
        } else {
            EXPECT_FALSE(o.Succeeded());
            EXPECT_NE(o.err.find("rbEveryHour"), std::string::npos) << o.err;
            EXPECT_TRUE(StoredSlot12().empty());
        }
    }
}

}  // namespace
}  // namespace zb
