// The option form's periodic page: the daily run time, the cycle (every n
// days, weeks, months or, in editions with the hourly period, hours) and its
// range, how each date condition of the job moves with every run, and the
// schedule part of the job parameters with the moving dates worked out for
// the first run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/SelectPnl.h"
#include "controls/ZbRadioButton.h"
#include "controls/ZbSpin.h"
#include "forms/batch/BaseOpt.h"
#include "forms/batch/DateConditionEditor.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "util/LibStrs.h"
#if ZB_WITH_HOURLY_PERIOD
#include "controls/ZbcEdit.h"
#endif

namespace zb {

namespace {

// The weekdays start at index 0. The item index of cboDayofWeek or cbo2Month_M2 goes straight into
// PeriodWeeks or PeriodMonthWeekday.
const std::vector<const char*> kWeekdays = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
// There are five ordinal choices for cbo1Month_M2, and its item index is passed to
// PeriodMonthWeekday.
const std::vector<const char*> kOrdinals = {"第 1 个", "第 2 个", "第 3 个", "第 4 个", "最后"};

// Where the cycle panels sit in their group.
constexpr int kCycleLeft = 110, kCycleTop = 13;
#if ZB_WITH_HOURLY_PERIOD
// The hourly panel sits below the other cycle panels. When the hourly cycle is chosen, pnDay is
// moved to the second position.
constexpr int kHourLeft = 103, kHourTop = 70;
constexpr int kHiddenDayLeft = 76, kHiddenDayTop = 12;
#endif
// The page needs at least this much of the form.
constexpr int kPageWidth = 538, kPageHeight = 424;

// Messages are built from fields joined by ";". The end-before-start code is followed by two
// captions, and the failure code by the first run date.
constexpr const char* kEndBeforeStart = "E;100082;";
constexpr const char* kMovingDatesFailed = "E;000040;";

// Every label on the periodic page is 13 pixels high.
TLabel* MakeLabel(TfrmBaseOpt* form, TWinControl* parent, const std::string& name, int left, int top, int width,
                  const std::string& caption) {
    return Make<TLabel>(form, parent, name, left, top, width, 13, caption);
}

// The minimum, maximum and typed length are set together. For example, seDay2 takes -999..999 with
// four characters, so the sign fits.
TZbSpinEdit* MakeSpin(TfrmBaseOpt* form, TWinControl* parent, const std::string& name, int left, int top, int width,
                      int min, int max, int maxLength) {
    auto* spin = Make<TZbSpinEdit>(form, parent, name, left, top, width, 22);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetMaxLength(maxLength);
    return spin;
}

// The drop-down-list style limits the choice to the listed items. cbocondition is created with no
// items and filled later by AddConditions.
TComboBox* MakeCombo(TfrmBaseOpt* form, TWinControl* parent, const std::string& name, int left, int top, int width,
                     const std::vector<const char*>& items) {
    auto* combo = Make<TComboBox>(form, parent, name, left, top, width, 21);
    combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* item : items) combo->Items()->Add(item);
    return combo;
}

// The cycle and condition panels are borderless and captionless, so they read as parts of their
// group.
TPanel* MakePanel(TfrmBaseOpt* form, TWinControl* parent, const std::string& name, int left, int top, int width,
                  int height) {
    auto* panel = Make<TPanel>(form, parent, name, left, top, width, height);
    panel->SetCaption("");
    panel->SetBevelOuter(TBevelCut::bvNone);
    return panel;
}

// The button sits 2 pixels right of its edit. For example, meStartDate at left 66 with width 85
// puts btnStartDate at 153.
TF2Button* MakeDateButton(TfrmBaseOpt* form, TWinControl* parent, const std::string& name, TMaskEdit* edit) {
    auto* button = Make<TF2Button>(form, parent, name, edit->Left() + edit->Width() + 2, edit->Top(), 22, 22);
    button->SetHint("日期快手");
    button->SetGlyphIndex(9);
    button->SetF2Control(edit);
    return button;
}

// A spin edit or an edit left with a number: its text read as an integer,
// 0 for anything else.
int TypedNumber(TObject* sender) {
    // For example, " 12 " gives 12 and "abc" gives 0. A sender that is not an edit also gives 0,
    // and SetTypedText then does nothing.
    auto* edit = dyn_cast<TCustomEdit>(sender);
    return edit ? StrToIntDef(Trim(edit->Text()), 0) : 0;
}

void SetTypedText(TObject* sender, const std::string& text) {
    if (auto* edit = dyn_cast<TCustomEdit>(sender)) edit->SetText(text);
}

#if ZB_WITH_HOURLY_PERIOD
double HoursOf(const std::string& text) {
    // NaN is the fallback value, so a typed "0" can be told apart from unreadable text. Unreadable
    // text throws, and BuildPeriod catches the exception.
    const double hours = TextToFloatDef(text, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(hours)) throw EConvertError("'" + text + "' is not a valid floating point value");
    return hours;
}
#endif

// The option slot the `nth` condition of a control stands for: its `nth`
// caption slot (a date edit may stand for several slots, one item each).
int NthSlotNaming(const Variant& captions, const std::string& name, int nth) {
    // The result 0 means no slot; real slots are numbered from the array's low bound.
    if (ArrayCount(captions) == 0) return 0;
    for (int slot = VarArrayLowBound(captions, 1); slot <= VarArrayHighBound(captions, 1); ++slot)
        if (SameText(CaptionPairName(captions[slot]), name) && nth-- == 0) return slot;
    return 0;
}

}  // namespace

// ---- resource -----------------------------------------------------------------------

