// JobParamsText: a job parameter array in words, for a person reading what a
// job was queued with — the program and who submitted it, when it runs, who
// is told, each option slot with its caption and value, and a periodic job's
// schedule and moving dates.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Variant.h"

namespace zb {

// One line each; a part the array lacks is left out, a value of an
// unexpected shape is shown as its JSON.
std::vector<std::string> DescribeJobParams(const Variant& params);

// An option value: a text as it is, a range "from .. to" (an open side as
// "..."), a list as its entries separated by ", " (each entry's caption).
std::string DescribeOptionValue(const Variant& value);

// A period record and its cycle range: "every 2 weeks on Friday".
std::string DescribePeriod(const Variant& period);

}  // namespace zb
