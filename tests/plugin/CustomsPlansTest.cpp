// A condition plan of the customs job through VTAJ52C.so and the reference
// suite: saved with its data dates moved to the previous month's first and
// last day, stored in the plan table, listed, and opened on a fresh form —
// over the daemon's socket — which then queues the job with every condition
// as it was saved.
#include <gtest/gtest.h>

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
#include "util/LibStrs.h"

namespace zb {
namespace {

// Looks the component up by name on the form and casts it to T; when the lookup or the cast yields
// nothing it throws EComponentError naming both the component and the form, so a scripted step
// fails with that message instead of going on without the control.
template <class T>
T& Named(TCustomForm& form, const std::string& name) {
    auto* found = dyn_cast<T>(form.FindComponent(name));
    if (!found) throw EComponentError("no " + name + " on " + form.Name());
    return *found;
}

// The user moves one side of a range: on, COUNT months, then a mode.
void MoveSide(TCustomForm& dialog, const std::string& side, int mode) {
    Named<TControl>(dialog, "spDate_" + side).Click();
    auto& count = Named<TCustomEdit>(dialog, "seSetDay_" + side + "1");
    count.SetFocus();
    count.SelectAll();
    count.TypeText("-1");
    auto& unit = Named<TCustomComboBox>(dialog, "cboSetDay_" + side + "1");
    unit.SetFocus();
    unit.Select(ShiftMonths);
    auto& shift = Named<TCustomComboBox>(dialog, "cboSetDay_" + side + "2");
    shift.SetFocus();
    shift.Select(mode);
}

// The library is a member, so each test loads it; ctrl_ is declared after lib_ and so is destroyed
// before the library, and TearDown also resets it first, because the controller's code lives in
// that library.
class CustomsPlansPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        if (!home_.Ready()) GTEST_SKIP() << home_.Error();
        ASSERT_TRUE(lib_) << LastLibraryError();
        get_ = lib_.Proc<TDLLBaseController*()>("GetController");
        ASSERT_TRUE(get_);
        HeadlessDialogs().Clear();
    }
    void TearDown() override {
        ctrl_.reset();
        Application().ProcessMessages();
        HeadlessDialogs().Clear();
    }
    // Replaces any earlier controller; HostObject has to be set before OpenJob, which returns 0
    // when the login is accepted.
    void OpenJob() {
        ctrl_.reset(get_());
        ctrl_->HostObject = home_.HostObject();
        ASSERT_EQ(ctrl_->OpenJob(LoginArray({"admin", "DEMO", "DEMODB"})), 0);
    }
    // Gives the first row of the column, or an empty string when the query returns no rows.
    std::string Select(const std::string& sql) const {
        const std::vector<std::string> values = home_.Column(sql);
        return values.empty() ? std::string() : values.front();
    }

    test::TempSuiteHome home_;
    TLibrary lib_{(test::BuildBinDir() / "VTAJ52C.so").string()};
    TDLLBaseController* (*get_)() = nullptr;
    std::unique_ptr<TDLLBaseController> ctrl_;
};