void TfrmBaseOpt::BuildPeriodResource() {
    // The condition group is built last, after cbocondition's siblings exist, because its editor
    // takes all the condition controls.
    BuildRunTimeRow();
    BuildCycleGroup();
    BuildCycleRangeGroup();
    BuildConditionGroup();
    // The page's show handler only enlarges the form so the whole page fits.
    tsPeriodOption->OnShow = Handler<&TfrmBaseOpt::tsPeriodOptionShow>(this);
}

void TfrmBaseOpt::BuildRunTimeRow() {
    lblPeriod1 = MakeLabel(this, tsPeriodOption, "lblPeriod1", 8, 12, 52, "运行时间");
    sePeriodHour = Make<TSpinEdit>(this, tsPeriodOption, "sePeriodHour", 64, 8, 40, 22);
    sePeriodHour->SetMaxValue(23);
    sePeriodHour->SetMaxLength(2);
    sePeriodHour->SetHint("时间: 时");
    // The hour and minute spins share one exit handler, which turns a zero or unreadable value
    // into "0".
    sePeriodHour->OnExit = Handler<&TfrmBaseOpt::sePeriodHourExit>(this);
    lblPeriod2 = MakeLabel(this, tsPeriodOption, "lblPeriod2", 108, 12, 12, "时");
    sePeriodMin = Make<TSpinEdit>(this, tsPeriodOption, "sePeriodMin", 124, 8, 40, 22);
    sePeriodMin->SetMaxValue(59);
    sePeriodMin->SetMaxLength(2);
    sePeriodMin->SetHint("时间: 分");
    sePeriodMin->OnExit = Handler<&TfrmBaseOpt::sePeriodHourExit>(this);
    lblPeriod3 = MakeLabel(this, tsPeriodOption, "lblPeriod3", 168, 12, 12, "分");
}

void TfrmBaseOpt::BuildCycleGroup() {
    gbCycleStyle = Make<TGroupBox>(this, tsPeriodOption, "gbCycleStyle", 8, 36, 500, 100, "循环模式");
    rdoEveryday = Make<TZbRadioButton>(this, gbCycleStyle, "rdoEveryday", 10, 16, 90, 17, "每天");
    rdoEveryday->SetChecked(true);
    rdoEveryday->OnClick = Handler<&TfrmBaseOpt::rdoEverydayClick>(this);
    rdoEveryWeek = Make<TZbRadioButton>(this, gbCycleStyle, "rdoEveryWeek", 10, 36, 90, 17, "每周");
    rdoEveryWeek->OnClick = Handler<&TfrmBaseOpt::rdoEveryWeekClick>(this);
    rdoEveryMonth = Make<TZbRadioButton>(this, gbCycleStyle, "rdoEveryMonth", 10, 56, 90, 17, "每月");
    rdoEveryMonth->OnClick = Handler<&TfrmBaseOpt::rdoEveryMonthClick>(this);
#if ZB_WITH_HOURLY_PERIOD
    rbEveryHour = Make<TZbRadioButton>(this, gbCycleStyle, "rbEveryHour", 10, 76, 90, 17, "每小时");
    rbEveryHour->OnClick = Handler<&TfrmBaseOpt::rbEveryHourClick>(this);
#endif

    // pnDay, pnWeek and pnMonth share one position in the group, and ShowCyclePanel keeps only one
    // of them visible.
    pnDay = MakePanel(this, gbCycleStyle, "pnDay", kCycleLeft, kCycleTop, 200, 26);
    lblDay1 = MakeLabel(this, pnDay, "lblDay1", 4, 6, 12, "每");
    meDay = MakeSpin(this, pnDay, "meDay", 20, 2, 50, 1, 999, 3);
    meDay->OnExit = Handler<&TfrmBaseOpt::meDayExit>(this);
    lblDay2 = MakeLabel(this, pnDay, "lblDay2", 74, 6, 12, "天");

    pnWeek = MakePanel(this, gbCycleStyle, "pnWeek", kCycleLeft, kCycleTop, 330, 26);
    pnWeek->SetVisible(false);
    lblWeek1 = MakeLabel(this, pnWeek, "lblWeek1", 4, 6, 60, " 重复于每");
    meWeek = MakeSpin(this, pnWeek, "meWeek", 66, 2, 45, 1, 99, 2);
    // meWeek, meMonth_M1, meMonth_M2 and meCycleRang_2 reuse meDayExit, so a zero or unreadable
    // count becomes "1".
    meWeek->OnExit = Handler<&TfrmBaseOpt::meDayExit>(this);
    lblWeek2 = MakeLabel(this, pnWeek, "lblWeek2", 115, 6, 26, "周的");
    cboDayofWeek = MakeCombo(this, pnWeek, "cboDayofWeek", 145, 2, 90, kWeekdays);

    pnMonth = MakePanel(this, gbCycleStyle, "pnMonth", kCycleLeft, kCycleTop, 380, 56);
    pnMonth->SetVisible(false);
    rdomonth_1 = Make<TZbRadioButton>(this, pnMonth, "rdomonth_1", 4, 4, 40, 17, "每");
    rdomonth_1->SetChecked(true);
    rdomonth_1->OnClick = Handler<&TfrmBaseOpt::rdomonth_1Click>(this);
    meMonth_M1 = MakeSpin(this, pnMonth, "meMonth_M1", 46, 2, 45, 1, 99, 2);
    meMonth_M1->OnExit = Handler<&TfrmBaseOpt::meDayExit>(this);
    lblMonth1 = MakeLabel(this, pnMonth, "lblMonth1", 95, 6, 40, "个月的");
    // The day of the month takes 1..31 and has its own exit handler, which also clamps values
    // above 31.
    meMonth_D = MakeSpin(this, pnMonth, "meMonth_D", 139, 2, 45, 1, 31, 2);
    meMonth_D->OnExit = Handler<&TfrmBaseOpt::meMonth_DExit>(this);
    lblMonth2 = MakeLabel(this, pnMonth, "lblMonth2", 188, 6, 12, "日");
    rdomonth_2 = Make<TZbRadioButton>(this, pnMonth, "rdomonth_2", 4, 30, 40, 17, "每");
    rdomonth_2->OnClick = Handler<&TfrmBaseOpt::rdomonth_2Click>(this);
    meMonth_M2 = MakeSpin(this, pnMonth, "meMonth_M2", 46, 28, 45, 1, 99, 2);
    meMonth_M2->OnExit = Handler<&TfrmBaseOpt::meDayExit>(this);
    lblMonth3 = MakeLabel(this, pnMonth, "lblMonth3", 95, 32, 40, "个月的");
    cbo1Month_M2 = MakeCombo(this, pnMonth, "cbo1Month_M2", 139, 28, 70, kOrdinals);
    cbo2Month_M2 = MakeCombo(this, pnMonth, "cbo2Month_M2", 213, 28, 80, kWeekdays);

#if ZB_WITH_HOURLY_PERIOD
    pnEveryHour = MakePanel(this, gbCycleStyle, "pnEveryHour", kHourLeft, kHourTop, 300, 26);
    pnEveryHour->SetVisible(false);
    // This is a plain edit of up to six characters, not a spin, so the key filter can allow a
    // decimal point.
    edEveryHour = Make<TZbEdit>(this, pnEveryHour, "edEveryHour", 40, 2, 60, 22);
    edEveryHour->SetMaxLength(6);
    edEveryHour->OnExit = Handler<&TfrmBaseOpt::edEveryHourExit>(this);
    edEveryHour->OnKeyPress = Handler<&TfrmBaseOpt::edEveryHourKeyPress>(this);
    lblEveryHour = Make<TDBLabel>(this, pnEveryHour, "lblEveryHour", 4, 6, 30, 13, "每隔");
    // With AutoCaption off, the label keeps the caption given here.
    lblEveryHour->SetAutoCaption(false);
    lblEveryHour->SetFocusControl(edEveryHour);
    lblEveryHourEx = MakeLabel(this, pnEveryHour, "lblEveryHourEx", 104, 6, 110, "小时处理一次数据");
#endif
}

