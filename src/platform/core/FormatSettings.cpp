#include "platform/core/FormatSettings.h"

#include <langinfo.h>

#include <locale.h>
#include <cctype>

namespace zb {

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

char LocaleDateSeparator(char fallback) {
    // The environment's locale, without changing the process's own.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!locale) return fallback;
    const char* format = nl_langinfo_l(D_FMT, locale);
    char separator = fallback;
    // "%Y/%m/%d": the first character after a conversion that is not one.
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') continue;
        if (*++p == '\0') break;
        const unsigned char next = static_cast<unsigned char>(p[1]);
        // A word between the fields ("%Y年%m月") is no separator of one character.
        if (next == 0 || next == '%') continue;
        if (next < 0x80 && !std::isalnum(next)) separator = static_cast<char>(next);
        break;
    }
    freelocale(locale);
    return separator;
}

}  // namespace zb
