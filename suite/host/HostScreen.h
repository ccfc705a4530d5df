// What the shell's lookup window and date picker show when a person is at
// the screen. Without a screen they answer as in a scripted run: the rows
// that match what was typed, the day that was offered.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zb::suite {

struct TLookupRows {
    std::string Title;
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;
    bool Multi = false;
    std::string Filter;  // what the caller typed; the window opens filtered by it
};

class THostScreen {
public:
    virtual ~THostScreen() = default;
    // The indexes of the rows the person picked; empty optional when cancelled.
    virtual std::optional<std::vector<size_t>> PickRows(const TLookupRows& rows) = 0;
    // The day picked as "yyyymmdd" from `proposal` on; empty optional when cancelled.
    virtual std::optional<std::string> PickDay(const std::string& proposal) = 0;
};

}  // namespace zb::suite
