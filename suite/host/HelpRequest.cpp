/*
 * Checks a CallHelp argument and writes it to the help alert log as one line. RecordHelpRequest
 * accepts only a one-dimensional, two-element array of values that are not arrays. It trims both
 * values, rejects empty text or control characters with the same usage error, and returns what
 * WriteAlertLog returns.
 */
#include "HelpRequest.h"

#include <string>

#include "env/AlertLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"

namespace zb::suite {

namespace {

// One request is one log line: a control character would split it or forge
// the next one.
bool IsOneLine(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

}  // namespace

bool RecordHelpRequest(const Variant& request) {
    const char* usage = "CallHelp needs [system code, help number]";
    if (!VarIsArray(request) || VarArrayDimCount(request) != 1 ||
        VarArrayHighBound(request, 1) - VarArrayLowBound(request, 1) != 1)
        throw EOleError(usage);
    const std::int32_t lo = VarArrayLowBound(request, 1);
    if (VarIsArray(request[lo]) || VarIsArray(request[lo + 1])) throw EOleError(usage);
    const std::string system = Trim(VarToStr(request[lo])), number = Trim(VarToStr(request[lo + 1]));
    if (system.empty() || number.empty() || !IsOneLine(system) || !IsOneLine(number)) throw EOleError(usage);
    return WriteAlertLog(kHelpLogName, "help asked for: system " + system + ", help number " + number, 'D');
}

}  // namespace zb::suite
