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
//   BaseOptPeriod.cpp    the periodic page: its resource, the cycle and its
//                        range, the moving date conditions, the schedule part
//                        of the job parameters
//   BaseOptPlan.cpp      saving the conditions as a named plan
//
// Editions without the receivers dialog tell who is told through the
// notification group instead (grpAlarm), and send its number in slot 12.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "forms/framework/BaseGene.h"
#include "util/Features.h"
#include "util/JobParams.h"

namespace zb {

class TBitCheckBox;
class TComboBox;
class TDateConditionEditor;
class TGroupBox;
class TMenuItem;
class TSpeedButton;
class TSpinEdit;
class TZbEdit;
class TZbRadioButton;
class TZbSpinEdit;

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
#if ZB_WITH_NOTIFY_DIALOGS
    TBitCheckBox* chkNotify = nullptr;
    TF2Button* btnNotify = nullptr;
#endif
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
    // The periodic page: run time, cycle, cycle range, moving date conditions.
    TLabel* lblPeriod1 = nullptr;
    TLabel* lblPeriod2 = nullptr;
    TLabel* lblPeriod3 = nullptr;
    TSpinEdit* sePeriodHour = nullptr;
    TSpinEdit* sePeriodMin = nullptr;
    TGroupBox* gbCycleStyle = nullptr;
    TZbRadioButton* rdoEveryday = nullptr;
    TZbRadioButton* rdoEveryWeek = nullptr;
    TZbRadioButton* rdoEveryMonth = nullptr;
#if ZB_WITH_HOURLY_PERIOD
    TZbRadioButton* rbEveryHour = nullptr;
#endif
    TPanel* pnDay = nullptr;
    TLabel* lblDay1 = nullptr;
    TZbSpinEdit* meDay = nullptr;
    TLabel* lblDay2 = nullptr;
    TPanel* pnWeek = nullptr;
    TLabel* lblWeek1 = nullptr;
    TZbSpinEdit* meWeek = nullptr;
    TLabel* lblWeek2 = nullptr;
    TComboBox* cboDayofWeek = nullptr;
    TPanel* pnMonth = nullptr;
    TZbRadioButton* rdomonth_1 = nullptr;
    TZbSpinEdit* meMonth_M1 = nullptr;
    TLabel* lblMonth1 = nullptr;
    TZbSpinEdit* meMonth_D = nullptr;
    TLabel* lblMonth2 = nullptr;
    TZbRadioButton* rdomonth_2 = nullptr;
    TZbSpinEdit* meMonth_M2 = nullptr;
    TLabel* lblMonth3 = nullptr;
    TComboBox* cbo1Month_M2 = nullptr;
    TComboBox* cbo2Month_M2 = nullptr;
#if ZB_WITH_HOURLY_PERIOD
    TPanel* pnEveryHour = nullptr;
    TDBLabel* lblEveryHour = nullptr;
    TZbEdit* edEveryHour = nullptr;
    TLabel* lblEveryHourEx = nullptr;
#endif
    TGroupBox* gbCycleRang = nullptr;
    TLabel* lblPeriod11 = nullptr;
    TMaskEdit* meStartDate = nullptr;
    TF2Button* btnStartDate = nullptr;
    TZbRadioButton* rbCycleRang_1 = nullptr;
    TZbRadioButton* rbCycleRang_2 = nullptr;
    TZbSpinEdit* meCycleRang_2 = nullptr;
    TLabel* lblCycleRang2 = nullptr;
    TZbRadioButton* rbCycleRang_3 = nullptr;
    TMaskEdit* meEndDate = nullptr;
    TF2Button* btnEndDate = nullptr;
    TGroupBox* gbDynamicFields = nullptr;
    TLabel* lblPeriodCondition = nullptr;
    TComboBox* cbocondition = nullptr;
    TPanel* pnEdit = nullptr;
    TBitCheckBox* edChangeDate = nullptr;
    TLabel* lblEdit1 = nullptr;
    TZbSpinEdit* seDay1 = nullptr;
    TComboBox* cboDay1 = nullptr;
    TComboBox* cboDay2 = nullptr;
    TZbSpinEdit* seDay2 = nullptr;
    TLabel* lblEdit2 = nullptr;
    TPanel* pnSp = nullptr;
    TBitCheckBox* spChangeDate_B = nullptr;
    TLabel* lblSpB1 = nullptr;
    TZbSpinEdit* seDay_B1 = nullptr;
    TComboBox* cboDay_B1 = nullptr;
    TComboBox* cboDay_B2 = nullptr;
    TZbSpinEdit* seDay_B2 = nullptr;
    TLabel* lblSpB2 = nullptr;
    TBitCheckBox* spChangeDate_E = nullptr;
    TLabel* lblSpE1 = nullptr;
    TZbSpinEdit* seDay_E1 = nullptr;
    TComboBox* cboDay_E1 = nullptr;
    TComboBox* cboDay_E2 = nullptr;
    TZbSpinEdit* seDay_E2 = nullptr;
    TLabel* lblSpE2 = nullptr;

