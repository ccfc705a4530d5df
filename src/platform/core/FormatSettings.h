// The process-wide formatting settings of the class library: the date
// separator dates are shown with. One per process, as forms of the host and
// the plug-in share it.
#pragma once

#include <string>

namespace zb {

struct TFormatSettings {
    char DateSeparator = '/';
};

TFormatSettings& FormatSettings();

// The date separator of the user's locale (the first character between the
// fields of its date format), `fallback` when the locale has none.
char LocaleDateSeparator(char fallback = '/');

}  // namespace zb