TEST_F(CustomsPlansPlugin, ASavedPlanIsStoredListedAndOpenedOnAFreshForm) {
    OpenJob();
    // The check run fills the form from the request and leaves it open, so RunModal below shows it
    // to the scripted user.
    ASSERT_EQ(ctrl_->SetParams(RunRequestBlock(runmode::Check, {{"sp01", RangeValue("20260715", "20261231")},
                                                                {"SP03", ListValue({{"B12345678901"}, {"C20240001"}})},
                                                                {"chk02a", Variant("Y")},
                                                                {"chk02b", Variant("Y")},
                                                                {"chk02c", Variant("Y")},
                                                                {"chk02d", Variant("N")},
                                                                {"chk02e", Variant("Y")},
                                                                {"chk02f", Variant("Y")}})),
              0);
    std::vector<std::string> listed;
    // The steps run in order as each named form comes up: the job form opens the plan dialog, the
    // dialog names and shifts the plan, and the job form, shown again, reports its list and
    // cancels.
    TScriptedAgent saving;
    saving.Then("frmVTAJ52", [](TCustomForm& form) { Named<TControl>(form, "btnInsert").Click(); });
    saving.Then("frmGeneCondition", [](TCustomForm& dialog) {
        Named<TCustomEdit>(dialog, "edConName").SetText("上月海关");
        MoveSide(dialog, "B", ShiftFirstDay);
        MoveSide(dialog, "E", ShiftLastDay);
        Named<TControl>(dialog, "btnOk").Click();
    });
    saving.Then("frmVTAJ52", [&](TCustomForm& form) {
        for (const TListItem* item : Named<TListView>(form, "lstCondition").Items()->List())
            listed.push_back(item->Caption());
        Named<TControl>(form, "btnCancel").Click();
    });
    {
        TUserAgentScope scope(&saving);
        ctrl_->RunModal();
    }
    // Zero pending steps shows that all three scripted steps ran.
    EXPECT_EQ(saving.Pending(), 0u);
    EXPECT_EQ(listed, std::vector<std::string>{"上月海关"});
    // The controller goes and messages are pumped before the plan table is read, so the form has
    // closed.
    ctrl_.reset();
    Application().ProcessMessages();

    const std::string f(1, kFieldSep);
    // Names and values pair by position: chk02d, the only box sent as "N", comes last in both this
    // list and the values below.
    EXPECT_EQ(Select("SELECT SCONDITION FROM GENES WHERE NCONDITION = '上月海关' AND CREATOR = 'admin'"),
              "sp01.style;SP03.style;chk02a.checked;chk02b.checked;chk02c.checked;chk02e.checked;chk02f.checked;"
              "chk02d.checked;");
    // Both dates move back one month: 20260715 to the first day gives 20260601, and 20261231 to
    // the last day gives 20261130.
    EXPECT_EQ(Select("SELECT VCONDITION FROM GENES"),
              "sp_Range" + f + "20260601" + f + "20261130\r\nsp_UserChoice" + f + "False" + f + "B12345678901" +
                  kEntryEnd + "C20240001" + kEntryEnd + "\r\nTrue\r\nTrue\r\nTrue\r\nTrue\r\nTrue\r\nFalse\r\n");

    // A fresh form, its server over the socket: the plan opened and the job queued.
    test::AppServerDaemon daemon(home_.Database());
    ASSERT_NE(daemon.Port(), 0);
    // The daemon shares the suite's database, so the plan saved above is the one the fresh form
    // lists.
    home_.SetClientServer("localhost", daemon.Port());
    OpenJob();
    TScriptedAgent opening;
    // Exactly one plan must be listed; it is selected and opened, then OK submits the job with its
    // conditions.
    opening.Then("frmVTAJ52", [](TCustomForm& form) {
        auto& list = Named<TListView>(form, "lstCondition");
        ASSERT_EQ(list.Items()->Count(), 1);
        list.SetSelected(list.Items()->Item(0));
        Named<TControl>(form, "btnOpen").Click();
        Named<TControl>(form, "btnOk").Click();
    });
    {
        TUserAgentScope scope(&opening);
        ctrl_->RunModal();
    }
    Application().ProcessMessages();  // the form that submitted goes
    std::string said;
    // Dialog texts and application diagnostics are gathered so that a failing result code is
    // reported with whatever the form said.
    for (const TDialogRequest& d : HeadlessDialogs().Requests()) said += d.Text + "\n";
    for (const std::string& d : Application().Diagnostics()) said += d + "\n";
    ASSERT_EQ(ctrl_->ResultCode, 1) << said;
    const Variant values =
        NarrowTexts(ArrayElement(Variant::FromJson(Select("SELECT PARAMS FROM ZBJOBS")), jobparams::Values));
    EXPECT_EQ(values[1].ToJson(), RangeValue("20260601", "20261130").ToJson());
    EXPECT_EQ(ReadListValue(values[2]), (TListRows{{"B12345678901"}, {"C20240001"}}));
    std::string kinds;
    // Slots 3 to 8 hold chk02a to chk02f; "YYYNYY" carries chk02d's "N" as the plan saved it.
    for (int slot = 3; slot <= 8; ++slot) kinds += values[slot].ToString();
    EXPECT_EQ(kinds, "YYYNYY");
}

}  // namespace
}  // namespace zb
