// Condition plans of the customs job against a fresh suite home: saved with
// the data dates moved by the plan dialog, stored on the application server,
// listed, opened again into every control; replaced only after the question,
// and a plan the server refuses said so.
#include <gtest/gtest.h>

#include <optional>

#include "controls/BtChkBox.h"
#include "controls/SelectPnl.h"
#include "controls/ZbSpin.h"
#include "forms/batch/GeneConditionCF.h"
#include "jobs/VTAJ52/VTAJ52CF.h"
#include "platform/core/DateTime.h"
#include "platform/data/ZbADO.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/UserAgent.h"
#include "support/JobFormFixture.h"
#include "util/LibStrs.h"

namespace zb {
namespace {

// One-character strings made from the separators, so expected stored values can be built by
// concatenation: kF splits a control's fields, kS splits a list row's cells, and kE closes each
// list row.
const std::string kF(1, kFieldSep), kS(1, kSubItemSep), kE(1, kEntryEnd);

// One row of GENES as plain text, with fields in the same order as the SELECT in Plans: name,
// creator, program, creation date, control list and values.
struct StoredPlan {
    std::string Name, Creator, Program, Date, Controls, Values;
};

class CustomsPlans : public test::JobFormFixture<TfrmVTAJ52> {
protected:
    // Opens its own connection to the suite home on every call, so it sees what the form actually
    // stored rather than anything the form keeps in memory. The query has no ORDER BY, so callers
    // rely only on the row count or on a single row at index 0. Each call runs the query again.
    std::vector<StoredPlan> Plans() const {
        TZbADOConnection conn;
        conn.SetConnectionString(home_.ConnectionString());
        conn.SetLoginPrompt(false);
        conn.Open();
        TZbADOQuery q(&conn);
        q.SetSQLText("SELECT NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION FROM GENES");
        q.Open();
        std::vector<StoredPlan> plans;
        for (q.First(); !q.Eof(); q.Next())
            plans.push_back({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                             q.Fields(3).AsString(), q.Fields(4).AsString(), q.Fields(5).AsString()});
        return plans;
    }
    // Opens the job form through the fixture and shows it, so that focus and clicks reach its
    // controls as they would for a user.
    TfrmVTAJ52* Shown() {
        TfrmVTAJ52* form = Open();
        form->Show();
        return form;
    }
    // The user fills the job: data dates, two handbooks listed, every kind
    // but one.
    static void Fill(TfrmVTAJ52& form) {
        form.sp01->BeginEdit->SetText("2026/07/15");
        form.sp01->FinalEdit->SetText("2026/12/31");
        // User choice is switched off before the rows are added, so SP03 keeps an explicit list;
        // the stored value then reads "False" followed by the rows.
        form.SP03->SetUserChoice(false);
        form.SP03->ListView->AddRow({"B12345678901", "来料加工手册"});
        // A one-cell row; once the plan is opened again, it comes back with an empty second cell
        // (see the Rows check in the round-trip test).
        form.SP03->ListView->AddRow({"C20240001"});
        // chk02c is the one kind left unticked, which shows up as the third True/False in the
        // stored values.
        form.chk02c->SetChecked(false);
    }
    // The user saves: names the plan and, when asked, moves the data dates to
    // the previous month's first and last day; `answer` answers the question
    // the dialog is expected to ask.
    void Save(TfrmVTAJ52& form, const std::string& name, bool move, std::optional<TModalResult> answer = {}) {
        // The agent scripts the plan dialog when a form named frmGeneCondition appears. Pending()
        // being zero at the end proves that the dialog really opened and the script ran.
        TScriptedAgent agent;
        agent.Then("frmGeneCondition", [&](TCustomForm& f) {
            auto& d = static_cast<TfrmGeneCondition&>(f);
            d.edConName->SetText(name);
            if (move) {
                // The same steps for the begin and the end of the range: tick the box, type -1,
                // pick months, then pick first or last day. Example: 2026/07/15 moved back one
                // month to its first day gives 20260601, and 2026/12/31 moved back one month to
                // its last day gives 20261130.
                for (auto [check, count, unit, mode] :
                     {std::tuple{d.spDate_B, d.seSetDay_B1, d.cboSetDay_B1, std::pair{d.cboSetDay_B2, ShiftFirstDay}},
                      std::tuple{d.spDate_E, d.seSetDay_E1, d.cboSetDay_E1, std::pair{d.cboSetDay_E2, ShiftLastDay}}}) {
                    check->Click();
                    count->SetFocus();
                    // Selecting all first makes the typed "-1" replace the count that is there
                    // instead of joining it.
                    count->SelectAll();
                    count->TypeText("-1");
                    unit->SetFocus();
                    unit->Select(ShiftMonths);
                    mode.first->SetFocus();
                    mode.first->Select(mode.second);
                }
            }
            // The answer is queued before OK is clicked, so it is ready for any question the click
            // raises; with no answer, nothing is queued.
            if (answer) HeadlessDialogs().Answer(*answer);
            d.btnOk->Click();
        });
        // The agent is in force only while this scope lives, which covers the Insert click that
        // opens the dialog.
        TUserAgentScope scope(&agent);
        form.btnInsert->Click();
        EXPECT_EQ(agent.Pending(), 0u);
    }
    // Plan names as the form's plan list shows them, used to check that the list follows the
    // store.
    static std::vector<std::string> Captions(const TfrmVTAJ52& form) {
        std::vector<std::string> captions;
        for (const TListItem* item : form.lstCondition->Items()->List()) captions.push_back(item->Caption());
        return captions;
    }
    static std::vector<std::vector<std::string>> Rows(const TSelectPanel& panel) {
        std::vector<std::vector<std::string>> rows;
        for (const TListItem* item : panel.Items()->List()) {
            // Starts each row as a one-element vector holding the caption, then appends the
            // sub-items, so a row with no sub-items stays one cell long.
            auto& row = rows.emplace_back(1, item->Caption());
            for (int i = 0; i < item->SubItems()->Count(); ++i) row.push_back(item->SubItems()->Strings(i));
        }
        return rows;
    }
    // Returned in a..f order. The stored values instead follow the tab order a, b, c, e, f, d.
    static std::vector<bool> Kinds(const TfrmVTAJ52& form) {
        return {form.chk02a->Checked(), form.chk02b->Checked(), form.chk02c->Checked(),
                form.chk02d->Checked(), form.chk02e->Checked(), form.chk02f->Checked()};
    }
};

// The plan dialog, built from the form's date fields, may offer only one date condition: the
// data-date range on sp01, whose values are dates ("D").
TEST_F(CustomsPlans, TheDataDatesAreTheJobsOneConditionARange) {
    TfrmVTAJ52* form = Shown();
    std::unique_ptr<TfrmGeneCondition, FreeObject> dialog(
        TCustomForm::Create<TfrmGeneCondition>(form, form->DateFields, 4));
    // ASSERT keeps Strings(0) from being read when the list is empty.
    ASSERT_EQ(dialog->cbodatecondition->Items()->Count(), 1);
    EXPECT_EQ(dialog->cbodatecondition->Items()->Strings(0), "撷取数据日期");
    ASSERT_EQ(form->DateConditions->Count(), 1);
    EXPECT_TRUE(IsRangeCondition(form->DateConditions->Strings(0)));
    EXPECT_EQ(ConditionField(form->DateConditions->Strings(0), condfield::Name), "sp01");
    EXPECT_EQ(ConditionField(form->DateConditions->Strings(0), condfield::RangeValueKind), "D");
}

TEST_F(CustomsPlans, SavedChangedAndOpenedEveryControlIsAsItWas) {
    TfrmVTAJ52* form = Shown();
    Fill(*form);
    Save(*form, "上月海关", true);

    const std::vector<StoredPlan> plans = Plans();
    // If nothing was stored, the form's PlanError is printed to explain why.
    ASSERT_EQ(plans.size(), 1u) << form->PlanError;
    EXPECT_EQ(plans[0].Name, "上月海关");
    EXPECT_EQ(plans[0].Creator, "admin");
    EXPECT_EQ(plans[0].Program, "VTAJ52");
    // The creation date is stored as today's date in yyyymmdd.
    EXPECT_EQ(plans[0].Date, FormatDateTime("yyyymmdd", Today()));
    // The control list column has to match exactly what the form reports as its plan controls.
    EXPECT_EQ(plans[0].Controls, form->PlanControls);
    // Control list: sp01, SP03, then the kinds in tab order a, b, c, e, f, d.
    EXPECT_EQ(plans[0].Values, "sp_Range" + kF + "20260601" + kF + "20261130\r\n" + "sp_UserChoice" + kF + "False" +
                                   kF + "B12345678901" + kS + "来料加工手册" + kE + "C20240001" + kE + "\r\n" +
                                   "True\r\nTrue\r\nFalse\r\nTrue\r\nTrue\r\nTrue\r\n");
    EXPECT_EQ(Captions(*form), std::vector<std::string>{"上月海关"});

    // Every control changed, then the plan opened.
    form->sp01->BeginEdit->SetText("2025/01/01");
    // Every control is moved away from its saved state, including an empty end date and user
    // choice switched on, so opening the plan has to restore each one.
    form->sp01->FinalEdit->SetText("");
    form->SP03->ListView->ClearRows();
    form->SP03->SetUserChoice(true);
    form->SP03->BeginEdit->SetText("Z");
    for (TBitCheckBox* box : {form->chk02a, form->chk02b, form->chk02c, form->chk02d, form->chk02e, form->chk02f})
        box->SetChecked(!box->Checked());
    // Opening works on the selected plan, so the only plan is selected first.
    form->lstCondition->SetSelected(form->lstCondition->Items()->Item(0));
    form->btnOpen->Click();
    // The dates that come back are the moved ones that were stored, not the ones Fill typed.
    EXPECT_EQ(form->sp01->BeginEdit->Text(), "2026/06/01");
    EXPECT_EQ(form->sp01->FinalEdit->Text(), "2026/11/30");
    EXPECT_FALSE(form->SP03->UserChoice());
    EXPECT_EQ(Rows(*form->SP03),
              (std::vector<std::vector<std::string>>{{"B12345678901", "来料加工手册"}, {"C20240001", ""}}));
    EXPECT_EQ(Kinds(*form), (std::vector<bool>{true, true, false, true, true, true}));
    // Opening the plan may raise no dialog at all.
    EXPECT_TRUE(HeadlessDialogs().Requests().empty()) << HeadlessDialogs().Last().Text;
}

TEST_F(CustomsPlans, APlanOfTheSameNameIsReplacedOnlyAfterTheQuestion) {
    TfrmVTAJ52* form = Shown();
    Fill(*form);
    Save(*form, "月报", false);
    ASSERT_EQ(Plans().size(), 1u);
    // The values from the first save are kept so that a refused replacement can be detected.
    const std::string first = Plans()[0].Values;
    // One kind changes, so a second save stores different values.
    form->chk02a->SetChecked(false);

    // Answering Cancel must leave the stored values exactly as the first save wrote them.
    Save(*form, "月报", false, mrCancel);  // kept: the dialog stays, and the user gives up
    EXPECT_EQ(Plans()[0].Values, first);
    // Cleared so that only the question from the next save is counted.
    HeadlessDialogs().Clear();
    Save(*form, "月报", false, mrOk);
    ASSERT_EQ(HeadlessDialogs().Requests().size(), 1u);
    EXPECT_EQ(HeadlessDialogs().Requests()[0].Type, TMsgDlgType::mtConfirmation);
    const std::vector<StoredPlan> plans = Plans();
    ASSERT_EQ(plans.size(), 1u);
    // With the stored order a, b, c, e, f, d, unticking a gives False, True, False right after the
    // SP03 line.
    EXPECT_NE(plans[0].Values.find("\r\nFalse\r\nTrue\r\nFalse\r\n"), std::string::npos) << plans[0].Values;
    // Still a single entry: the plan was replaced, not added a second time.
    EXPECT_EQ(Captions(*form), std::vector<std::string>{"月报"});
}

// When nothing could tell the dialog that the name is taken, the server
// refuses the plan: the user is told why instead of the dialog closing as if
// the plan were saved.
TEST_F(CustomsPlans, APlanTheServerRefusesIsSaidSo) {
    TfrmVTAJ52* form = Shown();
    // Saved without Fill, so the form's default values are stored under that name.
    Save(*form, "月报", false);
    const std::string stored = Plans()[0].Values;
    form->chk02a->SetChecked(false);
    // The validator is emptied, so nothing on the form stops the duplicate name before it reaches
    // the server.
    form->Validator = Variant();
    TScriptedAgent agent;
    agent.Then("frmGeneCondition", [](TCustomForm& f) {
        auto& d = static_cast<TfrmGeneCondition&>(f);
        d.edConName->SetText("月报");
        d.btnOk->Click();
    });
    TUserAgentScope scope(&agent);
    // The refusal has to come out of the click as an Exception; if the click returns normally, the
    // test fails.
    try {
        form->btnInsert->Click();
        ADD_FAILURE() << "the refused plan passed in silence";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("exists already"), std::string::npos) << e.what();
    }
    // The refused save leaves the stored row untouched.
    EXPECT_EQ(Plans()[0].Values, stored);
}

}  // namespace
}  // namespace zb
