// The lookup window and the date picker a host shows a person: rows to pick
// from (one, or any number), filtered as the person types; and a calendar.
// Plain values in and out, so any host can put them behind its services.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zb::view {

struct TLookupRequest {
    std::string Title;
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;
    bool Multi = false;  // check any number of rows; otherwise pick one
    std::string Filter;  // the filter it opens with: rows holding it in any column
};

// The indexes of the rows picked (in row order); empty optional when cancelled.
std::optional<std::vector<size_t>> PickRows(const TLookupRequest& request);

// Whether `row` holds `filter` in any column, without regard to the case of
// Latin letters; an empty filter matches every row.
bool RowMatches(const std::vector<std::string>& row, const std::string& filter);

// The day picked as "yyyymmdd", starting at `proposal` ("yyyymmdd", or today
// when it is none); empty optional when cancelled.
std::optional<std::string> PickDay(const std::string& proposal, const std::string& title);

}  // namespace zb::view
