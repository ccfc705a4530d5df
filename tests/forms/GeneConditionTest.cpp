// The plan date-condition dialog: the job form's date conditions rebuilt
// with their display names, a condition edited as on the periodic page, and
// the plan name checked — empty, too long, or taken (replace or keep).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/ZbSpin.h"
#include "controls/ZbcEdit.h"
#include "forms/PlanFixture.h"
#include "forms/batch/GeneConditionCF.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/UserAgent.h"

namespace zb {

// The probe with date edits known in each of the ways the dialog names them.
class TfrmConditionProbe : public TfrmPlanProbe {
    ZB_CLASS(TfrmConditionProbe, TfrmPlanProbe)

public:
    // Adds three single-date edits: one named by its own caption, one by the label that focuses
    // it, and one with neither, which the condition list shows by its control name.
    explicit TfrmConditionProbe(TComponent* owner) : TfrmPlanProbe(owner) {
        edLabelled = Make<TZbEdit>(this, tsOption1, "edLabelled", 300, 8, 85, 21);
        edLabelled->SetCaption("开票日");
        edWithLabel = Make<TMaskEdit>(this, tsOption1, "edWithLabel", 300, 32, 85, 21);
        auto* label = Make<TDBLabel>(this, tsOption1, "lblShip", 250, 36, 40, 13, "发货日");
        label->SetFocusControl(edWithLabel);
        edBare = Make<TMaskEdit>(this, tsOption1, "edBare", 300, 56, 85, 21);
    }
    // Two slots point at edDue with different captions, and the dialog lists edDue once per slot;
    // slot 3 names edCust, which is not among the date fields.
    bool GetOptionCaptions(Variant& captions, int jobSlots) override {
        if (!TfrmPlanProbe::GetOptionCaptions(captions, jobSlots)) return false;
        captions[1] = CaptionPair("到期日", "edDue");
        captions[2] = CaptionPair("付款日", "edDue");
        captions[3] = CaptionPair("编号", "edCust");
        return true;
    }
    TZbEdit* edLabelled;
    TMaskEdit* edWithLabel;
    TMaskEdit* edBare;
};
ZB_PUBLISHED(TfrmConditionProbe){};

namespace {

class GeneCondition : public test::PlanFormTest {
protected:
    void SetUp() override {
        test::PlanFormTest::SetUp();
        // The base fixture's form is freed, and form is pointed at the probe that replaces it.
        form->Free();
        probe = TCustomForm::Create<TfrmConditionProbe>(nullptr);
        form = probe;
        probe->UserID = "u1";
        probe->ProgramCode = "VTAJ52";
        probe->SetOptionCount(3);
        // Of these eight names, chkAll and edPrintDate get no condition and edDue gets two, which
        // leaves the seven definitions the tests expect.
        probe->SetDateFields("spList,sp02,edDue,edLabelled,edWithLabel,edBare,chkAll,edPrintDate");
        // An automation object whose CheckValue takes four arguments; it records the first two and
        // the first three elements of the fourth, and returns whether that fourth argument's first
        // element, the plan name, is in existing.
        auto validator = std::make_shared<TAutoObject>("TValidator");
        validator->Value("ProductID").Value("BaseLimited");
        validator->Method(
            "CheckValue",
            [this](TAutoObject::Args& a) {
                checked.push_back(VarToStr(a[0]) + " " + VarToStr(a[1]) + " " + VarToStr(ArrayElement(a[3], 0)) + " " +
                                  VarToStr(ArrayElement(a[3], 1)) + " " + VarToStr(ArrayElement(a[3], 2)));
                return Variant(existing.contains(VarToStr(ArrayElement(a[3], 0))));
            },
            4);
        probe->Validator = Variant(std::static_pointer_cast<IDispatch>(validator));
        probe->Show();
        // Set after Show; the dialog and its messages take this caption.
        probe->SetCaption("海关资料采集[演示公司]");
    }
    // The dialog is built directly, owned by the probe, and freed through FreeObject when the
    // pointer goes out of scope.
    std::unique_ptr<TfrmGeneCondition, FreeObject> Dialog() {
        return std::unique_ptr<TfrmGeneCondition, FreeObject>(
            TCustomForm::Create<TfrmGeneCondition>(probe, probe->DateFields, 1));
    }
    std::vector<std::string> Items(const TfrmGeneCondition& dialog) const {
        std::vector<std::string> items;
        for (int i = 0; i < dialog.cbodatecondition->Items()->Count(); ++i)
            items.push_back(dialog.cbodatecondition->Items()->Strings(i));
        return items;
    }
    // The dialog shown modally, with the user's steps played on it.
    Variant Show(std::function<void(TfrmGeneCondition&)> steps) {
        // When frmGeneCondition is shown modally, the agent runs the steps on it; the result is
        // the plan name, the date fields and whether an existing plan is replaced, or three empty
        // values on cancel.
        TScriptedAgent agent;
        agent.Then("frmGeneCondition", [&](TCustomForm& f) { steps(static_cast<TfrmGeneCondition&>(f)); });
        TUserAgentScope scope(&agent);
        Variant result;
        ShowConditionDialog(probe->DateFields, probe, 1, result);
        return result;
    }

