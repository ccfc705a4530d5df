// Variant values: conversions, comparison, copy-on-write arrays and
// late-bound calls, with the rules of the automation variant they stand for.
#include "platform/core/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/DateTime.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

namespace zb {

namespace {

[[noreturn]] void ConvertError(VarType from, VarType to) {
    throw EVariantError(std::string("Could not convert variant of type (") + VarTypeName(from) + ") into type (" +
                        VarTypeName(to) + ")");
}

[[noreturn]] void NotAnArray() { throw EVariantError("Variant is not an array"); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// ASCII-only case folding, enough for "true" and "false", the only words compared with it here.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// A number read from text: integral texts keep every digit of an int64.
struct TextNumber {
    // Set when the text had no point or exponent and its digits fit an int64; i then holds the
    // value and d is unused, otherwise d holds it.
    bool isInt = false;
    std::int64_t i = 0;
    double d = 0;
    double AsDouble() const { return isInt ? static_cast<double>(i) : d; }
};

// Accepts [sign] digits [. digits] [e [sign] digits] (digits on at least one
// side of the point) with blanks around; no hex, no "inf" or "nan".
bool ParseTextNumber(std::string_view text, TextNumber& out) {
    // The shape is checked by hand first, so from_chars only sees texts the grammar allows: "5",
    // "-1.25", "1.5e3" and " 7 " pass; ".", "+-5", "1e", "0x10" and "1 2" fail.
    std::string_view s = Trim(text);
    if (s.empty()) return false;
    std::size_t p = 0;
    if (s[p] == '+' || s[p] == '-') ++p;
    const std::size_t intStart = p;
    while (p < s.size() && IsDigit(s[p])) ++p;
    std::size_t digits = p - intStart;
    bool integral = true;
    if (p < s.size() && s[p] == '.') {
        integral = false;
        ++p;
        const std::size_t fracStart = p;
        while (p < s.size() && IsDigit(s[p])) ++p;
        digits += p - fracStart;
    }
    if (digits == 0) return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        integral = false;
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
        const std::size_t expStart = p;
        while (p < s.size() && IsDigit(s[p])) ++p;
        if (p == expStart) return false;
    }
    if (p != s.size()) return false;
    // from_chars takes no leading '+'.
    std::string_view body = s[0] == '+' ? s.substr(1) : s;
    // An integral text that overflows int64 falls through to the double parse:
    // "99999999999999999999" gives isInt false and d = 1e20, while "123" stays exact in i.
    if (integral) {
        auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), out.i);
        if (ec == std::errc() && end == body.data() + body.size()) {
            out.isInt = true;
            return true;
        }
    }
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), out.d);
    // A text whose value overflows a double, such as "1e400", counts as no number at all rather
    // than as an infinity.
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(out.d)) return false;
    out.isInt = false;
    return true;
}