void TfrmBaseOpt::BuildCycleRangeGroup() {
    gbCycleRang = Make<TGroupBox>(this, tsPeriodOption, "gbCycleRang", 8, 140, 500, 80, "循环范围");
    lblPeriod11 = MakeLabel(this, gbCycleRang, "lblPeriod11", 10, 22, 52, "开始日期");
    meStartDate = Make<TMaskEdit>(this, gbCycleRang, "meStartDate", 66, 18, 85, 22);
    lblPeriod11->SetFocusControl(meStartDate);
    btnStartDate = MakeDateButton(this, gbCycleRang, "btnStartDate", meStartDate);

    rbCycleRang_1 = Make<TZbRadioButton>(this, gbCycleRang, "rbCycleRang_1", 200, 12, 120, 17, "没有退出日期");
    rbCycleRang_1->SetChecked(true);
    rbCycleRang_1->OnClick = Handler<&TfrmBaseOpt::rbCycleRang_1Click>(this);
    rbCycleRang_2 = Make<TZbRadioButton>(this, gbCycleRang, "rbCycleRang_2", 200, 34, 60, 17, "在反复");
    rbCycleRang_2->OnClick = Handler<&TfrmBaseOpt::rbCycleRang_2Click>(this);
    meCycleRang_2 = MakeSpin(this, gbCycleRang, "meCycleRang_2", 262, 32, 45, 1, 999, 3);
    // The text is set before OnChange is attached, so the initial "1" does not select the
    // run-count option. Any later edit does select it.
    meCycleRang_2->SetText("1");
    meCycleRang_2->OnChange = Handler<&TfrmBaseOpt::meCycleRang_2Change>(this);
    meCycleRang_2->OnExit = Handler<&TfrmBaseOpt::meDayExit>(this);
    lblCycleRang2 = MakeLabel(this, gbCycleRang, "lblCycleRang2", 311, 36, 52, "次后退出");
    rbCycleRang_3 = Make<TZbRadioButton>(this, gbCycleRang, "rbCycleRang_3", 200, 56, 70, 17, "退出日期");
    rbCycleRang_3->OnClick = Handler<&TfrmBaseOpt::rbCycleRang_3Click>(this);
    meEndDate = Make<TMaskEdit>(this, gbCycleRang, "meEndDate", 272, 54, 85, 22);
    // Only the change handler here decides when the end-date option becomes selected.
    meEndDate->OnChange = Handler<&TfrmBaseOpt::meEndDateChange>(this);
    meEndDate->OnExit = Handler<&TfrmBaseOpt::meEndDateExit>(this);
    btnEndDate = MakeDateButton(this, gbCycleRang, "btnEndDate", meEndDate);
}

