// The JSON form of Variants: exact text of each type, lossless round trips
// of nested arrays, and refusal of malformed input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Dispatch.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Variant.h"

namespace zb {
namespace {

TEST(VariantJson, WritesEachTypeCompactly) {
    const std::pair<Variant, std::string> cases[] = {
        {Variant(), R"({"t":"empty"})"},
        {Variant(Null), R"({"t":"null"})"},
        {Variant(true), R"({"t":"bool","v":true})"},
        {Variant(false), R"({"t":"bool","v":false})"},
        {Variant(-5), R"({"t":"int","v":-5})"},
        {Variant(INT64_MIN), R"({"t":"int","v":-9223372036854775808})"},
        {Variant(1.5), R"({"t":"float","v":1.5})"},
        {Variant(2.0), R"({"t":"float","v":2.0})"},
        {Variant(std::nan("")), R"({"t":"float","v":"NaN"})"},
        {Variant(-HUGE_VAL), R"({"t":"float","v":"-Infinity"})"},
        {Variant::Date(45352), R"({"t":"date","v":45352.0})"},
        {Variant("a\"b\\c\n\x01"), R"({"t":"str","v":"a\"b\\c\u000a\u0001"})"},
        {Variant("\xc4\xe3"), R"({"t":"str","hex":"c4e3"})"},
        {Variant::Wide("文本"), R"({"t":"wstr","v":"文本"})"},
        {Variant(DispatchPtr()), R"({"t":"disp"})"},
        {VarArrayCreate({1, 2}, VarType::Integer),
         R"({"t":"array","elem":"int","bounds":[[1,2]],"v":[{"t":"int","v":0},{"t":"int","v":0}]})"},
        {VarArrayCreate({0, 1, 0, -1}), R"({"t":"array","elem":"variant","bounds":[[0,1],[0,-1]],"v":[]})"},
    };
    for (const auto& [value, json] : cases) EXPECT_EQ(value.ToJson(), json);
}

// Same type, same bounds and element type, same bytes, all the way down.
void ExpectIdentical(const Variant& a, const Variant& b) {
    // Types must match before anything else, so a String never passes for a WideString or an
    // Integer for a Float.
    ASSERT_EQ(a.Type(), b.Type());
    switch (a.Type()) {
    case VarType::Array:
        ASSERT_EQ(a.Array().Bounds(), b.Array().Bounds());
        ASSERT_EQ(a.Array().ElementType(), b.Array().ElementType());
        // Recurses over the flattened items, so nested arrays are checked at every level.
        for (std::size_t k = 0; k < a.Array().Size(); ++k) ExpectIdentical(a.Array().Items()[k], b.Array().Items()[k]);
        break;
    case VarType::Float:
    case VarType::DateTime: {
        const double x = a.ToFloat(), y = b.ToFloat();
        // NaN never equals itself, so it only has to stay NaN; every other double must keep all
        // its bits, which tells -0.0 apart from 0.0.
        if (std::isnan(x))
            EXPECT_TRUE(std::isnan(y));
        else
            EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << x << " vs " << y;
        break;
    }
    case VarType::String:
    // Text comparison counts every byte, including embedded zeros.
    case VarType::WideString: EXPECT_EQ(a.Text(), b.Text()); break;
    // The remaining types are compared with operator==; because the types already match, loose
    // matches such as Empty against 0 cannot arise.
    default: EXPECT_TRUE(a == b); break;
    }
}

TEST(VariantJson, NestedArrayOfEveryTypeRoundTrips) {
    // A 2 by 3 grid of wide strings whose second bound starts at -1, so both the first element at
    // {0,-1} and the last at {1,1} are exercised.
    Variant grid = VarArrayCreate({0, 1, -1, 1}, VarType::WideString);
    grid.At({0, -1}) = Variant::Wide("繁體");
    // The explicit length of 10 keeps the zero byte inside the text.
    grid.At({1, 1}) = Variant::Wide(std::string("nul\0inside", 10));
    Variant typed = VarArrayCreate({1, 2}, VarType::DateTime);
    typed[1] = Variant::Date(45352.5);
    // Items are indexed from 0, so the narrow byte string with an embedded zero is index 15 and
    // the last wide string before grid is index 18.
    const Variant value = VarArrayOf({
        Variant(),
        Variant(Null),
        true,
        false,
        Variant(INT64_MAX),
        Variant(-1),
        0.1,
        1e-300,
        -0.0,
        123456789.123456789,
        std::nan(""),
        HUGE_VAL,
        Variant::Date(-693593),
        Variant::Date(0.25),
        Variant("plain"),
        Variant(std::string("\xb0\xa1\xff\x00\x80", 5)),
        Variant(""),
        Variant::Wide("文本 and \"quotes\" \t"),
        Variant::Wide("\xf0\x9f\x98\x80"),
        grid,
        typed,
        VarArrayOf({VarArrayOf({VarArrayOf({})})}),
    });
    const std::string json = value.ToJson();
    // "文本" takes 3 bytes per character in UTF-8, so +6 is the blank right after it; because the
    // first blank anywhere in the output is there, the writer adds none between tokens.
    EXPECT_EQ(json.find(' '), json.find("文本 and") + 6);  // only the blanks inside texts
    const Variant back = Variant::FromJson(json);
    ExpectIdentical(value, back);
    // Writing the read-back value must give the same text, so the written form is canonical.
    EXPECT_EQ(back.ToJson(), json);
    EXPECT_EQ(back[15].Text(), std::string("\xb0\xa1\xff\x00\x80", 5));
    EXPECT_EQ(back[15].Type(), VarType::String);
    EXPECT_EQ(back[18].Type(), VarType::WideString);
}

TEST(VariantJson, ReadsEscapesAndBlanks) {
    // Blanks around tokens are skipped, keys may come in any order, a surrogate pair joins into
    // one character, and \/ becomes a plain slash.
    const Variant v = Variant::FromJson(" { \"v\" : \"\\u6587\\ud83d\\ude00\\/\\n\" , \"t\" : \"wstr\" } ");
    EXPECT_EQ(v.Type(), VarType::WideString);
    EXPECT_EQ(v.Text(), "文\xf0\x9f\x98\x80/\n");
    // The reader accepts forms the writer never produces: -0 as an integer, an exponent without a
    // fraction, a whole-number date, and uppercase hex.
    EXPECT_EQ(Variant::FromJson(R"({"t":"int","v":-0})").ToInt(), 0);
    EXPECT_EQ(Variant::FromJson(R"({"t":"float","v":1e2})").ToFloat(), 100.0);
    EXPECT_EQ(Variant::FromJson(R"({"t":"date","v":45352})").Type(), VarType::DateTime);
    EXPECT_EQ(Variant::FromJson(R"({"t":"str","hex":"C4E3"})").Text(), "\xc4\xe3");
}

TEST(VariantJson, RefusesMalformedInput) {
    // Each case must throw EVariantError: non-object roots, missing, duplicate or unknown keys,
    // values of the wrong JSON kind, leading zeros or plus signs, numbers out of range, lone
    // surrogates, raw control characters or high bytes in text, unknown tags, "disp" (written but
    // not readable), trailing text or commas, item counts that differ from the bounds' product,
    // reversed or malformed bounds, element types null and array, and bounds whose product is too
    // large.
    const std::string cases[] = {
        "",
        "   ",
        "null",
        "[]",
        "{}",
        R"({"t":"int"})",
        R"({"t":"int","v":1.5})",
        R"({"t":"int","v":9223372036854775808})",
        R"({"t":"int","v":"5"})",
        R"({"t":"int","v":01})",
        R"({"t":"int","v":+1})",
        R"({"t":"int","v":1,"v":2})",
        R"({"t":"int","v":1,"x":2})",
        R"({"t":"int","v":1,"a":1,"b":1,"c":1})",
        R"({"t":"float","v":1e999})",
        R"({"t":"float","v":.5})",
        R"({"t":"float","v":"Inf"})",
        R"({"t":"bool","v":1})",
        R"({"t":"bool","v":tru})",
        R"({"t":"str"})",
        R"({"t":"str","v":"a","hex":"61"})",
        R"({"t":"str","hex":"abc"})",
        R"({"t":"str","hex":"zz"})",
        R"({"t":"str","v":"\x"})",
        R"({"t":"str","v":"\ud800"})",
        R"({"t":"str","v":"\udc00"})",
        R"({"t":"str","v":"\u12"})",
        "{\"t\":\"str\",\"v\":\"\x01\"}",
        "{\"t\":\"str\",\"v\":\"\xc4\xe3\"}",
        R"({"t":"str","v":"open)",
        R"({"t":"wide","v":"x"})",
        R"({"t":"variant"})",
        R"({"t":"disp"})",
        R"({"t":"empty"} x)",
        R"({"t":"empty",})",
        R"({"t":"array","elem":"variant","bounds":[[0,1]],"v":[{"t":"empty"}]})",
        R"({"t":"array","elem":"variant","bounds":[[1,0],[0,0]],"v":[{"t":"empty"}]})",
        R"({"t":"array","elem":"variant","bounds":[[2,0]],"v":[]})",
        R"({"t":"array","elem":"variant","bounds":[],"v":[]})",
        R"({"t":"array","elem":"variant","bounds":[[0]],"v":[]})",
        R"({"t":"array","elem":"variant","bounds":[[0,2147483648]],"v":[]})",
        R"({"t":"array","elem":"null","bounds":[[0,-1]],"v":[]})",
        R"({"t":"array","elem":"array","bounds":[[0,-1]],"v":[]})",
        R"({"t":"array","elem":"variant","bounds":[[0,-1]]})",
        R"({"t":"array","elem":"variant","bounds":[[0,0]],"v":[5]})",
        R"({"t":"array","elem":"variant","bounds":[[-2147483648,2147483647],[-2147483648,2147483647]],"v":[]})",
    };
    for (const auto& json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(Variant::FromJson(json), EVariantError);
    }
}

