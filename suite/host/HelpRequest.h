// CallHelp([system code, help number]): this shell has no help viewer, so a
// request for help is written as one line to the client's alert log
// "CallHelp" (Log/Alert_CallHelp_<yyyymmdd>.log below the client folder),
// where a user or a test can see which page was asked for.
#pragma once

#include "platform/core/Variant.h"

namespace zb::suite {

inline constexpr const char* kHelpLogName = "CallHelp";

// True when the request was written. Throws EOleError for a request that is
// not a list of two texts without line breaks, the first not empty.
bool RecordHelpRequest(const Variant& request);

}  // namespace zb::suite