void TfrmBaseOpt::BuildConditionGroup() {
    gbDynamicFields = Make<TGroupBox>(this, tsPeriodOption, "gbDynamicFields", 8, 224, 500, 110, "变动字段");
    lblPeriodCondition = MakeLabel(this, gbDynamicFields, "lblPeriodCondition", 8, 20, 50, "   条件:");
    cbocondition = MakeCombo(this, gbDynamicFields, "cbocondition", 60, 16, 220, {});
    cbocondition->OnChange = Handler<&TfrmBaseOpt::cboconditionChange>(this);
    lblPeriodCondition->SetFocusControl(cbocondition);

    // These handlers are shared by both the single-date panel and the range panel.
    const auto enterEdit = Handler<&TfrmBaseOpt::seDay1Enter>(this);
    const auto enterRange = Handler<&TfrmBaseOpt::seDay_B1Enter>(this);
    const auto exitDays = Handler<&TfrmBaseOpt::seDay_B1Exit>(this);

    pnEdit = MakePanel(this, gbDynamicFields, "pnEdit", 8, 44, 484, 30);
    edChangeDate = Make<TBitCheckBox>(this, pnEdit, "edChangeDate", 4, 6, 80, 17, "变动日期");
    edChangeDate->OnClick = Handler<&TfrmBaseOpt::edChangeDateClick>(this);
    lblEdit1 = MakeLabel(this, pnEdit, "lblEdit1", 88, 8, 70, "=预定运行日");
    seDay1 = MakeSpin(this, pnEdit, "seDay1", 160, 4, 45, -99, 99, 3);
    cboDay1 = MakeCombo(this, pnEdit, "cboDay1", 209, 4, 45, TDateConditionEditor::UnitItems());
    cboDay2 = MakeCombo(this, pnEdit, "cboDay2", 258, 4, 80, TDateConditionEditor::ModeItems());
    seDay2 = MakeSpin(this, pnEdit, "seDay2", 342, 4, 50, -999, 999, 4);
    lblEdit2 = MakeLabel(this, pnEdit, "lblEdit2", 396, 8, 12, "天");
    // The four shift controls start disabled, and entering any of them calls seDay1Enter.
    for (TWinControl* c : std::initializer_list<TWinControl*>{seDay1, cboDay1, cboDay2, seDay2}) {
        c->SetEnabled(false);
        c->OnEnter = enterEdit;
    }
    // The chained assignment gives the count, the unit and the days the same change handler. The
    // mode combo has its own handler.
    seDay1->OnChange = cboDay1->OnChange = seDay2->OnChange = Handler<&TfrmBaseOpt::seDay1Change>(this);
    cboDay2->OnChange = Handler<&TfrmBaseOpt::cboDay2Change>(this);
    seDay1->OnExit = seDay2->OnExit = exitDays;

    // pnSp occupies the same spot as pnEdit but is twice as tall. It starts hidden, with pnEdit
    // showing.
    pnSp = MakePanel(this, gbDynamicFields, "pnSp", 8, 44, 484, 60);
    pnSp->SetVisible(false);
    // The reference members bind each side to the form's own pointer fields, so assigning s.check
    // inside the loop sets spChangeDate_B or spChangeDate_E.
    struct TSide {
        TBitCheckBox*& check;
        const char *checkName, *checkCaption, *label1, *label2;
        TZbSpinEdit*& count;
        TComboBox*& unit;
        TComboBox*& mode;
        TZbSpinEdit*& days;
        const char *countName, *unitName, *modeName, *daysName;
        TLabel*& lbl1;
        TLabel*& lbl2;
        int top;
    };
    TSide sides[] = {
        {spChangeDate_B, "spChangeDate_B", "变动起始日期", "lblSpB1", "lblSpB2", seDay_B1, cboDay_B1, cboDay_B2,
         seDay_B2, "seDay_B1", "cboDay_B1", "cboDay_B2", "seDay_B2", lblSpB1, lblSpB2, 4},
        {spChangeDate_E, "spChangeDate_E", "变动截止日期", "lblSpE1", "lblSpE2", seDay_E1, cboDay_E1, cboDay_E2,
         seDay_E2, "seDay_E1", "cboDay_E1", "cboDay_E2", "seDay_E2", lblSpE1, lblSpE2, 32},
    };
    // The end side repeats the begin side 28 pixels lower, at top 32 instead of 4.
    for (TSide& s : sides) {
        s.check = Make<TBitCheckBox>(this, pnSp, s.checkName, 4, s.top + 2, 100, 17, s.checkCaption);
        s.lbl1 = MakeLabel(this, pnSp, s.label1, 108, s.top + 4, 70, "=预定运行日");
        s.count = MakeSpin(this, pnSp, s.countName, 180, s.top, 45, -99, 99, 3);
        s.unit = MakeCombo(this, pnSp, s.unitName, 229, s.top, 45, TDateConditionEditor::UnitItems());
        s.mode = MakeCombo(this, pnSp, s.modeName, 278, s.top, 80, TDateConditionEditor::ModeItems());
        s.days = MakeSpin(this, pnSp, s.daysName, 362, s.top, 50, -999, 999, 4);
        s.lbl2 = MakeLabel(this, pnSp, s.label2, 416, s.top + 4, 12, "天");
        for (TWinControl* c : std::initializer_list<TWinControl*>{s.count, s.unit, s.mode, s.days}) {
            c->SetEnabled(false);
            c->OnEnter = enterRange;
        }
        s.count->OnChange = s.unit->OnChange = s.days->OnChange = Handler<&TfrmBaseOpt::seDay_B1Change>(this);
        s.count->OnExit = s.days->OnExit = exitDays;
    }
    spChangeDate_B->OnClick = Handler<&TfrmBaseOpt::spChangeDate_BClick>(this);
    spChangeDate_E->OnClick = Handler<&TfrmBaseOpt::spChangeDate_EClick>(this);
    cboDay_B2->OnChange = Handler<&TfrmBaseOpt::cboDay_B2Change>(this);
    cboDay_E2->OnChange = Handler<&TfrmBaseOpt::cboDay_E2Change>(this);
    // The editor receives the combo, both panels and three groups of shift controls: the single
    // date, the range start and the range end. It also receives ConditionDefs and
    // EditingCondition.
    conditionEditor_ = std::make_unique<TDateConditionEditor>(
        *cbocondition, *pnEdit, *pnSp, TShiftControls{edChangeDate, seDay1, cboDay1, cboDay2, seDay2},
        TShiftControls{spChangeDate_B, seDay_B1, cboDay_B1, cboDay_B2, seDay_B2},
        TShiftControls{spChangeDate_E, seDay_E1, cboDay_E1, cboDay_E2, seDay_E2}, ConditionDefs, EditingCondition);
    // Stores are routed through the virtual StoreCondition, so a derived form can change how the
    // selected condition is kept.
    conditionEditor_->Store = [this] { StoreCondition(); };
}

