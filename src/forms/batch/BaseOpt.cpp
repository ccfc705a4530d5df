// The option form: its resource, creation, initialisation with the user's
// rights, the controls that make up a condition plan, the system page and
// the date quick picks of the run-time fields.
#include "forms/batch/BaseOpt.h"

#include <vector>

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/SelectPnl.h"
#include "controls/ZbRadioButton.h"
#include "controls/ZbRadioGroup.h"
#include "forms/batch/DateConditionEditor.h"
#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "util/JobParams.h"

namespace zb {

// The first run date of the last periodic submission, for a host to report.
ZB_PUBLISHED(TfrmBaseOpt){
    // The published FirstRun property reads FirstRun through FirstRunText, so a host sees whatever
    // pgOptionChange or PeriodicRunDay stored last. It stays an empty string until one of them has
    // run.
    prop::String("FirstRun", &TfrmBaseOpt::FirstRunText),
};

namespace {

// The application server object every option form talks to.
constexpr const char* kReportCounter = "ReportCounterS.dmReportCounter";

// The hour, minute and second spins on pnlTime share this builder. All sit at top 27 with size
// 33×22 and accept 0..max with at most two typed characters. Only the left edge, the maximum and
// the hint differ; for example, edMin gets left 64 and max 59.
TSpinEdit* MakeTimeSpin(TfrmBaseOpt* form, TWinControl* parent, const std::string& name, int left, int max,
                        const std::string& hint) {
    auto* spin = Make<TSpinEdit>(form, parent, name, left, 27, 33, 22);
    spin->SetMinValue(0);
    spin->SetMaxValue(max);
    spin->SetMaxLength(2);
    spin->SetHint(hint);
    return spin;
}

#if ZB_WITH_PLANS
// What a control contributes to a plan's control list; empty for nothing.
std::string PlanEntry(TControl& control) {
    // The memo test comes before the edit test, so a memo never yields a ".text" entry. Every
    // other entry is the control's name plus the property that holds its state. For example, a
    // combo named cboArea gives "cboArea.itemindex".
    const std::string& name = control.Name();
    if (isa<TMemo>(&control)) return {};
    if (isa<TSelectPanel>(&control)) return name + ".style";
    if (isa<TZbRadioGroup>(&control)) return name + ".itemindex";
    if (isa<TComboBox>(&control)) return name + ".itemindex";
    if (isa<TCheckBox>(&control) || isa<TBitCheckBox>(&control) || isa<TZbRadioButton>(&control) ||
        isa<TRadioButton>(&control))
        return name + ".checked";
    if (isa<TCustomEdit>(&control)) return name + ".text";
    return {};
}
#endif

}  // namespace

// The whole resource is built in the constructor, so every control pointer is set before
// FormCreate reads btnOK02 and edDate.
TfrmBaseOpt::TfrmBaseOpt(TComponent* owner) : TfrmBaseGene(owner) {
    SetName("frmBaseOpt");
    BuildOptionResource();
}

TfrmBaseOpt::~TfrmBaseOpt() = default;

// The run-time group and the notify controls go on tsOption2 first. tsPeriodOption must exist
// before BuildPeriodResource, because every periodic control is parented to it. Its tab stays
// hidden until LoadParams or btnPeriodClick shows it.
void TfrmBaseOpt::BuildOptionResource() {
    BuildRunTimeGroup();
    BuildNotifyControls();
    BuildOkButtons();
    tsPeriodOption = Make<TTabSheet>(this, nullptr, "tsPeriodOption", 0, 0, 0, 0);
    tsPeriodOption->SetPageControl(pgOption);
    tsPeriodOption->SetCaption("周期性设置");
    tsPeriodOption->SetTabVisible(false);
    BuildPeriodResource();
}

void TfrmBaseOpt::BuildRunTimeGroup() {
    // These are the same bounds and tab order that ArrangeSystemPage applies again later.
    grpGenTime = Make<TGroupBox>(this, tsOption2, "grpGenTime", 8, 41, 220, 115, "生成时间");
    grpGenTime->SetTabOrder(1);
    rdoRealTime = Make<TZbRadioButton>(this, grpGenTime, "rdoRealTime", 5, 12, 150, 17, "实时生成信息");
    rdoRealTime->SetHint("信息需要立即生成");
    // rdoRealTime and rdoQueue share rdoQueueClick, while rdoExceptTime has its own handler.
    rdoRealTime->OnClick = Handler<&TfrmBaseOpt::rdoQueueClick>(this);
    rdoQueue = Make<TZbRadioButton>(this, grpGenTime, "rdoQueue", 5, 28, 150, 17, "放入工作队列");
    rdoQueue->SetHint("排入工作队列等候运行");
    // The queue is the default choice, and btnPeriodClick restores it when periodic mode is
    // switched off.
    rdoQueue->SetChecked(true);
    rdoQueue->OnClick = Handler<&TfrmBaseOpt::rdoQueueClick>(this);
    rdoExceptTime = Make<TZbRadioButton>(this, grpGenTime, "rdoExceptTime", 5, 43, 180, 17, "在下列时间生成信息");
    rdoExceptTime->SetHint("按设置时间生成报表");
    rdoExceptTime->OnClick = Handler<&TfrmBaseOpt::rdoExceptTimeClick>(this);
    pnlTime = Make<TPanel>(this, grpGenTime, "pnlTime", 15, 60, 200, 50);
    pnlTime->SetCaption("");
    // pnlTime starts disabled, matching the default queue choice, so no date or time can be typed
    // at first.
    pnlTime->SetEnabled(false);
    edDate = Make<TMaskEdit>(this, pnlTime, "edDate", 1, 1, 85, 22);
    edDate->SetHint("[F2]日期快手");
    edDate->OnEnter = Handler<&TfrmBaseOpt::edDateEnter>(this);
    edDate->OnExit = Handler<&TfrmBaseOpt::edDateExit>(this);
    btnDate = Make<TF2Button>(this, pnlTime, "btnDate", 88, 1, 22, 22);
    btnDate->SetHint("日期快手");
    btnDate->SetGlyphIndex(9);
    // The button is paired with edDate, which is one of the three fields F2KeyPressed handles.
    btnDate->SetF2Control(edDate);
    btnDate->SetAutoAlign(true);
    edHour = MakeTimeSpin(this, pnlTime, "edHour", 1, 23, "时间: 时");
    edMin = MakeTimeSpin(this, pnlTime, "edMin", 64, 59, "时间: 分");
    edSec = MakeTimeSpin(this, pnlTime, "edSec", 130, 59, "时间: 秒");
    lalHour = Make<TLabel>(this, pnlTime, "lalHour", 36, 32, 12, 13, "时");
    lblMin = Make<TLabel>(this, pnlTime, "lblMin", 100, 32, 12, 13, "分");
    lblSec = Make<TLabel>(this, pnlTime, "lblSec", 165, 32, 12, 13, "秒");
}

#if ZB_WITH_NOTIFY_DIALOGS
void TfrmBaseOpt::BuildNotifyControls() {
    chkNotify = Make<TBitCheckBox>(this, tsOption2, "chkNotify", 10, 162, 95, 17, "完成后通知");
    chkNotify->SetTabOrder(2);
    chkNotify->OnClick = Handler<&TfrmBaseOpt::chkNotifyClick>(this);
    btnNotify = Make<TF2Button>(this, tsOption2, "btnNotify", 108, 156, 22, 22);
    btnNotify->SetHint("选择需要通知的用户");
    btnNotify->SetEnabled(false);
    btnNotify->SetGlyphIndex(39);
    btnNotify->OnClick = Handler<&TfrmBaseOpt::btnNotifyClick>(this);
    // The paging group of an older notification; kept on the page, never shown.
    grpAlarm = Make<TGroupBox>(this, tsOption2, "grpAlarm", 236, 41, 120, 60, "通知方式");
    grpAlarm->SetVisible(false);
    chkAlarm = Make<TBitCheckBox>(this, grpAlarm, "chkAlarm", 8, 16, 100, 17, "显示讯息");
    chkAlarm->SetVisible(false);
    chkZbPager = Make<TBitCheckBox>(this, grpAlarm, "chkZbPager", 8, 36, 100, 17, "B.B.CALL");
    chkZbPager->SetVisible(false);
}

void TfrmBaseOpt::ArrangeNotifyControls() {
    chkNotify->SetBounds(10, 162, chkNotify->Width(), chkNotify->Height());
    chkNotify->SetTabOrder(2);
    // English captions are wider: the button moves right of them.
    const int notifyLeft = UICodePage() == "437" ? 160 : 108;
    btnNotify->SetBounds(notifyLeft, 156, btnNotify->Width(), btnNotify->Height());
}
#else
// Without the receivers dialog the notification group says how the job's end
// is told; it takes the place of the notify switch and its button.
void TfrmBaseOpt::BuildNotifyControls() {
    grpAlarm = Make<TGroupBox>(this, tsOption2, "grpAlarm", 8, 158, 220, 46, "通知方式");
    grpAlarm->SetTabOrder(2);
    chkAlarm = Make<TBitCheckBox>(this, grpAlarm, "chkAlarm", 10, 20, 95, 17, "显示讯息");
    chkZbPager = Make<TBitCheckBox>(this, grpAlarm, "chkZbPager", 112, 20, 95, 17, "B.B.CALL");
}

void TfrmBaseOpt::ArrangeNotifyControls() {
    // These are the same bounds and tab order as in BuildNotifyControls, so the group returns to
    // its place after the base class rearranges the page.
    grpAlarm->SetBounds(8, 158, 220, 46);
    grpAlarm->SetTabOrder(2);
}
#endif

void TfrmBaseOpt::BuildOkButtons() {
    // btnSpd is 13 pixels wide, and FormShow places it flush against btnOk's right edge. btnOK02
    // stays hidden: FormCreate copies its glyph to btnOk, and it shares btnOkClick.
    btnSpd = Make<TSpeedButton>(this, Panel1, "btnSpd", 0, 7, 13, 29);
    btnSpd->OnClick = Handler<&TfrmBaseOpt::btnSpdClick>(this);
    btnOK02 = Make<TBitBtn>(this, Panel1, "btnOK02", 0, 7, 81, 29, "确定");
    btnOK02->SetVisible(false);
    btnOK02->OnClick = Handler<&TfrmBaseOpt::btnOkClick>(this);
    // Both menu items are owned by the form and added to pmOKExit in this order.
    pmOKExit = new TPopupMenu(this);
    pmOKExit->SetName("pmOKExit");
    miOKExit = new TMenuItem(this);
    miOKExit->SetName("miOKExit");
    miOKExit->SetCaption("处理后直接退出作业(&C)");
    miOKExit->OnClick = Handler<&TfrmBaseOpt::miOKExitClick>(this);
    pmOKExit->Items()->Add(miOKExit);
    miOKNoExit = new TMenuItem(this);
    miOKNoExit->SetName("miOKNoExit");
    miOKNoExit->SetCaption("处理后并不退出作业(&B)");
    miOKNoExit->OnClick = Handler<&TfrmBaseOpt::miOKNoExitClick>(this);
    pmOKExit->Items()->Add(miOKNoExit);
    btnPeriod = Make<TSpeedButton>(this, Panel1, "btnPeriod", 383, 7, 81, 29, "周期性");
    btnPeriod->SetHint("周期性工作设置");
    // With group index 2 and AllowAllUp, btnPeriod works as a toggle that can be released. Its
    // Down state is exactly what Periodic reports.
    btnPeriod->SetGroupIndex(2);
    btnPeriod->SetAllowAllUp(true);
    btnPeriod->OnClick = Handler<&TfrmBaseOpt::btnPeriodClick>(this);
}

// ---- creation and initialisation ---------------------------------------------------

void TfrmBaseOpt::FormCreate(TObject* sender) {
    // The base creation runs first. The run-time date and the three form flags are then reset to
    // their defaults on every creation.
    TfrmBaseGene::FormCreate(sender);
    btnOk->SetGlyph(btnOK02->Glyph());
    edDate->SetText("");
    SQLType = 0;
    ShowOkMenu = true;
    CloseAfterOk = true;
}

void TfrmBaseOpt::FormShow(TObject* sender) {
    TfrmBaseGene::FormShow(sender);
    // For example, if btnOk is at left 300 with width 81, btnSpd goes to left 381 and takes
    // btnOk's top and height. If ShowOkMenu is false, the button is simply hidden.
    btnSpd->SetVisible(ShowOkMenu);
    if (ShowOkMenu) btnSpd->SetBounds(btnOk->Left() + btnOk->Width(), btnOk->Top(), btnSpd->Width(), btnOk->Height());
}

void TfrmBaseOpt::FormDestroy(TObject* sender) {
    TfrmBaseGene::FormDestroy(sender);
    // The condition definitions are released only after the base destruction has run.
    ConditionDefs.reset();
}

void TfrmBaseOpt::InitJobSettings() {
    TfrmBaseGene::InitJobSettings();
    // AddConditions later treats the last FrameworkDateFields names in DateFields as the
    // framework's own and skips them.
    SetDateFields("edDate,meStartDate,meEndDate");
    EnvCount = envslot::OptionFormCount;
    Features = FeatureF2Window;
}

// Every option form connects to the same application server object.
void TfrmBaseOpt::ConfigureConnection(TSocketConnection& connection) { connection.SetServerName(kReportCounter); }

bool TfrmBaseOpt::LoadParams(const Variant& login) {
    // The form is refreshed only when the base load succeeds. The receivers are cleared either
    // way.
    const bool ready = TfrmBaseGene::LoadParams(login);
    if (ready) {
        edDate->SetText("");
        // SQLType comes from the application server and replaces the 0 set in FormCreate.
        SQLType = static_cast<int>(AppServer.Get("SQLType").ToInt());
        LoadRights();
        // When the form runs as a DLL module, it is not made visible here.
        if (!IsDllModule()) SetVisible(true);
        // The periodic tab follows the toggle's current state. Setting PeriodPageFresh makes the
        // next InitPeriodPage reset the page defaults and rebuild the condition list.
        tsPeriodOption->SetTabVisible(Periodic());
        PeriodPageFresh = true;
    }
#if ZB_WITH_NOTIFY_DIALOGS
    Receivers.clear();
#endif
    return ready;
}

void TfrmBaseOpt::LoadRights() {
    // GetPower receives one array: company DB, user ID, program code and an empty string. Its
    // result goes straight to LoadUserRights.
    LoadUserRights(AppServer.Call(
        "GetPower", {VarArrayOf({Variant(CompanyDB), Variant(UserID), Variant(ProgramCode), Variant(std::string())})}));
}

#if ZB_WITH_PLANS
// A job whose pages hold no condition a plan could keep gets no plan list.
void TfrmBaseOpt::AfterLoadRights() {
    BuildPlanControls();
    // If no page control can contribute an entry, the plan list stays empty and the condition
    // panel is hidden.
    if (Trim(PlanControls).empty()) pnlCondition->SetVisible(false);
}

void TfrmBaseOpt::BuildPlanControls() {
    PlanControls.clear();
    // The system page and the periodic page are skipped, so only the job's own pages feed the
    // plan.
    for (int i = 0; i < pgOption->PageCount(); ++i) {
        TTabSheet* page = pgOption->Pages(i);
        if (page == tsOption2 || page == tsPeriodOption) continue;
        std::vector<TWinControl*> controls;
        // Controls are visited in tab order, and unnamed ones are skipped because an entry is
        // built from the name. For example, the result could be
        // "cboArea.itemindex;chkAll.checked;".
        page->GetTabOrderList(controls);
        for (TWinControl* control : controls) {
            if (control->Name().empty()) continue;
            if (const std::string entry = PlanEntry(*control); !entry.empty()) PlanControls += entry + ";";
        }
    }
}
#endif

// This is the single source of truth for periodic mode, which the load, the page change and the
// schedule code all read.
bool TfrmBaseOpt::Periodic() const { return btnPeriod->Down(); }

// ---- the system page --------------------------------------------------------------

void TfrmBaseOpt::ArrangeSystemPage() {
    // The base arrangement runs first. The form then grows to at least 340×275 and never shrinks.
    TfrmBaseGene::ArrangeSystemPage();
    if (Width() < 340) SetWidth(340);
    if (Height() < 275) SetHeight(275);
    edPrintDate->SetTabOrder(0);
    grpGenTime->SetBounds(8, 41, 220, 115);
    grpGenTime->SetTabOrder(1);
    // Each entry sets a control's left, top and tab order. Widths and heights are kept, so
    // pnlTime's size is set separately below.
    const struct {
        TWinControl* control;
        int left, top, tabOrder;
    } placed[] = {{rdoRealTime, 5, 12, 0}, {rdoQueue, 5, 28, 1}, {rdoExceptTime, 5, 43, 2}, {pnlTime, 15, 60, 3},
                  {edDate, 1, 1, 0},       {edHour, 1, 27, 1},   {edMin, 64, 27, 2},        {edSec, 130, 27, 3}};
    for (const auto& p : placed) {
        p.control->SetBounds(p.left, p.top, p.control->Width(), p.control->Height());
        p.control->SetTabOrder(p.tabOrder);
    }
    pnlTime->SetBounds(15, 60, 200, 50);
    // AutoAlign is switched off and on again after edDate has been moved, so the button's
    // alignment is applied anew.
    btnDate->SetAutoAlign(false);
    btnDate->SetAutoAlign(true);
    lalHour->SetBounds(36, 32, lalHour->Width(), lalHour->Height());
    lblMin->SetBounds(100, 32, lblMin->Width(), lblMin->Height());
    lblSec->SetBounds(165, 32, lblSec->Width(), lblSec->Height());
    ArrangeNotifyControls();
}

// ---- quick pick ---------------------------------------------------------------------

void TfrmBaseOpt::F2KeyPressed(Word key, TControl* control) {
    // The base handling runs first. Only edDate, and the periodic start and end dates matched by
    // name, are handled here.
    TfrmBaseGene::F2KeyPressed(key, control);
    if (!control) return;
    const std::string& name = control->Name();
    if (control != edDate && name != "meStartDate" && name != "meEndDate") return;
    auto* edit = dyn_cast<TCustomEdit>(control);
    if (!edit) return;
    std::string date;
    // InputDate works the quick pick from the current text. The field is rewritten only when the
    // result differs, so an unchanged date is left alone.
    InputDate(edit->Text(), date);
    if (date != edit->Text()) PutDate(edit, date);
}

}  // namespace zb