TEST(VariantJson, DeepNestingIsBoundedNotFatal) {
    std::string json;
    // 100000 open brackets must be refused with an exception instead of ending the process.
    for (int k = 0; k < 100000; ++k) json += "[";
    EXPECT_THROW(Variant::FromJson(json), EVariantError);

    auto nested = [](int depth) {
        std::string s;
        // Each level is a one-element variant array holding the next level, so depth counts array
        // nesting.
        for (int k = 0; k < depth; ++k) s += R"({"t":"array","elem":"variant","bounds":[[0,0]],"v":[)";
        s += R"({"t":"empty"})";
        for (int k = 0; k < depth; ++k) s += "]}";
        return s;
    };
    // 64 levels are accepted and 65 are refused.
    EXPECT_EQ(VarArrayDimCount(Variant::FromJson(nested(64))), 1);
    EXPECT_THROW(Variant::FromJson(nested(65)), EVariantError);

    Variant deep = Variant::FromJson(nested(64));
    Variant deeper = VarArrayOf({deep});
    // Wrapping the 64-deep value once more makes 65 levels, and ToJson refuses that too, so the
    // writer does not emit text that the reader would refuse for depth.
    EXPECT_THROW(deeper.ToJson(), EVariantError);
}

TEST(VariantJson, ErrorsSayWhere) {
    try {
        Variant::FromJson(R"({"t":"int","v":true})");
        FAIL() << "no exception";
    } catch (const EVariantError& e) {
        // Offset 15 is the zero-based byte position of "true", the value that does not fit the int
        // tag.
        EXPECT_NE(std::string(e.what()).find("offset 15"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace zb