    TfrmConditionProbe* probe = nullptr;
    // Plan names that CheckValue reports as taken.
    std::set<std::string> existing;
    // One line per CheckValue call.
    std::vector<std::string> checked;
};

TEST_F(GeneCondition, EveryDateFieldOfTheJobGetsItsConditions) {
    // A stale definition; the dialog rebuilds the list, so the entry does not survive.
    probe->DateConditions->Add("left over");
    auto dialog = Dialog();
    EXPECT_EQ(dialog->Caption(), "海关资料采集[演示公司]");
    // Panels by their captions; edits by their slots, own caption, label, name.
    EXPECT_EQ(Items(*dialog),
              (std::vector<std::string>{"清单", "编号", "到期日", "付款日", "开票日", "发货日", "edBare"}));
    const TStringList& defs = *probe->DateConditions;
    ASSERT_EQ(defs.Count(), 7);
    const char* names[] = {"spList", "sp02", "edDue", "edDue", "edLabelled", "edWithLabel", "edBare"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ConditionField(defs.Strings(i), condfield::Name), names[i]);
        // Only the first two entries, the panels, are ranges.
        EXPECT_EQ(IsRangeCondition(defs.Strings(i)), i < 2) << names[i];
        EXPECT_EQ(defs.Strings(i), i < 2 ? RangeCondition(names[i], {}, {}, FullDateValue)
                                         : SingleCondition(names[i], {}, FullDateValue));
    }
    EXPECT_TRUE(dialog->gbDateFields->Enabled());
    // The first condition is selected, and as a range it shows the range panel.
    EXPECT_EQ(dialog->cbodatecondition->ItemIndex(), 0);
    EXPECT_TRUE(dialog->pnSp->Visible());
    EXPECT_FALSE(dialog->pnEdit->Visible());
}

TEST_F(GeneCondition, AJobWithoutDateFieldsOffersNone) {
    probe->SetDateFields("edPrintDate");
    auto dialog = Dialog();
    EXPECT_TRUE(Items(*dialog).empty());
    EXPECT_FALSE(dialog->gbDateFields->Enabled());
}

TEST_F(GeneCondition, EditingAConditionAsOnThePeriodicPage) {
    auto dialog = Dialog();
    dialog->Show();
    // The first range: nothing of it moves, so its controls are off.
    for (TControl* c : std::initializer_list<TControl*>{dialog->seSetDay_B1, dialog->cboSetDay_B1, dialog->cboSetDay_B2,
                                                        dialog->seSetDay_B2, dialog->seSetDay_E1})
        EXPECT_FALSE(c->Enabled()) << c->Name();
    // Switching the begin date on enables its controls, but not the final date's count.
    dialog->spDate_B->Click();
    for (TControl* c : std::initializer_list<TControl*>{dialog->seSetDay_B1, dialog->cboSetDay_B1, dialog->cboSetDay_B2,
                                                        dialog->seSetDay_B2})
        EXPECT_TRUE(c->Enabled()) << c->Name();
    EXPECT_FALSE(dialog->seSetDay_E1->Enabled());
    EXPECT_EQ(ConditionField(probe->DateConditions->Strings(0), condfield::Moves), "Y");

    dialog->seSetDay_B1->SetFocus();
    dialog->seSetDay_B1->SelectAll();
    dialog->seSetDay_B1->TypeText("-1");
    dialog->cboSetDay_B1->SetFocus();
    dialog->cboSetDay_B1->Select(ShiftMonths);
    dialog->cboSetDay_B2->SetFocus();
    dialog->cboSetDay_B2->Select(ShiftFirstDay);
    EXPECT_FALSE(dialog->seSetDay_B2->Enabled()) << "days count only for plus or minus";
    // Stored at once, because the controls were edited from inside.
    EXPECT_EQ(probe->DateConditions->Strings(0),
              RangeCondition("spList", {true, "-1", ShiftMonths, ShiftFirstDay, "0"}, {}, FullDateValue));

    // Another condition loads without storing; a single date shows its panel.
    dialog->cbodatecondition->SetFocus();
    dialog->cbodatecondition->Select(2);
    EXPECT_TRUE(dialog->pnEdit->Visible());
    EXPECT_FALSE(dialog->pnSp->Visible());
    EXPECT_FALSE(dialog->EditingCondition);
    dialog->edSetDate->Click();
    dialog->seSetDay1->SetFocus();
    dialog->seSetDay1->SelectAll();
    dialog->seSetDay1->TypeText("x");
    dialog->cboSetDay1->SetFocus();  // leaving the count normalises it
    EXPECT_EQ(dialog->seSetDay1->Text(), "0");
    // The non-number x became 0, and it was stored because the count was entered by the user.
    EXPECT_EQ(probe->DateConditions->Strings(2), SingleCondition("edDue", {true, "0", 0, 0, "0"}, FullDateValue));
    // Back to the first: it shows what was stored.
    dialog->cbodatecondition->Select(0);
    EXPECT_EQ(dialog->seSetDay_B1->Text(), "-1");
    EXPECT_EQ(dialog->cboSetDay_B2->ItemIndex(), ShiftFirstDay);
}

TEST_F(GeneCondition, ANameMustBeGivenAndFit) {
    const Variant result = Show([&](TfrmGeneCondition& d) {
        const struct {
            const char* name;
            const char* says;
        } refused[] = {{"   ", "方案名不可空白!"}, {"一二三四五六七八九十A", "方案名长度不可大于20!"}};
        // Blank spaces count as empty; ten of these characters plus a letter exceed the limit of
        // 20 by one.
        for (const auto& r : refused) {
            HeadlessDialogs().Clear();
            d.edConName->SetText(r.name);
            d.btnOk->Click();
            EXPECT_EQ(d.ModalResult(), mrNone) << r.name;
            // Each refused try gives one error message, captioned like the job form.
            ASSERT_EQ(Dialogs().size(), 1u) << r.name;
            EXPECT_EQ(Dialogs()[0].Text, r.says);
            EXPECT_EQ(Dialogs()[0].Type, TMsgDlgType::mtError);
            EXPECT_EQ(Dialogs()[0].Caption, "海关资料采集[演示公司]");
        }
        EXPECT_TRUE(checked.empty()) << "no plan is looked up";
        d.edConName->SetText("");
        d.edConName->TypeText("ABCDEFGHIJKLMNOPQRSTU");
        EXPECT_EQ(d.edConName->Text(), "ABCDEFGHIJKLMNOPQRST") << "the 21st character cannot be typed";
        d.edConName->SetText("一二三四五六七八九十");  // 20 bytes
        d.btnOk->Click();
    });
    // The accepted name comes back with the date fields and no replacement; CheckValue received
    // GENES, 01, the name, the user and the program code.
    EXPECT_EQ(result.ToJson(),
              VarArrayOf({Variant("一二三四五六七八九十"), Variant(probe->DateFields), Variant(false)}).ToJson());
    EXPECT_EQ(checked, std::vector<std::string>{"GENES 01 一二三四五六七八九十 u1 VTAJ52"});
}

TEST_F(GeneCondition, AnExistingPlanIsReplacedOnlyWhenTheUserSaysSo) {
    existing.insert("月报");
    const Variant result = Show([&](TfrmGeneCondition& d) {
        d.edConName->SetText("月报");
        // The confirmation is answered with cancel, so the dialog stays open with the name edit
        // focused and nothing replaced.
        HeadlessDialogs().Answer(mrCancel);
        d.btnOk->Click();
        ASSERT_EQ(Dialogs().size(), 1u);
        EXPECT_EQ(Dialogs()[0].Text, "此方案名已存在！是否将原来的方案替换为此方案?");
        EXPECT_EQ(Dialogs()[0].Type, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(d.ModalResult(), mrNone);
        EXPECT_EQ(d.ActiveControl(), d.edConName);
        EXPECT_FALSE(d.ReplacePlan);
        // Answered with OK the second time, the dialog closes and reports the plan as replaced.
        HeadlessDialogs().Answer(mrOk);
        d.btnOk->Click();
    });
    EXPECT_EQ(ArrayElement(result, 0).ToString(), "月报");
    EXPECT_TRUE(ArrayElement(result, 2).ToBool());
}

TEST_F(GeneCondition, CancelSavesNothingButTheConditionsAreNew) {
    probe->DateConditions->Add("left over");
    const Variant result = Show([](TfrmGeneCondition& d) {
        d.edConName->SetText("月报");
        d.btnCancel->Click();
    });
    // Cancel returns three empty values and never looks up the name.
    EXPECT_EQ(result.ToJson(), VarArrayOf({Variant(""), Variant(""), Variant("")}).ToJson());
    // The rebuild happens when the dialog is created, so the stale entry is gone even though
    // nothing was saved.
    EXPECT_EQ(probe->DateConditions->Count(), 7);
    EXPECT_TRUE(checked.empty());
}

TEST_F(GeneCondition, EnterMovesToTheNextControl) {
    auto dialog = Dialog();
    dialog->Show();
    dialog->edConName->SetFocus();
    char key = '\r';
    // Enter in the name edit moves focus to the next control, here the OK button, and the key is
    // not swallowed.
    dialog->FormKeyPress(dialog.get(), key);
    EXPECT_EQ(key, '\r') << "the key itself is left alone";
    EXPECT_EQ(dialog->ActiveControl(), dialog->btnOk);
}

}  // namespace
}  // namespace zb