// Round half to even, the rounding of the automation variant's conversions.
bool RoundToInt(double d, std::int64_t& out) {
    // Infinity and NaN fail; the conversions that call this turn the failure into a conversion
    // error.
    if (!std::isfinite(d)) return false;
    // A tie goes to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
    const double r = d - std::floor(d) == 0.5 ? 2 * std::round(d / 2) : std::round(d);
    // 2^63 itself does not fit an int64, so the upper test includes it; -2^63 does fit and passes.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

// Text of a float in the shortest form that reads back with up to 15
// significant digits: "1.5", "2", "0.1", "1E20", "1.5E-7".
std::string FloatText(double d) {
    // NaN and the infinities get fixed words, and zero, negative zero included, prints "0" before
    // the digit search.
    if (std::isnan(d)) return "NAN";
    if (std::isinf(d)) return d < 0 ? "-INF" : "INF";
    if (d == 0) return "0";
    char buf[64];
    int precision = 1;
    // Tries 1, 2, ... 14 significant digits and stops at the first that reads back as exactly d.
    // When none does, precision ends at 15, so 0.1 + 0.2 prints as "0.3".
    for (; precision < 15; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, d);
    // buf: [-]d.ddddde[+-]xx
    std::string s(buf);
    const std::size_t ePos = s.find('e');
    // After this, exponent is the decimal exponent of the first digit and digits holds the
    // significant digits with no point and no trailing zeros, so 1500 becomes digits "15" with
    // exponent 3.
    const int exponent = std::atoi(s.c_str() + ePos + 1);
    std::string mantissa = s.substr(0, ePos);
    const bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // Exponents from -5 to 14 print positionally, others in E form: 1500 gives "1500", 12.5 gives
    // "12.5", 0.00001 gives "0.00001", but 1e-6 gives "1E-6" and 1e15 gives "1E15".
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
    } else if (exponent < 0) {
        // For 0.00123 the exponent is -3 and digits "123", so two zeros follow the point:
        // "0.00123".
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<int>(digits.size()) <= exponent + 1) {
        out += digits + std::string(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
               digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

// Decoding rejects a day count outside the calendar and shows whether a time part exists. A whole
// day prints with the short date format alone; any time part, even milliseconds only, adds
// hh:nn:ss.
std::string DateText(double days) {
    DateParts p;
    try {
        p = DecodeDateTime(days);
    } catch (const EConvertError&) {  // a day count outside the calendar has no text
        ConvertError(VarType::DateTime, VarType::String);
    }
    const bool hasTime = p.hour || p.minute || p.second || p.millisecond;
    const std::string& date = FormatSettings().ShortDateFormat;
    return FormatDateTime(hasTime ? date + " hh:nn:ss" : date, days);
}

bool IsNumberType(VarType t) {
    return t == VarType::Boolean || t == VarType::Integer || t == VarType::Float || t == VarType::DateTime;
}

// Three-way comparison of an int64 and a double without losing digits.
int CompareIntDouble(std::int64_t i, double d) {
    // Works on floor(d), so no int64 is converted to double. Values at or beyond ±2^63 are decided
    // by range alone; otherwise the integral parts compare, and a fraction puts the double above.
    // For i = 3: d = 3.5 gives -1, d = 3.0 gives 0, d = 2.9 gives 1.
    if (std::isnan(d)) return -1;  // NaN sorts last
    if (d >= 9223372036854775808.0) return -1;
    if (d < -9223372036854775808.0) return 1;
    const double whole = std::floor(d);
    const auto wi = static_cast<std::int64_t>(whole);
    if (i != wi) return i < wi ? -1 : 1;
    return whole < d ? -1 : 0;
}

int CompareDouble(double a, double b) {
    // Two NaNs compare as 0 and a NaN sorts after every other double, matching CompareIntDouble;
    // SameNumber filters NaN out before any equality test.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? 1 : -1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A numeric value of any number type, or of a numeric text.
struct Number {
    bool isInt = false;
    std::int64_t i = 0;
    double d = 0;
};

// A Boolean enters as -1 or 0, so True equals the number -1 and sorts below 0. Float and DateTime
// stay doubles, so a date compares as its day count.
Number NumberOf(VarType t, std::int64_t i, double d) {
    Number n;
    if (t == VarType::Boolean || t == VarType::Integer) {
        n.isInt = true;
        n.i = t == VarType::Boolean ? (i ? -1 : 0) : i;
    } else {
        n.d = d;
    }
    return n;
}

int CompareNumbers(const Number& a, const Number& b) {
    if (a.isInt && b.isInt) return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    if (a.isInt) return CompareIntDouble(a.i, b.d);
    if (b.isInt) return -CompareIntDouble(b.i, a.d);
    return CompareDouble(a.d, b.d);
}

// NaN equals nothing, not even itself.
bool SameNumber(const Number& a, const Number& b) {
    if ((!a.isInt && std::isnan(a.d)) || (!b.isInt && std::isnan(b.d))) return false;
    return CompareNumbers(a, b) == 0;
}

// Only texts of ParseTextNumber's form count. "True" is no number here, so unlike ToInt, a
// comparison never reads it as -1.
bool TextAsNumber(const std::string& s, Number& n) {
    TextNumber t;
    if (!ParseTextNumber(s, t)) return false;
    n.isInt = t.isInt;
    n.i = t.i;
    n.d = t.d;
    return true;
}

}  // namespace

const char* VarTypeName(VarType t) {
    switch (t) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Boolean: return "Boolean";
    case VarType::Integer: return "Integer";
    case VarType::Float: return "Double";
    case VarType::DateTime: return "Date";
    case VarType::String: return "String";
    case VarType::WideString: return "OleStr";
    case VarType::Dispatch: return "Dispatch";
    case VarType::Variant: return "Variant";
    case VarType::Array: return "Array";
    }
    return "Unknown";
}

Variant::Variant(DispatchPtr obj) : type_(VarType::Dispatch), disp_(std::move(obj)) {}

// The array moves into a fresh shared block. Copies of this Variant then share it until the
// non-const Array() is called on one of them.
Variant::Variant(VarArray array) : type_(VarType::Array), arr_(std::make_shared<VarArray>(std::move(array))) {}

bool Variant::IsNumeric() const { return IsNumberType(type_); }

// ---- conversions ----------------------------------------------------------

std::string Variant::ToString() const {
    // Booleans print as True and False. Any type not listed, Dispatch and Array among them,
    // throws.
    switch (type_) {
    case VarType::Empty:
    case VarType::Null: return {};
    case VarType::Boolean: return i_ ? "True" : "False";
    case VarType::Integer: return std::to_string(i_);
    case VarType::Float: return FloatText(d_);
    case VarType::DateTime: return DateText(d_);
    case VarType::String:
    case VarType::WideString: return s_;
    default: break;
    }
    ConvertError(type_, VarType::String);
}

std::int64_t Variant::ToInt() const {
    std::int64_t out = 0;
    // Texts go through the number grammar first, and true/false are accepted only when that fails.
    // A numeric text with a fraction rounds half to even, so "2.5" gives 2 and " 3.5 " gives 4.
    // Null is among the types that throw.
    switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Boolean: return i_ ? -1 : 0;
    case VarType::Integer: return i_;
    case VarType::Float:
    case VarType::DateTime:
        if (RoundToInt(d_, out)) return out;
        break;
    case VarType::String:
    case VarType::WideString: {
        TextNumber n;
        if (ParseTextNumber(s_, n)) {
            if (n.isInt) return n.i;
            if (RoundToInt(n.d, out)) return out;
            break;
        }
        const std::string_view t = Trim(s_);
        if (EqualsNoCase(t, "true")) return -1;
        if (EqualsNoCase(t, "false")) return 0;
        break;
    }
    default: break;
    }
    ConvertError(type_, VarType::Integer);
}

double Variant::ToFloat() const {
    // Same text rules as ToInt but with no rounding, so "2.5" gives 2.5; Empty is 0, True is -1,
    // and Null throws.
    switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Boolean: return i_ ? -1 : 0;
    case VarType::Integer: return static_cast<double>(i_);
    case VarType::Float:
    case VarType::DateTime: return d_;
    case VarType::String:
    case VarType::WideString: {
        TextNumber n;
        if (ParseTextNumber(s_, n)) return n.AsDouble();
        const std::string_view t = Trim(s_);
        if (EqualsNoCase(t, "true")) return -1;
        if (EqualsNoCase(t, "false")) return 0;
        break;
    }
    default: break;
    }
    ConvertError(type_, VarType::Float);
}

