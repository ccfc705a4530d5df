// The process-wide formatting settings of the class library: the date
// separator and the short date format dates are shown with as text. One per process, as forms of the host and
// the plug-in share it.
#pragma once

#include <string>

namespace zb {

struct TFormatSettings {
    char DateSeparator = '/';
    // How a date value reads as text (FormatDateTime's letters); a time of
    // day, when there is one, follows as " hh:nn:ss".
    std::string ShortDateFormat = "yyyy-mm-dd";
};

TFormatSettings& FormatSettings();

// The date separator of the user's locale (the first character between the
// fields of its date format), `fallback` when the locale has none.
char LocaleDateSeparator(char fallback = '/');

}  // namespace zb
