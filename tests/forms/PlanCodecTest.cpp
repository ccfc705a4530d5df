// The control-value codec: the value text of every kind of control and of
// the selection panel's styles, date controls kept as "yyyymmdd" and moved by
// their definitions, the plan sent to the server, and the values put back,
// with the entries that cannot be put back.
#include <gtest/gtest.h>

#include "forms/PlanFixture.h"
#include "platform/core/DateTime.h"
#include "util/LibStrs.h"

namespace zb {

ZB_PUBLISHED(TfrmPlanProbe){};

namespace {

const std::string kF(1, kFieldSep), kS(1, kSubItemSep), kE(1, kEntryEnd);

std::vector<std::vector<std::string>> Rows(const TSelectPanel& panel) {
    std::vector<std::vector<std::string>> rows;
    for (const TListItem* item : panel.Items()->List()) {
        std::vector<std::string>& row = rows.emplace_back(1, item->Caption());
        for (int i = 0; i < item->SubItems()->Count(); ++i) row.push_back(item->SubItems()->Strings(i));
    }
    return rows;
}

class PlanCodec : public test::PlanFormTest {};

TEST_F(PlanCodec, TheExampleTextByteForByteAndBack) {
    const std::string controls = "edCust.text;chkAll.checked;cboKind.itemindex;sp02.style;";
    form->edCust->SetText("ABC");
    form->chkAll->SetChecked(true);
    form->cboKind->SetItemIndex(2);
    form->sp02->BeginEdit->SetText("A001");
    form->sp02->FinalEdit->SetText("A999");
    const std::string expected = "ABC\r\nTrue\r\n2\r\nsp_Range" + kF + "A001" + kF + "A999\r\n";
    EXPECT_EQ(form->PlanValueText(controls), expected);

    ASSERT_TRUE(form->SavePlan(controls, "月报", false));
    const Variant& sent = server.inserted;
    ASSERT_EQ(ArrayCount(sent), 7);
    EXPECT_EQ(VarToStr(sent[0]), "月报");
    EXPECT_EQ(VarToStr(sent[1]), "u1");
    EXPECT_EQ(VarToStr(sent[2]), FormatDateTime("yyyymmdd", Today()));
    EXPECT_EQ(VarToStr(sent[3]), "VTAJ52");
    EXPECT_EQ(VarToStr(sent[4]), controls);
    EXPECT_EQ(VarToStr(sent[5]), expected);
    EXPECT_FALSE(sent[6].ToBool());

    TfrmPlanProbe* fresh = NewForm();
    ASSERT_TRUE(fresh->ApplyPlan(controls, expected));
    EXPECT_EQ(fresh->edCust->Text(), "ABC");
    EXPECT_TRUE(fresh->chkAll->Checked());
    EXPECT_EQ(fresh->cboKind->ItemIndex(), 2);
    EXPECT_EQ(fresh->sp02->BeginEdit->Text(), "A001");
    EXPECT_EQ(fresh->sp02->FinalEdit->Text(), "A999");
    // Panels get no after-hook; the other entries get both, with their lines.
    EXPECT_EQ(fresh->hooks, (std::vector<std::string>{"before edCust ABC", "after edCust ABC", "before chkAll True",
                                                      "after chkAll True", "before cboKind 2", "after cboKind 2",
                                                      "before sp02 sp_Range" + kF + "A001" + kF + "A999"}));
    fresh->Free();
}

TEST_F(PlanCodec, AListPanelsLineAndItsRoundTrip) {
    form->spList->ListView->AddRow({"X", "1", "2"});
    form->spList->ListView->AddRow({"Y"});
    const std::string line = "sp_Discrete" + kF + "X" + kS + "1" + kS + "2" + kE + "Y" + kE;
    EXPECT_EQ(form->PlanValueText("spList.style;"), line + "\r\n");

    TfrmPlanProbe* fresh = NewForm();
    fresh->spList->ListView->AddRow({"old"});
    ASSERT_TRUE(fresh->ApplyPlan("spList.style;", line + "\r\n"));
    EXPECT_EQ(Rows(*fresh->spList), (std::vector<std::vector<std::string>>{{"X", "1", "2"}, {"Y", "", ""}}));
    fresh->Free();
}

// A user-choice panel keeps what it offers at the moment: its range or its list.
TEST_F(PlanCodec, AUserChoicePanelKeepsTheSideItShows) {
    form->spChoice->SetUserChoice(true);
    form->spChoice->BeginEdit->SetText("B1");
    form->spChoice->FinalEdit->SetText("B9");
    const std::string range = "sp_UserChoice" + kF + "True" + kF + "B1" + kF + "B9";
    EXPECT_EQ(form->PlanValueText("spChoice.style"), range + "\r\n");
    form->spChoice->SetUserChoice(false);
    form->spChoice->ListView->AddRow({"H1"});
    form->spChoice->ListView->AddRow({"H2"});
    const std::string list = "sp_UserChoice" + kF + "False" + kF + "H1" + kE + "H2" + kE;
    EXPECT_EQ(form->PlanValueText("spChoice.style"), list + "\r\n");

    TfrmPlanProbe* fresh = NewForm();
    ASSERT_TRUE(fresh->ApplyPlan("spChoice.style", range));
    EXPECT_TRUE(fresh->spChoice->UserChoice());
    EXPECT_EQ(fresh->spChoice->FinalEdit->Text(), "B9");
    ASSERT_TRUE(fresh->ApplyPlan("spChoice.style", list));
    EXPECT_FALSE(fresh->spChoice->UserChoice());
    EXPECT_EQ(Rows(*fresh->spChoice), (std::vector<std::vector<std::string>>{{"H1"}, {"H2"}}));
    fresh->Free();
}

TEST_F(PlanCodec, CheckBoxesTakeTrueAndFalse) {
    const struct {
        const char* line;
        bool before, after;
    } cases[] = {{"False", true, false}, {"True", false, true}, {"false", true, false}};
    for (const auto& c : cases) {
        form->chkAll->SetChecked(c.before);
        form->chkBit->SetChecked(c.before);
        const std::string text = std::string(c.line) + "\r\n" + c.line + "\r\n";
        EXPECT_TRUE(form->ApplyPlan("chkAll.checked;chkBit.checked;", text)) << c.line;
        EXPECT_EQ(form->chkAll->Checked(), c.after) << c.line;
        EXPECT_EQ(form->chkBit->Checked(), c.after) << c.line;
    }
    form->chkBit->SetChecked(true);
    EXPECT_EQ(form->PlanValueText("chkBit.checked;"), "True\r\n");
}

TEST_F(PlanCodec, FewerLinesThanEntriesApplyEmptyLines) {
    form->cboKind->SetItemIndex(1);
    // The item index gets an empty line, which is no number: the opening
    // fails there, after the text before it went in.
    EXPECT_FALSE(form->ApplyPlan("edCust.text;cboKind.itemindex;", "ABC\r\n"));
    EXPECT_EQ(form->edCust->Text(), "ABC");
    EXPECT_EQ(form->cboKind->ItemIndex(), 1);
    // A text takes the empty line.
    form->edCust->SetText("kept?");
    EXPECT_TRUE(form->ApplyPlan("chkAll.checked;edCust.text;", "True\r\n"));
    EXPECT_EQ(form->edCust->Text(), "");
}

TEST_F(PlanCodec, EntriesWithoutAControlOrPropertyKeepTheirPlace) {
    form->cboKind->SetItemIndex(1);
    form->edCust->SetText("E");
    // No component, no ".", no such property (a combo box gives its item
    // index all the same), and a property of a kind a plan does not carry.
    const std::string controls = "gone.text;nodot;lblNote.text;cboKind.selected;cboKind.items;edCust.text;";
    const std::string text = form->PlanValueText(controls);
    EXPECT_EQ(text, "\r\n\r\n\r\n1\r\n\r\nE\r\n");

    form->lblNote->SetCaption("说明");
    form->cboKind->SetItemIndex(0);
    form->edCust->SetText("");
    form->hooks.clear();
    // The class-valued entry is passed over; what follows it still goes in.
    EXPECT_TRUE(form->ApplyPlan(controls, "x\r\ny\r\nz\r\n2\r\nw\r\nafter\r\n"));
    EXPECT_EQ(form->lblNote->Caption(), "说明");
    EXPECT_EQ(form->cboKind->ItemIndex(), 2);
    EXPECT_EQ(form->cboKind->Items()->Count(), 3);
    EXPECT_EQ(form->edCust->Text(), "after");
    EXPECT_EQ(form->hooks,
              (std::vector<std::string>{"before lblNote z", "after lblNote z", "before cboKind 2", "after cboKind 2",
                                        "before cboKind w", "before edCust after", "after edCust after"}));
}

TEST_F(PlanCodec, AnEmptyListSavesNothingAndChangesNothing) {
    form->edCust->SetText("E");
    EXPECT_EQ(form->PlanValueText(""), "");
    EXPECT_TRUE(form->ApplyPlan("", ""));
    EXPECT_EQ(form->edCust->Text(), "E");
    EXPECT_TRUE(form->hooks.empty());
}

TEST_F(PlanCodec, DateControlsKeepTheirDatesMovedByTheirDefinitions) {
    form->SetDateFields("edDue,sp02");
    form->edDue->SetText("2004/02/29");
    form->sp02->BeginEdit->SetText("2004/02/10");
    form->sp02->FinalEdit->SetText("2004/03/15");
    // Without definitions, and with ones that do not move, the dates stay.
    EXPECT_EQ(form->PlanValueText("edDue.text;sp02.style"),
              "20040229\r\nsp_Range" + kF + "20040210" + kF + "20040315\r\n");
    const TDateShift still{false, "-1", ShiftMonths, ShiftLastDay, "0"};
    form->DateConditions->Add(SingleCondition("edDue", still, FullDateValue));
    EXPECT_EQ(form->PlanValueText("edDue.text"), "20040229\r\n");

    // One month back, last day; the range's begin to the first of the month, its end kept.
    form->DateConditions->Clear();
    const TDateShift lastDay{true, "-1", ShiftMonths, ShiftLastDay, "0"};
    const TDateShift firstDay{true, "0", ShiftMonths, ShiftFirstDay, "0"};
    form->DateConditions->Add(SingleCondition("edDue", lastDay, FullDateValue));
    form->DateConditions->Add(RangeCondition("sp02", firstDay, still, FullDateValue));
    EXPECT_EQ(form->PlanValueText("edDue.text;sp02.style"),
              "20040131\r\nsp_Range" + kF + "20040201" + kF + "20040315\r\n");

    // Shown again in the user's date format: day, month, year.
    TfrmPlanProbe* fresh = NewForm();
    fresh->SetDateFields("edDue,sp02");
    fresh->SysInfoList->SetValues("Sys001", "3");
    ASSERT_TRUE(fresh->ApplyPlan("edDue.text;sp02.style", "20040229\r\nsp_Range" + kF + "20040201" + kF + "\r\n"));
    EXPECT_EQ(fresh->edDue->Text(), "29/02/2004");
    EXPECT_EQ(fresh->edDue->EditMask(), fresh->DateMask());
    EXPECT_EQ(fresh->sp02->BeginEdit->Text(), "01/02/2004");
    EXPECT_EQ(fresh->NormalizeDate(fresh->sp02->FinalEdit->Text()), "");
    fresh->Free();
}

// Date controls are the ones named in DateFields, by their whole names: a
// panel "sp0" beside a date field "sp01" keeps its codes as they are.
TEST_F(PlanCodec, OnlyDateFieldsByTheirWholeNamesAreDateControls) {
    auto* sp0 = Make<TSelectPanel>(form, form->tsOption1, "sp0", 8, 300, 292, 49, "代码");
    auto* sp01 = Make<TSelectPanel>(form, form->tsOption1, "sp01", 8, 350, 292, 49, "日期");
    form->SetDateFields("sp01");
    sp0->BeginEdit->SetText("A001");
    sp0->FinalEdit->SetText("A999");
    sp01->BeginEdit->SetText("2026/07/01");
    const std::string text = form->PlanValueText("sp0.style;sp01.style;");
    EXPECT_EQ(text, "sp_Range" + kF + "A001" + kF + "A999\r\nsp_Range" + kF + "20260701" + kF + "\r\n");
    sp0->BeginEdit->SetText("");
    ASSERT_TRUE(form->ApplyPlan("sp0.style;sp01.style;", text));
    EXPECT_EQ(sp0->BeginEdit->Text(), "A001");
    EXPECT_EQ(sp01->BeginEdit->Text(), "2026/07/01");
}

TEST_F(PlanCodec, ValuesThatDoNotReadEndTheOpening) {
    const struct {
        const char* controls;
        std::string text;
    } cases[] = {
        {"cboKind.itemindex;", "two\r\n"},
        {"chkAll.checked;", "maybe\r\n"},
        {"spList.style;", "sp_UserChoice" + kF + "Perhaps" + kF + "X" + kE + "\r\n"},
    };
    for (const auto& c : cases) EXPECT_FALSE(form->ApplyPlan(c.controls, c.text)) << c.controls;
}

TEST_F(PlanCodec, ASaveTheServerRefusesOrThatCannotBeReadFails) {
    server.Answer = "the plan exists already";
    EXPECT_FALSE(form->SavePlan("edCust.text;", "P", false));
    EXPECT_EQ(form->PlanError, "the plan exists already");
    server.Answer.clear();
    // A date definition naming a control of the wrong kind.
    form->SetDateFields("chkAll");
    form->DateConditions->Add(SingleCondition("chkAll", {}, FullDateValue));
    const std::size_t calls = server.Calls.size();
    EXPECT_FALSE(form->SavePlan("chkAll.caption;", "P", false));
    EXPECT_FALSE(form->PlanError.empty());
    EXPECT_EQ(server.Calls.size(), calls) << "nothing is sent";
    EXPECT_TRUE(form->SavePlan("edCust.text;", "P", true));
    EXPECT_TRUE(server.inserted[6].ToBool());
}

}  // namespace
}  // namespace zb
