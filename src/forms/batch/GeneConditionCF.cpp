/*
 * Builds and runs the plan-saving dialog for a job form: a plan name edit, a list of the job's
 * date conditions, and single and range panels of shift controls driven by a TDateConditionEditor.
 * Construction builds the controls, and SetDateEnv then refills the job form's DateConditions, one
 * definition per date field of the job, keeping it parallel to the caption list, and selects the
 * first. The control handlers only forward to the editor, which writes each change back into those
 * definitions. OK checks the name and asks before replacing an existing plan, and
 * ShowConditionDialog packs the outcome into a Variant array.
 */
#include "forms/batch/GeneConditionCF.h"

#include <vector>

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/SelectPnl.h"
#include "controls/ZbSpin.h"
#include "forms/batch/DateConditionEditor.h"
#include "forms/framework/BaseGene.h"
#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "util/JobParams.h"
#include "util/LibRTTI.h"
#include "util/LibStrs.h"

namespace zb {

ZB_PUBLISHED(TfrmGeneCondition){};

namespace {

// Background for the plan name edit, which is the one field OK refuses to leave blank.
constexpr TColor kRequiredColor = static_cast<TColor>(11534335);

// The range is symmetric, -limit..limit, and maxLength leaves room for the sign: limit 99 with
// length 3 allows "-99", and 999 with 4 allows "-999". The spin starts disabled until a moving
// switch enables it.
TZbSpinEdit* MakeSpin(TfrmGeneCondition* form, TWinControl* parent, const std::string& name, int left, int top,
                      int width, int limit, int maxLength) {
    auto* spin = Make<TZbSpinEdit>(form, parent, name, left, top, width, 22);
    spin->SetMinValue(-limit);
    spin->SetMaxValue(limit);
    spin->SetMaxLength(maxLength);
    spin->SetEnabled(false);
    return spin;
}

// A drop-down list accepts only the listed items, in the order the editor numbers them; the box
// starts disabled like the spins.
TComboBox* MakeCombo(TfrmGeneCondition* form, TWinControl* parent, const std::string& name, int left, int top,
                     int width, const std::vector<const char*>& items) {
    auto* combo = Make<TComboBox>(form, parent, name, left, top, width, 21);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* item : items) combo->Items()->Add(item);
    combo->SetEnabled(false);
    return combo;
}

// Both panels sit at the same place in the group box, and the editor keeps exactly one of them
// visible.
TPanel* MakePanel(TfrmGeneCondition* form, TWinControl* parent, const std::string& name, int top, int height) {
    auto* panel = Make<TPanel>(form, parent, name, 4, top, 396, height);
    panel->SetCaption("");
    panel->SetBevelOuter(TBevelCut::bvNone);
    return panel;
}

}  // namespace

// BuildResource must run first: SetDateEnv uses its controls and editor_. DateFieldList and
// SkipCount are set before SetDateEnv because it reads them.
TfrmGeneCondition::TfrmGeneCondition(TfrmBaseGene* owner, const std::string& dateFields, int skipCount)
    : TZbForm(owner), jobForm_(owner) {
    BuildResource();
    ZbConverter->ConvertForm(this, true);
    if (owner) SetCaption(owner->Caption());
    DateFieldList = dateFields;
    SkipCount = skipCount;
    SetDateEnv();
    ReplacePlan = false;
}

TfrmGeneCondition::~TfrmGeneCondition() = default;