// ---- switching periodic mode on and off ----------------------------------------------

void TfrmBaseOpt::btnPeriodClick(TObject*) {
    try {
        // Focus moves to Panel1 before pages change.
        pnEdit->SetVisible(false);
        if (Panel1->CanFocus()) Panel1->SetFocus();
        tsPeriodOption->SetTabVisible(Periodic());
        // When periodic mode is switched off, the form returns to the first page with the queue
        // chosen. Only the run-time part is required again.
        if (!Periodic()) {
            pgOption->SetActivePageIndex(0);
            grpGenTime->SetEnabled(true);
            rdoQueue->SetChecked(true);
            rdoQueueClick(rdoQueue);
            RecomputeRequired({RunTimeSpec});
            return;
        }
        // On the first switch after a load, the job's own required fields are saved before the
        // cycle parts are added. The cycle panels are also put back at their common spot.
        if (PeriodPageFresh) {
            JobRequiredSpec = RequiredSpec;
            for (TPanel* p : {pnDay, pnWeek, pnMonth}) p->SetBounds(kCycleLeft, kCycleTop, p->Width(), p->Height());
        }
        InitPeriodPage();
        pgOption->SetActivePage(tsPeriodOption);
        grpGenTime->SetEnabled(false);
        rdoExceptTime->SetChecked(true);  // its click handler runs when it was not checked
        CheckDateField(edDate, true);
        // The run date on the system page starts as the periodic start date.
        edDate->SetText(meStartDate->Text());
        // While periodic mode is on, the cycle mode, the range and the run time are the required
        // parts.
        RecomputeRequired({CycleModeSpec, CycleRangeSpec, RunTimeSpec});
    } catch (const std::exception&) {
        // The switch itself has moved; a page that could not be fully
        // prepared is still usable and is checked again on OK.
    }
}

void TfrmBaseOpt::InitPeriodPage() {
    // No condition edit is in progress when the page is (re)initialised.
    EditingCondition = false;
    try {
        // For example, OptionCount 15 and FrameSlots 12 let AddConditions look at slots 1..3 only.
        const int jobSlots = OptionCount - FrameSlots;
        const Variant captions = OptionCaptionSlots();
        if (PeriodPageFresh) {
            for (TComboBox* c : {cboDayofWeek, cbo1Month_M2, cbo2Month_M2, cboDay_B1, cboDay_B2, cboDay_E1, cboDay_E2,
                                 cboDay1, cboDay2})
                c->SetItemIndex(0);
            for (TZbSpinEdit* e : {meDay, meWeek, meMonth_M1, meMonth_D, meMonth_M2}) e->SetText("1");
            // A fresh page gets a new definition list built from the job's date fields. The
            // conditions group is enabled according to SelectFirst's result.
            ConditionDefs = std::make_unique<TStringList>();
            AddConditions(captions, jobSlots);
            gbDynamicFields->SetEnabled(conditionEditor_->SelectFirst());
        }
        CheckDateField(meStartDate, true);
        // The start date is reset to today on every initialisation, not only on a fresh page.
        PutDate(meStartDate, FormatDateTime("yyyymmdd", Today()));
        CycleModeSpec = "meDay,meStartDate";
        if (!PeriodPageFresh) {
            // On a later visit, the selected condition is reloaded and the checked cycle's
            // handlers run again. CycleModeSpec was just reset to the daily form, so this brings
            // it and the visible panel back in line with the radios.
            if (cbocondition->Items()->Count() > 0) cbocondition->OnChange(cbocondition);
            if (rdoEveryday->Checked()) {
                rdoEverydayClick(rdoEveryday);
            } else if (rdoEveryWeek->Checked()) {
                rdoEveryWeekClick(rdoEveryWeek);
            } else if (rdoEveryMonth->Checked()) {
                rdoEveryMonthClick(rdoEveryMonth);
                if (rdomonth_1->Checked())
                    rdomonth_1Click(rdomonth_1);
                else
                    rdomonth_2Click(rdomonth_2);
            }
#if ZB_WITH_HOURLY_PERIOD
            else if (rbEveryHour->Checked()) {
                rbEveryHourClick(rbEveryHour);
            }
#endif
        }
    } catch (const std::exception&) {
        // The page offers at least its first condition.
        if (cbocondition->Items()->Count() > 0) cbocondition->SetItemIndex(0);
    }
    // The page counts as initialised even when an exception cut the work short.
    PeriodPageFresh = false;
}

