// The receivers dialog on the customs job form of a suite home: the receivers
// XML written from the grid and read back, the kind of user the portal
// settings allow, the grid's editors and keys, picking system users from the
// job form's lookup window, and the option form's notify button with slot 12.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "notify/Notify.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UserAgent.h"
#include "support/JobFormFixture.h"
#include "util/JobParams.h"

namespace zb {
namespace {

using Row = std::vector<std::string>;
// Declaration that each built receivers list starts with; the expected texts below add it in front
// so a change to the declared encoding shows in every comparison at once.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"GB2312\"?>";

// Each test opens the customs job form and keeps it in job_. When the base setup skips the test,
// SetUp returns before Open and the test body does not run.
class NotifyDialog : public test::JobFormFixture<TfrmVTAJ52> {
protected:
    void SetUp() override {
        JobFormFixture::SetUp();
        if (IsSkipped()) return;
        job_ = Open();
    }
    // Builds a receivers dialog owned by the job form. FreeObject releases it when the test ends.
    // The defaults "N" and "" give the system-user kind, as the portal-settings cases below show.
    std::unique_ptr<TfrmNotify, FreeObject> Dialog(const std::string& flag = "N", const std::string& address = "") {
        return std::unique_ptr<TfrmNotify, FreeObject>(TCustomForm::Create<TfrmNotify>(job_, flag, address));
    }
    // Grows the grid when the row is past its end so a test can leave gaps. For example, row 3 on
    // a two-row grid sets RowCount to 4. Row 0 holds the headers.
    static void SetRow(TfrmNotify& dialog, int row, const Row& cells) {
        if (dialog.grReceive->RowCount() <= row) dialog.grReceive->SetRowCount(row + 1);
        dialog.grReceive->SetRows(row, cells);
    }
    static Row Cells(const TfrmNotify& dialog, int row) { return dialog.grReceive->Rows(row); }
    // KeyDown gets Press's own copy of the key, so a consumed key is not visible to the caller.
    // The Ctrl+Delete check below passes a local Word for that reason.
    static void Press(TWinControl& control, Word key, TShiftState shift = 0) { control.KeyDown(key, shift); }

