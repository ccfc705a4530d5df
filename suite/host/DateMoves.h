// DateMoves: how the shell's --move says a date condition moves (with every
// run of a periodic job, or when a plan is saved), and the user's hands that
// set it on the page or in the dialog where the conditions are edited.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Forms.h"

namespace zb::suite {

// How one side of a date condition moves: not at all ("keep"), or COUNT
// weeks or months from the date, then the first or last day of that week or
// month, or DAYS more ("-1m:first", "0w:+3").
struct TMoveRule {
    enum class TAdjust { Days, FirstDay, LastDay };
    bool Keep = true;
    int Count = 0;
    bool Months = false;
    TAdjust Adjust = TAdjust::Days;
    int Days = 0;
};
std::optional<TMoveRule> ParseMoveRule(std::string_view text);

// NAME=RULE for a single date, NAME=FROM,TO for a range.
struct TDateMove {
    std::string Name;
    std::vector<TMoveRule> Rules;  // one, or two for a range (from, to)
};
// The move of a --move value, or the error line when it does not read.
std::optional<std::string> ParseMove(const std::string& value, TDateMove& move);
extern const char* const MoveUsage;

// The controls a form edits its date conditions in.
struct TShiftNames {
    const char *Check, *Count, *Unit, *Mode, *Days;
};
struct TConditionNames {
    const char* Conditions;  // the combo box of the conditions
    const char* RangePanel;  // shown for a range
    TShiftNames Single, Begin, End;
};
extern const TConditionNames PeriodicPageConditions;
extern const TConditionNames PlanDialogConditions;

// Chooses the condition of the control `move.Name` (by its caption, or that
// text itself) and sets its rules, as the user would; EStopped when the form
// has no such condition or its kind does not fit the rules.
void MoveCondition(TCustomForm& form, const TConditionNames& names, const TDateMove& move);

}  // namespace zb::suite
