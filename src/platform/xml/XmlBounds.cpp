// Bounds on texts before they reach the XML parser.
#include "platform/xml/XmlBounds.h"

namespace zb {
namespace {

constexpr std::string_view::size_type npos = std::string_view::npos;

bool At(std::string_view text, size_t i, std::string_view what) { return text.substr(i, what.size()) == what; }

// Whether text[i] starts a character reference to "=" ("&#61;", "&#x3D;",
// leading zeros allowed); `length` gets its length.
bool IsEqualsReference(std::string_view text, size_t i, size_t& length) {
    if (!At(text, i, "&#")) return false;
    size_t j = i + 2;
    const bool hex = j < text.size() && text[j] == 'x';
    if (hex) ++j;
    unsigned value = 0;
    size_t digits = 0;
    for (; j < text.size(); ++j, ++digits) {
        const char c = text[j];
        unsigned d = 0;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        if (value <= 0x10FFFF) value = value * (hex ? 16 : 10) + d;
    }
    if (digits == 0 || j >= text.size() || text[j] != ';') return false;
    length = j + 1 - i;
    return value == '=';
}

// The start tag at text[i]: its attributes (an "=" outside the quoted values
// each) into `count`; the position after it.
size_t ScanStartTag(std::string_view text, size_t i, std::uint64_t& count) {
    char quote = 0;
    for (size_t j = i + 1; j < text.size(); ++j) {
        const char c = text[j];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '=') {
            ++count;
        } else if (c == '>') {
            return j + 1;
        }
    }
    return text.size();
}

// A markup declaration at text[i] ("<!DOCTYPE", "<!ENTITY" ...): every "="
// in it, quoted or not, written or referred to, into `count`. It ends at a
// ">" outside quotes, or at the "[" that opens a document type's internal
// subset, whose declarations are then scanned one by one.
size_t ScanDeclaration(std::string_view text, size_t i, std::uint64_t& count) {
    char quote = 0;
    for (size_t j = i + 2; j < text.size(); ++j) {
        const char c = text[j];
        size_t length = 0;
        if (c == '=') {
            ++count;
        } else if (IsEqualsReference(text, j, length)) {
            ++count;
            j += length - 1;
        } else if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>' || c == '[') {
            return j + 1;
        }
    }
    return text.size();
}

// The position after the end marker found from `from`; the end of the text
// when there is none.
size_t After(std::string_view text, size_t from, std::string_view end) {
    const size_t at = text.find(end, from);
    return at == npos ? text.size() : at + end.size();
}

}  // namespace

std::string XmlBoundsViolation(std::string_view text, std::uint64_t maxAttributePairs) {
    std::uint64_t pairs = 0;
    for (size_t i = text.find('<'); i != npos && i < text.size(); i = text.find('<', i)) {
        std::uint64_t count = 0;
        if (At(text, i, "<!--")) {
            i = After(text, i + 4, "-->");
        } else if (At(text, i, "<![CDATA[")) {
            i = After(text, i + 9, "]]>");
        } else if (At(text, i, "<?")) {
            i = After(text, i + 2, "?>");
        } else if (At(text, i, "</")) {
            i = After(text, i + 2, ">");
        } else if (At(text, i, "<!")) {
            i = ScanDeclaration(text, i, count);
        } else {
            i = ScanStartTag(text, i, count);
        }
        pairs += count * count;
        if (pairs > maxAttributePairs) return "The text has too many attributes to be parsed safely";
    }
    return {};
}

}  // namespace zb
