#include "JsonText.h"

#include "platform/core/TextUtils.h"

namespace zb::suite {

namespace {

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u00";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++pos;
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscaped(out, c);
            ++pos;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++pos;
        } else if (std::size_t length = 0; IsWellFormedUtf8At(text, pos, length)) {
            out.append(text.substr(pos, length));
            pos += length;
        } else {
            AppendEscaped(out, c);
            ++pos;
        }
    }
    return out + '"';
}

}  // namespace zb::suite
