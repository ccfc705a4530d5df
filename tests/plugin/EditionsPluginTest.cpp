// The three editions of VTAJ52C.so as a host loads them from their folders:
// the customs job opens and queues through each; what an edition lacks is not
// on its forms at all, while what it keeps is there and usable; the reduced
// editions tell in slot 12 which boxes of the notification group are checked;
// direct processing, language files and code conversion go as far as the
// edition's features do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/data/ZbADO.h"
#include "platform/os/Library.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UserAgent.h"
#include "plugin/DLLBaseCtrller.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

// Each edition is loaded once and stays: a process keeps what it loaded.
GetControllerFunc EditionController(const std::string& edition) {
    static std::map<std::string, TLibrary> loaded;
    TLibrary& lib = loaded[edition];
    if (!lib && !lib.Load((test::BuildBinDir() / "editions" / edition / "VTAJ52C.so").string()))
        ADD_FAILURE() << LastLibraryError();
    return lib.Proc<TDLLBaseController*()>("GetController");
}

std::vector<TRequestSetting> Conditions() {
    return {{"sp01", RangeValue("20261231", "20260701")}, {"SP03", ListValue({{"B12345678901"}})}};
}

class EditionPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        HeadlessDialogs().Clear();
    }
    void TearDown() override {
        ctrl_.reset();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    void OpenJob(const std::string& edition) {
        const GetControllerFunc get = EditionController(edition);
        ASSERT_TRUE(get);
        ctrl_.reset(get());
        ctrl_->HostObject = home_.HostObject();
        ASSERT_EQ(ctrl_->OpenJob(LoginArray({"admin", "DEMO", "DEMODB"})), 0);
    }
    void Request(int mode, const std::vector<TRequestSetting>& settings) {
        ASSERT_EQ(ctrl_->SetParams(RunRequestBlock(mode, settings)), 0);
        Application().ProcessMessages();
    }
    TCustomForm& Form() {
        auto* form = dyn_cast<TCustomForm>(FindControl(ctrl_->GetHandle()));
        if (!form) throw std::runtime_error("the job has no form");
        return *form;
    }
    std::vector<std::string> Column(const std::string& sql) const { return home_.Column(sql); }
    std::vector<Variant> StoredSlot12() const {
        std::vector<Variant> slots;
        for (const std::string& json : Column("SELECT PARAMS FROM ZBJOBS ORDER BY JOBID"))
            slots.push_back(EnvironmentSlot(Variant::FromJson(json), envslot::Receivers));
        return slots;
    }
    // Replaces a line of the client profile.
    void SetClientProfile(const std::string& line, const std::string& by) const {
        const fs::path file = home_.ClientFolder() / "OrkelC.ini";
        std::string text = test::ReadFile(file);
        const std::size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        text.replace(at, line.size(), by);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    test::TempSuiteHome home_;
    std::unique_ptr<TDLLBaseController> ctrl_;
};

// Every edition opens the customs job and queues it; who is told travels in
// slot 12 as the edition knows it: receivers XML (none chosen here), or the
// notification group's number (neither box checked).
TEST_F(EditionPlugin, EveryEditionQueuesTheCustomsJob) {
    for (const char* edition : {"full", "basic", "minimal"}) {
        SCOPED_TRACE(edition);
        OpenJob(edition);
        Request(runmode::Submit, Conditions());
        EXPECT_TRUE(ctrl_->IsClosed());
        EXPECT_EQ(ctrl_->ResultCode, 1);
    }
    const std::vector<Variant> slots = StoredSlot12();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0].IsText() && slots[0].Text().empty()) << slots[0].ToJson();
    for (const Variant& slot : {slots[1], slots[2]}) EXPECT_EQ(ReadAlarmSlot(slot), TAlarmChoice::Nobody);
    for (const std::string& json : Column("SELECT PARAMS FROM ZBJOBS")) {
        const Variant values = ArrayElement(Variant::FromJson(json), jobparams::Values);
        EXPECT_EQ(ReadRangeValue(values[1])->From, "20260701");
        EXPECT_EQ(ReadListValue(values[2]), (TListRows{{"B12345678901"}}));
    }
}

// What an edition lacks is not on its form at all; the notification group of
// the reduced editions is shown, as the full one keeps it hidden.
TEST_F(EditionPlugin, AFormHoldsOnlyWhatItsEditionHas) {
    enum TFound { Absent, Hidden, Shown };
    const struct {
        const char* name;
        TFound full, basic, minimal;
    } components[] = {
        {"pnlCondition", Shown, Shown, Absent},  {"Splitter1", Shown, Shown, Absent},
        {"lstCondition", Shown, Shown, Absent},  {"btnInsert", Shown, Shown, Absent},
        {"chkNotify", Shown, Absent, Absent},    {"btnNotify", Shown, Absent, Absent},
        {"grpAlarm", Hidden, Shown, Shown},      {"chkAlarm", Hidden, Shown, Shown},
        {"chkZbPager", Hidden, Shown, Shown},    {"rbEveryHour", Shown, Absent, Absent},
        {"pnEveryHour", Hidden, Absent, Absent}, {"edEveryHour", Shown, Absent, Absent},
        {"rdoEveryMonth", Shown, Shown, Shown},  {"LangController", Shown, Shown, Absent},
        {"ZbConverter", Shown, Shown, Shown},
    };
    for (const char* edition : {"full", "basic", "minimal"}) {
        SCOPED_TRACE(edition);
        OpenJob(edition);
        for (const auto& c : components) {
            SCOPED_TRACE(c.name);
            const TFound expected = edition == std::string("full")    ? c.full
                                    : edition == std::string("basic") ? c.basic
                                                                      : c.minimal;
            TComponent* found = Form().FindComponent(c.name);
            const auto* control = dyn_cast<TControl>(found);
            const TFound seen = !found ? Absent : control && !control->Visible() ? Hidden : Shown;
            EXPECT_EQ(seen, expected);
        }
        ctrl_->CloseJob();
        Application().ProcessMessages();
    }
}

