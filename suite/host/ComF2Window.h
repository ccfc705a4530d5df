// Com_F2Window: the host's lookup window, stored phrases and date picker.
// Without a screen nobody picks from the window, so a lookup answers the
// rows that match what the caller typed:
//
//   F2GetData(query)  query: [0 table, 1 key, 2 arguments, 3 multi selection,
//                     4 filter text, 5 company ID, 6 company database, ...]
//                     -> rows (arrays: code, then descriptions), all matching
//                     rows for a multi selection, the first for a single one;
//                     Null when nothing matches. The filter matches any part
//                     of the code or the name, without regard to the case of
//                     Latin letters; an empty filter matches every row. In a
//                     scripted run a single selection picks the row of the
//                     next scripted code instead (Null for the empty text,
//                     which cancels, or a code no matching row has).
//   GetPhrase(user, company database, window) -> the user's stored phrase
//   ShowInputDay([Minguo years, "yyyymmdd", company database]) -> the picked
//                     day "yyyymmdd", or the empty text when cancelled
//
// With a screen, a person picks: the lookup window lists every row of the
// table, filtered at first by what the caller typed, and answers the rows
// picked (Null when cancelled or none); the date picker is a calendar.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "HostScreen.h"
#include "InputDayPicker.h"
#include "SuiteDatabase.h"
#include "platform/core/Dispatch.h"

namespace zb::suite {

// The codes a scripted run has the lookup window pick, one per single selection.
class TLookupPicks {
public:
    // The next code, the empty text for a cancelled pick; none when the
    // script is used up.
    std::optional<std::string> Next();
    // Replaces the script: one text or a list of texts. Throws EOleError for
    // anything else and then keeps the script it had.
    void SetScript(const Variant& codes);
    Variant Script() const;

private:
    std::deque<std::string> script_;
};

// `owner`: the host object, kept alive while the service object lives;
// `screen`: null without a person at the screen.
DispatchPtr NewF2Window(std::shared_ptr<TSuiteDatabase> db, std::shared_ptr<TInputDayPicker> picker,
                        std::shared_ptr<TLookupPicks> picks, DispatchPtr owner,
                        std::shared_ptr<THostScreen> screen = nullptr);

}  // namespace zb::suite
