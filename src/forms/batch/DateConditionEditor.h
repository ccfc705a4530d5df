// TDateConditionEditor: how the user edits the date conditions of a job in
// their controls — a list of conditions, and for the selected one either a
// moving single date or the moving begin and end of a range. The periodic page
// and the plan date-condition dialog both edit their definitions this way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/JobParams.h"

namespace zb {

class TBitCheckBox;
class TComboBox;
class TControl;
class TCustomEdit;
class TObject;
class TPanel;
class TStringList;

// The controls of one moving date: whether it moves, count, unit (weeks or
// months), mode (plus or minus days, first or last day) and days.
struct TShiftControls {
    TBitCheckBox* Moves = nullptr;
    TCustomEdit* Count = nullptr;
    TComboBox* Unit = nullptr;
    TComboBox* Mode = nullptr;
    TCustomEdit* Days = nullptr;
};

class TDateConditionEditor {
public:
    // `definitions` is parallel to the items of `conditions`; `editing` is
    // the form's flag that the user has entered a condition control.
    TDateConditionEditor(TComboBox& conditions, TPanel& singlePanel, TPanel& rangePanel, TShiftControls single,
                         TShiftControls begin, TShiftControls end, const std::unique_ptr<TStringList>& definitions,
                         bool& editing);

    // How the form stores the selected definition; StoreSelected unless set.
    std::function<void()> Store;

    // The definition of the selected item; empty when none.
    std::string Selected() const;
    TDateShift SingleShift() const { return ShiftOf(single_); }
    TDateShift BeginShift() const { return ShiftOf(begin_); }
    TDateShift EndShift() const { return ShiftOf(end_); }

    // Selects the first condition and lets the list's change handler show
    // it; false when there is none.
    bool SelectFirst();
    // Shows the selected definition in its controls. Loading is no editing:
    // the controls' change handlers store nothing until the user enters one.
    void Load();
    // A moving switch was clicked: its controls follow it; `byUser` when the
    // switch itself was clicked, which stores the definition.
    void SingleClicked(bool byUser);
    void BeginClicked(bool byUser);
    void EndClicked(bool byUser);
    // The user entered a condition control.
    void Entered() { editing_ = true; }
    // A condition control changed; stored only once the user has entered one.
    void Changed();
    // A mode changed: the days edit beside it counts for "plus or minus days" only.
    void SingleModeChanged();
    void BeginModeChanged();
    void EndModeChanged();
    // Rebuilds the selected definition from its controls; it keeps its kind,
    // its control and its value kind, and loses a slot index appended earlier.
    void StoreSelected();

    // A condition's count or days left empty or not a number becomes "0".
    static void NormalizeNumber(TObject* sender);

    // The items of the unit and mode boxes, in the order a definition
    // numbers them (ShiftWeeks.., ShiftDays..).
    static const std::vector<const char*>& UnitItems();
    static const std::vector<const char*>& ModeItems();

private:
    static TDateShift ShiftOf(const TShiftControls& side);
    void ShowShift(const TShiftControls& side, const std::string& definition, int moves);
    void DoStore();

    TComboBox& conditions_;
    TPanel& singlePanel_;
    TPanel& rangePanel_;
    TShiftControls single_, begin_, end_;
    const std::unique_ptr<TStringList>& definitions_;
    bool& editing_;
};

}  // namespace zb
