/*
 * Gives the server its time from the clock variable when that is set and reads as a time, and from
 * the machine otherwise. Stored stamps are turned into times and back. ParseClockText alone
 * decides whether the text reads: ServerNow quietly falls back to the machine when it does not,
 * and CheckServerClock throws.
 */
#include "ServerClock.h"

#include <cstdlib>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"

namespace zb::suite {

namespace {

// Reads `count` decimal digits starting at `from`, giving up at the first non-digit; the caller
// must keep the range inside `text`.
bool Digits(std::string_view text, std::size_t from, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// An empty value counts as unset, so ZB_NOW="" is never refused.
const char* ClockText() {
    const char* text = std::getenv(kClockVariable);
    return text && *text ? text : nullptr;
}

}  // namespace

std::optional<double> ParseClockText(std::string_view text) {
    // Checking the length first keeps every Digits read below within the text; for example
    // "20260704093000" gives 2026, 7, 4, 9, 30, 0.
    if (text.size() != 14) return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!Digits(text, 0, 4, year) || !Digits(text, 4, 2, month) || !Digits(text, 6, 2, day) ||
        !Digits(text, 8, 2, hour) || !Digits(text, 10, 2, minute) || !Digits(text, 12, 2, second))
        return std::nullopt;
    double date = 0;
    // Two digits can reach 99, so the time parts are bounded here; the date's own ranges are left
    // to TryEncodeDate.
    if (!TryEncodeDate(year, month, day, date) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return date + EncodeTime(hour, minute, second, 0);
}

double ServerNow() {
    if (const char* text = ClockText())
        if (auto when = ParseClockText(text)) return *when;
    return Now();
}

void CheckServerClock() {
    const char* text = ClockText();
    if (text && !ParseClockText(text))
        throw Exception(std::string(kClockVariable) + " needs a time yyyymmddHHMMSS, not \"" + text + "\"");
}

std::string Stamp(double when) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", when); }

std::optional<double> ReadStamp(std::string_view stamp) {
    double when = 0;
    if (stamp.empty() || !TryParseDateTime(stamp, when)) return std::nullopt;
    return when;
}

}  // namespace zb::suite