// One condition per date field of the job: a selection panel moves as a
// range; a date edit moves as a single date, once for every option slot it
// fills. The definitions start from the condition controls as they stand.
void TfrmBaseOpt::AddConditions(const Variant& captions, int jobSlots) {
    // DateFields is split on commas. For example,
    // "edA,spB,edDate,meStartDate,meEndDate,edPrintDate" gives six names, of which the first two
    // belong to the job.
    std::vector<std::string> names;
    std::string rest = DateFields;
    while (!rest.empty()) names.push_back(Trim(CutFirstField(rest, ",")));
    const std::size_t framework = FrameworkDateFields;
    // If there are no more names than the framework's own, no conditions are added.
    const std::size_t jobNames = names.size() > framework ? names.size() - framework : 0;
    for (std::size_t i = 0; i < jobNames; ++i) {
        TComponent* component = FindComponent(names[i]);
        // A selection panel becomes one range condition, captioned with the panel's caption.
        if (auto* panel = dyn_cast<TSelectPanel>(component)) {
            cbocondition->Items()->Add(panel->Caption());
            ConditionDefs->Add(RangeCondition(panel->Name(), conditionEditor_->BeginShift(),
                                              conditionEditor_->EndShift(), FullDateValue));
        } else if (isa<TCustomEdit>(component)) {
            // An edit gets one condition for each job slot that names it. An edit filling slots 2
            // and 3 therefore appears twice, under each slot's caption.
            for (int slot = 1; slot <= jobSlots; ++slot) {
                if (!SameText(CaptionPairName(captions[slot]), component->Name())) continue;
                cbocondition->Items()->Add(CaptionPairCaption(captions[slot]));
                ConditionDefs->Add(SingleCondition(component->Name(), conditionEditor_->SingleShift(), FullDateValue));
            }
        }
    }
}

void TfrmBaseOpt::tsPeriodOptionShow(TObject*) {
    if (Width() < kPageWidth) SetWidth(kPageWidth);
    if (Height() < kPageHeight) SetHeight(kPageHeight);
}

// The run time on the system page follows the schedule: the first run at the
// page's time, or for an hourly schedule now.
void TfrmBaseOpt::pgOptionChange(TObject* sender) {
    // The base page change runs first, and nothing follows while periodic mode is off.
    TfrmBaseGene::pgOptionChange(sender);
    if (!Periodic()) return;
    BuildPeriod();
    FirstRun = FirstRunOfPeriod();
    CheckDateField(edDate, true);
#if ZB_WITH_HOURLY_PERIOD
    // An hourly schedule shows the current date, hour and minute instead of a first run day.
    if (ReadPeriodKind(PeriodRecord) == TPeriodKind::Hours) {
        const double now = Now();
        PutDate(edDate, FormatDateTime("yyyymmdd", now));
        edHour->SetText(FormatDateTime("hh", now));
        edMin->SetText(FormatDateTime("nn", now));
        return;
    }
#endif
    // Otherwise, edDate shows the first run date and the hour and minute come from the periodic
    // page.
    PutDate(edDate, FirstRun);
    edHour->SetText(sePeriodHour->Text());
    edMin->SetText(sePeriodMin->Text());
}

// ---- the cycle ----------------------------------------------------------------------

void TfrmBaseOpt::RecomputeCycleRequired() {
    // The parts are always recomputed in this order: the job's own fields first, then the cycle
    // mode, the range and the run time.
    RecomputeRequired({JobRequiredSpec, CycleModeSpec, CycleRangeSpec, RunTimeSpec});
}

void TfrmBaseOpt::ShowCyclePanel(TPanel* shown, int left, int top, const std::string& modeSpec) {
#if ZB_WITH_HOURLY_PERIOD
    // Every other cycle panel is hidden before the chosen one is placed and shown. Its fields then
    // become the required cycle mode part.
    for (TPanel* p : {pnDay, pnWeek, pnMonth, pnEveryHour})
#else
    for (TPanel* p : {pnDay, pnWeek, pnMonth})
#endif
        if (p != shown) p->SetVisible(false);
    shown->SetBounds(left, top, shown->Width(), shown->Height());
    shown->SetVisible(true);
    CycleModeSpec = modeSpec;
    RecomputeCycleRequired();
}

void TfrmBaseOpt::rdoEverydayClick(TObject*) { ShowCyclePanel(pnDay, kCycleLeft, kCycleTop, "meDay,meStartDate"); }
void TfrmBaseOpt::rdoEveryWeekClick(TObject*) { ShowCyclePanel(pnWeek, kCycleLeft, kCycleTop, "meWeek,meStartDate"); }

void TfrmBaseOpt::rdoEveryMonthClick(TObject*) {
    ShowCyclePanel(pnMonth, kCycleLeft, kCycleTop, "meMonth_M1,meMonth_D,meStartDate");
}

#if ZB_WITH_HOURLY_PERIOD
void TfrmBaseOpt::rbEveryHourClick(TObject*) {
    // pnDay is moved to the position used while the hourly cycle is shown. btnPeriodClick puts it
    // back only on a fresh page.
    pnDay->SetBounds(kHiddenDayLeft, kHiddenDayTop, pnDay->Width(), pnDay->Height());
    ShowCyclePanel(pnEveryHour, kHourLeft, kHourTop, "edEveryHour,meStartDate");
}
#endif

// The two monthly forms share pnMonth, so only the required fields change here.
void TfrmBaseOpt::rdomonth_1Click(TObject*) {
    CycleModeSpec = "meMonth_M1,meMonth_D,meStartDate";
    RecomputeCycleRequired();
}

void TfrmBaseOpt::rdomonth_2Click(TObject*) {
    CycleModeSpec = "meMonth_M2,meStartDate";
    RecomputeCycleRequired();
}

// Without an end, the range adds no required field.
void TfrmBaseOpt::rbCycleRang_1Click(TObject*) {
    CycleRangeSpec.clear();
    RecomputeCycleRequired();
}