void TfrmGeneCondition::BuildResource() {
    SetName("frmGeneCondition");
    SetBounds(Left(), Top(), 420, 211);
    SetBorderIcons(0);
    SetKeyPreview(true);
    OnKeyPress = Handler<&TfrmGeneCondition::FormKeyPress>(this);

    edConName = Make<TEdit>(this, this, "edConName", 96, 12, 160, 21);
    // The name edit is capped at PlanNameBytes characters.
    edConName->SetMaxLength(static_cast<int>(PlanNameBytes));
    edConName->SetColor(kRequiredColor);
    edConName->SetTabOrder(0);
    lblCondition = Make<TDBLabel>(this, this, "lblCondition", 8, 16, 84, 13, "         方案名");
    lblCondition->SetFocusControl(edConName);
    lblCondition->SetAutoAlign(true);
    lblCondition->SetAutoCaption(true);
    lblCondition->SetGap(4);
    lblCondition->SetPos(TLabelPos::psLeft);

    // Tab order: name 0, OK 1, Cancel 2, then the date group 3.
    gbDateFields = Make<TGroupBox>(this, this, "gbDateFields", 8, 42, 404, 118, "日期字段");
    gbDateFields->SetTabOrder(3);
    lblDateCondition = Make<TLabel>(this, gbDateFields, "lblDateCondition", 8, 20, 60, 13, "      条件");
    cbodatecondition = Make<TComboBox>(this, gbDateFields, "cbodatecondition", 72, 16, 220, 21);
    cbodatecondition->SetStyle(TComboBoxStyle::csDropDownList);
    // Each selection loads its definition into the shift controls through the editor.
    cbodatecondition->OnChange = Handler<&TfrmGeneCondition::cbodateconditionChange>(this);
    lblDateCondition->SetFocusControl(cbodatecondition);
    BuildSinglePanel();
    BuildRangePanel();

    btnOk = Make<TBitBtn>(this, this, "btnOk", 250, 172, 75, 25, "确定");
    btnOk->SetHint("确定");
    btnOk->SetTabOrder(1);
    btnOk->OnClick = Handler<&TfrmGeneCondition::btnOkClick>(this);
    btnCancel = Make<TBitBtn>(this, this, "btnCancel", 335, 172, 75, 25, "取消");
    btnCancel->SetHint("取消");
    btnCancel->SetTabOrder(2);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);

    // Created last because it copies the pointers made by the two Build*Panel calls. It also
    // receives the job form's DateConditions and this form's EditingCondition by reference, so its
    // edits land in them directly.
    editor_ = std::make_unique<TDateConditionEditor>(
        *cbodatecondition, *pnEdit, *pnSp, TShiftControls{edSetDate, seSetDay1, cboSetDay1, cboSetDay2, seSetDay2},
        TShiftControls{spDate_B, seSetDay_B1, cboSetDay_B1, cboSetDay_B2, seSetDay_B2},
        TShiftControls{spDate_E, seSetDay_E1, cboSetDay_E1, cboSetDay_E2, seSetDay_E2}, jobForm_->DateConditions,
        EditingCondition);
}

void TfrmGeneCondition::BuildSinglePanel() {
    pnEdit = MakePanel(this, gbDateFields, "pnEdit", 44, 30);
    edSetDate = Make<TBitCheckBox>(this, pnEdit, "edSetDate", 4, 6, 80, 17, "变动日期");
    edSetDate->OnClick = Handler<&TfrmGeneCondition::edSetDateClick>(this);
    lblSetDate1 = Make<TLabel>(this, pnEdit, "lblSetDate1", 88, 8, 70, 13, "=预定运行日");
    seSetDay1 = MakeSpin(this, pnEdit, "seSetDay1", 160, 4, 45, 99, 3);
    cboSetDay1 = MakeCombo(this, pnEdit, "cboSetDay1", 209, 4, 45, TDateConditionEditor::UnitItems());
    cboSetDay2 = MakeCombo(this, pnEdit, "cboSetDay2", 258, 4, 80, TDateConditionEditor::ModeItems());
    seSetDay2 = MakeSpin(this, pnEdit, "seSetDay2", 342, 4, 40, 999, 4);
    lblSetDate2 = Make<TLabel>(this, pnEdit, "lblSetDate2", 384, 8, 12, 13, "天");
    // All four number and box controls share one enter handler, and any of them sets the editing
    // flag.
    const auto enter = Handler<&TfrmGeneCondition::seSetDay1Enter>(this);
    // Count and days share one change handler; the mode box gets its own below so the days edit
    // can follow it.
    seSetDay1->OnChange = seSetDay2->OnChange = Handler<&TfrmGeneCondition::seSetDay1Change>(this);
    seSetDay1->OnExit = Handler<&TfrmGeneCondition::seSetDay1Exit>(this);
    cboSetDay1->OnChange = Handler<&TfrmGeneCondition::cboSetDay1Change>(this);
    cboSetDay2->OnChange = Handler<&TfrmGeneCondition::cboSetDay2Change>(this);
    for (TWinControl* c : std::initializer_list<TWinControl*>{seSetDay1, seSetDay2, cboSetDay1, cboSetDay2})
        c->OnEnter = enter;
}

