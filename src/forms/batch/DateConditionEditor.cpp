/*
 * Binds a form's date-condition controls to a list of condition definitions that is kept parallel
 * to the items of a combo box. Load reads the selected definition into one side of shift controls
 * for a single date, or two sides for a range, and shows the matching panel. Clicks, mode changes
 * and edits all reach DoStore, which calls the form's Store callback if one is set and
 * StoreSelected otherwise. Change handlers store only after Entered has set the shared editing
 * flag, and Load clears that flag before it fills the controls.
 */
#include "forms/batch/DateConditionEditor.h"

#include "controls/BtChkBox.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/core/TextUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "util/LibStrs.h"

namespace zb {

namespace {

// An item index stored in a definition.
int StoredIndex(const std::string& text) {
    // Any field that is not an integer throws, so a bad unit or mode index stops ShowShift part
    // way through; Load's catch then leaves the rest of the controls as they were.
    int index = 0;
    if (!TryStrToInt(text, index)) throw EConvertError("'" + text + "' is not a valid integer value");
    return index;
}

// The days edit beside a mode combo box counts only for "plus or minus days";
// it follows the combo box when that is switched off with its condition.
void FollowMode(const TComboBox& mode, TControl& days) { days.SetEnabled(mode.Enabled() && mode.ItemIndex() == 0); }

// The four shift controls of one side of a condition: a full date uses them
// all while the condition moves, a year-month only its count.
void EnableShift(const TShiftControls& side, const std::string& valueKind) {
    // Moves enables the count for every value kind, but unit and mode only for a full date. For
    // example, a moving year-month side gets count on, unit and mode off, and days off through
    // FollowMode.
    const bool moves = side.Moves->Checked(), fullDate = valueKind == FullDateValue;
    side.Count->SetEnabled(moves);
    side.Unit->SetEnabled(moves && fullDate);
    side.Mode->SetEnabled(moves && fullDate);
    // Runs after Mode's enabled state is set, because the days edit is derived from it.
    FollowMode(*side.Mode, *side.Days);
}

}  // namespace

// The definitions are held through a reference to the owner's unique_ptr, so the editor sees
// whatever list the owner holds at each call; Selected checks it for null.
TDateConditionEditor::TDateConditionEditor(TComboBox& conditions, TPanel& singlePanel, TPanel& rangePanel,
                                           TShiftControls single, TShiftControls begin, TShiftControls end,
                                           const std::unique_ptr<TStringList>& definitions, bool& editing)
    : conditions_(conditions),
      singlePanel_(singlePanel),
      rangePanel_(rangePanel),
      single_(single),
      begin_(begin),
      end_(end),
      definitions_(definitions),
      editing_(editing) {}

std::string TDateConditionEditor::Selected() const {
    const int i = conditions_.ItemIndex();
    // No selection (-1), an index past the list or a null list all give "", which Load and
    // StoreSelected treat as nothing to show or store.
    if (!definitions_ || i < 0 || i >= definitions_->Count()) return {};
    return definitions_->Strings(i);
}

// Count and days are taken as raw text; only unit and mode are indices.
TDateShift TDateConditionEditor::ShiftOf(const TShiftControls& side) {
    return {side.Moves->Checked(), side.Count->Text(), side.Unit->ItemIndex(), side.Mode->ItemIndex(),
            side.Days->Text()};
}

void TDateConditionEditor::DoStore() {
    if (Store)
        Store();
    else
        StoreSelected();
}

// One side's switch first (its controls follow it), then its numbers.
void TDateConditionEditor::ShowShift(const TShiftControls& side, const std::string& definition, int moves) {
    // The side moves only for "Y". EndClicked, reached below for the end side, may force the unit
    // to months; the stored unit read two steps later then overwrites that.
    side.Moves->SetChecked(ConditionField(definition, moves) == "Y");
    // Identity decides which click handler applies; false keeps it from storing while loading.
    if (&side == &single_) SingleClicked(false);
    if (&side == &begin_) BeginClicked(false);
    if (&side == &end_) EndClicked(false);
    side.Count->SetText(ConditionField(definition, moves + 1));
    side.Unit->SetItemIndex(StoredIndex(ConditionField(definition, moves + 2)));
    side.Mode->SetItemIndex(StoredIndex(ConditionField(definition, moves + 3)));
    side.Days->SetText(ConditionField(definition, moves + 4));
    // Repeated because the mode index changed after the click handler last set the days edit.
    FollowMode(*side.Mode, *side.Days);
}

void TDateConditionEditor::Load() {
    // Cleared so the change events fired while the controls fill do not store a half-loaded
    // definition.
    editing_ = false;
    try {
        const std::string definition = Selected();
        // An empty selection leaves both panels as they are.
        if (definition.empty()) return;
        if (!IsRangeCondition(definition)) {
            rangePanel_.SetVisible(false);
            ShowShift(single_, definition, condfield::Moves);
        } else {
            rangePanel_.SetVisible(true);
            ShowShift(begin_, definition, condfield::Moves);
            // The end side reads its five fields from the EndMoves offset instead of Moves.
            ShowShift(end_, definition, condfield::EndMoves);
        }
        singlePanel_.SetVisible(!rangePanel_.Visible());
        // Rewrites the selected definition from the controls just filled; an exception earlier
        // skips this step.
        DoStore();
    } catch (const std::exception&) {
        // A definition that does not read leaves the controls as far as they got.
    }
}

void TDateConditionEditor::SingleClicked(bool byUser) {
    // A single condition takes its kind from ValueKind, while both range sides use RangeValueKind.
    EnableShift(single_, ConditionField(Selected(), condfield::ValueKind));
    if (byUser) DoStore();
}

void TDateConditionEditor::BeginClicked(bool byUser) {
    EnableShift(begin_, ConditionField(Selected(), condfield::RangeValueKind));
    if (byUser) DoStore();
}

void TDateConditionEditor::EndClicked(bool byUser) {
    const std::string kind = ConditionField(Selected(), condfield::RangeValueKind);
    EnableShift(end_, kind);
    // Year-month ends are set to ShiftMonths each time, even when the user did not change the
    // unit.
    if (kind != FullDateValue) end_.Unit->SetItemIndex(ShiftMonths);  // a year-month moves by months
    if (byUser) DoStore();
}

void TDateConditionEditor::Changed() {
    if (editing_) DoStore();
}

void TDateConditionEditor::SingleModeChanged() {
    FollowMode(*single_.Mode, *single_.Days);
    Changed();
}

void TDateConditionEditor::BeginModeChanged() {
    FollowMode(*begin_.Mode, *begin_.Days);
    Changed();
}

void TDateConditionEditor::EndModeChanged() {
    FollowMode(*end_.Mode, *end_.Days);
    Changed();
}

void TDateConditionEditor::StoreSelected() {
    // The name, range-ness and value kind come from the old string; only the shifts come from the
    // controls.
    const std::string old = Selected();
    if (old.empty()) return;
    const std::string name = ConditionField(old, condfield::Name);
    const bool range = IsRangeCondition(old);
    const std::string rebuilt =
        range ? RangeCondition(name, BeginShift(), EndShift(), ConditionField(old, condfield::RangeValueKind))
              : SingleCondition(name, SingleShift(), ConditionField(old, condfield::ValueKind));
    // Uses the same combo index that Selected read, so the rebuilt string replaces the old one in
    // place.
    definitions_->SetStrings(conditions_.ItemIndex(), rebuilt);
    rangePanel_.SetVisible(range);
    singlePanel_.SetVisible(!range);
}

void TDateConditionEditor::NormalizeNumber(TObject* sender) {
    auto* edit = dyn_cast<TCustomEdit>(sender);
    // StrToIntDef gives 0 for "", "abc" and " 00 " alike, so each becomes "0"; a non-zero number
    // keeps its typed text, and senders that are not edits are ignored.
    if (edit && StrToIntDef(Trim(edit->Text()), 0) == 0) edit->SetText("0");
}

bool TDateConditionEditor::SelectFirst() {
    if (conditions_.Items()->Count() == 0) return false;
    // Sets the index, then calls OnChange directly so the form's change handler loads the first
    // item.
    conditions_.SetItemIndex(0);
    conditions_.OnChange(&conditions_);
    return true;
}

const std::vector<const char*>& TDateConditionEditor::UnitItems() {
    // The order matters: a definition stores the index into this list, and every unit box shares
    // the same static list.
    static const std::vector<const char*> items = {"周", "月"};
    return items;
}

const std::vector<const char*>& TDateConditionEditor::ModeItems() {
    static const std::vector<const char*> items = {"加/减", "第一天", "最后一天"};
    return items;
}

}  // namespace zb