void TfrmBaseOpt::rbCycleRang_2Click(TObject*) {
    CycleRangeSpec = "meCycleRang_2";
    RecomputeCycleRequired();
}

void TfrmBaseOpt::rbCycleRang_3Click(TObject*) {
    CycleRangeSpec = "meEndDate";
    RecomputeCycleRequired();
}

// Any change to the run count selects the run-count end option.
void TfrmBaseOpt::meCycleRang_2Change(TObject*) { rbCycleRang_2->SetChecked(true); }

// Only what the user types chooses the end date: the date mask put on the
// empty field as it is entered does not.
void TfrmBaseOpt::meEndDateChange(TObject*) {
    if (!IsMaskTextEmpty(meEndDate)) rbCycleRang_3->SetChecked(true);
}

void TfrmBaseOpt::BuildPeriod() {
    // Later checks overwrite earlier ones. Since the radios are exclusive, the checked radio
    // decides the kind, and Days is kept when none of the others is checked.
    TPeriodKind kind = TPeriodKind::Days;
    if (rdoEveryWeek->Checked()) kind = TPeriodKind::Weeks;
    if (rdoEveryMonth->Checked()) kind = TPeriodKind::Months;
#if ZB_WITH_HOURLY_PERIOD
    if (rbEveryHour->Checked()) kind = TPeriodKind::Hours;
#endif
    // This record holds the kind with an empty detail. It is kept when reading the detail throws.
    PeriodRecord = VarArrayOf({Variant(static_cast<int>(kind)), Variant()});
    try {
        switch (kind) {
        case TPeriodKind::Days: PeriodRecord = PeriodDays(meDay->Text()); break;
        case TPeriodKind::Weeks: PeriodRecord = PeriodWeeks(meWeek->Text(), cboDayofWeek->ItemIndex()); break;
        case TPeriodKind::Months:
            PeriodRecord = rdomonth_1->Checked() ? PeriodMonthDay(meMonth_M1->Text(), meMonth_D->Text())
                                                 : PeriodMonthWeekday(meMonth_M2->Text(), cbo1Month_M2->ItemIndex(),
                                                                      cbo2Month_M2->ItemIndex());
            break;
#if ZB_WITH_HOURLY_PERIOD
        // HoursOf throws on unreadable text, so the record keeps the empty detail.
        case TPeriodKind::Hours: PeriodRecord = PeriodHours(HoursOf(edEveryHour->Text())); break;
#else
        case TPeriodKind::Hours: break;  // no hourly cycle to choose here
#endif
        }
    } catch (const std::exception&) {
        // The record keeps its kind; what follows from it finds no detail.
    }
}

// An hourly schedule has no first run day of its own: it runs from its start
// day on, and the moving dates are worked out for that day.
std::string TfrmBaseOpt::FirstRunOfPeriod() {
    const std::string start = NormalizeDate(meStartDate->Text());
#if ZB_WITH_HOURLY_PERIOD
    // The hourly case shifts the start by 0 days, so the first run is the start day itself.
    if (ReadPeriodKind(PeriodRecord) == TPeriodKind::Hours) return ShiftYmd(Variant(start), "D", 0);
#endif
    return FirstRunDate(start, PeriodRecord);
}

bool TfrmBaseOpt::PeriodicRunDay(double& day) {
    BuildPeriod();
    FirstRun = FirstRunOfPeriod();
    // The system page's time follows the periodic time, with seconds fixed at "00".
    edHour->SetText(sePeriodHour->Text());
    edMin->SetText(sePeriodMin->Text());
    edSec->SetText("00");
#if ZB_WITH_HOURLY_PERIOD
    if (ReadPeriodKind(PeriodRecord) == TPeriodKind::Hours) return false;
#endif
    // A date of 0 means the first run date could not be read, so an exception is thrown for the
    // caller.
    day = YmdToDate(FirstRun);
    if (day == 0) throw EConvertError("the schedule gives no first run date");
    return true;
}

// ---- exit normalisations ----------------------------------------------------------------

void TfrmBaseOpt::meDayExit(TObject* sender) {
    // For example, "0" or "x" becomes "1", while "7" is left alone.
    if (TypedNumber(sender) == 0) SetTypedText(sender, "1");
}

void TfrmBaseOpt::meMonth_DExit(TObject* sender) {
    const int day = TypedNumber(sender);
    if (day == 0) SetTypedText(sender, "1");
    // For example, 0 becomes "1" and 45 becomes "31". Values from 1 to 31 are left alone.
    if (day >= 32) SetTypedText(sender, "31");
}

void TfrmBaseOpt::sePeriodHourExit(TObject* sender) {
    // A zero or unreadable hour or minute becomes "0".
    if (TypedNumber(sender) == 0) SetTypedText(sender, "0");
}

void TfrmBaseOpt::seDay_B1Exit(TObject* sender) { TDateConditionEditor::NormalizeNumber(sender); }

#if ZB_WITH_HOURLY_PERIOD
void TfrmBaseOpt::edEveryHourExit(TObject*) {
    // Empty, zero or unreadable text becomes "1".
    if (TextToFloatDef(edEveryHour->Text(), 0) == 0) edEveryHour->SetText("1");
}

// Hours are a number with at most one decimal point, never a point alone.
void TfrmBaseOpt::edEveryHourKeyPress(TObject*, char& key) {
    // Digits and backspace always pass. A point passes only when the text is not empty and has no
    // point yet. For example, after "1.5" a second point is dropped. Every other key is cleared.
    if ((key >= '0' && key <= '9') || key == '\b') return;
    const std::string& text = edEveryHour->Text();
    if (key == '.' && !text.empty() && text.find('.') == std::string::npos) return;
    key = 0;
}
#endif

