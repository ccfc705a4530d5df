// The plan panel of the general job form: the list loaded from the server's
// provider, opening, deleting with its question, renaming with its three local
// checks and the server's answer, the view styles, and plan names carried
// between the screen's code page and the data's.
#include <gtest/gtest.h>

#include "forms/PlanFixture.h"
#include "lang/CodeConverter.h"
#include "platform/core/FormatSettings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"

namespace zb {
namespace {

class PlanPanel : public test::PlanFormTest {
protected:
    // Captions in the order the list holds its items.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const TListItem* item : form->lstCondition->Items()->List()) captions.push_back(item->Caption());
        return captions;
    }
    // First item with that caption, or nullptr; the tests use the result unchecked, so the caption
    // must be in the list.
    TListItem* Item(const std::string& caption) const {
        for (TListItem* item : form->lstCondition->Items()->List())
            if (item->Caption() == caption) return item;
        return nullptr;
    }
    // Counts by prefix: "DeleteConTable" counts every delete, "DeleteConTable 甲" only those of
    // that name.
    std::size_t CallsOf(const std::string& call) const {
        return std::count_if(server.Calls.begin(), server.Calls.end(),
                             [&](const std::string& c) { return c.starts_with(call); });
    }
};

// Of the four stored plans only the two of u1 and VTAJ52 appear, and "Monthly" comes first
// although it was added second.
TEST_F(PlanPanel, TheListShowsTheUsersPlansOfThisProgram) {
    server.Add("周报", "", "", "20240105");
    server.Add("Monthly", "", "", "20231231");
    server.Plans.push_back({"别人的", "u2", "VTAJ52", "20240101", "", ""});
    server.Plans.push_back({"别的作业", "u1", "VTAJ99", "20240101", "", ""});
    form->Show();  // showing loads the list
    EXPECT_EQ(server.Calls.front(), "LoadTable u1 VTAJ52");
    ASSERT_EQ(Captions(), (std::vector<std::string>{"Monthly", "周报"}));
    const TListItem* item = Item("周报");
    EXPECT_EQ(item->ImageIndex(), 0);
    ASSERT_EQ(item->SubItems()->Count(), 1);
    // The date sub-item is formatted at load time, so a reload shows "20240105" as "2024/01/05";
    // the format is global and is set back afterwards.
    FormatSettings().ShortDateFormat = "yyyy/mm/dd";
    ASSERT_TRUE(form->LoadPlanList());
    EXPECT_EQ(Item("周报")->SubItems()->Strings(0), "2024/01/05");
    FormatSettings().ShortDateFormat = "yyyy-mm-dd";
    // The detailed view's columns.
    ASSERT_EQ(form->lstCondition->Columns()->Count(), 2);
    EXPECT_EQ(form->lstCondition->Columns()->Items(0)->Caption(), "方案名称");
    EXPECT_EQ(form->lstCondition->Columns()->Items(1)->Caption(), "创建时间");
    EXPECT_EQ(form->lstCondition->Columns()->Items(0)->Alignment(), TAlignment::taRightJustify);
}

// With no AppServer the load fails and leaves the items already in the list as they are.
TEST_F(PlanPanel, WithoutAServerTheListStaysAsItWas) {
    form->lstCondition->Items()->Add()->SetCaption("留下");
    form->AppServer = Variant();
    EXPECT_FALSE(form->LoadPlanList());
    EXPECT_EQ(Captions(), std::vector<std::string>{"留下"});
}

TEST_F(PlanPanel, OpeningPutsThePlansValuesIntoTheControls) {
    server.Add("甲", "edCust.text;chkAll.checked;", "客户A\r\nTrue\r\n");
    server.Add("坏", "cboKind.itemindex;", "two\r\n");
    ASSERT_TRUE(form->LoadPlanList());
    // With nothing selected the open does nothing and shows no dialog.
    form->btnOpenClick(form->btnOpen);  // nothing selected: nothing happens
    EXPECT_EQ(form->edCust->Text(), "");

    form->lstCondition->SetSelected(Item("甲"));
    form->lstCondition->DblClick();
    EXPECT_EQ(form->edCust->Text(), "客户A");
    EXPECT_TRUE(form->chkAll->Checked());
    EXPECT_TRUE(Dialogs().empty());

    form->lstCondition->SetSelected(Item("坏"));
    // The "two" of this plan is no item index, so opening fails and one dialog comes up whose text
    // holds 200235.
    form->miOpen->Click();
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_NE(Dialogs()[0].Text.find("200235"), std::string::npos) << Dialogs()[0].Text;
}

TEST_F(PlanPanel, DeletingAsksFirst) {
    server.Add("甲");
    server.Add("乙");
    ASSERT_TRUE(form->LoadPlanList());
    form->lstCondition->SetSelected(Item("甲"));
    // The queued answer goes to the confirmation; mrNo leaves the server and the list untouched.
    HeadlessDialogs().Answer(mrNo);
    form->btnDelete->Click();
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].Text, "确实要删除此方案吗？甲");
    EXPECT_EQ(Dialogs()[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(CallsOf("DeleteConTable"), 0u);
    EXPECT_EQ(Captions().size(), 2u);

    HeadlessDialogs().Answer(mrYes);
    form->miDelete->Click();
    EXPECT_EQ(CallsOf("DeleteConTable 甲"), 1u);
    EXPECT_EQ(Captions(), std::vector<std::string>{"乙"});

    form->lstCondition->SetSelected(Item("乙"));
    // With a refusal the delete raises Exception and the item stays in the list.
    server.Answer = "no such plan";
    HeadlessDialogs().Answer(mrYes);
    EXPECT_THROW(form->btnDelete->Click(), Exception);
    EXPECT_EQ(Captions(), std::vector<std::string>{"乙"});
}

TEST_F(PlanPanel, RenamingChecksTheNameBeforeTheServerIsAsked) {
    server.Add("甲");
    server.Add("Weekly");
    ASSERT_TRUE(form->LoadPlanList());
    const struct {
        std::string name;
        bool renamed;
        const char* says;
    } cases[] = {
        {"一二三四五六七八九十", true, nullptr},  // 20 bytes
        {"一二三四五六七八九十A", false, "方案名长度不可大于20!"},
        {"   ", false, "方案名不可空白!"},
        {"Weekly", false, "此方案名称已经存在！"},
        {"weekly", true, nullptr},  // another plan's name in other letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessDialogs().Clear();
        // Renames the item that is not "Weekly", whichever position it holds after the earlier
        // renames.
        TListItem* item = form->lstCondition->Items()->Item(0)->Caption() == "Weekly"
                              ? form->lstCondition->Items()->Item(1)
                              : form->lstCondition->Items()->Item(0);
        const std::string old = item->Caption();
        const std::size_t calls = CallsOf("ChangeConName");
        form->lstCondition->EditCaption(item, c.name);
        // A failing check keeps the old caption and makes no server call; a passing one makes
        // exactly one.
        EXPECT_EQ(item->Caption(), c.renamed ? c.name : old);
        EXPECT_EQ(CallsOf("ChangeConName"), calls + (c.renamed ? 1 : 0));
        if (c.says) {
            ASSERT_EQ(Dialogs().size(), 1u);
            EXPECT_EQ(Dialogs()[0].Text, c.says);
            EXPECT_EQ(Dialogs()[0].Type, TMsgDlgType::mtError);
        }
    }
    // The data set follows, so opening finds the plan under its new name.
    ASSERT_TRUE(form->ClientDataSet1->FindKey({Variant("weekly"), Variant("u1"), Variant("VTAJ52")}));
}

// Renaming to the same name makes no server call and shows no dialog.
TEST_F(PlanPanel, RenamingToTheSameNameAsksNobody) {
    server.Add("甲");
    ASSERT_TRUE(form->LoadPlanList());
    form->lstCondition->EditCaption(Item("甲"), "甲");
    EXPECT_EQ(CallsOf("ChangeConName"), 0u);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(PlanPanel, ARenameTheServerRefusesKeepsTheOldName) {
    server.Add("甲");
    ASSERT_TRUE(form->LoadPlanList());
    // A refused rename raises Exception, shows "更改方案名失败!" and keeps the old name in both the list
    // and the data set.
    server.Answer = "the plan is in use";
    EXPECT_THROW(form->lstCondition->EditCaption(Item("甲"), "乙"), Exception);
    EXPECT_EQ(Captions(), std::vector<std::string>{"甲"});
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0].Text, "更改方案名失败!");
    EXPECT_TRUE(form->ClientDataSet1->FindKey({Variant("甲"), Variant("u1"), Variant("VTAJ52")}));
}

