/*
 * Writes text as a quoted JSON string, escaping quotes, backslashes and control bytes; the string
 * form wraps the stream form.
 */
#include "JsonOut.h"

#include <sstream>

#include "platform/core/TextUtils.h"

namespace zb::suite {

void JsonQuoted(std::ostream& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    const bool utf8 = IsValidUtf8(s);
    out << '"';
    for (unsigned char c : s) {
        switch (c) {
        case '"': out << "\\\""; break;
        case '\\': out << "\\\\"; break;
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        case '\t': out << "\\t"; break;
        default:
            if (c < 0x20 || (c >= 0x80 && !utf8))
                out << "\\u00" << hex[c >> 4] << hex[c & 15];
            else
                out << c;
        }
    }
    out << '"';
}

std::string JsonQuoted(std::string_view text) {
    std::ostringstream out;
    JsonQuoted(out, text);
    return out.str();
}

}  // namespace zb::suite