bool TfrmBaseOpt::EndBeforeStart() {
    const std::string end = NormalizeDate(meEndDate->Text());
    // An empty end date never counts as lying before the start. Otherwise the two normalised dates
    // are compared as strings.
    if (end.empty() || !(end < NormalizeDate(meStartDate->Text()))) return false;
    // The message carries the end option's caption and the start date label's caption after the
    // code.
    ReportMessage(kEndBeforeStart + rbCycleRang_3->Caption() + ";" + lblPeriod11->Caption());
    return true;
}

void TfrmBaseOpt::meEndDateExit(TObject*) {
    // The flag is cleared on every exit. It is set again, and focus returned to the end date, only
    // when the end lies before the start.
    ValidationFailed = false;
    if (!rbCycleRang_3->Checked() || !EndBeforeStart()) return;
    ValidationFailed = true;
    if (meEndDate->CanFocus()) meEndDate->SetFocus();
}

// ---- the moving date conditions -----------------------------------------------------------

void TfrmBaseOpt::cboconditionChange(TObject*) { conditionEditor_->Load(); }
// The handler passes whether the click came from the check box itself, so a call with any other
// sender passes false.
void TfrmBaseOpt::edChangeDateClick(TObject* sender) { conditionEditor_->SingleClicked(sender == edChangeDate); }
void TfrmBaseOpt::spChangeDate_BClick(TObject* sender) { conditionEditor_->BeginClicked(sender == spChangeDate_B); }
void TfrmBaseOpt::spChangeDate_EClick(TObject* sender) { conditionEditor_->EndClicked(sender == spChangeDate_E); }
void TfrmBaseOpt::seDay1Enter(TObject*) { conditionEditor_->Entered(); }
void TfrmBaseOpt::seDay_B1Enter(TObject*) { conditionEditor_->Entered(); }
void TfrmBaseOpt::seDay1Change(TObject*) { conditionEditor_->Changed(); }
void TfrmBaseOpt::seDay_B1Change(TObject*) { conditionEditor_->Changed(); }
void TfrmBaseOpt::cboDay2Change(TObject*) { conditionEditor_->SingleModeChanged(); }
void TfrmBaseOpt::cboDay_B2Change(TObject*) { conditionEditor_->BeginModeChanged(); }
void TfrmBaseOpt::cboDay_E2Change(TObject*) { conditionEditor_->EndModeChanged(); }
// The editor's Store callback ends here by default.
void TfrmBaseOpt::StoreCondition() { conditionEditor_->StoreSelected(); }

// ---- the schedule part of the job parameters ------------------------------------------------

// The moving dates are worked out for the first run before anything is sent:
// a job whose conditions cannot be worked out is not queued at all, rather
// than queued without its conditions.
bool TfrmBaseOpt::AddSchedule() {
    try {
        // An end date before the start stops the schedule before anything is built, and the user
        // has already been told.
        if (rbCycleRang_3->Checked() && EndBeforeStart()) return false;
        char runTime[16];
        // For example, hour 9 and minute 5 give "09:05".
        std::snprintf(runTime, sizeof runTime, "%.2d:%.2d", sePeriodHour->Value(), sePeriodMin->Value());
        const std::string start = NormalizeDate(meStartDate->Text());
        // By default the cycle never ends. The checked end option then replaces the range.
        Variant range = CycleRange(start, TCycleEnd::Never);
        if (rbCycleRang_2->Checked()) range = CycleRange(start, TCycleEnd::AfterRuns, meCycleRang_2->Text());
        if (rbCycleRang_3->Checked()) range = CycleRange(start, TCycleEnd::OnDate, NormalizeDate(meEndDate->Text()));
        const Variant scheduleRecord = ScheduleRecord(runTime, PeriodRecord, range);

        const Variant captions = ArrayElement(Params, jobparams::Captions);
        std::vector<std::string> defs;
        std::map<std::string, int> seen;  // conditions per control so far
        // If the periodic page was never initialised, ConditionDefs is null and no conditions are
        // sent.
        for (int i = 0; ConditionDefs && i < ConditionDefs->Count(); ++i) {
            std::string def = ConditionDefs->Strings(i);
            // The per-name count is keyed in lowercase to match SameText. For example, the first
            // condition of "edA" takes its first slot and the second takes its second.
            const std::string name = ConditionField(def, condfield::Name);
            // A condition with no option slot keeps none; working out its date fails below.
            if (const int slot = NthSlotNaming(captions, name, seen[LowerCase(name)]++); slot > 0)
                def = ConditionWithSlot(def, slot);
            // The slot is written back into ConditionDefs as well as sent.
            ConditionDefs->SetStrings(i, def);
            defs.push_back(def);
        }
        const Variant map = ConditionMap(defs);
        // The job's values are recomputed for the first run. A result that is not an array counts
        // as failure, and nothing is sent.
        const Variant values = RecomputeConditionDates(
            ConditionJobRecord(ArrayElement(Params, jobparams::Values), scheduleRecord, map), FirstRun);
        if (!values.IsArray()) {
            ReportMessage(kMovingDatesFailed + FirstRun);
            return false;
        }
        // Params is replaced by five parts: the environment, the captions, the recomputed values,
        // the schedule record and the condition map.
        Params = VarArrayOf({ArrayElement(Params, jobparams::Environment), captions, values, scheduleRecord, map});
        return true;
    } catch (const std::exception& e) {
        // Any exception is recorded and reported to the caller as nothing to send.
        RecordError(e.what());
        return false;
    }
}

}  // namespace zb
