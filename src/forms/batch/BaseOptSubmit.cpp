// The option form's submission: OK with its exit menu, the environment slots
// the form adds (run mode, run time, who is told), the run-time choice and the
// required fields it changes, and the users told when the job has finished.
#include <vector>

#include "controls/BtChkBox.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/ZbRadioButton.h"
#include "forms/batch/BaseOpt.h"
#include "platform/core/DateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/xml/XmlDom.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"
#if ZB_WITH_NOTIFY_DIALOGS
#include "notify/Notify.h"
#endif

namespace zb {

namespace {

constexpr const char* kErrorAnswer = "ERROR";

// One entry of a required-field declaration: the name and its second field.
struct TRequiredEntry {
    std::string Name, Second;
};

std::vector<TRequiredEntry> RequiredEntries(const std::string& spec) {
    std::vector<TRequiredEntry> entries;
    std::string rest = spec;
    while (!rest.empty()) {
        const std::string entry = CutFirstField(rest, ",");
        entries.push_back({Trim(GetDelimitedField(entry, ";", 1)), Trim(GetDelimitedField(entry, ";", 2))});
    }
    return entries;
}

// The tab sheet a control lies on: its nearest ancestor whose parent is the
// page control or the form.
const TWinControl* SheetOf(const TControl& control, const TfrmBaseOpt& form) {
    const TWinControl* sheet = control.Parent();
    while (sheet && sheet->Parent() && sheet->Parent() != form.pgOption && sheet->Parent() != &form)
        sheet = sheet->Parent();
    return sheet;
}

bool NamesEntry(const std::string& spec, const std::string& name) {
    for (const TRequiredEntry& e : RequiredEntries(spec))
        if (SameText(e.Name, name)) return true;
    return false;
}

}  // namespace

// ---- OK -------------------------------------------------------------------------------

void TfrmBaseOpt::btnOkClick(TObject* sender) {
    TfrmBaseGene::btnOkClick(sender);
    if (!CollectParams()) return;
    std::string answer;
    try {
        answer = VarToStr(AppServer.Call("Request", {WideTexts(Params)}));
    } catch (const std::exception&) {
        // The server's own description of the failure is asked below.
        answer = kErrorAnswer;
    }
    if (SameText(answer, kErrorAnswer)) {
        ReportSubmitFailure();
        return;
    }
    ReportMessage((ShowConfirm ? "I;000004;" : "I;-000004;") + answer);
    ResultCode = 1;
    ResultData = Variant(answer);
    if (CloseAfterOk) Close();
}

// The server's own description of why it refused the job.
void TfrmBaseOpt::ReportSubmitFailure() {
    std::string why;
    try {
        why = VarToStr(AppServer.Call("ErrorDescript"));
    } catch (const std::exception& e) {
        why = e.what();  // a server that is gone cannot describe the failure
    }
    ReportMessage("E;000013;" + ForScreen(why));
}

void TfrmBaseOpt::btnCancelClick(TObject* sender) {
    TfrmBaseGene::btnCancelClick(sender);
    ResultCode = 2;
}

void TfrmBaseOpt::btnSpdClick(TObject*) {
    const TPoint corner = btnOk->ClientToScreen(TPoint{0, btnOk->Height()});
    pmOKExit->Popup(corner.X, corner.Y);
}

void TfrmBaseOpt::miOKExitClick(TObject*) { ChooseExit(true); }
void TfrmBaseOpt::miOKNoExitClick(TObject*) { ChooseExit(false); }

void TfrmBaseOpt::ChooseExit(bool close) {
    btnOk->SetGlyph(btnOK02->Glyph());
    CloseAfterOk = close;
    btnOk->Click();
}

bool TfrmBaseOpt::CollectParams() {
    if (!TfrmBaseGene::CollectParams()) return false;
    return !Periodic() || AddSchedule();
}

// ---- environment slots ------------------------------------------------------------

bool TfrmBaseOpt::GetEnvValues(Variant& values, int count) {
    bool result = TfrmBaseGene::GetEnvValues(values, count);
    // Dates read as text the way the server expects them, for the whole process.
    FormatSettings().ShortDateFormat = "YYYY/MM/DD";
    if (Periodic()) values[envslot::ProgramKind] = Variant(LowerCase(ProgramKind));
    if (!PutRunTime(values)) result = false;
    values[envslot::Receivers] = NotifySlot();
    return result;
}

bool TfrmBaseOpt::PutRunTime(Variant& values) {
    values[envslot::RunTime] = Variant::Date(Now());
    // A periodic job always runs at the times of its schedule.
    if (!Periodic() && rdoQueue->Checked()) {
        values[envslot::RunMode] = Variant(static_cast<int>(TQueueMode::Queue));
        return true;
    }
    if (!Periodic() && rdoRealTime->Checked()) {
        values[envslot::RunMode] = Variant(static_cast<int>(TQueueMode::RealTime));
        return true;
    }
    values[envslot::RunMode] = Variant(static_cast<int>(TQueueMode::AtTime));
    try {
        double day = 0;
        if (!Periodic())
            day = OrderTextToDate(edDate->Text(), DateFormat(), DateSep());
        else if (!PeriodicRunDay(day))
            return true;  // an hourly schedule runs from now on
        if (day == 0) throw EConvertError("no run date");
        values[envslot::RunTime] = Variant::Date(day + EncodeTime(edHour->Value(), edMin->Value(), edSec->Value(), 0));
        return true;
    } catch (const std::exception&) {
        values[envslot::RunMode] = Variant(static_cast<int>(TQueueMode::Queue));
        std::string date, time;
        GetMessageText("I", "000009", date);
        GetMessageText("I", "000010", time);
        ReportMessage("E;000005;" + date + ";" + time);
        return false;
    }
}

// ---- run-time choice and required fields --------------------------------------------

void TfrmBaseOpt::rdoQueueClick(TObject*) {
    pnlTime->SetEnabled(false);
    RunTimeSpec.clear();
    RecomputeRequired({CycleModeSpec, CycleRangeSpec, RunTimeSpec});
}

void TfrmBaseOpt::rdoExceptTimeClick(TObject*) {
    pnlTime->SetEnabled(true);
    RunTimeSpec = "edDate";
    if (Periodic())
        RecomputeRequired({CycleModeSpec, CycleRangeSpec, RunTimeSpec});
    else
        RecomputeRequired({RunTimeSpec});
}

// Each part but the last is followed by a comma when it is not empty.
void TfrmBaseOpt::RecomputeRequired(std::initializer_list<std::string> parts) {
    std::string spec;
    std::size_t i = 0;
    for (const std::string& part : parts) {
        spec += part;
        if (++i < parts.size() && !part.empty()) spec += ",";
    }
    RebuildingRequired = true;
    try {
        SetRequiredFields(spec);
    } catch (...) {
        RebuildingRequired = false;
        throw;
    }
    RebuildingRequired = false;
}

// The declaration merges with the one in force: while the run options rebuild
// theirs, the fields of the job pages stay required and those of the system
// and periodic pages are replaced; a job form declaring its own fields keeps
// the run options' ones.
void TfrmBaseOpt::SetRequiredFields(const std::string& spec) {
    std::string carried;
    for (const TRequiredEntry& entry : RequiredEntries(RequiredSpec)) {
        if (entry.Name.empty() || NamesEntry(spec, entry.Name) || NamesEntry(carried, entry.Name)) continue;
        auto* control = dyn_cast<TWinControl>(FindComponent(entry.Name));
        if (!control) continue;
        const TWinControl* sheet = SheetOf(*control, *this);
        const bool runOption = sheet == tsOption2 || sheet == tsPeriodOption;
        if (RebuildingRequired && !runOption)
            carried += "," + entry.Name + (entry.Second.empty() ? "" : ";" + entry.Second);
        else if (!RebuildingRequired && runOption)
            carried += "," + entry.Name;
    }
    TfrmBaseGene::SetRequiredFields(spec + carried);
}

// ---- notification -----------------------------------------------------------------------

#if ZB_WITH_NOTIFY_DIALOGS
Variant TfrmBaseOpt::NotifySlot() const { return Variant(chkNotify->Checked() ? Receivers : std::string()); }

// The first time the box is checked the user is the one receiver.
void TfrmBaseOpt::chkNotifyClick(TObject*) {
    const bool on = chkNotify->Checked();
    btnNotify->SetEnabled(on);
    if (!on || !Receivers.empty()) return;
    Receivers = std::string("<?xml version=\"1.0\" encoding=\"GB2312\"?><Root><R1 ID=\"") + XmlEscape(UserID) +
                "\" Name=\"\" Type=\"5\" Msg=\"YNN\"/></Root>";
}

// The portal settings decide which users the receivers dialog offers.
void TfrmBaseOpt::btnNotifyClick(TObject*) {
    GetPortalSettings();
    Receivers = EditNotifyReceivers(this, Receivers, PortalFlag, PortalAddress);
}

void TfrmBaseOpt::GetPortalSettings() {
    auto setting = [this](const char* sql, std::string& value) {
        Variant answer;
        GetCounter("SimpleSQL", VarArrayOf({Variant(sql), Variant("MA003")}), answer);
        if (ArrayCount(answer) > 0) value = VarToStr(ArrayElement(ArrayElement(answer, 0), 0));
    };
    setting("SELECT MA003 FROM ZEBINTMA WHERE MA001='StartupPortal' ", PortalFlag);
    setting("SELECT MA003 FROM ZEBINTMA WHERE MA001='Portal WS' ", PortalAddress);
}
#else
Variant TfrmBaseOpt::NotifySlot() const { return AlarmSlot(chkAlarm->Checked(), chkZbPager->Checked()); }
#endif

}  // namespace zb
