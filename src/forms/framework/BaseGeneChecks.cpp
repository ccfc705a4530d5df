// Date fields and required fields: masks in the user's date format, checks
// on leaving a field, required colours and the rerouting of the run buttons.
//
// Rerouting keeps a control's own handler in a hook list under the control's
// name and the event ("edDate.OnExit.Code", "edDate.OnExit.Data"), installs
// the form's check, and calls the saved handler once the check has passed.
#include "forms/framework/BaseGene.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "controls/ExtPage.h"
#include "controls/SelectPnl.h"
#include "platform/core/DateTime.h"
#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "util/LibRTTI.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// The year part of a date mask: four digits, or three for an era year. The
// two-digit era year of format 4 has had three digits since 2011, so its
// field makes room for them; years of two digits stand right-aligned.
std::string YearMask(int format) {
    switch (format) {
    case 1:
    case 2:
    case 3: return "9999";
    case 4:
    case 5: return "999";
    default: return {};
    }
}

bool DayFirst(int format) { return format == 2 || format == 3; }

// A trimmed field read as a number; -1 when it is not one.
int FieldNumber(const std::string& field) {
    int value = 0;
    return TryStrToInt(Trim(field), value) ? value : -1;
}

// ---- names and required-field items ------------------------------------------

// The trimmed items of a comma list; empty items are dropped.
std::vector<std::string> SplitNames(std::string_view list) {
    std::vector<std::string> names;
    std::string rest(list);
    while (!rest.empty()) {
        std::string name = Trim(CutFirstField(rest, ","));
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

// Whether `name` is one of the list's items (component names ignore case).
bool ListHas(std::string_view list, std::string_view name) {
    for (const std::string& item : SplitNames(list))
        if (SameText(item, name)) return true;
    return false;
}

// One item of a required-field declaration: Name[;Flag[;Part]].
struct TRequiredItem {
    std::string Name;
    std::string Flag;
    std::string Part;  // everything after the second ";"
};

TRequiredItem ParseRequiredItem(std::string item) {
    TRequiredItem r;
    r.Name = Trim(CutFirstField(item, ";"));
    r.Flag = Trim(CutFirstField(item, ";"));
    r.Part = Trim(item);
    return r;
}

std::vector<TRequiredItem> ParseRequiredSpec(const std::string& spec) {
    std::vector<TRequiredItem> items;
    std::string rest = spec;
    while (!rest.empty()) items.push_back(ParseRequiredItem(CutFirstField(rest, ",")));
    return items;
}

bool IsInteger(const std::string& text) {
    int value = 0;
    return TryStrToInt(text, value);
}

// The part of a selection panel a required item colours: 0 all, 1 the begin
// edit, 2 the end edit, 3 the list; anything else counts as 0.
int ColouredPart(const std::string& text) {
    int part = 0;
    if (!TryStrToInt(text, part) || part < 0 || part > 3) return 0;
    return part;
}

// ---- saved handlers ---------------------------------------------------------

// A control's own handler, carried by its ".Code" entry so that what comes back
// is that very handler: its event type and whatever keeps a free-standing
// callable alive travel with it, not just the two addresses the entries show.
class TSavedHandler : public TObject {
public:
    explicit TSavedHandler(TMethod method) : Method(std::move(method)) {}
    TMethod Method;
};

std::string AddressText(const void* address) { return std::to_string(reinterpret_cast<std::uintptr_t>(address)); }

// The handler saved first under `key` ("edDate.OnExit"): the control's own, as
// every later entry comes after it. Empty when none was saved.
TMethod SavedHandler(const TStringList& hooks, const std::string& key) {
    const int i = hooks.IndexOfName(key + ".Code");
    if (i < 0) return {};
    auto* saved = dynamic_cast<TSavedHandler*>(hooks.Objects(i));
    return saved ? saved->Method : TMethod{};
}

// Keeps the halves of `current` that are set. The form's own handler is never
// kept: called back as the control's "own" handler it would call itself
// without end. A handler already kept first under the key adds nothing a
// lookup could find, so the list does not grow with every rerouting.
void SaveHandler(TStringList& hooks, const std::string& key, const TMethod& current, const TMethod& formHandler) {
    if (!current.Assigned() || current == formHandler || SavedHandler(hooks, key) == current) return;
    hooks.SetOwnsObjects(true);
    hooks.AddObject(key + ".Code=" + AddressText(current.Code), new TSavedHandler(current));
    if (current.Data) hooks.Add(key + ".Data=" + AddressText(current.Data));
}

// The component's event of that name when it is a notify event; other shapes
// cannot take the form's handlers.
const PropInfo* NotifyEventProp(const TComponent& component, std::string_view event) {
    const PropInfo* p = GetPropInfo(&component, event);
    if (!p || p->Kind != TypeKind::Method) return nullptr;
    return GetMethodProp(component, *p).Signature == &TNotifyEvent::signatureTag ? p : nullptr;
}

std::string HookKey(const TComponent& component, std::string_view event) {
    return component.Name() + "." + std::string(event);
}

// Sends the event through the form's handler, keeping the control's own.
void Reroute(TStringList& hooks, TComponent& component, std::string_view event, const TNotifyEvent& formHandler) {
    const PropInfo* p = NotifyEventProp(component, event);
    if (!p || !formHandler) return;
    const TMethod form = formHandler.ToMethod();
    SaveHandler(hooks, HookKey(component, event), GetMethodProp(component, *p), form);
    SetMethodProp(component, *p, form);
}

// Gives a rerouted event its own handler back (none when none was kept). An
// event that no longer holds the form's handler was set since and stays.
void Unroute(const TStringList& hooks, TComponent& component, std::string_view event, const TNotifyEvent& formHandler) {
    const PropInfo* p = NotifyEventProp(component, event);
    if (!p || !(GetMethodProp(component, *p) == formHandler.ToMethod())) return;
    SetMethodProp(component, *p, SavedHandler(hooks, HookKey(component, event)));
}

void CallSavedHandler(const TStringList& hooks, const TComponent& component, std::string_view event,
                      const TNotifyEvent& formHandler, TObject* sender) {
    const TMethod saved = SavedHandler(hooks, HookKey(component, event));
    if (!saved.Assigned() || saved == formHandler.ToMethod()) return;
    TNotifyEvent::FromMethod(saved)(sender);
}

// ---- colours ------------------------------------------------------------------

// The first colour recorded under a key stays: it is the one from before any
// required colour was put on.
void RememberColor(TStringList& list, const std::string& key, std::int64_t color) {
    if (list.IndexOfName(key) < 0) list.Add(key + "=" + std::to_string(color));
}

void RestoreColor(const TStringList& list, const std::string& key, TControl& control) {
    int color = 0;
    const std::string recorded = Trim(list.Values(key));
    if (!recorded.empty() && TryStrToInt(recorded, color)) control.SetColor(static_cast<TColor>(color));
}

// The parts of a selection panel whose colours are kept, with the suffix of
// their key in the colour list: begin edit, end edit, list.
std::array<std::pair<const char*, TControl*>, 3> PanelParts(const TSelectPanel& panel) {
    return {{{".edBegin", panel.BeginEdit}, {".edFinal", panel.FinalEdit}, {".ListBox", panel.ListView}}};
}

// Calls visit(key, control) for every control whose colour the list keeps:
// the parts of a selection panel and every windowed control without
// children (a spin edit counts as one). Other containers are walked; their
// own colour is not kept, nor that of graphic controls.
template <class Visit>
void ForEachKeptColour(TWinControl& container, const Visit& visit) {
    for (TControl* child : container.ControlList()) {
        auto* control = dyn_cast<TWinControl>(child);
        if (!control) continue;
        if (auto* panel = dyn_cast<TSelectPanel>(control)) {
            for (const auto& [suffix, part] : PanelParts(*panel)) visit(panel->Name() + suffix, *part);
        } else if (control->ControlCount() > 0 && !isa<TSpinEdit>(control)) {
            ForEachKeptColour(*control, visit);
        } else if (!control->Name().empty()) {
            visit(control->Name(), *control);
        }
    }
}

// Puts the required colour on a component (on the chosen parts of a selection
// panel), first recording the colour it had, so that a component the
// initial recording missed still gets its colour back.
void ColourRequired(TStringList& colors, TComponent& component, int part) {
    if (auto* panel = dyn_cast<TSelectPanel>(&component)) {
        const auto parts = PanelParts(*panel);
        for (int i = 0; i < 3; ++i) {
            if (part != 0 && part != i + 1) continue;
            RememberColor(colors, panel->Name() + parts[i].first, parts[i].second->Color());
            parts[i].second->SetColor(RequiredColor);
        }
        return;
    }
    if (!HasPropByName(&component, "Color")) return;
    if (isa<TWinControl>(&component) && !component.Name().empty())
        RememberColor(colors, component.Name(), GetOrdPropByName(&component, "Color"));
    SetOrdPropByName(&component, "Color", RequiredColor);
}

// ---- required fields ----------------------------------------------------------

// The buttons whose click runs the required-field check first.
std::vector<TComponent*> RunButtons(const TfrmBaseGene& form) {
    std::vector<TComponent*> buttons;
    if (form.btnOk) buttons.push_back(form.btnOk);
    for (const char* name : {"btnQuery", "btnDesign", "btnPeriod"})
        if (TComponent* c = form.FindComponent(name)) buttons.push_back(c);
    return buttons;
}

// Shows the page a field lies on and puts the focus into it.
void BringForward(TComponent& field) {
    auto* control = dyn_cast<TControl>(&field);
    if (!control) return;
    for (TWinControl* p = control->Parent(); p && !isa<TCustomForm>(p); p = p->Parent()) {
        if (auto* sheet = dyn_cast<TTabSheet>(p)) {
            if (sheet->PageControl()) sheet->PageControl()->SetActivePage(sheet);
            break;
        }
    }
    if (!control->Enabled()) return;
    TWinControl* target = dyn_cast<TWinControl>(control);
    if (auto* panel = dyn_cast<TSelectPanel>(control))
        target = panel->IsRangeActive() ? static_cast<TWinControl*>(panel->BeginEdit) : panel->ListView;
    if (target && target->CanFocus()) target->SetFocus();
}

// What a control under that mask shows when it is emptied: the literals and
// blanks. Worked out from the mask alone, so the control's text never changes
// (and its OnChange never runs) just to find out.
std::string BlankPicture(const std::string& editMask) {
    const TEditMask mask(editMask);
    return mask.TextOf(mask.EmptyEditText());
}

}  // namespace

// ---- date texts ------------------------------------------------------------------

std::string TfrmBaseGene::DateMask() {
    const int format = DateFormat();
    const std::string sep = DateSep(), year = YearMask(format);
    const std::string picture = DayFirst(format) ? "99" + sep + "99" + sep + year : year + sep + "99" + sep + "99";
    return picture + ";1; ";
}

std::string TfrmBaseGene::EmptyDateText() {
    const int format = DateFormat();
    const std::string sep = DateSep(), blanks(YearMask(format).size(), ' ');
    return DayFirst(format) ? "  " + sep + "  " + sep + blanks : blanks + sep + "  " + sep + "  ";
}

// A displayed date as "yyyymmdd". A text that cannot be taken apart comes
// back as typed, so the date check can still reject it.
std::string TfrmBaseGene::NormalizeDate(const std::string& text) {
    std::string rest = Trim(text);
    if (rest.empty() || rest == Trim(EmptyDateText())) return {};
    const std::string typed = rest, sep = DateSep();
    const int f1 = FieldNumber(CutFirstField(rest, sep));
    const int f2 = FieldNumber(CutFirstField(rest, sep));
    const int f3 = FieldNumber(rest);
    if (f1 < 0 || f2 < 0 || f3 < 0) return typed;
    // An era year near the largest number gives a text the date check
    // rejects, not one that wrapped round.
    TYmdParts ymd;
    if (!OrderFieldsToYmd(DateFormat(), {f1, f2, f3}, ymd)) return {};
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld%.2d%.2d", static_cast<long long>(ymd.Year), ymd.Month, ymd.Day);
    return buf;
}

// The year fills the mask's year part, with leading zeros: placed on the
// mask position by position, an era year of two digits in a field with room
// for three would otherwise lose its month and day ("88/12/31" would become
// "88 /2 / 1"). Zeros rather than blanks, as a selection panel trims blanks
// off its values.
std::string TfrmBaseGene::DateFieldText(const std::string& text) {
    if (!IsDateText(text)) return text;
    const std::string ymd = NormalizeDate(text);
    if (ymd.empty()) return {};
    const int format = DateFormat();
    std::string shown = DateToOrderText(format, DateSep(), YmdToDate(ymd));
    const size_t width = YearMask(format).size(), cut = shown.find(DateSep());
    if (!DayFirst(format) && cut != std::string::npos && cut < width) shown.insert(0, width - cut, '0');
    return shown;
}

// Whatever puts a date into a field, the field is read back: a date the
// field cannot hold as it is (a year wider than its mask) must not go on as
// another date.
bool TfrmBaseGene::PutDate(TCustomEdit* field, const std::string& text) {
    if (!field) return false;
    field->SetText(DateFieldText(text));
    if (HoldsDate(field, text)) return true;
    ValidationFailed = true;
    ReportMessage("E;000005");
    if (field->CanFocus()) field->SetFocus();
    return false;
}

bool TfrmBaseGene::HoldsDate(const TCustomEdit* field, const std::string& text) {
    const std::string shown = field->Text();
    return IsDateText(shown) && IsDateText(text) && NormalizeDate(shown) == NormalizeDate(text);
}

// Every date field that takes part holds no date or a real one; the first
// that does not is reported and gets the focus. A selection panel showing its
// list submits no dates.
bool TfrmBaseGene::CheckDateFields() {
    for (const std::string& name : SplitNames(DateFields)) {
        auto* control = dyn_cast<TControl>(FindComponent(name));
        if (!control || !(isa<TSelectPanel>(control) || isa<TCustomMaskEdit>(control) || isa<TEdit>(control))) continue;
        if (auto* panel = dyn_cast<TSelectPanel>(control); panel && !panel->IsRangeActive()) continue;
        std::string spec;
        if (DateCheck(control, false, spec)) continue;
        ReportMessage(spec);
        return false;
    }
    return true;
}

// The date picker of the host's F2 window, proposing the field's date or today.
// Whatever goes wrong, the field keeps its text: a cancelled or unreadable
// answer, a missing F2 window or a failing call never empties a date.
void TfrmBaseGene::InputDate(const std::string& text, std::string& result) {
    result = text;
    if (IsEmptyOrNull(F2Window)) return;
    // Only a real "yyyymmdd" date is proposed; a displayed era date such as
    // 93/02/09 also has eight characters but would mislead the picker.
    const std::string proposed = text.size() == 8 && YmdToDate(text) != 0 ? text : FormatDateTime("yyyymmdd", Today());
    std::string answer;
    try {
        answer = Trim(VarToStr(F2Window.Call(
            "ShowInputDay", {VarArrayOf({Variant(DateFormat() > 3), Variant(proposed), Variant(CompanyDB)})})));
    } catch (const std::exception& e) {
        // The picker is the host's: its failure is recorded for the run's
        // log and the field stays as it was, as when the user cancels.
        RecordError(e.what());
        return;
    }
    const double date = YmdToDate(answer);
    if (date != 0) result = DateToOrderText(DateFormat(), DateSep(), date);
}

#if ZB_WITH_CATEGORY_CAPTIONS
// The fallback captions of the goods-category keys the company left unnamed.
std::string TfrmBaseGene::CategoryCaption(const std::string& key) {
    static const char* const chinese[] = {"商品分类方式一", "商品分类方式二", "商品分类方式三", "商品分类方式四"};
    static const char* const english[] = {"Inv.Cate.1", "Inv.Cate.2", "Inv.Cate.3", "Inv.Cate.4"};
    static const char* const keys[] = {"SYS007", "SYS008", "SYS009", "SYS010"};
    const std::string upper = UpperCase(key);
    for (int i = 0; i < 4; ++i)
        if (upper == keys[i]) return UICodePage() == "437" ? english[i] : chinese[i];
    return {};
}
#endif

// ---- date fields -------------------------------------------------------------------

// Each form level declares its own names; they go in front of those of the
// levels before, unless the new list already names the print date (then it
// is a complete list of its own).
void TfrmBaseGene::SetDateFields(const std::string& names) {
    std::string list = Trim(names);
    if (list == DateFields) return;
    if (!DateFields.empty()) {
        UnhookDateFields(DateFields);
        if (!ListHas(list, "edPrintDate")) list = list.empty() ? DateFields : list + "," + DateFields;
    }
    DateFields = list;
    HookDateFields(list);
}

void TfrmBaseGene::HookDateFields(const std::string& names) {
    for (const std::string& name : SplitNames(names)) {
        TComponent* c = FindComponent(name);
        if (!c) continue;
        Reroute(*DateHooks, *c, "OnEnter", onDateFieldEnter_);
        Reroute(*DateHooks, *c, "OnExit", onDateFieldExit_);
        if (auto* panel = dyn_cast<TSelectPanel>(c)) {
            const int format = DateFormat();
            panel->SetValueType(TValueType::vt_Date);
            panel->SetDateSign(DateSep());
            panel->SetDateType(format >= 1 && format <= 5 ? static_cast<TDateType>(format) : TDateType::dt_NoneCare);
        }
    }
}

void TfrmBaseGene::UnhookDateFields(const std::string& names) {
    for (const std::string& name : SplitNames(names)) {
        TComponent* c = FindComponent(name);
        if (!c) continue;
        Unroute(*DateHooks, *c, "OnEnter", onDateFieldEnter_);
        Unroute(*DateHooks, *c, "OnExit", onDateFieldExit_);
    }
}

bool TfrmBaseGene::IsDateField(const std::string& name) const { return !name.empty() && ListHas(DateFields, name); }

// Eight characters too: a year below 1000 or above 9999 would otherwise pass
// as some other date.
bool TfrmBaseGene::IsDateText(const std::string& text) {
    const std::string ymd = NormalizeDate(text);
    return ymd.empty() || (ymd.size() == 8 && IsValidYmd(ymd));
}

void TfrmBaseGene::DateFieldEnter(TObject* sender) {
    ValidationFailed = false;
    if (isa<TWinControl>(sender)) DateFieldEvent(sender, "OnEnter");
}

// Leaving a field towards Cancel checks nothing: the user is abandoning the form.
void TfrmBaseGene::DateFieldExit(TObject* sender) {
    if (CancelHasFocus()) return;
    ValidationFailed = false;
    DateFieldEvent(sender, "OnExit");
}

// Entering prepares the field, leaving checks it; the control's own handler
// runs only when the check passed. The check's outcome is reported before the
// own handler runs, so a message that handler reports is not wiped out.
void TfrmBaseGene::DateFieldEvent(TObject* sender, const std::string& event) {
    auto* control = dyn_cast<TControl>(sender);
    if (!control) return;
    if (IsDateField(control->Name())) {
        std::string spec;
        const bool passed = DateCheck(control, event == "OnEnter", spec);
        ValidationFailed = ValidationFailed || !passed;
        if (passed)
            ReportMessage("");
        else if (!spec.empty())
            ReportMessage(spec);
    }
    if (ValidationFailed) return;
    CallSavedHandler(*DateHooks, *control, event, event == "OnEnter" ? onDateFieldEnter_ : onDateFieldExit_, sender);
}

bool TfrmBaseGene::CheckDateField(TControl* control, bool prepare) {
    std::string spec;
    const bool passed = DateCheck(control, prepare, spec);
    if (!spec.empty()) ReportMessage(spec);
    return passed;
}

// Prepare: the date mask (or, on a plain edit, the empty date picture). Check:
// every edit of the control holds nothing or a real date; the first one that
// does not gets the focus and `spec` the message to report.
bool TfrmBaseGene::DateCheck(TControl* control, bool prepare, std::string& spec) {
    spec.clear();
    std::vector<TCustomEdit*> edits;
    if (auto* panel = dyn_cast<TSelectPanel>(control)) {
        if (prepare) {
            panel->SetEditMask(DateMask());
            return true;
        }
        edits = {panel->BeginEdit, panel->FinalEdit};
    } else if (auto* masked = dyn_cast<TCustomMaskEdit>(control)) {
        if (prepare) {
            masked->SetEditMask(DateMask());
            return true;
        }
        edits = {masked};
    } else if (auto* edit = dyn_cast<TEdit>(control)) {
        if (prepare) {
            // Only an empty edit gets the picture: a date typed earlier stays.
            if (Trim(edit->Text()).empty()) edit->SetText(EmptyDateText());
            return true;
        }
        edits = {edit};
    } else {
        ShowMsg(LangText("TfrmBaseGene", "sDatePramError", "判断日期的函数第一个参数错误, 只能传下列三种物件:") + "\r" +
                    "TSelectPanel, TMaskedit, TEdit",
                TMsgDlgType::mtCustom, mbOKOnly);
        return false;
    }
    for (TCustomEdit* e : edits) {
        if (IsDateText(e->Text())) continue;
        spec = "E;000005";
        if (e->CanFocus()) e->SetFocus();
        return false;
    }
    return true;
}

// ---- colours -------------------------------------------------------------------------

void TfrmBaseGene::RecordColors(TWinControl* container) {
    if (!container) return;
    ForEachKeptColour(*container, [this](const std::string& key, TControl& control) {
        RememberColor(*ColorList, key, control.Color());
    });
}

void TfrmBaseGene::RestoreColors(TWinControl* container) {
    if (!container) return;
    ForEachKeptColour(*container,
                      [this](const std::string& key, TControl& control) { RestoreColor(*ColorList, key, control); });
}

// ---- required fields --------------------------------------------------------------

// Each declaration replaces the one before: its colours are taken off and the
// run buttons get their own handlers back before the new one is put on.
void TfrmBaseGene::SetRequiredFields(const std::string& spec) {
    const std::string s = Trim(spec);
    if (!RequiredSpec.empty()) {
        RestoreColors(this);
        RestoreButtons();
    }
    RequiredSpec = s;
    for (const TRequiredItem& item : ParseRequiredSpec(s))
        if (TComponent* c = FindComponent(item.Name)) ColourRequired(*ColorList, *c, ColouredPart(item.Part));
    RerouteButtons();
}

void TfrmBaseGene::RerouteButtons() {
    for (TComponent* button : RunButtons(*this)) Reroute(*RequiredHooks, *button, "OnClick", onRequiredExit_);
}

void TfrmBaseGene::RestoreButtons() {
    for (TComponent* button : RunButtons(*this)) Unroute(*RequiredHooks, *button, "OnClick", onRequiredExit_);
}

// OK checks always; with a periodic button, so does any run button while the
// periodic mode is on; query and design check as well. The button's own
// action runs only when nothing required is empty.
void TfrmBaseGene::RequiredExit(TObject* sender) {
    ValidationFailed = false;
    auto* control = dyn_cast<TControl>(sender);
    if (!control) return;
    TComponent* period = FindComponent("btnPeriod");
    const bool periodic = period && GetOrdPropByName(period, "Down") != 0;
    const TComponent* query = FindComponent("btnQuery");
    const TComponent* design = FindComponent("btnDesign");
    // One check even when several rules ask for it, so the message is shown once.
    const bool check = sender == btnOk || periodic || (query && sender == query) || (design && sender == design);
    if (check) ValidationFailed = CheckRequired(RequiredSpec);
    const int lastPage = pgOption->PageCount() - 1;
    if (period && ValidationFailed && lastPage >= 0 && pgOption->ActivePageIndex() != lastPage) {
        SetOrdPropByName(period, "Down", 0);
        pgOption->Pages(lastPage)->SetTabVisible(false);
    }
    if (!ValidationFailed) CallSavedHandler(*RequiredHooks, *control, "OnClick", onRequiredExit_, sender);
}

// True at the first required field found empty, which is reported and shown.
// Items with the flag N or a numeric part are only coloured, never checked.
bool TfrmBaseGene::CheckRequired(const std::string& spec) {
    for (const TRequiredItem& item : ParseRequiredSpec(spec)) {
        if (IsInteger(item.Part) || SameText(item.Flag, "N")) continue;
        TComponent* c = FindComponent(item.Name);
        if (!c) continue;
        bool empty = false;
        if (auto* panel = dyn_cast<TSelectPanel>(c))
            empty = panel->IsRangeActive() ? IsMaskTextEmpty(panel->BeginEdit) || IsMaskTextEmpty(panel->FinalEdit)
                                           : panel->Items()->Count() == 0;
        else
            empty = IsMaskTextEmpty(c);
        if (!empty) continue;
        ReportMessage("E;000037");
        BringForward(*c);
        return true;
    }
    return false;
}

// A masked field that stores its literals shows them even when nothing was
// typed, so it is empty when it shows no more than its blank picture. A plain
// edit declared a date field shows the empty date picture the same way.
bool TfrmBaseGene::IsMaskTextEmpty(TComponent* component) {
    if (!component || !HasPropByName(component, "Text")) return false;
    std::string blank;
    if (HasPropByName(component, "EditMask")) {
        const std::string mask = GetStrPropByName(component, "EditMask");
        if (GetDelimitedField(mask, ";", 2) == "1") blank = BlankPicture(mask);
    }
    const std::string text = Trim(GetStrPropByName(component, "Text"));
    if (text == Trim(blank)) return true;
    return isa<TEdit>(component) && IsDateField(component->Name()) && text == Trim(EmptyDateText());
}

}  // namespace zb
