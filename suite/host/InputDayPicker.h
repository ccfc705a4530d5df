// The shell's date picker. A scripted run tells it beforehand which days to
// pick (or to cancel), one answer per call; then, with a person at the
// screen, the person picks; without one, nobody can pick a day, so the
// picker confirms the day it was offered.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include <memory>

#include "HostScreen.h"
#include "platform/core/Variant.h"

namespace zb::suite {

class TInputDayPicker {
public:
    // The picked day as "yyyymmdd", or the empty text for a cancelled pick:
    // the next scripted answer while there is one, otherwise `proposal`
    // when it is a real "yyyymmdd" day, otherwise cancelled.
    std::string Pick(std::string_view proposal);

    // Replaces the script: one text or a list of texts, each a "yyyymmdd"
    // day or the empty text (cancel). Throws EOleError for anything else and
    // then keeps the script it had.
    void SetScript(const Variant& answers);
    // The answers not used yet, as a list (an empty list when none).
    Variant Script() const;
    // The screen a person picks on; null for none.
    void SetScreen(std::shared_ptr<THostScreen> screen) { screen_ = std::move(screen); }

private:
    std::deque<std::string> script_;
    std::shared_ptr<THostScreen> screen_;
};

// True for eight digits that make a real calendar day from 17530101 on.
bool IsYmdDay(std::string_view text);

}  // namespace zb::suite