    TfrmVTAJ52* job_ = nullptr;
};

// Row 2 has no user number and is skipped, so rows 1 and 3 become R1 and R2. Msg joins the
// message, short-message and mail checks, with an empty cell read as N: "Y","","Y" gives YNY and
// "Y","N","" gives YNN. Empty Mob and Mail are left out, Name is written even when empty, and &
// becomes &amp;.
TEST_F(NotifyDialog, FilledRowsBecomeR1AndR2WhateverTheGapsBetweenThem) {
    auto dialog = Dialog();
    SetRow(*dialog, 1, {"demo", "演示用户", "13800000002", "d@x", "1.系统用户", "Y", "", "Y"});
    SetRow(*dialog, 2, {"", "没有编号的行", "", "", "", "Y", "Y", "Y"});
    SetRow(*dialog, 3, {"u&1", "", "", "", "1.系统用户", "Y", "N", ""});
    dialog->BuildReceiversXml();
    EXPECT_EQ(dialog->ReceiversXml, std::string(kDecl) +
                                        "<Root><R1 ID=\"demo\" Name=\"演示用户\" Mob=\"13800000002\" Mail=\"d@x\" "
                                        "Type=\"1\" Msg=\"YNY\"/><R2 ID=\"u&amp;1\" Name=\"\" Type=\"1\" Msg=\"YNN\"/>"
                                        "</Root>");
}

// An empty grid and a row with a name but no number both give the bare "N". A list with no
// numbered receiver is stored as that flag, not as an empty Root.
TEST_F(NotifyDialog, AGridWithoutUserNumbersGivesN) {
    auto dialog = Dialog();
    dialog->BuildReceiversXml();
    EXPECT_EQ(dialog->ReceiversXml, "N");
    SetRow(*dialog, 1, {"", "只有姓名", "", "", "1.系统用户", "Y", "", ""});
    dialog->BuildReceiversXml();
    EXPECT_EQ(dialog->ReceiversXml, "N");
}

// Every element counts, in document order, whatever its number; a portal
// user read in the system-user mode keeps no kind.
TEST_F(NotifyDialog, LoadingReadsEveryReceiverInDocumentOrder) {
    // R1, R3 and R7 fill rows 1 to 3, so RowCount is 4 with the header. In the message columns N
    // shows as an empty cell and Y as Y, so "NYY" reads "", "Y", "Y". Type 1 shows the system
    // kind, Type 5 shows nothing in this mode, and a missing Msg leaves all three blank.
    auto dialog = Dialog();
    dialog->LoadReceiversXml(std::string(kDecl) +
                             "<Root>\n  <R1 ID=\"a\" Name=\"甲\" Mob=\"139\" Type=\"1\" Msg=\"NYY\"/>\n"
                             "  <R3 ID=\"b\" Name=\"\" Mail=\"b@x\" Type=\"5\" Msg=\"YNN\"/>\n"
                             "  <R7 ID=\"c\" Name=\"丙\"/>\n</Root>");
    ASSERT_EQ(dialog->grReceive->RowCount(), 4);
    EXPECT_EQ(Cells(*dialog, 1), (Row{"a", "甲", "139", "", "1.系统用户", "", "Y", "Y"}));
    EXPECT_EQ(Cells(*dialog, 2), (Row{"b", "", "", "b@x", "", "Y", "", ""}));
    EXPECT_EQ(Cells(*dialog, 3), (Row{"c", "丙", "", "", "", "", "", ""}));
    // Rebuilding numbers the rows R1 to R3 again. It drops Type where the kind cell is blank and
    // writes NNN for three empty checks.
    dialog->BuildReceiversXml();
    EXPECT_EQ(dialog->ReceiversXml, std::string(kDecl) +
                                        "<Root><R1 ID=\"a\" Name=\"甲\" Mob=\"139\" Type=\"1\" Msg=\"NYY\"/>"
                                        "<R2 ID=\"b\" Name=\"\" Mail=\"b@x\" Msg=\"YNN\"/>"
                                        "<R3 ID=\"c\" Name=\"丙\" Msg=\"NNN\"/></Root>");
}

// Each text fails to give a list: the flag N, an empty text, a cut-off element, one element with
// 50000 attributes, and a valid list placed after kMaxReceiversXmlBytes spaces so the whole text
// is longer than that limit.
TEST_F(NotifyDialog, TextsThatHoldNoListLeaveOneEmptyRow) {
    std::string flood = "<Root><R1 ID=\"x\"";
    for (int i = 0; i < 50000; ++i) flood += " a" + std::to_string(i) + "=\"\"";
    flood += "/></Root>";
    const std::string huge = std::string(kDecl) + "<Root>" + std::string(kMaxReceiversXmlBytes, ' ') +
                             "<R1 ID=\"x\" Name=\"\" Msg=\"YNN\"/></Root>";
    for (const std::string& text : {std::string("N"), std::string(), std::string("<Root><R1 ID="), flood, huge}) {
        SCOPED_TRACE(text.substr(0, 40));
        auto dialog = Dialog();
        // The extra row 2 shows that a failed load clears old rows. It does not merely leave them.
        SetRow(*dialog, 2, {"old", "旧的行"});
        const auto start = std::chrono::steady_clock::now();
        dialog->LoadReceiversXml(text);
        // Each rejection must finish within a second and leave the header plus one row of eight
        // empty cells.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(dialog->grReceive->RowCount(), 2);
        EXPECT_EQ(Cells(*dialog, 1), Row(8));
    }
}

// The portal kind is offered only when the flag is Y and an address is set; the other three
// combinations give the system kind. The kind column is a read-only pick list holding just that
// one entry.
TEST_F(NotifyDialog, ThePortalSettingsChooseTheOneKindOfUserOffered) {
    struct Case {
        const char *flag, *address, *kind;
    } cases[] = {
        {"N", "", "1.系统用户"},
        {"N", "http://127.0.0.1:1/portal", "1.系统用户"},
        {"Y", "", "1.系统用户"},  // no address: no portal to pick from
        {"Y", "http://127.0.0.1:1/portal", "5.Portal用户"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + c.address);
        auto dialog = Dialog(c.flag, c.address);
        EXPECT_EQ(dialog->KindLine(), c.kind);
        const TColumnEditor kind = dialog->grReceive->ColumnEditor(notifycol::Kind);
        EXPECT_EQ(kind.Kind, TCellEditorKind::cePickList);
        EXPECT_TRUE(kind.ReadOnly);
        EXPECT_EQ(kind.PickItems, std::vector<std::string>{c.kind});
    }
    // A default dialog's caption, header row and editors. The number column opens the lookup
    // through an edit button, and the three notify columns are check boxes storing Y or N.
    auto dialog = Dialog();
    EXPECT_EQ(dialog->Caption(), "被通知人");
    EXPECT_EQ(Cells(*dialog, 0), (Row{"收件人", "姓名", "手机号码", "邮箱地址", "类型", "消息", "短信", "邮件"}));
    EXPECT_EQ(dialog->grReceive->ColumnEditor(notifycol::ID).Kind, TCellEditorKind::ceEditButton);
    for (int col : {notifycol::Message, notifycol::ShortMessage, notifycol::EMail}) {
        EXPECT_EQ(dialog->grReceive->ColumnEditor(col).Kind, TCellEditorKind::ceCheckBox);
        EXPECT_EQ(dialog->grReceive->ColumnEditor(col).CheckValues, "Y;N");
    }
    EXPECT_EQ(dialog->grReceive->ColWidths(notifycol::Mail), 133);
}

// The user's hands on the grid: the check boxes read Y or N, Down on the
// last row opens a new one with the hint, Ctrl+Delete takes a row away.
TEST_F(NotifyDialog, GridKeysAddAndDeleteRows) {
    auto dialog = Dialog();
    dialog->Show();
    TStringAlignGrid& grid = *dialog->grReceive;
    grid.SetFocus();
    SetRow(*dialog, 1, {"a"});
    grid.SetCol(notifycol::ShortMessage);
    // An unset check reads N. ToggleCheck on the selected column flips it to Y.
    EXPECT_EQ(dialog->CheckValue(notifycol::ShortMessage, 1), "N");
    EXPECT_TRUE(grid.ToggleCheck());
    EXPECT_EQ(dialog->CheckValue(notifycol::ShortMessage, 1), "Y");

    // Down on the last row (row 1 of 2) appends row 2 and moves to it. The new row's number cell
    // gets the F2 hint and its name cell gets none.
    Press(grid, VK_DOWN);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.CellHint(notifycol::ID, 2), "[F2]系统用户开窗");
    EXPECT_EQ(grid.CellHint(notifycol::Name, 2), "");
    grid.SetRows(2, {"b"});
    grid.SetRow(1);
    Press(grid, VK_DOWN);
    EXPECT_EQ(grid.RowCount(), 3) << "Down on a row above the last only moves";

