// TfrmGeneCondition: the dialog that names a plan being saved, asks before
// an existing plan of that name is replaced, and lets the user say how each
// date condition of the job moves before its date is stored with the plan.
// Its settings are written into the job form's DateConditions.
#pragma once

#include <memory>
#include <string>

#include "forms/framework/ZBForm.h"

namespace zb {

class TBitBtn;
class TBitCheckBox;
class TComboBox;
class TDBLabel;
class TDateConditionEditor;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TZbSpinEdit;
class TfrmBaseGene;

class TfrmGeneCondition : public TZbForm {
    ZB_CLASS(TfrmGeneCondition, TZbForm)

public:
    // `dateFields` is the job form's DateFields; its last `skipCount` names
    // are the framework's own date fields, which plans do not move.
    TfrmGeneCondition(TfrmBaseGene* owner, const std::string& dateFields, int skipCount);
    ~TfrmGeneCondition() override;

    // ---- form resource -------------------------------------------------
    TDBLabel* lblCondition = nullptr;
    TEdit* edConName = nullptr;
    TGroupBox* gbDateFields = nullptr;
    TLabel* lblDateCondition = nullptr;
    TComboBox* cbodatecondition = nullptr;
    TPanel* pnEdit = nullptr;
    TBitCheckBox* edSetDate = nullptr;
    TLabel* lblSetDate1 = nullptr;
    TZbSpinEdit* seSetDay1 = nullptr;
    TComboBox* cboSetDay1 = nullptr;
    TComboBox* cboSetDay2 = nullptr;
    TZbSpinEdit* seSetDay2 = nullptr;
    TLabel* lblSetDate2 = nullptr;
    TPanel* pnSp = nullptr;
    TBitCheckBox* spDate_B = nullptr;
    TLabel* lblSetB1 = nullptr;
    TZbSpinEdit* seSetDay_B1 = nullptr;
    TComboBox* cboSetDay_B1 = nullptr;
    TComboBox* cboSetDay_B2 = nullptr;
    TZbSpinEdit* seSetDay_B2 = nullptr;
    TLabel* lblSetB2 = nullptr;
    TBitCheckBox* spDate_E = nullptr;
    TLabel* lblSetE1 = nullptr;
    TZbSpinEdit* seSetDay_E1 = nullptr;
    TComboBox* cboSetDay_E1 = nullptr;
    TComboBox* cboSetDay_E2 = nullptr;
    TZbSpinEdit* seSetDay_E2 = nullptr;
    TLabel* lblSetE2 = nullptr;
    TBitBtn* btnOk = nullptr;
    TBitBtn* btnCancel = nullptr;

    // ---- dialog state -----------------------------------------------------
    std::string DateFieldList;
    int SkipCount = 0;
    bool ReplacePlan = false;
    bool EditingCondition = false;

    // ---- published handlers --------------------------------------------------
    virtual void btnOkClick(TObject* sender);
    virtual void FormKeyPress(TObject* sender, char& key);
    // Builds the job form's date conditions anew, one per date field of the
    // job, each as the condition controls stand.
    virtual void SetDateEnv();
    virtual void cbodateconditionChange(TObject* sender);
    virtual void spDate_BClick(TObject* sender);
    virtual void spDate_EClick(TObject* sender);
    virtual void edSetDateClick(TObject* sender);
    virtual void seSetDay1Change(TObject* sender);
    virtual void seSetDay1Enter(TObject* sender);
    virtual void seSetDay1Exit(TObject* sender);
    virtual void cboSetDay1Change(TObject* sender);
    virtual void cboSetDay2Change(TObject* sender);
    virtual void seSetDay_B1Change(TObject* sender);
    virtual void seSetDay_B1Enter(TObject* sender);
    virtual void seSetDay_B1Exit(TObject* sender);
    virtual void cboSetDay_B2Change(TObject* sender);
    virtual void cboSetDay_E2Change(TObject* sender);

private:
    void BuildResource();
    void BuildSinglePanel();
    void BuildRangePanel();
    // Adds one condition for a date edit under each name it is known by.
    void AddEditConditions(TControl& edit, const Variant& captions, int jobSlots);
    void AddCondition(const std::string& caption, const std::string& definition);

    TfrmBaseGene* jobForm_;
    std::unique_ptr<TDateConditionEditor> editor_;
};

// Shows the dialog for `owner` and frees it again. `result` becomes [plan
// name, DateFields, replace] after OK, ["", "", ""] after Cancel.
void ShowConditionDialog(const std::string& dateFields, TfrmBaseGene* owner, int skipCount, Variant& result);

}  // namespace zb