void TfrmGeneCondition::BuildRangePanel() {
    // Starts hidden; Load shows it for range conditions.
    pnSp = MakePanel(this, gbDateFields, "pnSp", 44, 60);
    pnSp->SetVisible(false);
    // The fields are references to the form's member pointers, so the loop assigns straight into
    // spDate_B, seSetDay_B1 and the rest.
    struct TSide {
        TBitCheckBox*& moves;
        const char *movesName, *caption;
        TLabel*& label1;
        const char* label1Name;
        TZbSpinEdit*& count;
        TComboBox*& unit;
        TComboBox*& mode;
        TZbSpinEdit*& days;
        const char *countName, *unitName, *modeName, *daysName;
        TLabel*& label2;
        const char* label2Name;
        int top;
    };
    // Begin side at top 4 and end side at top 32 in the 60-pixel panel.
    TSide sides[] = {
        {spDate_B, "spDate_B", "起始日期", lblSetB1, "lblSetB1", seSetDay_B1, cboSetDay_B1, cboSetDay_B2, seSetDay_B2,
         "seSetDay_B1", "cboSetDay_B1", "cboSetDay_B2", "seSetDay_B2", lblSetB2, "lblSetB2", 4},
        {spDate_E, "spDate_E", "截止日期", lblSetE1, "lblSetE1", seSetDay_E1, cboSetDay_E1, cboSetDay_E2, seSetDay_E2,
         "seSetDay_E1", "cboSetDay_E1", "cboSetDay_E2", "seSetDay_E2", lblSetE2, "lblSetE2", 32},
    };
    // Both sides share the begin-named handlers; they forward to the editor and do not depend on
    // which side fired.
    const auto enter = Handler<&TfrmGeneCondition::seSetDay_B1Enter>(this);
    const auto change = Handler<&TfrmGeneCondition::seSetDay_B1Change>(this);
    const auto exit = Handler<&TfrmGeneCondition::seSetDay_B1Exit>(this);
    for (TSide& s : sides) {
        s.moves = Make<TBitCheckBox>(this, pnSp, s.movesName, 4, s.top + 2, 80, 17, s.caption);
        s.label1 = Make<TLabel>(this, pnSp, s.label1Name, 88, s.top + 4, 70, 13, "        =预定运行日");
        s.count = MakeSpin(this, pnSp, s.countName, 160, s.top, 45, 99, 3);
        s.unit = MakeCombo(this, pnSp, s.unitName, 209, s.top, 45, TDateConditionEditor::UnitItems());
        s.mode = MakeCombo(this, pnSp, s.modeName, 258, s.top, 80, TDateConditionEditor::ModeItems());
        s.days = MakeSpin(this, pnSp, s.daysName, 342, s.top, 40, 999, 4);
        s.label2 = Make<TLabel>(this, pnSp, s.label2Name, 384, s.top + 4, 12, 13, "天");
        for (TWinControl* c : std::initializer_list<TWinControl*>{s.count, s.unit, s.mode, s.days}) c->OnEnter = enter;
        // The mode box is left out so its own ModeChanged handler, set below, keeps the days edit
        // in step.
        s.count->OnChange = s.unit->OnChange = s.days->OnChange = change;
        s.count->OnExit = s.days->OnExit = exit;
    }
    spDate_B->OnClick = Handler<&TfrmGeneCondition::spDate_BClick>(this);
    spDate_E->OnClick = Handler<&TfrmGeneCondition::spDate_EClick>(this);
    cboSetDay_B2->OnChange = Handler<&TfrmGeneCondition::cboSetDay_B2Change>(this);
    cboSetDay_E2->OnChange = Handler<&TfrmGeneCondition::cboSetDay_E2Change>(this);
}