    grid.SetRow(1);
    // A local key so the test can see that Ctrl+Delete sets it to 0.
    Word key = VK_DELETE;
    // Deleting row 1 moves "b" up into row 1.
    grid.KeyDown(key, ssCtrl);
    EXPECT_EQ(key, 0) << "the key is consumed";
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(notifycol::ID, 1), "b");
    Press(grid, VK_DELETE, ssCtrl);
    EXPECT_EQ(grid.RowCount(), 2) << "the last data row is emptied, not removed";
    EXPECT_EQ(Cells(*dialog, 1), Row(8));
}

TEST_F(NotifyDialog, F2AndTheEditButtonPickASystemUserFromTheLookupWindow) {
    auto dialog = Dialog();
    dialog->Show();
    TStringAlignGrid& grid = *dialog->grReceive;
    grid.SetFocus();
    SetRow(*dialog, 1, {"old", "旧", "", "", "", "", "Y", ""});
    grid.SetRow(1);

    grid.SetCol(notifycol::Name);
    // LookupPicks supplies the lookup window's answer. F2 outside the number column leaves the row
    // unchanged even with a pick set.
    job_->HostObject.Put("LookupPicks", VarArrayOf({Variant("demo")}));
    Press(grid, VK_F2);
    EXPECT_EQ(grid.Cells(notifycol::ID, 1), "old") << "only column 0 picks";

    grid.SetCol(notifycol::ID);
    job_->HostObject.Put("LookupPicks", VarArrayOf({Variant("")}));  // the user cancels the window
    Press(grid, VK_F2);
    EXPECT_EQ(grid.Cells(notifycol::ID, 1), "old");

    job_->HostObject.Put("LookupPicks", VarArrayOf({Variant("demo")}));
    // Picking demo fills number, name, mobile, mail and kind and sets the message check to Y. The
    // short-message Y from the old row stays, and the empty mail check stays empty.
    Press(grid, VK_F2);
    EXPECT_EQ(Cells(*dialog, 1),
              (Row{"demo", "演示用户", "13800000002", "demo@demo.example", "1.系统用户", "Y", "Y", ""}));

    grid.SetRowCount(3);
    grid.SetRow(2);
    // The edit button on the new row 2 goes through the same lookup and fills in admin.
    EXPECT_TRUE(grid.EditButtonClick());  // no script: the window's first user
    EXPECT_EQ(grid.Cells(notifycol::ID, 2), "admin");

    // With focus on the OK button, F2 does nothing to the grid's selected row 1.
    dialog->BitBtn1->SetFocus();
    grid.SetRow(1);
    job_->HostObject.Put("LookupPicks", VarArrayOf({Variant("admin")}));
    Press(*dialog->BitBtn1, VK_F2);
    EXPECT_EQ(grid.Cells(notifycol::ID, 1), "demo") << "F2 away from the grid picks nothing";
}

