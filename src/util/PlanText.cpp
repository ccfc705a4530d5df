/*
 * Reads and writes the two plan texts. TPlanReader consumes a control list or value text from the
 * front, one separator-ended piece per call. SplitPlanEntry parses one control-list entry.
 * PlanListText and PlanListRows turn list rows into #1/#4 text and back. PanelPlanLine builds a
 * selection panel's line from its style and value.
 */
#include "util/PlanText.h"

#include "platform/core/TextUtils.h"

namespace zb {

namespace {

// The parts of `text` between `separator`s, the empty one after a final
// separator included; none for an empty text.
template <class Visit>
void ForEachPart(std::string_view text, char separator, Visit visit) {
    if (text.empty()) return;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        // When no separator is left, the rest from start is visited. For "a;" the second pass
        // starts at the end and visits "", which is the empty final part.
        visit(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

}  // namespace

std::string TPlanReader::Cut(std::string_view separator) {
    const std::size_t at = rest_.find(separator);
    std::string head(rest_.substr(0, at));
    // Without the separator, substr(0, npos) makes the whole rest the head and rest_ becomes
    // empty, so AtEnd turns true. rest_ is a view, so the text given to the constructor must
    // outlive the reader.
    rest_ = at == std::string_view::npos ? std::string_view() : rest_.substr(at + separator.size());
    return head;
}

// The trim drops blanks around ";", so "a ; b" yields "a" and then "b".
std::string TPlanReader::NextEntry() { return Trim(Cut(std::string_view(&PlanEntryEnd, 1))); }

std::string TPlanReader::NextLine() { return Cut(PlanLineEnd); }

std::optional<TPlanEntry> SplitPlanEntry(std::string_view entry) {
    const std::size_t dot = entry.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // Only the first "." splits, so "grid.font.size" gives Component "grid" and Property
    // "font.size".
    TPlanEntry split{Trim(entry.substr(0, dot)), Trim(entry.substr(dot + 1))};
    if (split.Component.empty() || split.Property.empty()) return std::nullopt;
    return split;
}

std::string PlanListText(const TListRows& rows) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The #1 goes only between items, so a one-item row is its caption followed directly
            // by #4.
            if (i) text += kSubItemSep;
            text += row[i];
        }
        text += kEntryEnd;
    }
    return text;
}

TListRows PlanListRows(std::string_view line, int field) {
    const std::string list = GetDelimitedField(line, std::string_view(&kFieldSep, 1), field);
    TListRows rows;
    ForEachPart(list, kEntryEnd, [&rows](std::string_view item) {
        // Both empty items between two #4 and the empty part after the closing #4 are dropped, so
        // "x#4#4y#4" gives exactly the rows x and y.
        if (item.empty()) return;
        std::vector<std::string>& row = rows.emplace_back();
        ForEachPart(item, kSubItemSep, [&row](std::string_view part) { row.emplace_back(part); });
    });
    return rows;
}

std::string PlanRangeText(std::string_view begin, std::string_view end) {
    std::string text(begin);
    text += kFieldSep;
    text += end;
    return text;
}

std::string PanelPlanLine(std::string_view style, bool userChoiceRange, std::string_view range, std::string_view list) {
    std::string line(style);
    if (style == PlanRangeStyle) return line + kFieldSep + std::string(range);
    if (style == PlanListStyle) return line + kFieldSep + std::string(list);
    // A user-choice line carries a True/False flag before its value. For example, style
    // sp_UserChoice with a range "a#3b" gives "sp_UserChoice#3True#3a#3b".
    if (style != PlanChoiceStyle) return line;
    line += kFieldSep;
    line += userChoiceRange ? "True" : "False";
    line += kFieldSep;
    line += userChoiceRange ? range : list;
    return line;
}

}  // namespace zb