bool Variant::ToBool() const {
    // Here true and false are tried before the number grammar. Any non-zero number is True, NaN
    // included since NaN != 0.
    switch (type_) {
    case VarType::Empty: return false;
    case VarType::Boolean:
    case VarType::Integer: return i_ != 0;
    case VarType::Float:
    case VarType::DateTime: return d_ != 0;
    case VarType::String:
    case VarType::WideString: {
        const std::string_view t = Trim(s_);
        if (EqualsNoCase(t, "true")) return true;
        if (EqualsNoCase(t, "false")) return false;
        TextNumber n;
        if (ParseTextNumber(s_, n)) return n.isInt ? n.i != 0 : n.d != 0;
        break;
    }
    default: break;
    }
    ConvertError(type_, VarType::Boolean);
}

double Variant::ToDate() const {
    // Numbers pass unchanged as day counts, so True becomes day -1. Texts go only through
    // TryParseDateTime, not through the number grammar the other conversions use.
    switch (type_) {
    case VarType::Empty: return 0;
    case VarType::Boolean: return i_ ? -1 : 0;
    case VarType::Integer: return static_cast<double>(i_);
    case VarType::Float:
    case VarType::DateTime: return d_;
    case VarType::String:
    case VarType::WideString: {
        double date = 0;
        if (TryParseDateTime(Trim(s_), date)) return date;
        break;
    }
    default: break;
    }
    ConvertError(type_, VarType::DateTime);
}

