// The job parameter array the form hands to the application server, and the
// host's run requests that fill and submit the form without the user.
#include "forms/framework/BaseGene.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "controls/DBLabel.h"
#include "controls/SelectPnl.h"
#include "platform/core/DateTime.h"
#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Mask.h"
#include "util/JobParams.h"
#include "util/LibStrs.h"
#include "util/PlanText.h"

namespace zb {

namespace {

// ---- arrays -----------------------------------------------------------------

bool IsFlatArray(const Variant& v) { return v.IsArray() && VarArrayDimCount(v) == 1; }

// Slots 1..count, every one Null until a collector fills it.
Variant NullSlots(int count) {
    Variant slots = VarArrayCreate({1, std::max(count, 0)});
    for (Variant& slot : slots.Array().Items()) slot = Variant(Null);
    return slots;
}

// ---- collected slots ---------------------------------------------------------

int UpperBound(const Variant& slots) { return IsFlatArray(slots) ? VarArrayHighBound(slots, 1) : 0; }

// The first of slots 1..count a collector left untouched; 0 when none.
int FirstGap(const Variant& slots, int count) {
    const int low = VarArrayLowBound(slots, 1);
    for (int i = 1; i <= count; ++i)
        if (i < low || IsEmptyOrNull(slots[i])) return i;
    return 0;
}

// Whether a collector filled exactly slots 1..count; shows the message that
// names the section when it did not.
bool SlotsComplete(TfrmBaseGene& form, const Variant& slots, int count, const std::string& key,
                   const std::string& def) {
    const std::string section = form.LangText("TfrmBaseGene", key, def);
    const int high = UpperBound(slots);
    if (!IsFlatArray(slots) || high != count) {
        form.ShowMessageCode("W", "000002", {Variant(section), Variant(count), Variant(high)});
        return false;
    }
    if (const int gap = FirstGap(slots, count)) {
        form.ShowMessageCode("W", "000003", {Variant(section), Variant(count), Variant(gap)});
        return false;
    }
    return true;
}

// An incompletely typed print date (separator first or last) is no date.
std::string PrintDateValue(TfrmBaseGene& form) {
    const std::string typed = form.edPrintDate->Text();
    const std::string trimmed = Trim(typed), sep = form.DateSep();
    if (trimmed.empty() || trimmed.starts_with(sep) || trimmed.ends_with(sep)) return {};
    return form.NormalizeDate(typed);
}

// ---- run requests ------------------------------------------------------------

// The run mode of a block: a number, or a Boolean where False counts as 0.
int RunMode(const Variant& mode) { return static_cast<int>(std::clamp<std::int64_t>(mode.ToInt(), INT_MIN, INT_MAX)); }

// Before a run request fills the form: its texts are converted now, so the
// values the request puts in are shown as the host sent them.
void ConvertForRequest(TfrmBaseGene& form) {
    if (form.Converted) return;
    form.ConvertTexts();
    if (form.SysCodePage() != "950") return;
    if (!form.IsDllModule()) form.FormTitle += form.LangText("TfrmBaseGene", "sExeVer", "[您现在运行的是Exe版本!]");
    // Without a translator (a Western screen) the title stays as it is.
    if (form.ZbConverter->Translator()) form.FormTitle = form.ZbConverter->GBToBig5(form.FormTitle);
    form.SetCaption(form.FormTitle + "[" + form.CaptionSuffix + "]");
}

// What a run request puts into one component, checked before anything is
// applied. A selection panel takes a range or list rows; any other component
// takes a value for one published property.
struct TRequestValue {
    TComponent* Component = nullptr;
    const PropInfo* Prop = nullptr;
    Variant PropValue;
    std::vector<std::string> Lines;
    TSelectPanel* Panel = nullptr;
    bool Range = false;
    std::string From, To;
    std::vector<std::vector<std::string>> Rows;
    // What the apply hooks see: the line the plan codec writes for the value.
    std::string ValueText;
    // The date fields among the edits the value goes into, with the date
    // each must hold once it is there.
    std::vector<std::pair<TCustomEdit*, std::string>> Dates;
};

// A date field shows a date ("yyyymmdd" or typed in the user's format) in
// the user's format, fitted to its mask; any other text goes in as it came.
std::string ShownText(TfrmBaseGene& form, const TComponent& component, const std::string& text) {
    return form.IsDateField(component.Name()) ? form.DateFieldText(text) : text;
}

// A date field takes nothing but a real date: none, "yyyymmdd", or a date in
// the user's format. The user cannot leave the field holding anything else,
// and a request that submits without the user must not get further.
bool FitsField(TfrmBaseGene& form, const TComponent& component, const std::string& text) {
    return !form.IsDateField(component.Name()) || form.IsDateText(text);
}

TRequestValue PropertyValue(TComponent& component, const PropInfo& prop, Variant value, std::string valueText) {
    TRequestValue r;
    r.Component = &component;
    r.Prop = &prop;
    r.PropValue = std::move(value);
    r.ValueText = std::move(valueText);
    return r;
}

const PropInfo* WritableProp(const TComponent& component, std::string_view name, TypeKind kind) {
    const PropInfo* p = GetPropInfo(&component, name);
    return p && p->Kind == kind && p->IsWritable() ? p : nullptr;
}

// A whole number given as a number or as its text.
std::optional<int> WholeNumber(const Variant& v) {
    if (v.Type() == VarType::Integer || v.Type() == VarType::Float) {
        const double d = v.ToFloat();
        if (d >= INT_MIN && d <= INT_MAX && d == static_cast<int>(d)) return static_cast<int>(d);
        return std::nullopt;
    }
    int n = 0;
    if (v.IsText() && TryStrToInt(Trim(v.Text()), n)) return n;
    return std::nullopt;
}

// The list the component picks its item from, when it publishes one.
const TStrings* ItemsOf(const TComponent& component) {
    const PropInfo* p = GetPropInfo(&component, "Items");
    if (!p || p->Kind != TypeKind::Class) return nullptr;
    return dyn_cast<TStrings>(GetObjectProp(component, *p));
}

std::optional<TRequestValue> ItemIndexValue(TComponent& component, const PropInfo& prop, const Variant& value) {
    const std::optional<int> index = WholeNumber(value);
    const TStrings* items = ItemsOf(component);
    if (!index || *index < -1 || (items && *index >= items->Count())) return std::nullopt;
    return PropertyValue(component, prop, Variant(*index), std::to_string(*index));
}

std::optional<TRequestValue> CheckedValue(TComponent& component, const PropInfo& prop, const Variant& value) {
    if (prop.Names != &BooleanNames) return std::nullopt;
    bool on = false;
    if (value.Type() == VarType::Boolean)
        on = value.ToBool();
    else if (value.IsText() && (SameText(value.Text(), "Y") || SameText(value.Text(), "N")))
        on = SameText(value.Text(), "Y");
    else
        return std::nullopt;
    return PropertyValue(component, prop, Variant(on), on ? "True" : "False");
}

// Texts of a one-dimensional array, each element a text; nullopt otherwise.
std::optional<std::vector<std::string>> TextsOf(const Variant& v) {
    if (!IsFlatArray(v)) return std::nullopt;
    std::vector<std::string> texts;
    for (const Variant& item : v.Array().Items()) {
        if (!item.IsText()) return std::nullopt;
        texts.push_back(item.Text());
    }
    return texts;
}

// Lines as an array of texts, or as one text with line breaks.
std::optional<TRequestValue> LinesValue(TComponent& component, const PropInfo& prop, const Variant& value) {
    if (!dyn_cast<TStrings>(GetObjectProp(component, prop))) return std::nullopt;
    std::optional<std::vector<std::string>> lines;
    if (value.IsText()) {
        TStringList split;
        split.SetText(value.Text());
        lines.emplace();
        for (int i = 0; i < split.Count(); ++i) lines->push_back(split.Strings(i));
    } else {
        lines = TextsOf(value);
    }
    if (!lines) return std::nullopt;
    std::string joined;
    for (size_t i = 0; i < lines->size(); ++i) joined += (i ? "\r\n" : "") + (*lines)[i];
    TRequestValue r = PropertyValue(component, prop, Variant(), joined);
    r.Lines = std::move(*lines);
    return r;
}

std::optional<TRequestValue> TextValue(TfrmBaseGene& form, TComponent& component, const PropInfo& prop,
                                       const Variant& value) {
    if (!value.IsText() || !FitsField(form, component, value.Text())) return std::nullopt;
    TRequestValue r = PropertyValue(component, prop, Variant(ShownText(form, component, value.Text())), value.Text());
    if (auto* edit = dyn_cast<TCustomEdit>(&component); edit && form.IsDateField(component.Name()))
        r.Dates.emplace_back(edit, value.Text());
    return r;
}

// The plan codec's line of a panel holding the value.
std::string PanelLine(const TRequestValue& r) {
    const std::string& style = SelectStyleNames[static_cast<std::size_t>(r.Panel->Style())];
    return PanelPlanLine(style, r.Range, PlanRangeText(r.From, r.To), PlanListText(r.Rows));
}

// [#4, from, to] for the range, [#5, [caption, sub-items...], ...] for the
// list; a panel takes what its style offers.
std::optional<TRequestValue> PanelValue(TfrmBaseGene& form, TSelectPanel& panel, const Variant& value) {
    const std::optional<TRangeValue> range = ReadRangeValue(value);
    std::optional<TListRows> rows;
    if (!range) rows = ReadListValue(value);
    if (!range && !rows) return std::nullopt;
    TRequestValue r;
    r.Component = r.Panel = &panel;
    r.Range = range.has_value();
    const TSelectStyle style = panel.Style();
    if (style != TSelectStyle::sp_UserChoice && r.Range != (style == TSelectStyle::sp_Range)) return std::nullopt;
    if (r.Range) {
        if (!FitsField(form, panel, range->From) || !FitsField(form, panel, range->To)) return std::nullopt;
        r.From = range->From;
        r.To = range->To;
    } else {
        r.Rows = std::move(*rows);
    }
    r.ValueText = PanelLine(r);
    if (r.Range && form.IsDateField(panel.Name())) r.Dates = {{panel.BeginEdit, r.From}, {panel.FinalEdit, r.To}};
    r.From = ShownText(form, panel, r.From);
    r.To = ShownText(form, panel, r.To);
    return r;
}

// How the component takes the value, or nullopt when it cannot take a value
// of that shape. A memo publishes Text as well as Lines, a combo box Text as
// well as ItemIndex: the richer property is tried first.
std::optional<TRequestValue> RequestValue(TfrmBaseGene& form, TComponent& component, const Variant& value) {
    if (auto* panel = dyn_cast<TSelectPanel>(&component)) return PanelValue(form, *panel, value);
    if (const PropInfo* p = WritableProp(component, "ItemIndex", TypeKind::Integer))
        return ItemIndexValue(component, *p, value);
    if (const PropInfo* p = WritableProp(component, "Checked", TypeKind::Enumeration))
        return CheckedValue(component, *p, value);
    if (const PropInfo* p = GetPropInfo(&component, "Lines"); p && p->Kind == TypeKind::Class)
        return LinesValue(component, *p, value);
    if (const PropInfo* p = WritableProp(component, "Text", TypeKind::String))
        return TextValue(form, component, *p, value);
    return std::nullopt;
}

// Values is [caption pairs, values], two arrays with the same bounds; pair i
// names the component that takes value i. Fills `out` only when every
// element names a component that takes its value.
bool CheckRequestValues(TfrmBaseGene& form, const Variant& values, std::vector<TRequestValue>& out) {
    const Variant pairs = ArrayElement(values, 0), given = ArrayElement(values, 1);
    if (!IsFlatArray(pairs) || !IsFlatArray(given) || pairs.Array().Bounds() != given.Array().Bounds()) return false;
    std::vector<TRequestValue> checked;
    for (int i = 0; i < ArrayCount(pairs); ++i) {
        const Variant name = ArrayElement(ArrayElement(pairs, i), 1);
        TComponent* component = name.IsText() ? form.FindComponent(name.Text()) : nullptr;
        if (!component) return false;
        std::optional<TRequestValue> r = RequestValue(form, *component, ArrayElement(given, i));
        if (!r) return false;
        checked.push_back(std::move(*r));
    }
    out = std::move(checked);
    return true;
}

void PutIntoPanel(const TRequestValue& r) {
    TSelectPanel& panel = *r.Panel;
    if (panel.Style() == TSelectStyle::sp_UserChoice) panel.SetUserChoice(r.Range);
    if (r.Range) {
        panel.BeginEdit->SetText(r.From);
        panel.FinalEdit->SetText(r.To);
        return;
    }
    panel.ListView->ClearRows();
    for (const auto& row : r.Rows) panel.ListView->AddRow(row);
}

void PutValue(const TRequestValue& r) {
    if (r.Panel) return PutIntoPanel(r);
    TComponent& component = *r.Component;
    switch (r.Prop->Kind) {
    case TypeKind::Integer: SetOrdProp(component, *r.Prop, r.PropValue.ToInt()); break;
    case TypeKind::Enumeration: SetOrdProp(component, *r.Prop, r.PropValue.ToBool() ? 1 : 0); break;
    case TypeKind::String: SetStrProp(component, *r.Prop, r.PropValue.Text()); break;
    case TypeKind::Class: {
        TStrings* lines = dyn_cast<TStrings>(GetObjectProp(component, *r.Prop));
        lines->BeginUpdate();
        lines->Clear();
        for (const std::string& line : r.Lines) lines->Add(line);
        lines->EndUpdate();
        break;
    }
    default: break;
    }
}

}  // namespace

// ---- the job parameter array ---------------------------------------------------

void TfrmBaseGene::SetOptionCount(int jobSlots) {
    OptionCount = OptionCount <= FrameSlots ? jobSlots + FrameSlots : jobSlots;
}

bool TfrmBaseGene::CollectParams() {
    // A field that no longer holds a real date (put there by a request or a
    // picker, or typed while its check was bypassed) stops the submission.
    if (!CheckDateFields()) return false;
    if (EnvCount <= 0 || (OptionCount <= 0 && !AutoSubmit)) {
        ShowMessageCode("I", "000003", {Variant("")});
        return false;
    }
    Variant env = NullSlots(EnvCount), captions = NullSlots(OptionCount), values = NullSlots(OptionCount);
    const int jobSlots = OptionCount - FrameSlots;
    // A collector that fails has shown its own message.
    if (!GetOptionCaptions(captions, jobSlots) ||
        !SlotsComplete(*this, captions, OptionCount, "sOption", "选择条件文字"))
        return false;
    if (!GetOptionValues(values, jobSlots) || !SlotsComplete(*this, values, OptionCount, "sOptionInf", "选择条件信息"))
        return false;
    if (!GetEnvValues(env, EnvCount) || !SlotsComplete(*this, env, EnvCount, "sEnvSetting", "环境设置")) return false;
    Params = VarArrayOf({env, ZbConverter->UIToData(captions), ZbConverter->UIToData(values)});
    return true;
}

bool TfrmBaseGene::GetEnvValues(Variant& values, int) {
    try {
        values[envslot::ProgramCode] = Variant(UpperCase(ProgramCode));
        values[envslot::EnvCount] = Variant(EnvCount);
        values[envslot::OptionCount] = Variant(OptionCount);
        values[envslot::CompanyID] = Variant(CompanyID);
        values[envslot::UserID] = Variant(UserID);
        values[envslot::CompanyDB] = Variant(CompanyDB);
        values[envslot::Now] = Variant::Date(Now());
        values[envslot::ServerClass] = Variant(ServerClass);
        values[envslot::ProgramKind] = Variant(UpperCase(ProgramKind));
        return true;
    } catch (const std::exception& e) {
        // An environment array too small for the nine slots: nothing to submit.
        RecordError(e.what());
        return false;
    }
}

Variant TfrmBaseGene::OptionCaptionSlots() {
    Variant captions = NullSlots(std::max(OptionCount, 1));
    GetOptionCaptions(captions, OptionCount - FrameSlots);
    return captions;
}

bool TfrmBaseGene::GetOptionCaptions(Variant& captions, int jobSlots) {
    std::string code;
    try {
        CaptionsCollected = true;
        captions[jobSlots + FrameSlots] = CaptionPair(lblToday->Caption(), edPrintDate->Name());
    } catch (const std::exception&) {
        std::string text;
        try {
            GetMessageText("I", "000011", text);
        } catch (const std::exception&) {
            // The report goes out without the explaining text.
        }
        code = "E;000030;" + text;
    }
    ReportMessage(code);
    return code.empty();
}

bool TfrmBaseGene::GetOptionValues(Variant& values, int jobSlots) {
    std::string code;
    try {
        values[jobSlots + FrameSlots] = Variant(PrintDateValue(*this));
    } catch (const std::exception&) {
        code = "E;000030";
    }
    ReportMessage(code);
    return code.empty();
}

void TfrmBaseGene::PutDateRange(const std::string& fromText, const std::string& toText, Variant& values, int index) {
    std::string from = NormalizeDate(fromText), to = NormalizeDate(toText);
    if (!from.empty() && !to.empty() && CompareText(from, to) > 0) std::swap(from, to);
    values[index] = RangeValue(from, to);
}

void TfrmBaseGene::PutSelectPanel(TSelectPanel* panel, Variant& values, int index) {
    if (!panel) return;  // the slot stays a gap, which CollectParams reports
    if (panel->IsRangeActive()) {
        values[index] = RangeValue(panel->BeginEdit->Text(), panel->FinalEdit->Text());
        return;
    }
    const TListItems* items = panel->Items();
    TListRows rows;
    rows.reserve(items->Count());
    for (int i = 0; i < items->Count(); ++i) {
        const TListItem* item = items->Item(i);
        std::vector<std::string>& row = rows.emplace_back();
        row.reserve(item->SubItems()->Count() + 1);
        row.push_back(item->Caption());
        for (int k = 0; k < item->SubItems()->Count(); ++k) row.push_back(item->SubItems()->Strings(k));
    }
    values[index] = ListValue(rows);
}

// ---- run requests -------------------------------------------------------------------

void TfrmBaseGene::ApplyRequest(const Variant& block) {
    if (ArrayCount(block) == 0) return;
    const int mode = RunMode(ArrayElement(block, 0));
    ShowConfirm = mode == 0 || mode == 1;
    AutoSubmit = false;
    ConvertForRequest(*this);
    bool check = false;
    const Variant request = ArrayElement(block, 1);
    if (ArrayCount(request) > 0) {
        UseNames = ArrayElement(request, 0).ToBool();
        const Variant values = ArrayElement(request, 1);
        if (ArrayCount(values) > 0) check = UseNames ? CheckRequestNames(values) : ApplyRequestValues(values);
        AutoSubmit = check && mode != 0;
    }
    if (mode > 2 && check)
        RunRequestAction(mode);
    else if (AutoSubmit)
        btnOk->Click();
}

// Every value is checked before any is applied, so a request that fails
// leaves the form as it was and submits nothing.
bool TfrmBaseGene::CheckRequestNames(const Variant& values) {
    std::vector<TRequestValue> checked;
    bool ok = false;
    try {
        ok = CheckRequestValues(*this, values, checked);
    } catch (const std::exception&) {
        ok = false;  // a request the form cannot read counts as a failed check
    }
    ReportMessage(ok ? "" : "W;000014");
    if (!ok) return false;
    for (const TRequestValue& r : checked) {
        BeforeApplyValue(r.Component, r.ValueText);
        PutValue(r);
        AfterApplyValue(r.Component, r.ValueText);
    }
    // Read back what went into date fields: a date a field cannot hold as it
    // came (or that a hook changed) must not be submitted as another date.
    for (const TRequestValue& r : checked)
        for (const auto& [edit, date] : r.Dates)
            if (!HoldsDate(edit, date)) {
                ReportMessage("W;000014");
                return false;
            }
    return true;
}

bool TfrmBaseGene::ApplyRequestValues(const Variant&) { return false; }

}  // namespace zb