// ---- the job's date conditions ----------------------------------------------------

void TfrmGeneCondition::SetDateEnv() {
    // Every unit and mode box is set to index 0 first, so every definition built below records
    // those indices.
    EditingCondition = false;
    for (TComboBox* c : {cboSetDay_B1, cboSetDay_B2, cboSetDay_E1, cboSetDay_E2, cboSetDay1, cboSetDay2})
        c->SetItemIndex(0);
    cbodatecondition->Items()->Clear();
    // Both lists are cleared together so they stay parallel index by index.
    jobForm_->DateConditions->Clear();

    // Option slots of the job itself; for example, OptionCount 12 with FrameSlots 4 means slots
    // 1..8 are searched for captions.
    const int jobSlots = jobForm_->OptionCount - jobForm_->FrameSlots;
    const Variant captions = jobForm_->OptionCaptionSlots();

    std::vector<std::string> names;
    // CutFirstField consumes rest, and the loop ends once nothing is left; each name is trimmed.
    for (std::string rest = jobForm_->DateFields; !rest.empty();) names.push_back(Trim(CutFirstField(rest, ",")));
    const int listed = CountDelimitedFields(DateFieldList, ",");
    // The fields listed in DateFieldList minus SkipCount, capped at the names actually parsed. For
    // example, 5 listed with SkipCount 2 and 5 names gives the first 3.
    const int jobNames = std::min(listed - SkipCount, static_cast<int>(names.size()));
    for (int i = 0; i < jobNames; ++i) {
        // A name that finds no component, or one of another type, adds no condition.
        TComponent* component = jobForm_->FindComponent(names[static_cast<std::size_t>(i)]);
        if (auto* panel = dyn_cast<TSelectPanel>(component)) {
            // A select panel becomes a range condition of full dates, with shifts read from the
            // controls as they were just reset.
            AddCondition(panel->Caption(),
                         RangeCondition(panel->Name(), editor_->BeginShift(), editor_->EndShift(), FullDateValue));
        } else if (auto* edit = dyn_cast<TCustomEdit>(component)) {
            AddEditConditions(*edit, captions, jobSlots);
        }
    }
    // The group is enabled only when at least one condition exists; SelectFirst also triggers Load
    // through OnChange.
    gbDateFields->SetEnabled(editor_->SelectFirst());
}

void TfrmGeneCondition::AddCondition(const std::string& caption, const std::string& definition) {
    // Caption and definition go in at the same index, which the editor relies on.
    cbodatecondition->Items()->Add(caption);
    jobForm_->DateConditions->Add(definition);
}

// A date edit is known by the caption of every job option slot it fills;
// failing those, by its own caption (a labelled edit's), by the label
// attached to it, or by its name.
void TfrmGeneCondition::AddEditConditions(TControl& edit, const Variant& captions, int jobSlots) {
    // One definition is shared by every caption this edit is listed under.
    const std::string definition = SingleCondition(edit.Name(), editor_->SingleShift(), FullDateValue);
    bool named = false;
    // Bounded by both the job's slot count and the array's high bound; an edit that fills several
    // slots gets one condition per slot.
    for (int slot = 1; slot <= jobSlots && slot <= VarArrayHighBound(captions, 1); ++slot) {
        if (!SameText(CaptionPairName(captions[slot]), edit.Name())) continue;
        AddCondition(CaptionPairCaption(captions[slot]), definition);
        named = true;
    }
    if (named) return;
    // Read by property name, so any edit class with a Caption property qualifies.
    if (const std::string own = GetStrPropByName(&edit, "Caption"); !own.empty()) return AddCondition(own, definition);
    // The first TDBLabel focused on this edit supplies the caption.
    for (TComponent* c : jobForm_->ComponentList()) {
        auto* label = dyn_cast<TDBLabel>(c);
        if (label && label->FocusControl() == &edit) return AddCondition(label->Caption(), definition);
    }
    AddCondition(edit.Name(), definition);
}

