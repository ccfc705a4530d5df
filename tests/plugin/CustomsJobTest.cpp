// The customs job as a host drives it: VTAJ52C.so loaded with dlopen, opened
// with a login against the reference client shell's object, filled and
// submitted by run requests — to the application server in this process and
// to the daemon over the socket.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/data/ZbADO.h"
#include "platform/os/Library.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "plugin/DLLBaseCtrller.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb {
namespace {

namespace fs = std::filesystem;

struct CustomsPlugin {
    CustomsPlugin() : lib((test::BuildBinDir() / "VTAJ52C.so").string()) {
        if (!lib) ADD_FAILURE() << LastLibraryError();
        get = lib.Proc<TDLLBaseController*()>("GetController");
    }
    TLibrary lib;
    GetControllerFunc get = nullptr;
};

const CustomsPlugin& Plugin() {
    static CustomsPlugin p;
    return p;
}

// The data dates given backwards, one handbook as a list, five of the six kinds.
std::vector<TRequestSetting> FiveKinds() {
    return {{"sp01", RangeValue("20261231", "20260701")},
            {"SP03", ListValue({{"B12345678901"}})},
            {"chk02a", Variant("Y")},
            {"chk02b", Variant("Y")},
            {"chk02c", Variant("Y")},
            {"chk02d", Variant("Y")},
            {"chk02e", Variant("Y")},
            {"chk02f", Variant("N")}};
}

class CustomsJobPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        ASSERT_TRUE(Plugin().get);
        HeadlessDialogs().Clear();
    }
    void TearDown() override {
        ctrl_.reset();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    void OpenJob() {
        ctrl_.reset(Plugin().get());
        ctrl_->HostObject = home_.HostObject();
        ASSERT_EQ(ctrl_->OpenJob(LoginArray({"admin", "DEMO", "DEMODB"})), 0);
    }
    // Applies the request and lets a form that submitted close itself.
    void Request(int mode, const std::vector<TRequestSetting>& settings) {
        ASSERT_EQ(ctrl_->SetParams(RunRequestBlock(mode, settings)), 0);
        Application().ProcessMessages();
    }
    std::string Select(const std::string& sql) const { return home_.Table(sql); }
    Variant StoredParams() const { return Variant::FromJson(Select("SELECT PARAMS FROM ZBJOBS")); }

    test::TempSuiteHome home_;
    std::unique_ptr<TDLLBaseController> ctrl_;
};

TEST_F(CustomsJobPlugin, ARunRequestQueuesTheJobInItsLayout) {
    OpenJob();
    Request(runmode::Submit, FiveKinds());
    ASSERT_TRUE(ctrl_->IsClosed());
    EXPECT_EQ(ctrl_->ResultCode, 1);
    const Variant params = StoredParams();
    EXPECT_EQ(ArrayCount(ArrayElement(params, jobparams::Environment)), 12);
    const Variant captions = ArrayElement(params, jobparams::Captions),
                  values = ArrayElement(params, jobparams::Values);
    ASSERT_EQ(ArrayCount(captions), 10);
    EXPECT_EQ(CaptionPairName(captions[8]), "chk02f");
    const std::optional<TRangeValue> dates = ReadRangeValue(values[1]);
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->From + "-" + dates->To, "20260701-20261231");
    EXPECT_EQ(ReadListValue(values[2]), (TListRows{{"B12345678901"}}));
    EXPECT_EQ(values[8].ToString(), "N");
    EXPECT_EQ(ctrl_->ResultData.ToString(), Select("SELECT JOBID FROM ZBJOBS").substr(0, 14));
}

TEST_F(CustomsJobPlugin, NoKindChosenStoresNothing) {
    OpenJob();
    std::vector<TRequestSetting> none = FiveKinds();
    for (TRequestSetting& s : none)
        if (s.Name.rfind("chk02", 0) == 0) s.Value = Variant("N");
    Request(runmode::Submit, none);
    EXPECT_FALSE(ctrl_->IsClosed());
    EXPECT_EQ(Select("SELECT COUNT(*) FROM ZBJOBS"), "0\n");
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_NE(HeadlessDialogs().Requests()[0].Text.find("选择交易代码"), std::string::npos);
}

TEST_F(CustomsJobPlugin, RunModeFiveRunsTheJobHereAndCloses) {
    OpenJob();
    Request(runmode::Direct, FiveKinds());
    ASSERT_TRUE(ctrl_->IsClosed());
    EXPECT_EQ(ctrl_->ResultCode, 1);
    EXPECT_EQ(Select("SELECT JOBKIND, STATUS FROM ZBJOBS"), "R|FINISHED\n");
    EXPECT_EQ(Select("SELECT COUNT(*) FROM ADMTC"), "1\n");
}

// With the server at another address the job goes over the socket: queued
// there, and run there (ExecSvrDLL) when the host asks for direct processing.
TEST_F(CustomsJobPlugin, OverTheSocketTheDaemonQueuesAndRunsTheJob) {
    test::AppServerDaemon daemon(home_.Database());
    ASSERT_NE(daemon.Port(), 0);
    home_.SetClientServer("localhost", daemon.Port());
    fs::copy_file(test::BuildBinDir() / "VTAJ52S.so", home_.ServerFolder() / "S_PKG" / "VTAJ52S.so");

    OpenJob();
    Request(runmode::Submit, FiveKinds());
    ASSERT_TRUE(ctrl_->IsClosed());
    EXPECT_EQ(Select("SELECT JOBKIND, STATUS FROM ZBJOBS"), "Q|QUEUED\n");

    OpenJob();
    Request(runmode::Direct, FiveKinds());
    ASSERT_TRUE(ctrl_->IsClosed());
    EXPECT_EQ(Select("SELECT JOBKIND, STATUS FROM ZBJOBS ORDER BY JOBID"), "Q|QUEUED\nR|FINISHED\n");
    EXPECT_EQ(Select("SELECT COUNT(*) FROM ADMTC"), "1\n");
}

}  // namespace
}  // namespace zb