DispatchPtr Variant::ToDispatch() const {
    // Empty yields a null pointer rather than an error; every other non-Dispatch type throws.
    if (type_ == VarType::Dispatch) return disp_;
    if (type_ == VarType::Empty) return nullptr;
    ConvertError(type_, VarType::Dispatch);
}

// ---- arrays -----------------------------------------------------------------

const VarArray& Variant::Array() const {
    // The const form never unshares, so reading through it leaves a shared block shared.
    if (type_ != VarType::Array) NotAnArray();
    return *arr_;
}

VarArray& Variant::Array() {
    if (type_ != VarType::Array) NotAnArray();
    // Copies share the elements until one of them is changed.
    if (arr_.use_count() > 1) arr_ = std::make_shared<VarArray>(*arr_);
    return *arr_;
}

// The non-const element operators unshare through Array() even for a read. They throw if the
// Variant is not a one-dimensional array or the index lies outside its bounds.
Variant& Variant::operator[](std::int32_t index) {
    const std::int32_t idx[] = {index};
    return Array().At(idx);
}

const Variant& Variant::operator[](std::int32_t index) const {
    const std::int32_t idx[] = {index};
    return Array().At(idx);
}

Variant& Variant::At(std::initializer_list<std::int32_t> indexes) {
    return Array().At(std::span<const std::int32_t>(indexes.begin(), indexes.size()));
}

const Variant& Variant::At(std::initializer_list<std::int32_t> indexes) const {
    return Array().At(std::span<const std::int32_t>(indexes.begin(), indexes.size()));
}

// Pairs are read in order: {0, 9, 1, 3} makes dimension one 0..9 and dimension two 1..3, 40 cells.
// An odd count, or no bounds at all, throws.
Variant VarArrayCreate(std::initializer_list<std::int32_t> bounds, VarType elementType) {
    if (bounds.size() == 0 || bounds.size() % 2 != 0)
        throw EVariantError("Variant array bounds must come in low/high pairs");
    std::vector<ArrayBound> pairs;
    for (auto it = bounds.begin(); it != bounds.end(); it += 2) pairs.push_back({it[0], it[1]});
    return VarArrayCreate(pairs, elementType);
}

Variant VarArrayCreate(const std::vector<ArrayBound>& bounds, VarType elementType) {
    return Variant(VarArray(bounds, elementType));
}

Variant VarArrayOf(std::vector<Variant> values) {
    // An empty vector gives bounds 0..-1, a valid array with no cells. The created cells are
    // replaced wholesale by the values; the fresh array is unshared, so Array() copies nothing
    // first.
    const auto high = static_cast<std::int32_t>(values.size()) - 1;
    Variant v = VarArrayCreate({ArrayBound{0, high}}, VarType::Variant);
    v.Array().Items() = std::move(values);
    return v;
}

// Both bound readers throw for a non-array and for a dimension outside 1..DimCount.
std::int32_t VarArrayLowBound(const Variant& v, int dim) { return v.Array().Bound(dim).low; }

std::int32_t VarArrayHighBound(const Variant& v, int dim) { return v.Array().Bound(dim).high; }

int VarArrayDimCount(const Variant& v) { return v.IsArray() ? v.Array().DimCount() : 0; }

// Grows or cuts the last dimension only. On a shared array the change lands on a private copy,
// leaving other copies as they were.
void VarArrayRedim(Variant& v, std::int32_t newHigh) { v.Array().Redim(newHigh); }