void TfrmGeneCondition::cbodateconditionChange(TObject*) { editor_->Load(); }
// Only a click from the switch itself counts as the user's, so only then is the definition stored.
void TfrmGeneCondition::edSetDateClick(TObject* sender) { editor_->SingleClicked(sender == edSetDate); }
void TfrmGeneCondition::spDate_BClick(TObject* sender) { editor_->BeginClicked(sender == spDate_B); }
void TfrmGeneCondition::spDate_EClick(TObject* sender) { editor_->EndClicked(sender == spDate_E); }
void TfrmGeneCondition::seSetDay1Enter(TObject*) { editor_->Entered(); }
void TfrmGeneCondition::seSetDay_B1Enter(TObject*) { editor_->Entered(); }
void TfrmGeneCondition::seSetDay1Change(TObject*) { editor_->Changed(); }
void TfrmGeneCondition::cboSetDay1Change(TObject*) { editor_->Changed(); }
void TfrmGeneCondition::seSetDay_B1Change(TObject*) { editor_->Changed(); }
void TfrmGeneCondition::cboSetDay2Change(TObject*) { editor_->SingleModeChanged(); }
void TfrmGeneCondition::cboSetDay_B2Change(TObject*) { editor_->BeginModeChanged(); }
void TfrmGeneCondition::cboSetDay_E2Change(TObject*) { editor_->EndModeChanged(); }
void TfrmGeneCondition::seSetDay1Exit(TObject* sender) { TDateConditionEditor::NormalizeNumber(sender); }
void TfrmGeneCondition::seSetDay_B1Exit(TObject* sender) { TDateConditionEditor::NormalizeNumber(sender); }

// ---- keys and OK ----------------------------------------------------------------------

void TfrmGeneCondition::FormKeyPress(TObject*, char& key) {
    // Enter moves focus to the next control the way Tab does.
    if (key == '\r') Perform(WM_NEXTDLGCTL, 0, 0);
}

void TfrmGeneCondition::btnOkClick(TObject*) {
    // Shows the error and puts focus back on the name, which stays open for correction.
    auto refuse = [this](const char* key, const char* def) {
        ZbConverter->MessageDialog(LangText("TfrmGeneCondition", key, def), TMsgDlgType::mtError, mbOKOnly);
        if (edConName->CanFocus()) edConName->SetFocus();
    };
    const std::string name = edConName->Text();
    // A name of spaces alone counts as blank.
    if (Trim(name).empty()) return refuse("sEmptyProjName", "方案名不可空白!");
    if (PlanNameTooLong(*this, name)) return refuse("sProjNameError", "方案名长度不可大于20!");
    Variant found;
    const bool exists =
        jobForm_->QueryTable("GENES", "01", false, found,
                             VarArrayOf({Variant(name), Variant(jobForm_->UserID), Variant(jobForm_->ProgramCode)}));
    if (exists) {
        const std::string question =
            LangText("TfrmGeneCondition", "sReplaceProj", "此方案名已存在！是否将原来的方案替换为此方案?");
        // Declining keeps the dialog open on the name edit.
        if (ZbConverter->MessageDialog(question, TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk) {
            if (edConName->CanFocus()) edConName->SetFocus();
            return;
        }
        // Read by ShowConditionDialog after OK.
        ReplacePlan = true;
    }
    SetModalResult(mrOk);
}

// ---- the caller's entry ------------------------------------------------------------------

void ShowConditionDialog(const std::string& dateFields, TfrmBaseGene* owner, int skipCount, Variant& result) {
    // FreeObject releases the dialog on every way out, including an exception from ShowModal.
    std::unique_ptr<TfrmGeneCondition, FreeObject> dialog(
        TCustomForm::Create<TfrmGeneCondition>(owner, dateFields, skipCount));
    // On OK the array holds the typed name, DateFieldList and ReplacePlan; on Cancel all three are
    // empty strings.
    if (dialog->ShowModal() == mrOk)
        result = VarArrayOf(
            {Variant(dialog->edConName->Text()), Variant(dialog->DateFieldList), Variant(dialog->ReplacePlan)});
    else
        result = VarArrayOf({Variant(std::string()), Variant(std::string()), Variant(std::string())});
}

}  // namespace zb
