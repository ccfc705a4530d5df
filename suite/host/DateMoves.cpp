/*
 * Turns a --move value into one or two TMoveRule values and applies them to a form's
 * date-condition controls through the FormSteps actions. ParseMove splits NAME=RULE[,RULE] at the
 * first '=' and at each comma, and ParseMoveRule reads each rule. MoveCondition then picks the
 * named condition, checks that the form's range panel agrees with the number of rules, and sets
 * each side with MoveSide. The two TConditionNames tables hold the control names of the periodic
 * page and of the plan dialog, so the same code drives both forms.
 */
#include "DateMoves.h"

#include <charconv>

#include "FormSteps.h"
#include "platform/core/TextUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/StdCtrls.h"

namespace zb::suite {

// The base error line; ParseMove returns it alone, or with the rejected rule appended.
const char* const MoveUsage =
    "--move needs NAME=RULE or NAME=FROM,TO, each RULE keep or COUNT followed by w or m, a colon and first, last "
    "or a number of days (for example -1m:first)";

// Each side lists its controls in TShiftNames order: check box, count edit, unit combo, mode
// combo, days edit.
const TConditionNames PeriodicPageConditions = {"cbocondition",
                                                "pnSp",
                                                {"edChangeDate", "seDay1", "cboDay1", "cboDay2", "seDay2"},
                                                {"spChangeDate_B", "seDay_B1", "cboDay_B1", "cboDay_B2", "seDay_B2"},
                                                {"spChangeDate_E", "seDay_E1", "cboDay_E1", "cboDay_E2", "seDay_E2"}};
// Same layout as PeriodicPageConditions with the plan dialog's control names; the range panel name
// is the same in both tables.
const TConditionNames PlanDialogConditions = {
    "cbodatecondition",
    "pnSp",
    {"edSetDate", "seSetDay1", "cboSetDay1", "cboSetDay2", "seSetDay2"},
    {"spDate_B", "seSetDay_B1", "cboSetDay_B1", "cboSetDay_B2", "seSetDay_B2"},
    {"spDate_E", "seSetDay_E1", "cboSetDay_E1", "cboSetDay_E2", "seSetDay_E2"}};

namespace {

// A whole number within min..max, with an optional sign.
std::optional<int> SignedNumber(std::string_view text, int min, int max) {
    // The '+' is dropped because std::from_chars accepts a leading '-' but not '+', so "+3" is
    // read as "3".
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    // The six-character cap bounds the text before conversion; an empty text, including a lone
    // "+", fails.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters, so "3x" fails rather than reading as 3, and so
    // does any value outside min..max.
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// The check box is on for a side that moves, so "keep" clears it and touches nothing else. The
// unit combo takes index 0 for weeks and 1 for months, and the mode combo takes the TAdjust value
// as its index (Days 0, FirstDay 1, LastDay 2), so the combo items have to be in that order.
void MoveSide(TCustomForm& form, const TShiftNames& side, const TMoveRule& rule) {
    SetCheck(form, side.Check, !rule.Keep);
    if (rule.Keep) return;
    Type(form, side.Count, std::to_string(rule.Count));
    Pick(form, side.Unit, rule.Months ? 1 : 0);
    Pick(form, side.Mode, static_cast<int>(rule.Adjust));
    if (rule.Adjust == TMoveRule::TAdjust::Days) Type(form, side.Days, std::to_string(rule.Days));
}

// The condition item of a control: the item showing its caption, or the
// item of that text itself.
int ConditionItem(TCustomForm& form, const char* conditions, const std::string& name) {
    const auto& items = *Find<TCustomComboBox>(form, conditions).Items();
    std::string caption = name;
    // A dialog edits the conditions of the job form that owns it.
    TComponent* control = form.FindComponent(name);
    if (!control && form.Owner()) control = form.Owner()->FindComponent(name);
    // Only a published Caption property replaces the name; otherwise the name is the only text
    // tried.
    if (control && IsPublishedProp(control, "Caption")) caption = VarToStr(GetPropValue(*control, "Caption"));
    // The caption is tried against every item before the raw name is, so a caption match wins even
    // when another item equals the name.
    for (const std::string& text : {caption, name})
        for (int i = 0; i < items.Count(); ++i)
            if (items.Strings(i) == text) return i;
    throw EStopped("the job has no moving date condition " + name);
}

}  // namespace

// Reads COUNT, the unit letter, ':' and the adjustment. For example, "-1m:first" has its colon at
// 3, unit 'm', count "-1" giving -1, and adjust FirstDay. "keep" returns the default TMoveRule,
// whose Keep is true.
std::optional<TMoveRule> ParseMoveRule(std::string_view text) {
    if (text == "keep") return TMoveRule{};
    const std::size_t colon = text.find(':');
    // Requiring colon >= 2 means at least one character of count stands before the unit letter.
    if (colon == std::string_view::npos || colon < 2) return std::nullopt;
    TMoveRule rule;
    rule.Keep = false;
    const char unit = text[colon - 1];
    if (unit != 'w' && unit != 'm') return std::nullopt;
    rule.Months = unit == 'm';
    // The count, which may carry a sign, is limited to -99..99.
    const auto count = SignedNumber(text.substr(0, colon - 1), -99, 99);
    if (!count) return std::nullopt;
    rule.Count = *count;
    const std::string_view adjust = text.substr(colon + 1);
    if (adjust == "first") {
        rule.Adjust = TMoveRule::TAdjust::FirstDay;
    } else if (adjust == "last") {
        rule.Adjust = TMoveRule::TAdjust::LastDay;
    } else {
        // Anything but first or last must be a signed day count within -999..999; for example "+3"
        // gives Days 3, with Adjust left as Days.
        const auto days = SignedNumber(adjust, -999, 999);
        if (!days) return std::nullopt;
        rule.Days = *days;
    }
    return rule;
}

// Returns nullopt on success and the error line otherwise; on error `move` may already be partly
// filled.
std::optional<std::string> ParseMove(const std::string& value, TDateMove& move) {
    const std::size_t eq = value.find('=');
    // The name before the first '=' must not be empty; everything after it is rules.
    if (eq == std::string::npos || eq == 0) return MoveUsage;
    // Resets the rules so that a reused TDateMove keeps none from before.
    move = {value.substr(0, eq), {}};
    const std::string_view rules = std::string_view(value).substr(eq + 1);
    for (std::size_t start = 0;;) {
        const std::size_t comma = rules.find(',', start);
        // When no comma follows, the substring length is npos and takes the rest. An empty piece,
        // such as one left by a trailing comma, fails in ParseMoveRule.
        const std::string text(rules.substr(start, comma == std::string_view::npos ? comma : comma - start));
        const auto rule = ParseMoveRule(text);
        if (!rule) return std::string(MoveUsage) + ", not \"" + text + "\"";
        move.Rules.push_back(*rule);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // Three or more rules are rejected only after all of them parse, and give the plain usage
    // line.
    if (move.Rules.size() > 2) return MoveUsage;
    return std::nullopt;
}

// The condition is picked first because the range panel's visibility, read next, is taken to show
// whether that condition is a range.
void MoveCondition(TCustomForm& form, const TConditionNames& names, const TDateMove& move) {
    Pick(form, names.Conditions, ConditionItem(form, names.Conditions, move.Name));
    const bool range = Find<TControl>(form, names.RangePanel).Visible();
    // One rule needs a hidden panel and two need a visible one; on a mismatch the stop message
    // gives the form of --move that would fit.
    if (range != (move.Rules.size() == 2))
        throw EStopped(move.Name + (range ? " is a date range: --move " + move.Name + "=FROM,TO"
                                          : " is a single date: --move " + move.Name + "=RULE"));
    if (!range) return MoveSide(form, names.Single, move.Rules[0]);
    MoveSide(form, names.Begin, move.Rules[0]);
    MoveSide(form, names.End, move.Rules[1]);
}

}  // namespace zb::suite
