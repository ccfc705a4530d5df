// The receivers of the customs job as a person gives them through VTAJ52C.so:
// the notify box ticked, a system user picked while the site's portal is off,
// a portal user picked once the reference portal runs and the site has
// switched it on; the list reopened shows both, and OK queues the job with it.
#include <gtest/gtest.h>

#include <optional>

#include "platform/data/ZbADO.h"
#include "platform/os/Library.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UserAgent.h"
#include "plugin/DLLBaseCtrller.h"
#include "support/PortalDaemon.h"
#include "support/TempSuiteHome.h"
#include "util/JobParams.h"

namespace zb {
namespace {

template <class T>
T& Find(TCustomForm& form, const std::string& name) {
    auto* found = dyn_cast<T>(form.FindComponent(name));
    if (!found) throw std::runtime_error(form.Name() + " has no " + name);
    return *found;
}

void Press(TWinControl& control, Word key, TShiftState shift = 0) { control.KeyDown(key, shift); }

TEST(NotifyPlugin, ASystemAndAPortalUserQueueWithTheCustomsJob) {
    test::TempSuiteHome home;
    if (!home.Ready()) GTEST_SKIP() << home.Error();
    TLibrary lib((test::BuildBinDir() / "VTAJ52C.so").string());
    ASSERT_TRUE(lib) << LastLibraryError();
    auto get = lib.Proc<TDLLBaseController*()>("GetController");
    ASSERT_TRUE(get);
    HeadlessDialogs().Clear();
    std::unique_ptr<TDLLBaseController> ctrl(get());
    Variant host = home.HostObject();
    ctrl->HostObject = host;
    ASSERT_EQ(ctrl->OpenJob(LoginArray({"admin", "DEMO", "DEMODB"})), 0);

    std::optional<test::PortalDaemon> portal;
    std::vector<std::vector<std::string>> reopened;
    TScriptedAgent agent;
    agent.Then("frmVTAJ52", [&](TCustomForm& job) {
        auto& pages = Find<TPageControl>(job, "pgOption");
        ASSERT_TRUE(pages.SelectTab(Find<TTabSheet>(job, "tsOption2").TabIndex()));
        Find<TControl>(job, "chkNotify").Click();
        auto& notify = Find<TControl>(job, "btnNotify");
        notify.Click();  // the site's portal is off: system users
        portal.emplace(home.Database(), std::vector<std::string>{"--register"});
        ASSERT_NE(portal->Port(), 0);
        notify.Click();  // switched on: portal users
        notify.Click();  // the list once more
        Find<TButton>(job, "btnOk").Click();
    });
    agent.Then("frmNotify", [&](TCustomForm& dialog) {
        auto& grid = Find<TStringAlignGrid>(dialog, "grReceive");
        EXPECT_EQ(grid.Cells(0, 1), "admin") << "ticking the box names the user";
        grid.SetFocus();
        grid.SetRow(1);
        Press(grid, VK_DELETE, ssCtrl);
        grid.SetCol(0);
        host.Put("LookupPicks", VarArrayOf({Variant("demo")}));
        Press(grid, VK_F2);
        Find<TButton>(dialog, "BitBtn1").Click();
    });
    agent.Then("frmNotify", [&](TCustomForm& dialog) {
        auto& grid = Find<TStringAlignGrid>(dialog, "grReceive");
        grid.SetFocus();
        grid.SetRow(1);
        Press(grid, VK_DOWN);
        grid.SetCol(0);
        Press(grid, VK_F2);  // the portal's picker
        EXPECT_EQ(grid.Cells(0, 2), "P0001");
        Find<TButton>(dialog, "BitBtn1").Click();
    });
    agent.Then("frmPortalUser", [&](TCustomForm& picker) {
        Find<TStringAlignGrid>(picker, "grUser").SetRow(1);
        Find<TButton>(picker, "BitBtn1").Click();
    });
    agent.Then("frmNotify", [&](TCustomForm& dialog) {
        auto& grid = Find<TStringAlignGrid>(dialog, "grReceive");
        for (int row = 1; row < grid.RowCount(); ++row) reopened.push_back(grid.Rows(row));
        Find<TButton>(dialog, "BitBtn2").Click();
    });
    {
        TUserAgentScope scope(&agent);
        ctrl->RunModal();
    }
    Application().ProcessMessages();
    EXPECT_EQ(agent.Pending(), 0u) << (agent.Log().empty() ? "" : agent.Log().back());
    EXPECT_EQ(ctrl->ResultCode, 1);

    ASSERT_EQ(reopened.size(), 2u);
    EXPECT_EQ(reopened[0][0] + " " + reopened[0][1], "demo 演示用户");
    EXPECT_EQ(reopened[1], (std::vector<std::string>{"P0001", "门户用户甲", "", "", "5.Portal用户", "Y", "", ""}));

    TZbADOConnection conn;
    conn.SetConnectionString(home.ConnectionString());
    conn.Open();
    TZbADOQuery q(&conn);
    q.SetSQLText("SELECT PARAMS FROM ZBJOBS");
    q.Open();
    ASSERT_FALSE(q.Eof());
    const Variant params = Variant::FromJson(q.FieldByName("PARAMS").AsString());
    // The system user was picked while the site had no portal; in the
    // dialog of portal users its kind is not one of those offered.
    EXPECT_EQ(VarToStr(EnvironmentSlot(params, envslot::Receivers)),
              "<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"demo\" Name=\"演示用户\" Mob=\"13800000002\" "
              "Mail=\"demo@demo.example\" Msg=\"YNN\"/><R2 ID=\"P0001\" Name=\"门户用户甲\" Type=\"5\" "
              "Msg=\"YNN\"/></Root>");
    ctrl.reset();
    Application().ProcessMessages();
    HeadlessDialogs().Clear();
}

}  // namespace
}  // namespace zb
