// A job on the general job form, as a host drives it: the test plug-in
// TSTJ02C.so loaded with dlopen, opened with a login against the reference
// client shell's object and the in-process application server of a suite
// home, filled by run requests and submitted.
#include <gtest/gtest.h>

#include "platform/os/Library.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UserAgent.h"
#include "plugin/DLLBaseCtrller.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb {
namespace {

const std::string& kRange = RangeMarkText();

// Loaded once through the static in Plugin(); take is optional, and Journal() yields an empty
// string when the library does not export it.
struct GenePlugin {
    GenePlugin() : lib((test::BuildBinDir() / "TSTJ02C.so").string()) {
        if (!lib) ADD_FAILURE() << LastLibraryError();
        get = lib.Proc<TDLLBaseController*()>("GetController");
        take = lib.Proc<const char*()>("TSTJ02TakeJournal");
    }
    TLibrary lib;
    GetControllerFunc get = nullptr;
    const char* (*take)() = nullptr;
};

const GenePlugin& Plugin() {
    static GenePlugin p;
    return p;
}

// Builds the full five-element login and then sets its high bound to elements - 1: Login(4) gives
// a high bound of 3, dropping the last element, which OpenJob rejects.
Variant Login(int elements = 5) {
    Variant login = LoginArray({"admin", "DEMO", "DEMODB", 0, Variant("x")});
    VarArrayRedim(login, elements - 1);
    return login;
}

Variant Request(int mode, const std::vector<TRequestSetting>& settings) { return RunRequestBlock(mode, settings); }

class GeneJob : public ::testing::Test {
protected:
    // The ADMMB row gives the job TSTJ02 the name that GetResults reports. Journal() is called and
    // its text dropped, so journal checks in a test start from here. HostObject and OnNotify are
    // set before any test calls OpenJob, and codes_ records every notification code in order.
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        ASSERT_TRUE(Plugin().get);
        home_.Execute({"INSERT INTO ADMMB (MB001, MB002) VALUES ('TSTJ02', '测试作业')"});
        Journal();
        HeadlessDialogs().Clear();
        ctrl_.reset(Plugin().get());
        ctrl_->HostObject = home_.HostObject();
        ctrl_->OnNotify = [this](std::int32_t code, TObject*) { codes_.push_back(code); };
    }
    void TearDown() override {
        ctrl_.reset();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    std::string Journal() { return Plugin().take ? Plugin().take() : ""; }

    test::TempSuiteHome home_;
    std::unique_ptr<TDLLBaseController> ctrl_;
    std::vector<std::int32_t> codes_;
};

TEST_F(GeneJob, OpensForTheLoginAndTellsWhoAndWhat) {
    ASSERT_EQ(ctrl_->OpenJob(Login()), 0) << Journal();
    // Opening successfully sends exactly one notification, code 256.
    EXPECT_EQ(codes_, std::vector<std::int32_t>{256});
    EXPECT_EQ(ctrl_->GetFormVersion(), "870401-0.00.00");
    Variant results;
    ASSERT_EQ(ctrl_->GetResults(results), 0);
    EXPECT_EQ(results[0].ToString(), "admin");
    EXPECT_EQ(results[1].ToString(), "DEMO");
    EXPECT_EQ(results[2].ToString(), "TSTJ02");
    EXPECT_EQ(results[3].ToString(), "测试作业");
    Application().ProcessMessages();
    EXPECT_FALSE(ctrl_->IsClosed());
}

TEST_F(GeneJob, IncompleteLoginIsReportedAndTheFormClosesByItself) {
    // The short login makes OpenJob return -1; the form closes only once messages are pumped, with
    // 304 as the last code and an error line in the journal.
    EXPECT_EQ(ctrl_->OpenJob(Login(4)), -1);
    Application().ProcessMessages();
    EXPECT_TRUE(ctrl_->IsClosed());
    EXPECT_EQ(codes_.back(), 304);
    EXPECT_NE(Journal().find("MessageLog E;000038"), std::string::npos);
}

TEST_F(GeneJob, RunRequestFillsTheFormAndSubmitsIt) {
    ASSERT_EQ(ctrl_->OpenJob(Login()), 0);
    ASSERT_EQ(
        ctrl_->SetParams(Request(1, {{"sp01", VarArrayOf({Variant(kRange), Variant("20260131"), Variant("20260101")})},
                                     {"edCode", Variant("B12345678901")},
                                     {"chkAll", Variant("Y")},
                                     {"cboKind", Variant(1)},
                                     {"meNote", Variant("first\r\nsecond")}})),
        0);
    Application().ProcessMessages();
    ASSERT_TRUE(ctrl_->IsClosed()) << Journal();
    EXPECT_EQ(ctrl_->ResultCode, 1);
    const Variant& params = ctrl_->ResultData;
    ASSERT_TRUE(VarIsArray(params));
    const Variant& env = params[0];
    EXPECT_EQ(env[1].ToString(), "TSTJ02");
    // Slot 3 of the environment is the run request's field count plus one: five fields give 6.
    EXPECT_EQ(env[3].ToInt(), 6);
    EXPECT_EQ(env[4].ToString(), "DEMO");
    EXPECT_EQ(env[5].ToString(), "admin");
    EXPECT_EQ(env[6].ToString(), "DEMODB");
    EXPECT_EQ(env[8].ToString(), "TSTJ02S.Class1");
    const Variant& captions = params[1];
    EXPECT_EQ(captions[2][1].ToString(), "edCode");
    EXPECT_EQ(captions[6][1].ToString(), "edPrintDate");
    const Variant& values = params[2];
    ASSERT_TRUE(VarIsArray(values[1]));
    EXPECT_EQ(values[1][0].ToString(), kRange);
    EXPECT_EQ(values[1][1].ToString(), "20260101");  // entered backwards, travels in order
    EXPECT_EQ(values[1][2].ToString(), "20260131");
    EXPECT_EQ(values[2].ToString(), "B12345678901");
    EXPECT_EQ(values[3].ToString(), "Y");
    EXPECT_EQ(values[4].ToString(), "1");
    EXPECT_NE(values[5].ToString().find("second"), std::string::npos);
    EXPECT_EQ(values[6].ToString(), "");  // no print date
}

TEST_F(GeneJob, ModeZeroFillsAndTheUserSubmits) {
    ASSERT_EQ(ctrl_->OpenJob(Login()), 0);
    // Mode 0 only fills the form; it stays open until the scripted user clicks btnOk, and values
    // slot 2 then carries the code.
    ASSERT_EQ(ctrl_->SetParams(Request(0, {{"edCode", Variant("C98765432109")}})), 0);
    Application().ProcessMessages();
    ASSERT_FALSE(ctrl_->IsClosed());
    TScriptedAgent agent;
    agent.Click("frmTSTJ02", "btnOk");
    TUserAgentScope scope(&agent);
    ctrl_->RunModal();
    Application().ProcessMessages();
    ASSERT_TRUE(ctrl_->IsClosed());
    EXPECT_EQ(ctrl_->ResultCode, 1);
    EXPECT_EQ(ctrl_->ResultData[2][2].ToString(), "C98765432109");
}

TEST_F(GeneJob, RunModesAboveTwoCallTheFormsRunAction) {
    ASSERT_EQ(ctrl_->OpenJob(Login()), 0);
    // Mode 3 leaves the form open; the journal records that the form's run action was called with
    // 3.
    ASSERT_EQ(ctrl_->SetParams(Request(3, {{"edCode", Variant("X")}})), 0);
    Application().ProcessMessages();
    EXPECT_FALSE(ctrl_->IsClosed());
    EXPECT_NE(Journal().find("RunRequestAction 3"), std::string::npos);
}

TEST_F(GeneJob, RequestNamingAMissingControlSubmitsNothing) {
    ASSERT_EQ(ctrl_->OpenJob(Login()), 0);
    // SetParams still returns 0 when a field name is unknown, but the form submits nothing and
    // shows one message; cancelling then leaves ResultCode 2.
    ASSERT_EQ(ctrl_->SetParams(Request(1, {{"edCode", Variant("X")}, {"edNoSuch", Variant("Y")}})), 0);
    Application().ProcessMessages();
    ASSERT_FALSE(ctrl_->IsClosed());
    // The user is told, from the host's message table.
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().Last().Text, "执行参数中的栏位名称不存在!");
    TScriptedAgent agent;
    agent.Click("frmTSTJ02", "btnCancel");
    TUserAgentScope scope(&agent);
    ctrl_->RunModal();
    Application().ProcessMessages();
    EXPECT_EQ(ctrl_->ResultCode, 2);
}

}  // namespace
}  // namespace zb
