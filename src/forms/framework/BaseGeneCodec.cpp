// Condition values into a plan's two texts and back. Every listed control is
// reached through its published property of that name, so the codec serves
// any control; selection panels and date controls have lines of their own.
#include <optional>

#include "controls/SelectPnl.h"
#include "forms/framework/BaseGene.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/StdCtrls.h"
#include "util/JobParams.h"
#include "util/LibRTTI.h"
#include "util/LibStrs.h"
#include "util/PlanText.h"

namespace zb {

namespace {

// Reads one field of a plan line, split at kFieldSep; field 1 is the style of a panel line, as
// ApplyPanelLine reads it.
std::string Field(std::string_view line, int field) {
    return GetDelimitedField(line, std::string_view(&kFieldSep, 1), field);
}

int ReadInteger(const std::string& text) {
    int value = 0;
    // A text that is not an integer throws, which ApplyPlan catches to end the opening at this
    // value.
    if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

int ReadEnumValue(const PropInfo& prop, const std::string& name) {
    // An unknown name gives a negative value, which is thrown rather than set as an ordinal of the
    // property.
    const int value = GetEnumValue(prop, name);
    if (value < 0) throw EPropertyError("Invalid property value: '" + name + "' for " + prop.Name);
    return value;
}

// Whether one side of a definition moves: it is switched on and shifts by
// something (count, mode and days not all "0"). `moves` is its flag field;
// count, unit, mode and days follow it.
bool SideMoves(const std::string& definition, int moves) {
    if (ConditionField(definition, moves) != "Y") return false;
    // The unit field (moves + 2) is not tested, so a shift whose count, mode and days are all "0"
    // counts as none whatever its unit. With moves = 5, fields 6, 8 and 9 are tested.
    return ConditionField(definition, moves + 1) != "0" || ConditionField(definition, moves + 3) != "0" ||
           ConditionField(definition, moves + 4) != "0";
}

std::string MovedDate(const std::string& date, const std::string& definition, int moves) {
    // Hands the four fields after the flag to RelativeConditionDate in their order: count, unit,
    // mode, days.
    return RelativeConditionDate(date, ConditionField(definition, moves + 1), ConditionField(definition, moves + 2),
                                 ConditionField(definition, moves + 3), ConditionField(definition, moves + 4));
}

// A plan's "yyyymmdd" date as the user's date format shows it.
std::string ShownDate(TfrmBaseGene& form, const std::string& ymd) {
    return DateToOrderText(form.DateFormat(), form.DateSep(), YmdToDate(ymd));
}

// A list row as a plan keeps it. The panel's list pads every row with empty
// sub-items up to the widest; a row has only the sub-items up to its last
// one that holds something.
std::vector<std::string> PlanRow(const TListItem& item) {
    // The caption comes first, then the sub-items.
    std::vector<std::string> row{item.Caption()};
    const TStrings& subItems = *item.SubItems();
    int last = subItems.Count();
    while (last > 0 && subItems.Strings(last - 1).empty()) --last;
    for (int i = 0; i < last; ++i) row.push_back(subItems.Strings(i));
    return row;
}

// `style` is the value read from the panel's property; the line carries the style first. Date
// panels in range style go through DateConditionText, so their dates are "yyyymmdd" with any moves
// applied; a style none of these branches knows comes back alone.
std::string PanelLine(TfrmBaseGene& form, TSelectPanel& panel, const std::string& style) {
    auto typedRange = [&panel] { return PlanRangeText(panel.BeginEdit->Text(), panel.FinalEdit->Text()); };
    if (style == PlanRangeStyle)
        return PanelPlanLine(style, false,
                             form.IsDateField(panel.Name()) ? form.DateConditionText(&panel) : typedRange(), {});
    if (style == PlanListStyle) return PanelPlanLine(style, false, {}, form.ListText(&panel));
    if (style == PlanChoiceStyle) {
        // A user choice of a range saves the typed texts as they stand and no list; otherwise only
        // the list is saved.
        const bool range = panel.UserChoice();
        return PanelPlanLine(style, range, range ? typedRange() : std::string(),
                             range ? std::string() : form.ListText(&panel));
    }
    return style;
}

void ApplyPanelLine(TfrmBaseGene& form, TSelectPanel& panel, const std::string& line) {
    // The inverse of PanelLine; a line of an unknown style changes nothing.
    const std::string style = Field(line, 1);
    if (style == PlanRangeStyle) {
        std::string begin = Field(line, 2), end = Field(line, 3);
        // The mask goes on before the texts, and the plan's "yyyymmdd" dates are put in the user's
        // date format.
        if (form.IsDateField(panel.Name())) {
            panel.SetEditMask(form.DateMask());
            begin = ShownDate(form, begin);
            end = ShownDate(form, end);
        }
        panel.BeginEdit->SetText(begin);
        panel.FinalEdit->SetText(end);
    } else if (style == PlanListStyle) {
        // A list that does not read throws, so ApplyPlan stops at this panel.
        if (!form.ListFromText(&panel, line, 2)) throw Exception("parse spSaveValue error");
    } else if (style == PlanChoiceStyle) {
        const std::string choice = Field(line, 2);
        // UserChoice is set through its published enumeration property, so the choice text must be
        // one of its names or EPropertyError is thrown.
        const PropInfo* prop = GetPropInfo(&panel, "UserChoice");
        if (!prop) throw EPropertyError("Unknown property: UserChoice");
        SetOrdProp(panel, *prop, ReadEnumValue(*prop, choice));
        // Only "True" reads the range from fields 3 and 4; any other choice reads the list from
        // field 3.
        if (choice != "True") {
            form.ListFromText(&panel, line, 3);  // a list that does not read stays empty
        } else {
            panel.BeginEdit->SetText(Field(line, 3));
            panel.FinalEdit->SetText(Field(line, 4));
        }
    }
}

}  // namespace

// ---- saving --------------------------------------------------------------------

std::string TfrmBaseGene::PlanValue(const std::string& entry) {
    // An entry that does not split or names no component of the form saves an empty value.
    const std::optional<TPlanEntry> split = SplitPlanEntry(entry);
    TComponent* component = split ? FindComponent(split->Component) : nullptr;
    if (!component) return {};
    const PropInfo* prop = GetPropInfo(component, split->Property);
    if (!prop) {
        // Without a property of that name a combo box saves its item index; any other component
        // saves nothing.
        const auto* combo = dyn_cast<TCustomComboBox>(component);
        return combo ? std::to_string(combo->ItemIndex()) : std::string();
    }
    std::string value;
    switch (prop->Kind) {
    case TypeKind::Integer:
    case TypeKind::Char:
    // Ordinal kinds, sets included, are saved as their number.
    case TypeKind::Set: value = std::to_string(GetOrdProp(*component, *prop)); break;
    // Enumerations are saved by name, which ApplyPlanValue reads back with ReadEnumValue.
    case TypeKind::Enumeration: value = GetEnumName(*prop, GetOrdProp(*component, *prop)); break;
    case TypeKind::Float: value = Variant(GetFloatProp(*component, *prop)).ToString(); break;
    case TypeKind::String:
        value = IsDateField(component->Name()) ? DateConditionText(dyn_cast<TControl>(component))
                                               : GetStrProp(*component, *prop);
        break;
    // Other property kinds save an empty value.
    default: break;
    }
    auto* panel = dyn_cast<TSelectPanel>(component);
    // For a panel the property's value is its style, and PanelLine builds the whole line from it.
    return panel ? PanelLine(*this, *panel, value) : value;
}

std::string TfrmBaseGene::PlanValueText(const std::string& controlList) {
    std::string values;
    for (TPlanReader list(controlList); !list.AtEnd();) {
        // Every entry takes one line, an empty one too, so the nth line belongs to the nth entry
        // as ApplyPlan reads them.
        values += PlanValue(list.NextEntry());
        values += PlanLineEnd;
    }
    return values;
}

// The control list stored is the one the values were read from, so the two
// texts of a plan always belong together.
bool TfrmBaseGene::SavePlan(const std::string& controlList, const std::string& planName, bool replace) {
    // Cleared first, so the result is true only when the server returns no error text and nothing
    // throws.
    PlanError.clear();
    try {
        const std::string values = PlanValueText(controlList);
        // The plan name and the values pass through UIToData; today is written in year-first
        // format 1 with no separator.
        const Variant plan = VarArrayOf(
            {ZbConverter->UIToData(Variant(planName)), Variant(UserID), Variant(DateToOrderText(1, "", Today())),
             Variant(ProgramCode), Variant(controlList), ZbConverter->UIToData(Variant(values)), Variant(replace)});
        PlanError = VarToStr(AppServer.Call("InsertConTable", {plan}));
    } catch (const std::exception& e) {
        // A message-less exception gets a text of its own, so a failure never leaves PlanError
        // empty.
        PlanError = *e.what() ? e.what() : "the plan could not be saved";
    }
    return PlanError.empty();
}

std::string TfrmBaseGene::DateConditionText(TControl* control) {
    if (!control) throw EInvalidOperation("a date condition needs a control");
    std::string definition;
    for (int i = 0; i < DateConditions->Count(); ++i) {
        // The first definition whose name field matches the control's name, ignoring case, is
        // used.
        if (!SameText(ConditionField(DateConditions->Strings(i), condfield::Name), control->Name())) continue;
        definition = DateConditions->Strings(i);
        break;
    }
    // A control without a definition keeps its date as it stands.
    const bool range = definition.empty() ? isa<TSelectPanel>(control) : IsRangeCondition(definition);
    if (!range) {
        auto* edit = dyn_cast<TCustomEdit>(control);
        if (!edit) throw EInvalidOperation(control->Name() + " holds no single date");
        // The shown date is normalized to "yyyymmdd" and moved only when the definition's first
        // side moves.
        const std::string date = NormalizeDate(edit->Text());
        return SideMoves(definition, condfield::Moves) ? MovedDate(date, definition, condfield::Moves) : date;
    }
    auto* panel = dyn_cast<TSelectPanel>(control);
    if (!panel) throw EInvalidOperation(control->Name() + " holds no date range");
    std::string begin = NormalizeDate(panel->BeginEdit->Text()), end = NormalizeDate(panel->FinalEdit->Text());
    // The begin side moves by the Moves fields, the end side by the EndMoves fields; an empty side
    // stays empty and unmoved.
    if (!begin.empty() && SideMoves(definition, condfield::Moves))
        begin = MovedDate(begin, definition, condfield::Moves);
    if (!end.empty() && SideMoves(definition, condfield::EndMoves))
        end = MovedDate(end, definition, condfield::EndMoves);
    return PlanRangeText(begin, end);
}

std::string TfrmBaseGene::ListText(TSelectPanel* panel) {
    if (!panel) return {};
    TListRows rows;
    // One row per list item, cut back by PlanRow to its last filled sub-item.
    for (const TListItem* item : panel->Items()->List()) rows.push_back(PlanRow(*item));
    return PlanListText(rows);
}

// ---- opening ---------------------------------------------------------------------

bool TfrmBaseGene::ListFromText(TSelectPanel* panel, const std::string& line, int field) {
    try {
        // The list is cleared before parsing, so on false it no longer holds its earlier rows.
        panel->ListView->ClearRows();
        for (const auto& row : PlanListRows(line, field)) panel->ListView->AddRow(row);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmBaseGene::ApplyPlanValue(TComponent& component, const std::string& property, const std::string& line) {
    const PropInfo* prop = GetPropInfo(&component, property);
    // Without a property of that name a combo box takes the line as its item index; any other
    // component is passed over but still counts as set.
    if (!prop) {
        if (auto* combo = dyn_cast<TCustomComboBox>(&component)) combo->SetItemIndex(ReadInteger(line));
        return true;
    }
    switch (prop->Kind) {
    case TypeKind::Integer:
    case TypeKind::Char:
    case TypeKind::Set: SetOrdProp(component, *prop, ReadInteger(line)); return true;
    case TypeKind::Enumeration: SetOrdProp(component, *prop, ReadEnumValue(*prop, line)); return true;
    case TypeKind::Float: SetFloatProp(component, *prop, Variant(line).ToFloat()); return true;
    case TypeKind::String:
        if (!IsDateField(component.Name())) {
            SetStrProp(component, *prop, line);
            return true;
        }
        // On a date field the mask goes on before the text, which turns the plan's "yyyymmdd" into
        // the user's format.
        SetStrPropByName(&component, "EditMask", DateMask());
        SetStrProp(component, *prop, ShownDate(*this, line));
        return true;
    // False only for property kinds a plan does not carry; ApplyPlan then skips AfterApplyValue.
    default: return false;
    }
}

// The first value that does not go in ends the opening; the ones before it
// stay. An entry whose property a plan cannot carry is passed over.
bool TfrmBaseGene::ApplyPlan(const std::string& controlList, const std::string& valueText) {
    TPlanReader list(controlList), lines(valueText);
    try {
        while (!list.AtEnd()) {
            const std::optional<TPlanEntry> split = SplitPlanEntry(list.NextEntry());
            // A line is read for every entry, even one whose component is missing, so later values
            // stay with their own entries.
            const std::string line = lines.NextLine();
            TComponent* component = split ? FindComponent(split->Component) : nullptr;
            if (!component) continue;
            // BeforeApplyValue runs for every found component, panels included; AfterApplyValue
            // runs only for a non-panel value that went in.
            BeforeApplyValue(component, line);
            if (auto* panel = dyn_cast<TSelectPanel>(component)) {
                ApplyPanelLine(*this, *panel, line);
                continue;
            }
            if (ApplyPlanValue(*component, split->Property, line)) AfterApplyValue(component, line);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace zb
