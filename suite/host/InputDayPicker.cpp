/*
 * The date picker's answers come from three sources in order. SetScript validates a list of
 * answers up front and stores it, and each Pick takes the next stored answer. Once the answers are
 * used up, Pick asks the screen if there is one; otherwise it confirms the offered day if that day
 * is valid.
 */
#include "InputDayPicker.h"

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"
#include "util/LibStrs.h"

namespace zb::suite {

bool IsYmdDay(std::string_view text) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // The digit check runs first, so IsValidYmd only ever sees eight digits.
    return IsValidYmd(text);
}

std::string TInputDayPicker::Pick(std::string_view proposal) {
    if (!script_.empty()) {
        // A scripted answer is returned as stored, already trimmed and checked. It may be the
        // empty text (a cancel), and the proposal is then ignored.
        std::string answer = script_.front();
        script_.pop_front();
        return answer;
    }
    std::string day = Trim(proposal);
    // The screen is only offered the trimmed proposal when it is a valid day; otherwise it gets
    // the empty text. A cancel on the screen comes back as the empty text.
    if (screen_) return screen_->PickDay(IsYmdDay(day) ? day : std::string()).value_or(std::string());
    return IsYmdDay(day) ? day : std::string();
}

void TInputDayPicker::SetScript(const Variant& answers) {
    std::vector<Variant> items;
    if (VarIsArray(answers)) {
        if (VarArrayDimCount(answers) != 1) throw EOleError("the date picker's answers must be a list of texts");
        for (std::int32_t i = VarArrayLowBound(answers, 1); i <= VarArrayHighBound(answers, 1); ++i)
            items.push_back(answers[i]);
    } else if (!VarIsEmpty(answers) && !VarIsNull(answers)) {
        items.push_back(answers);
    }
    std::deque<std::string> script;
    for (const Variant& item : items) {
        // A non-text item becomes "?", which fails IsYmdDay and throws. A text of only spaces
        // trims to empty and counts as a cancel.
        std::string day = item.IsText() ? Trim(item.Text()) : "?";
        if (!day.empty() && !IsYmdDay(day))
            throw EOleError("a date picker answer is a day \"yyyymmdd\" or the empty text (cancel), not \"" +
                            VarToStr(item) + "\"");
        script.push_back(day);
    }
    // The new script is built in a local and only assigned here, so a throw part-way leaves
    // script_ unchanged.
    script_ = std::move(script);
}

Variant TInputDayPicker::Script() const { return VarArrayOf(std::vector<Variant>(script_.begin(), script_.end())); }

}  // namespace zb::suite