    // ---- form state -------------------------------------------------------
#if ZB_WITH_NOTIFY_DIALOGS
    std::string Receivers;  // receivers XML; empty until chkNotify is first checked
    std::string PortalFlag, PortalAddress;
#endif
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
    virtual void InitPeriodPage();
    virtual void BuildPeriod();
    virtual void StoreCondition();
#if ZB_WITH_PLANS
    virtual void BuildPlanControls();
#endif
#if ZB_WITH_NOTIFY_DIALOGS
    // PortalFlag and PortalAddress from the site's integration settings; a
    // setting the site does not answer keeps its previous value.
    virtual void GetPortalSettings();
#endif

    void InitJobSettings() override;
    bool LoadParams(const Variant& login) override;
    void ArrangeSystemPage() override;
    void SetRequiredFields(const std::string& spec) override;
    bool CollectParams() override;
    bool GetEnvValues(Variant& values, int count) override;
#if ZB_WITH_PLANS
    void AfterLoadRights() override;
#endif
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
#if ZB_WITH_NOTIFY_DIALOGS
    virtual void chkNotifyClick(TObject* sender);
    virtual void btnNotifyClick(TObject* sender);
#endif
    virtual void btnPeriodClick(TObject* sender);
#if ZB_WITH_PLANS
    // Saves the conditions as a plan (BaseOptPlan.cpp).
    void btnInsertClick(TObject* sender) override;
#endif
    void pgOptionChange(TObject* sender) override;
    // The periodic page's handlers (BaseOptPeriod.cpp).
    virtual void sePeriodHourExit(TObject* sender);
    virtual void rdoEverydayClick(TObject* sender);
    virtual void rdoEveryWeekClick(TObject* sender);
    virtual void rdoEveryMonthClick(TObject* sender);
    virtual void rdomonth_1Click(TObject* sender);
    virtual void rdomonth_2Click(TObject* sender);
    virtual void meDayExit(TObject* sender);
    virtual void meMonth_DExit(TObject* sender);
#if ZB_WITH_HOURLY_PERIOD
    virtual void rbEveryHourClick(TObject* sender);
    virtual void edEveryHourExit(TObject* sender);
    virtual void edEveryHourKeyPress(TObject* sender, char& key);
#endif
    virtual void rbCycleRang_1Click(TObject* sender);
    virtual void rbCycleRang_2Click(TObject* sender);
    virtual void rbCycleRang_3Click(TObject* sender);
    virtual void meCycleRang_2Change(TObject* sender);
    virtual void meEndDateChange(TObject* sender);
    virtual void meEndDateExit(TObject* sender);
    virtual void cboconditionChange(TObject* sender);
    virtual void edChangeDateClick(TObject* sender);
    virtual void spChangeDate_BClick(TObject* sender);
    virtual void spChangeDate_EClick(TObject* sender);
    virtual void seDay1Change(TObject* sender);
    virtual void cboDay2Change(TObject* sender);
    virtual void seDay_B1Change(TObject* sender);
    virtual void cboDay_B2Change(TObject* sender);
    virtual void cboDay_E2Change(TObject* sender);
    virtual void seDay1Enter(TObject* sender);
    virtual void seDay_B1Enter(TObject* sender);
    virtual void seDay_B1Exit(TObject* sender);
    virtual void tsPeriodOptionShow(TObject* sender);

    // Whether the periodic switch is down.
    bool Periodic() const;
    // The first run date ("yyyymmdd") of the schedule as last worked out.
    const std::string& FirstRunText() const { return FirstRun; }

protected:
    // Joins the non-empty parts with commas and declares them required,
    // marking the rebuild so the job pages' own fields survive it.
    void RecomputeRequired(std::initializer_list<std::string> parts);
    // "E;000013" with the server's description of a refused submission.
    void ReportSubmitFailure();
    // The run mode and time of environment slots 10 and 11; false (run mode
    // falls back to the queue) when the run time cannot be worked out.
    bool PutRunTime(Variant& values);
    // Who is told when the job has finished, for slot 12: the receivers XML
    // while the notify switch is on, or the notification group's number.
    Variant NotifySlot() const;
    // The day of the first periodic run into `day` (its run time comes from
    // the page); false for an hourly schedule, which runs from now on.
    // Throws when the schedule gives no date.
    bool PeriodicRunDay(double& day);
    // The schedule record and the date-condition map added to the job
    // parameters, the moving dates worked out for the first run; false
    // (nothing to send) when that cannot be done.
    bool AddSchedule();

private:
    // DateFields ends with the framework's own date fields (edDate,
    // meStartDate, meEndDate, edPrintDate), which do not move with a run; the
    // ones before them are the job's.
    static constexpr int FrameworkDateFields = 4;

    void BuildOptionResource();
    void BuildRunTimeGroup();
    void BuildNotifyControls();
    void ArrangeNotifyControls();
    void BuildOkButtons();
    void ChooseExit(bool close);
    // The periodic page (BaseOptPeriod.cpp).
    void BuildPeriodResource();
    void BuildRunTimeRow();
    void BuildCycleGroup();
    void BuildCycleRangeGroup();
    void BuildConditionGroup();
    void ShowCyclePanel(TPanel* panel, int left, int top, const std::string& modeSpec);
    void RecomputeCycleRequired();
    void AddConditions(const Variant& captions, int jobSlots);
    std::string FirstRunOfPeriod();
    // Whether the end date of the cycle lies before its start; reported.
    bool EndBeforeStart();

    // The moving date conditions as the user edits them.
    std::unique_ptr<TDateConditionEditor> conditionEditor_;
};

}  // namespace zb
