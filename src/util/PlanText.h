// PlanText: the grammar of a condition plan's two texts. The control list
// names each control and the property that carries its value
// ("edCust.text;chkAll.checked;sp02.style;"); the value text holds one line
// per entry, each ended by CR LF. A selection panel's line is its style's name
// and its value joined by #3; a list is its rows, each the caption and its
// sub-items joined by #1 and closed by #4 (kFieldSep, kSubItemSep, kEntryEnd).
// Every separator lies below code 32, so nothing here depends on the code
// page the texts travel in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/JobParams.h"
#include "util/LibStrs.h"

namespace zb {

inline constexpr std::string_view PlanLineEnd = "\r\n";
inline constexpr char PlanEntryEnd = ';';

// The style names a selection panel's line starts with.
inline constexpr std::string_view PlanRangeStyle = "sp_Range";
inline constexpr std::string_view PlanListStyle = "sp_Discrete";
inline constexpr std::string_view PlanChoiceStyle = "sp_UserChoice";

// One entry of a control list: the component's name and the property's.
struct TPlanEntry {
    std::string Component, Property;
};

// Reads a control list entry by entry and a value text line by line, from
// the front; both run out into empty texts.
class TPlanReader {
public:
    explicit TPlanReader(std::string_view text) : rest_(text) {}
    bool AtEnd() const { return rest_.empty(); }
    // The next entry of a control list, cut at ";" and trimmed.
    std::string NextEntry();
    // The next line of a value text, cut at CR LF.
    std::string NextLine();

private:
    std::string Cut(std::string_view separator);
    std::string_view rest_;
};

// "Name.property" split at its first "." (both parts trimmed); nullopt
// without a "." or with either part empty.
std::optional<TPlanEntry> SplitPlanEntry(std::string_view entry);

// A list's text: each row's caption, its sub-items after #1, then #4.
std::string PlanListText(const TListRows& rows);
// The rows of the list text in field `field` (by #3) of `line`; an item
// between two #4 that is empty gives no row.
TListRows PlanListRows(std::string_view line, int field);

// The line of a selection panel: its style's name followed by its value.
// `range` is the range part (begin #3 end, or a date control's condition
// text), `list` the list text; a user-choice panel says which it holds. A
// style name the grammar does not know stays alone.
std::string PanelPlanLine(std::string_view style, bool userChoiceRange, std::string_view range, std::string_view list);
// Begin and end of a range as a line's range part.
std::string PlanRangeText(std::string_view begin, std::string_view end);

}  // namespace zb
