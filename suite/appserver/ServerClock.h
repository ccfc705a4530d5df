// The application server's clock: the machine's, or the instant the
// environment variable ZB_NOW names ("yyyymmddHHMMSS"), so that tests and a
// site catching up can run the queue as of a chosen time. Every time the
// server stores, compares or shows comes from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zb::suite {

inline constexpr const char* kClockVariable = "ZB_NOW";

// The time now as the server sees it. A ZB_NOW that does not read is the
// machine's time here; CheckServerClock is the place to refuse it.
double ServerNow();
// Throws zb::Exception with one line saying why when ZB_NOW is set but is no
// time "yyyymmddHHMMSS".
void CheckServerClock();
// "yyyymmddHHMMSS" as a date-time; nullopt for anything else.
std::optional<double> ParseClockText(std::string_view text);

// How times are stored and shown: "yyyy-mm-dd hh:nn:ss" (sorts as it reads).
std::string Stamp(double when);
// A stored stamp back as a date-time; nullopt when it does not read.
std::optional<double> ReadStamp(std::string_view stamp);

}  // namespace zb::suite
