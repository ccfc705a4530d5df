// TfrmBaseOpt: the option form — the general job form extended by when the
// job runs (at once, in the work queue, at a set time, periodically), by the
// users told when it has finished, and by the submission of the job to the
// application server's queue when the user confirms.
//
// The implementation is split by concern:
//   BaseOpt.cpp          resource, creation, initialisation, rights, plan
//                        controls, system page, quick pick
//   BaseOptSubmit.cpp    OK and its exit menu, the environment slots, the
//                        run-time choice and the required fields it changes,
//                        notification
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "forms/framework/BaseGene.h"

namespace zb {

class TBitCheckBox;
class TGroupBox;
class TMenuItem;
class TSpeedButton;
class TSpinEdit;
class TZbRadioButton;

class TfrmBaseOpt : public TfrmBaseGene {
    ZB_CLASS(TfrmBaseOpt, TfrmBaseGene)

public:
    explicit TfrmBaseOpt(TComponent* owner = nullptr);
    ~TfrmBaseOpt() override;

    // ---- form resource -------------------------------------------------
    TGroupBox* grpGenTime = nullptr;
    TZbRadioButton* rdoRealTime = nullptr;
    TZbRadioButton* rdoQueue = nullptr;
    TZbRadioButton* rdoExceptTime = nullptr;
    TPanel* pnlTime = nullptr;
    TMaskEdit* edDate = nullptr;
    TF2Button* btnDate = nullptr;
    TSpinEdit* edHour = nullptr;
    TSpinEdit* edMin = nullptr;
    TSpinEdit* edSec = nullptr;
    TLabel* lalHour = nullptr;
    TLabel* lblMin = nullptr;
    TLabel* lblSec = nullptr;
    TBitCheckBox* chkNotify = nullptr;
    TF2Button* btnNotify = nullptr;
    TGroupBox* grpAlarm = nullptr;
    TBitCheckBox* chkAlarm = nullptr;
    TBitCheckBox* chkZbPager = nullptr;
    TSpeedButton* btnSpd = nullptr;
    TBitBtn* btnOK02 = nullptr;
    TPopupMenu* pmOKExit = nullptr;
    TMenuItem* miOKExit = nullptr;
    TMenuItem* miOKNoExit = nullptr;
    TSpeedButton* btnPeriod = nullptr;
    TTabSheet* tsPeriodOption = nullptr;

    // ---- form state -------------------------------------------------------
    std::string Receivers;  // receivers XML; empty until chkNotify is first checked
    std::string PortalFlag, PortalAddress;
    bool ShowOkMenu = true;
    bool CloseAfterOk = true;
    int SQLType = 0;
    // The parts of the required-field declaration the run options change.
    std::string RunTimeSpec, CycleModeSpec, CycleRangeSpec, JobRequiredSpec;
    bool RebuildingRequired = false;
    // Periodic page state.
    bool PeriodPageFresh = false;
    bool EditingCondition = false;
    Variant PeriodRecord;
    std::string FirstRun;
    std::unique_ptr<TStringList> ConditionDefs;

    // ---- virtual operations -------------------------------------------------
    virtual void LoadRights();
    virtual void InitPeriodPage() {}
    virtual void BuildPeriod() {}
    virtual void StoreCondition() {}
    virtual void BuildPlanControls();

    void InitJobSettings() override;
    bool LoadParams(const Variant& login) override;
    void ArrangeSystemPage() override;
    void SetRequiredFields(const std::string& spec) override;
    bool CollectParams() override;
    bool GetEnvValues(Variant& values, int count) override;
    void AfterLoadRights() override;
    void ConfigureConnection(TSocketConnection& connection) override;
    void F2KeyPressed(Word key, TControl* control) override;

    // ---- published handlers ---------------------------------------------------
    void FormCreate(TObject* sender) override;
    void FormShow(TObject* sender) override;
    void FormDestroy(TObject* sender) override;
    void btnOkClick(TObject* sender) override;
    void btnCancelClick(TObject* sender) override;
    virtual void rdoQueueClick(TObject* sender);
    virtual void rdoExceptTimeClick(TObject* sender);
    void edDateEnter(TObject*) {}
    void edDateExit(TObject*) {}
    virtual void btnSpdClick(TObject* sender);
    virtual void miOKExitClick(TObject* sender);
    virtual void miOKNoExitClick(TObject* sender);
    virtual void chkNotifyClick(TObject* sender);
    virtual void btnNotifyClick(TObject* sender);
    virtual void btnPeriodClick(TObject* sender);

    // Whether the periodic switch is down.
    bool Periodic() const;

protected:
    // Joins the non-empty parts with commas and declares them required,
    // marking the rebuild so the job pages' own fields survive it.
    void RecomputeRequired(std::initializer_list<std::string> parts);
    // The run mode and time of environment slots 10 and 11; false (run mode
    // falls back to the queue) when the run time cannot be worked out.
    bool PutRunTime(Variant& values);

private:
    void BuildOptionResource();
    void BuildRunTimeGroup();
    void BuildNotifyControls();
    void BuildOkButtons();
    void ChooseExit(bool close);
};

}  // namespace zb