// Each click moves one step through icon, small icon, list, report and back to icon, keeping its
// place in the button's Tag; one menu item stays checked, the one of the current style.
TEST_F(PlanPanel, TheToolButtonCyclesTheViewsAndReloadingKeepsTheView) {
    const struct {
        TViewStyle style;
        TMenuItem* TfrmBaseGene::*item;
    } expected[] = {{TViewStyle::vsSmallIcon, &TfrmBaseGene::miViewSmallIcon},
                    {TViewStyle::vsList, &TfrmBaseGene::miViewList},
                    {TViewStyle::vsReport, &TfrmBaseGene::miViewReport},
                    {TViewStyle::vsIcon, &TfrmBaseGene::miViewIcon}};
    EXPECT_EQ(form->lstCondition->ViewStyle(), TViewStyle::vsIcon);
    EXPECT_TRUE(form->miViewIcon->Checked());
    for (const auto& e : expected) {
        form->ToolButton1->Click();
        EXPECT_EQ(form->lstCondition->ViewStyle(), e.style);
        for (TMenuItem* item : {form->miViewIcon, form->miViewSmallIcon, form->miViewList, form->miViewReport})
            EXPECT_EQ(item->Checked(), item == form->*e.item) << item->Name();
    }
    // The menu chooses without moving the button's place in the cycle.
    form->miViewReport->Click();
    EXPECT_EQ(form->lstCondition->ViewStyle(), TViewStyle::vsReport);
    // After the four clicks the cycle is back at 0, and the menu click leaves it there.
    EXPECT_EQ(form->ToolButton1->Tag(), 0);
    server.Add("甲");
    ASSERT_TRUE(form->LoadPlanList());
    // Reloading keeps the style chosen from the menu.
    EXPECT_EQ(form->lstCondition->ViewStyle(), TViewStyle::vsReport);
    // A Tag below zero is brought into the cycle the same way.
    form->ToolButton1->SetTag(-3);
    // From -3, one step is -2, which taken into 0 to 3 is 2, the list view's place in the cycle.
    form->ToolButton1->Click();
    EXPECT_EQ(form->lstCondition->ViewStyle(), TViewStyle::vsList);
}