// The dialog runs modally through EditNotifyReceivers. Cancel hands back the text it was given
// unchanged. OK rebuilds from the edited row, where the three empty checks give NNN and no kind
// gives no Type.
TEST_F(NotifyDialog, CancelGivesBackTheXmlItWasOpenedOn) {
    const std::string given = std::string(kDecl) + "<Root><R1 ID=\"a\" Name=\"\" Msg=\"YNN\"/></Root>";
    for (TModalResult answer : {mrCancel, mrOk}) {
        TScriptedAgent agent;
        // The scripted agent plays the person at the modal dialog named frmNotify. Pending() of 0
        // afterwards means that step ran.
        agent.Then("frmNotify", [answer](TCustomForm& form) {
            auto& dialog = static_cast<TfrmNotify&>(form);
            dialog.grReceive->SetRows(1, {"changed", "改过"});
            (answer == mrOk ? dialog.BitBtn1 : dialog.BitBtn2)->Click();
        });
        TUserAgentScope scope(&agent);
        const std::string result = EditNotifyReceivers(job_, given, "N", "");
        EXPECT_EQ(agent.Pending(), 0u);
        if (answer == mrCancel)
            EXPECT_EQ(result, given);
        else
            EXPECT_EQ(result, std::string(kDecl) + "<Root><R1 ID=\"changed\" Name=\"改过\" Msg=\"NNN\"/></Root>");
    }
    // After either answer no receivers dialog remains among the job form's components.
    for (TComponent* c : job_->ComponentList()) EXPECT_FALSE(isa<TfrmNotify>(c)) << "the dialog is freed";
}

// The option form's notify button reads the portal settings, shows the list
// it keeps, and what the dialog gives back goes in slot 12.
TEST_F(NotifyDialog, TheNotifyButtonEditsTheListThatTravelsInSlot12) {
    // Checks the notify box before the button is pressed.
    job_->chkNotify->Click();
    TScriptedAgent agent;
    agent.Then("frmNotify", [this](TCustomForm& form) {
        auto& dialog = static_cast<TfrmNotify&>(form);
        TStringAlignGrid& grid = *dialog.grReceive;
        // The dialog opens on the list the form holds: admin with only the message check set and a
        // blank kind.
        EXPECT_EQ(Cells(dialog, 1), (Row{"admin", "", "", "", "", "Y", "", ""}))
            << "the user, a portal kind unknown here";
        grid.SetFocus();
        grid.SetRow(1);
        // Down on the last row adds row 2, and F2 in the number column picks demo into it.
        Press(grid, VK_DOWN);
        grid.SetCol(notifycol::ID);
        job_->HostObject.Put("LookupPicks", VarArrayOf({Variant("demo")}));
        Press(grid, VK_F2);
        dialog.BitBtn1->Click();
    });
    {
        TUserAgentScope scope(&agent);
        job_->btnNotify->Click();
    }
    EXPECT_EQ(agent.Pending(), 0u);
    // Pressing the button read these portal settings from the site before the dialog opened.
    EXPECT_EQ(job_->PortalFlag, "N");
    EXPECT_EQ(job_->PortalAddress, "http://127.0.0.1:8788/portal");
    const std::string expected = std::string(kDecl) +
                                 "<Root><R1 ID=\"admin\" Name=\"\" Msg=\"YNN\"/><R2 ID=\"demo\" Name=\"演示用户\" "
                                 "Mob=\"13800000002\" Mail=\"demo@demo.example\" Type=\"1\" Msg=\"YNN\"/></Root>";
    EXPECT_EQ(job_->Receivers, expected);
    // The option form's values go in a 1-based array of envslot::OptionFormCount entries. The
    // receivers list sits at envslot::Receivers.
    Variant env = VarArrayCreate({1, envslot::OptionFormCount});
    job_->GetEnvValues(env, envslot::OptionFormCount);
    EXPECT_EQ(env[envslot::Receivers].ToString(), expected);

    // Settings the site no longer answers keep the ones read before.
    home_.Execute({"DELETE FROM ZEBINTMA"});
    job_->GetPortalSettings();
    EXPECT_EQ(job_->PortalAddress, "http://127.0.0.1:8788/portal");
    // A StartupPortal row ending in 'Y' switches the flag to Y.
    home_.Execute({"INSERT INTO ZEBINTMA VALUES ('StartupPortal', '', 'Y')"});
    job_->GetPortalSettings();
    EXPECT_EQ(job_->PortalFlag, "Y");
}

}  // namespace
}  // namespace zb