bool VarIsArray(const Variant& v) { return v.IsArray(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsStr(const Variant& v) { return v.IsText(); }
std::string VarToStr(const Variant& v) { return v.ToString(); }

// ---- late-bound calls -------------------------------------------------------

namespace {

// A non-Dispatch value and a Dispatch holding a null pointer both fail here, before any name is
// looked up.
IDispatch& Target(const Variant& v) {
    if (v.Type() != VarType::Dispatch || !v.ToDispatch())
        throw EOleError("Variant does not reference an automation object");
    return *v.ToDispatch();
}

}  // namespace

// Call hands Invoke its own copy of the arguments. CallRef passes the caller's vector itself, so
// any change Invoke makes to the arguments reaches the caller.
Variant Variant::Call(std::string_view name, std::vector<Variant> args) const {
    return Target(*this).Invoke(name, InvokeKind::Method, args);
}

Variant Variant::CallRef(std::string_view name, std::vector<Variant>& args) const {
    return Target(*this).Invoke(name, InvokeKind::Method, args);
}

Variant Variant::Get(std::string_view name, std::vector<Variant> args) const {
    return Target(*this).Invoke(name, InvokeKind::PropertyGet, args);
}

// A property put passes the new value as the single argument.
void Variant::Put(std::string_view name, const Variant& value) const {
    std::vector<Variant> args{value};
    Target(*this).Invoke(name, InvokeKind::PropertyPut, args);
}

// ---- comparison -------------------------------------------------------------

bool Variant::operator==(const Variant& other) const {
    // Checks run from the most specific: Null equals only Null, so Null == Empty is false. Empty
    // equals 0, False, day 0 and "", but not "0" or " ".
    const VarType a = type_, b = other.type_;
    if (a == VarType::Null || b == VarType::Null) return a == b;
    if (a == VarType::Empty && b == VarType::Empty) return true;
    if (a == VarType::Empty || b == VarType::Empty) {
        const Variant& v = a == VarType::Empty ? other : *this;
        if (v.IsNumeric()) return v.ToFloat() == 0;
        if (v.IsText()) return v.s_.empty();
        return false;
    }
    // Texts compare byte for byte, case included, whatever the mix of String and WideString:
    // Wide("a") equals "a".
    if (IsText() && other.IsText()) return s_ == other.s_;
    if (IsNumeric() && other.IsNumeric()) return SameNumber(NumberOf(a, i_, d_), NumberOf(b, other.i_, other.d_));
    // One text and one number: "1.0" equals 1 and " 2 " equals 2. "abc" equals no number, and
    // "True" does not equal True because the text must be numeric.
    if (IsText() != other.IsText() && (IsNumeric() || other.IsNumeric())) {
        const Variant& text = IsText() ? *this : other;
        const Variant& num = IsText() ? other : *this;
        Number n;
        if (!TextAsNumber(text.s_, n)) return false;
        return SameNumber(n, NumberOf(num.type_, num.i_, num.d_));
    }
    // Dispatch values are equal only when they hold the same object pointer.
    if (a == VarType::Dispatch && b == VarType::Dispatch) return disp_ == other.disp_;
    // Arrays are equal when they share the block or have equal bounds and equal cells, compared
    // cell by cell.
    if (a == VarType::Array && b == VarType::Array) return arr_ == other.arr_ || *arr_ == *other.arr_;
    return false;
}

int Variant::Compare(const Variant& other) const {
    auto unordered = [](VarType t) { return t == VarType::Array || t == VarType::Dispatch; };
    if (unordered(type_) || unordered(other.type_))
        throw EVariantError(std::string("Variants of type (") + VarTypeName(type_) + ") and (" +
                            VarTypeName(other.type_) + ") have no order");
    // Null sorts before Empty, and both before every value.
    auto rank = [](VarType t) { return t == VarType::Null ? 0 : (t == VarType::Empty ? 1 : 2); };
    // Null and Empty rank below every value, so Empty sorts before 0 here even though Empty == 0
    // under operator==.
    if (rank(type_) < 2 || rank(other.type_) < 2) {
        const int ra = rank(type_), rb = rank(other.type_);
        return ra < rb ? -1 : (ra > rb ? 1 : 0);
    }
    if (IsText() && other.IsText()) {
        // std::string::compare orders by char value, so "B" sorts before "a", and "10" before "9"
        // when both are texts.
        const int c = s_.compare(other.s_);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    Number na, nb;
    // Each side becomes a Number when it has a number type or is a numeric text; "10" against 9
    // then compares 10 with 9 and gives 1.
    const bool aNum = IsNumeric() ? (na = NumberOf(type_, i_, d_), true) : TextAsNumber(s_, na);
    const bool bNum =
        other.IsNumeric() ? (nb = NumberOf(other.type_, other.i_, other.d_), true) : TextAsNumber(other.s_, nb);
    if (aNum && bNum) return CompareNumbers(na, nb);
    // A text that is no number sorts after the numbers.
    return aNum ? -1 : 1;
}

}  // namespace zb
