/*
 * Expands a printf-like pattern against a list of Variant arguments and returns the text. Format
 * walks the pattern once. It copies plain characters and turns "%%" into "%". For each conversion
 * it reads an optional index, a "-" flag, a width and a precision, then takes the next argument
 * and renders it by the type letter. A width or precision written as "*" consumes an integral
 * argument of its own. A malformed conversion, a missing argument or an argument of the wrong kind
 * ends the whole call through Invalid with EConvertError, and Grouped and Printf are the helpers
 * the float conversions use.
 */
#include "platform/core/Format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/Exceptions.h"

namespace zb {
namespace {

[[noreturn]] void Invalid(std::string_view pattern) {
    // The message quotes the whole pattern, not just the conversion that failed.
    throw EConvertError("Format '" + std::string(pattern) + "' invalid or incompatible with argument");
}

// Only Integer variants pass, so "%d", "%u", "%x", "%p" and a "*" width refuse floats and dates.
bool IsIntegral(const Variant& v) { return v.Type() == VarType::Integer; }
// Float conversions also accept Integer and DateTime variants, which are then read through
// ToFloat.
bool IsFloating(const Variant& v) {
    return v.Type() == VarType::Float || v.Type() == VarType::DateTime || v.Type() == VarType::Integer;
}

// Groups the integer part of a plain number with ",", as "%n" and "%m" show it.
std::string Grouped(std::string digits) {
    // The sign is skipped so "-123456" becomes "-123,456" and not "-,123,456".
    std::size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::size_t end = digits.find('.');
    if (end == std::string::npos) end = digits.size();
    // Counting down from the decimal point means each insertion only shifts text already passed;
    // "1234567.50" gets commas at positions 4 then 1, giving "1,234,567.50".
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(end) - 3; i > static_cast<std::ptrdiff_t>(start); i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// `spec` must take an int precision followed by a double, as "%.*f" does.
std::string Printf(const char* spec, double value, int precision) {
    char buf[512];
    // snprintf returns the length the full output needs, even when the buffer is too small.
    int n = std::snprintf(buf, sizeof buf, spec, precision, value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    // One extra byte holds the terminator snprintf writes; the string is trimmed back afterwards.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec, precision, value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

std::string Format(std::string_view pattern, const std::vector<Variant>& args) {
    std::string out;
    out.reserve(pattern.size());
    // An explicit index moves this cursor, so after "%2:s" an unindexed conversion takes argument
    // 3.
    std::size_t next = 0;  // the argument the next conversion takes
    std::size_t i = 0;
    auto take = [&]() -> const Variant& {
        if (next >= args.size()) Invalid(pattern);
        return args[next++];
    };
    // A number in the pattern or "*" (taken from the arguments); -1 when absent.
    auto number = [&]() -> long {
        if (i < pattern.size() && pattern[i] == '*') {
            ++i;
            const Variant& v = take();
            if (!IsIntegral(v)) Invalid(pattern);
            std::int64_t n = v.ToInt();
            // A negative "*" value counts as absent; large values are clamped to 1<<20 (1048576)
            // to bound padding and digits.
            return n < 0 ? -1 : static_cast<long>(std::min<std::int64_t>(n, 1 << 20));
        }
        if (i >= pattern.size() || pattern[i] < '0' || pattern[i] > '9') return -1;
        long n = 0;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
            // Clamping at every digit keeps a long run of digits from overflowing.
            n = std::min<long>(n * 10 + (pattern[i] - '0'), 1 << 20);
            ++i;
        }
        return n;
    };

    while (i < pattern.size()) {
        char c = pattern[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone "%" at the end of the pattern is invalid.
        if (i >= pattern.size()) Invalid(pattern);
        if (pattern[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        std::size_t digitsEnd = i;
        while (digitsEnd < pattern.size() && pattern[digitsEnd] >= '0' && pattern[digitsEnd] <= '9') ++digitsEnd;
        // Digits count as an index only when ":" follows, so the scan looks ahead without moving
        // `i` and the same digits are read as a width otherwise; "%:s" has no digits, so number()
        // gives -1 and the index becomes 0.
        if (digitsEnd < pattern.size() && pattern[digitsEnd] == ':') {
            next = static_cast<std::size_t>(std::max(number(), 0L));
            ++i;
        }
        bool left = false;
        if (i < pattern.size() && pattern[i] == '-') {
            left = true;
            ++i;
        }
        long width = number();
        long precision = -1;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            precision = number();
            // A "." with no digits means precision 0.
            if (precision < 0) precision = 0;
        }
        if (i >= pattern.size()) Invalid(pattern);
        // The type letter is matched without regard to case, so "%D" works like "%d".
        char type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i++])));
        // The value is taken after any "*" arguments, so those must come before it in the list.
        const Variant& arg = take();
        std::string text;
        switch (type) {
        case 'd':
        case 'u': {
            if (!IsIntegral(arg)) Invalid(pattern);
            std::int64_t v = arg.ToInt();
            // A negative value under "u" is reread as 32-bit unsigned: -1 prints as 4294967295.
            if (type == 'u' && v < 0) v = static_cast<std::int64_t>(static_cast<std::uint32_t>(v));
            bool negative = v < 0;
            std::string digits =
                std::to_string(negative ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
            // Precision is a minimum digit count with zeros after the sign: "%.5d" of -42 gives
            // "-00042".
            if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            text = negative ? "-" + digits : digits;
            break;
        }
        case 'x':
        case 'p': {
            if (!IsIntegral(arg)) Invalid(pattern);
            char buf[32];
            // Negative values print as their 64-bit two's-complement bits in uppercase, so -1
            // gives sixteen F's.
            std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(arg.ToInt()));
            text = buf;
            // "p" shows at least 8 hex digits whatever the precision.
            if (type == 'p' && text.size() < 8) text.insert(0, 8 - text.size(), '0');
            if (precision > 0 && text.size() < static_cast<std::size_t>(precision))
                text.insert(0, static_cast<std::size_t>(precision) - text.size(), '0');
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            if (!IsFloating(arg)) Invalid(pattern);
            double v = arg.ToFloat();
            // NaN and infinities get fixed spellings instead of whatever printf would write.
            if (std::isnan(v)) {
                text = "NAN";
            } else if (std::isinf(v)) {
                text = v < 0 ? "-INF" : "INF";
            } else if (type == 'e') {
                // Precision here counts all significant digits, one fewer after the point; the
                // default 14 shows 15 digits in all.
                text = Printf("%.*E", v, precision < 0 ? 14 : static_cast<int>(std::max(precision - 1, 0L)));
            } else if (type == 'g') {
                // "g" defaults to 15 significant digits and never uses fewer than 1.
                text = Printf("%.*G", v, precision < 0 ? 15 : static_cast<int>(std::max(precision, 1L)));
            } else {
                // f, n and m default to 2 decimals, capped at 18; n and m then group, so "%n" of
                // 1234567 gives "1,234,567.00".
                int digits = precision < 0 ? 2 : static_cast<int>(std::min(precision, 18L));
                text = Printf("%.*f", v, digits);
                if (type != 'f') text = Grouped(text);
            }
            break;
        }
        case 's': {
            if (arg.IsText() || arg.IsEmpty() || arg.IsNull())
                text = arg.ToString();
            else
                Invalid(pattern);
            // For "s" the precision is a maximum length in bytes.
            if (precision >= 0 && text.size() > static_cast<std::size_t>(precision)) {
                // Never cut a character in two.
                std::size_t cut = static_cast<std::size_t>(precision);
                while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
                text.resize(cut);
            }
            break;
        }
        default: Invalid(pattern);
        }
        // Width pads with spaces on the left, or on the right after "-"; longer text is never cut
        // to fit.
        if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
            std::size_t pad = static_cast<std::size_t>(width) - text.size();
            if (left)
                text.append(pad, ' ');
            else
                text.insert(0, pad, ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace zb