// Data in Simplified characters on a Traditional screen: the list and the
// data set show the names converted, and what goes back to the server is
// in the data's characters again.
TEST_F(PlanPanel, NamesTravelInTheDataCodePage) {
    TConverterProfile profile;
    profile.UICodePage = "950";
    profile.DBCodePage = "936";
    profile.UIConvertMode = profile.DBConvertMode = cmGBToBig5;
    form->ZbConverter = new TCodeConverter(form, profile);
    // Called after ZbConverter is set, so the data set's fields convert: Text gives screen
    // characters, AsString keeps the data's.
    form->PrepareDataSets();
    server.Add("月报", "edCust.text;", "华东\r\n");
    ASSERT_TRUE(form->LoadPlanList());
    ASSERT_EQ(Captions(), std::vector<std::string>{"月報"});
    EXPECT_EQ(form->ClientDataSet1->FieldByName("NCONDITION").Text(), "月報");
    EXPECT_EQ(form->ClientDataSet1->FieldByName("NCONDITION").AsString(), "月报");

    form->lstCondition->SetSelected(Item("月報"));
    form->btnOpen->Click();
    // Opened values are converted to the screen's characters as well.
    EXPECT_EQ(form->edCust->Text(), "華東");

    form->lstCondition->EditCaption(Item("月報"), "季報");
    // The rename goes to the server in the data's characters.
    EXPECT_EQ(server.Calls.back(), "ChangeConName 月报 -> 季报");
    EXPECT_EQ(form->ClientDataSet1->FieldByName("NCONDITION").AsString(), "季报");
    form->edCust->SetText("華南");
    // Saving converts both the plan name and the value text back to the data's characters.
    ASSERT_TRUE(form->SavePlan("edCust.text;", "年報", false));
    EXPECT_EQ(VarToStr(server.inserted[0]), "年报");
    EXPECT_EQ(VarToStr(server.inserted[5]), "华南\r\n");
}

// On this form the save button only checks the field that has focus: a bad date raises EAbort and
// sets ValidationFailed, and even a good date sends no InsertConTable.
TEST_F(PlanPanel, SavingIsTheOptionFormsTheGeneralFormOnlyChecksTheFieldLeft) {
    form->SetDateFields("edDue");
    form->Show();
    form->edDue->SetFocus();
    form->edDue->SetText("2024/13/45");
    EXPECT_THROW(form->btnInsert->Click(), EAbort);
    EXPECT_TRUE(form->ValidationFailed);
    form->edDue->SetText("2024/01/05");
    form->edDue->SetFocus();
    EXPECT_NO_THROW(form->btnInsert->Click());
    EXPECT_EQ(CallsOf("InsertConTable"), 0u);
}

}  // namespace
}  // namespace zb