// The person ticks the boxes of the notification group on the system page:
// neither 1, "显示讯息" alone 2, "B.B.CALL" alone 3, both 4.
TEST_F(EditionPlugin, TheBasicEditionsNotificationGroupNumbersSlot12) {
    const struct { bool message, pager; } ticks[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& t : ticks) {
        OpenJob("basic");
        Request(runmode::Check, Conditions());
        TScriptedAgent agent;
        agent.Then("frmVTAJ52", [&](TCustomForm& job) {
            auto* pages = dyn_cast<TPageControl>(job.FindComponent("pgOption"));
            auto* system = dyn_cast<TTabSheet>(job.FindComponent("tsOption2"));
            ASSERT_TRUE(pages && system && pages->SelectTab(system->TabIndex()));
            for (auto [name, tick] : {std::pair{"chkAlarm", t.message}, std::pair{"chkZbPager", t.pager}}) {
                auto* box = dyn_cast<TWinControl>(job.FindComponent(name));
                ASSERT_TRUE(box && box->CanFocus()) << name;
                if (tick) box->Click();
                EXPECT_EQ(GetPropValue(*box, "Checked").ToBool(), tick) << name;
            }
            dyn_cast<TButton>(job.FindComponent("btnOk"))->Click();
        });
        TUserAgentScope scope(&agent);
        ctrl_->RunModal();
        Application().ProcessMessages();
        EXPECT_TRUE(ctrl_->IsClosed());
    }
    std::vector<std::int64_t> numbers;
    for (const Variant& slot : StoredSlot12()) numbers.push_back(slot.Type() == VarType::Integer ? slot.ToInt() : 0);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// Direct processing in the reduced editions: the job runs, and no
// notification message is written. The minimal edition fetches no job
// library: it runs the one the server's package folder holds (here, the one
// the basic edition fetched).
TEST_F(EditionPlugin, ReducedEditionsRunDirectlyWithoutNotificationMessages) {
    const fs::path library = home_.ServerFolder() / "S_PKG" / "VTAJ52S.so";
    OpenJob("minimal");
    Request(runmode::Direct, Conditions());
    EXPECT_FALSE(fs::exists(library)) << "the minimal edition fetched the job library";
    OpenJob("basic");
    Request(runmode::Direct, Conditions());
    EXPECT_TRUE(fs::exists(library));
    OpenJob("minimal");
    Request(runmode::Direct, Conditions());
    EXPECT_EQ(Column("SELECT STATUS FROM ZBJOBS WHERE JOBKIND = 'R' ORDER BY JOBID"),
              (std::vector<std::string>{"REGISTERED", "FINISHED", "FINISHED"}));
    ASSERT_FALSE(HeadlessDialogs().Requests().empty());
    EXPECT_NE(HeadlessDialogs().Requests().front().Text.find("is in no package folder"), std::string::npos)
        << HeadlessDialogs().Requests().front().Text;
    EXPECT_EQ(Column("SELECT COUNT(DISTINCT TC001) FROM CUSTC"), std::vector<std::string>{"2"});
    EXPECT_EQ(Column("SELECT COUNT(*) FROM ADMTC"), std::vector<std::string>{"0"});
}

// Language files and the translation library reach the forms of the editions
// that have them; the minimal edition shows its forms as they are written.
TEST_F(EditionPlugin, TheMinimalEditionsFormsStayAsWritten) {
    const struct {
        const char *line, *by, *full, *minimal;
    } profiles[] = {
        {"UICodePage=936", "UICodePage=437", "Basic options", "基本选项"},
        {"UICodePage=936", "UICodePage=950", "基本選項", "基本选项"},
    };
    for (const auto& p : profiles) {
        SCOPED_TRACE(p.by);
        SetClientProfile(p.line, p.by);
        for (auto [edition, caption] : {std::pair{"full", p.full}, std::pair{"minimal", p.minimal}}) {
            SCOPED_TRACE(edition);
            OpenJob(edition);
            TScriptedAgent agent;  // looks at the form as shown, then leaves
            std::string shown;
            agent.Then("frmVTAJ52", [&](TCustomForm& job) {
                shown = GetPropValue(*job.FindComponent("tsOption1"), "Caption").ToString();
                job.SetModalResult(mrCancel);
            });
            TUserAgentScope scope(&agent);
            ctrl_->RunModal();
            Application().ProcessMessages();
            EXPECT_EQ(shown, caption);
        }
        SetClientProfile(p.by, p.line);
    }
}

}  // namespace
}  // namespace zb
