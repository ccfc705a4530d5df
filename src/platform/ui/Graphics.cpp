/*
 * Converts colours between numbers, identifiers and text, and keeps fonts, canvases and in-memory
 * bitmaps for the UI. TFont and TBitmap call Changed, and so OnChange, after they mutate. Font
 * heights and point sizes convert through MulDiv at kPixelsPerInch. Text size is an estimate taken
 * from the font height. Bitmaps are plain row-major arrays of RGB colours that can be resized,
 * drawn onto one another with clipping, masked, and read from or written to the BMP file format.
 */
#include "platform/ui/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/IntConsts.h"
#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"

namespace zb {

// --- colours ---------------------------------------------------------------

namespace {

// Classic desktop colours, by system colour index.
const std::array<TColor, 25> kSystemPalette = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
};

// Accepts an optional sign, then either '$' or 0x for hexadecimal or plain decimal digits;
// surrounding blanks are trimmed first. For example "-$FF" yields -255, while "", "+" and "0x"
// alone all fail because no digit follows.
bool ParseNumber(std::string_view text, std::int64_t& value) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    bool negative = false;
    size_t i = 0;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        i = 1;
    }
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Sixteen digits at most keeps the 64-bit accumulator from overflowing in either base, since
    // sixteen hex digits fill exactly 64 bits and sixteen decimal digits stay below that.
    if (i >= t.size() || t.size() - i > 16) return false;
    std::uint64_t v = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    // Only magnitudes that fit 32 bits are accepted, so the result lies between -0xFFFFFFFF and
    // 0xFFFFFFFF.
    if (v > 0xFFFFFFFFull) return false;
    value = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    return true;
}

}  // namespace

// A value with every bit of clSystemColor set is a system colour whose low byte indexes
// kSystemPalette. An index past the palette gives clBlack. Any other value just loses its top
// byte.
TColor ColorToRGB(TColor color) {
    if ((color & clSystemColor) == clSystemColor) {
        int index = color & 0xFF;
        if (index < static_cast<int>(kSystemPalette.size())) return kSystemPalette[static_cast<size_t>(index)];
        return clBlack;
    }
    return color & 0x00FFFFFF;
}

// The names are those of the integer-constant table, so language files and
// the UI read the same ones.
bool ColorToIdent(TColor color, std::string& ident) {
    // A linear scan of the shared table; when two names carry the same value, the first in table
    // order wins.
    for (const auto& [name, value] : ColorIdents())
        if (value == color) {
            ident = name;
            return true;
        }
    return false;
}

bool IdentToColor(std::string_view ident, TColor& color) {
    // The identifier is matched without regard to case, so "clred" finds the same entry as
    // "clRed".
    for (const auto& [name, value] : ColorIdents())
        if (SameText(ident, name)) {
            color = static_cast<TColor>(value);
            return true;
        }
    return false;
}

// A colour with no name is written as '$' and eight upper-case hex digits, for example 255 becomes
// "$000000FF". StringToColor reads that form back.
std::string ColorToString(TColor color) {
    std::string ident;
    if (ColorToIdent(color, ident)) return ident;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%.8X", static_cast<std::uint32_t>(color));
    return buf;
}

// Names are tried before numbers. The accepted range lets negative decimal and unsigned hex spell
// the same 32 bits, so "-1" and "$FFFFFFFF" give the same colour. The error message quotes the
// text untrimmed.
TColor StringToColor(std::string_view text) {
    TColor color;
    if (IdentToColor(Trim(text), color)) return color;
    std::int64_t v;
    if (!ParseNumber(text, v) || v < INT32_MIN || v > 0xFFFFFFFFll)
        throw EConvertError("'" + std::string(text) + "' is not a valid colour");
    return static_cast<TColor>(static_cast<std::uint32_t>(v));
}

namespace {
// One entry of the charset lookup that CharsetToIdent and IdentToCharset both scan.
struct CharsetName {
    int charset;
    const char* name;
};
const std::array<CharsetName, 8> kCharsetNames = {{
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
}};
}  // namespace

// Unknown charsets return false and leave ident untouched.
bool CharsetToIdent(int charset, std::string& ident) {
    for (const auto& c : kCharsetNames)
        if (c.charset == charset) {
            ident = c.name;
            return true;
        }
    return false;
}

// The match ignores case; an unknown name returns false and leaves charset untouched.
bool IdentToCharset(std::string_view ident, int& charset) {
    for (const auto& c : kCharsetNames)
        if (SameText(ident, c.name)) {
            charset = c.charset;
            return true;
        }
    return false;
}

// --- fonts -----------------------------------------------------------------

const EnumNames FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
namespace {
const EnumNames kFontPitchNames = {"fpDefault", "fpVariable", "fpFixed"};

// Rounds a*b/c half away from zero, as the desktop's size conversions do.
int MulDiv(int a, int b, int c) {
    // A zero divisor yields -1 instead of dividing.
    if (c == 0) return -1;
    double r = static_cast<double>(a) * b / c;
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(r < 0 ? std::ceil(r - 0.5) : std::floor(r + 0.5));
}
}  // namespace

// Publishes the font's getter and setter pairs under these names. The optional last argument names
// the property's type.
ZB_PUBLISHED(TFont){
    prop::Integer("Charset", &TFont::Charset, &TFont::SetCharset, "TFontCharset"),
    prop::Integer("Color", &TFont::Color, &TFont::SetColor, "TColor"),
    prop::Integer("Height", &TFont::Height, &TFont::SetHeight),
    prop::String("Name", &TFont::Name, &TFont::SetName, "TFontName"),
    prop::Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, kFontPitchNames, "TFontPitch"),
    prop::Integer("Size", &TFont::Size, &TFont::SetSize),
    prop::Set("Style", &TFont::Style, &TFont::SetStyle, FontStyleNames, "TFontStyles"),
};

TFont::TFont() = default;

// Every setter below returns early on an unchanged value, so OnChange fires only for real changes.
void TFont::Changed() { OnChange(this); }

void TFont::SetName(const std::string& name) {
    // An empty name is ignored and the previous name is kept.
    if (name == name_ || name.empty()) return;
    name_ = name;
    Changed();
}
void TFont::SetHeight(int height) {
    if (height == height_) return;
    height_ = height;
    Changed();
}
// A negative height is read as a character height in pixels, so Size is that height converted to
// points. At 96 pixels per inch, SetSize(8) stores -11 (10.67 rounded), and Size then gives back 8
// (8.25 rounded).
int TFont::Size() const { return -MulDiv(height_, 72, kPixelsPerInch); }
void TFont::SetSize(int size) { SetHeight(-MulDiv(size, kPixelsPerInch, 72)); }
void TFont::SetCharset(int charset) {
    // The charset is masked to one byte before the comparison, so 0x100 counts the same as 0.
    charset &= 0xFF;
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}
void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}
void TFont::SetStyle(TFontStyles style) {
    // Only the four style bits named in FontStyleNames are kept.
    style &= 0xF;
    if (style == style_) return;
    style_ = style;
    Changed();
}
void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Changed();
}

bool TFont::Equals(const TFont& o) const {
    return name_ == o.name_ && height_ == o.height_ && charset_ == o.charset_ && color_ == o.color_ &&
           style_ == o.style_ && pitch_ == o.pitch_;
}

// The fields are copied directly rather than through the setters, so a copy fires OnChange once,
// and an equal font fires nothing. Other sources go to the base Assign.
void TFont::Assign(const TPersistent* source) {
    if (auto* f = dyn_cast<TFont>(source)) {
        if (Equals(*f)) return;
        name_ = f->name_;
        height_ = f->height_;
        charset_ = f->charset_;
        color_ = f->color_;
        style_ = f->style_;
        pitch_ = f->pitch_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// A rough width: each ASCII code point counts half the font height, each other code point the full
// height, and line breaks count nothing. With height -12, "ab€" measures 2*12/2 + 12 = 24.
int TextWidth(const TFont& font, std::string_view text) {
    long h = std::labs(static_cast<long>(font.Height()));
    long singles = 0, doubles = 0;
    Utf8Iterator it(text);
    char32_t ch;
    while (it.Next(ch)) {
        if (ch == '\r' || ch == '\n') continue;
        (ch < 0x80 ? singles : doubles)++;
    }
    long w = singles * h / 2 + doubles * h;
    // Very long texts are clamped to INT32_MAX instead of wrapping.
    return w > INT32_MAX ? INT32_MAX : static_cast<int>(w);
}

// The text is ignored; every string is one font height tall.
int TextHeight(const TFont& font, std::string_view) { return std::abs(font.Height()); }

// --- canvas ----------------------------------------------------------------

ZB_PUBLISHED(TCanvas){
    prop::Class("Font", &TCanvas::Font, &TCanvas::SetFont),
};

// The canvas owns its font. SetFont copies the given font's settings into it and does not keep the
// pointer.
TCanvas::TCanvas() : font_(new TFont) {}
TCanvas::~TCanvas() { font_->Free(); }
void TCanvas::SetFont(TFont* font) { font_->Assign(font); }

// --- bitmaps ---------------------------------------------------------------

ZB_PUBLISHED(TBitmap){
    prop::Integer("Height", &TBitmap::Height, &TBitmap::SetHeight),
    prop::Integer("Width", &TBitmap::Width, &TBitmap::SetWidth),
    prop::Bool("Transparent", &TBitmap::Transparent, &TBitmap::SetTransparent),
};

namespace {
// Pictures larger than this are refused rather than allocated.
constexpr std::int64_t kMaxPixels = 64ll * 1024 * 1024;

// Reads four bytes little-endian. There is no bounds check, so the caller must guarantee at + 3 is
// inside b.
std::uint32_t Le32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
std::uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}
// Appends v least significant byte first, matching what Le32 reads.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

// Goes through SetSize, so a negative or oversized request throws here as well.
TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

void TBitmap::Changed() { OnChange(this); }

// Both checks run before anything is allocated, and the product is taken in 64 bits. New pixels
// are white, and the overlapping top-left block is copied. For example, going from 4x3 to 2x5
// keeps two columns of the first three rows.
void TBitmap::SetSize(int width, int height) {
    if (width < 0 || height < 0) throw EInvalidGraphic("Invalid bitmap size");
    if (static_cast<std::int64_t>(width) * height > kMaxPixels) throw EInvalidGraphic("Bitmap too large");
    if (width == width_ && height == height_) return;
    std::vector<TColor> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), clWhite);
    for (int y = 0; y < std::min(height, height_); ++y)
        for (int x = 0; x < std::min(width, width_); ++x)
            pixels[static_cast<size_t>(y) * width + x] = pixels_[static_cast<size_t>(y) * width_ + x];
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    Changed();
}

TColor TBitmap::Pixel(int x, int y) const {
    // Reads outside the bitmap return clNone instead of failing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // System colours are resolved to RGB at write time. Unlike Fill, this does not call Changed.
    pixels_[static_cast<size_t>(y) * width_ + x] = ColorToRGB(color);
}

void TBitmap::Fill(TColor color) {
    std::fill(pixels_.begin(), pixels_.end(), ColorToRGB(color));
    Changed();
}

namespace {
// The first and one-past-last pixel of a source `length` pixels long that,
// placed at `at`, lands inside a destination `size` pixels long. Counted in
// 64 bits so that a far-off place cannot overflow.
std::pair<int, int> ClipSpan(int at, int length, int size) {
    // With at = -3, length 10 and size 5, the span is [3, 8), which lands on destination 0 to 4.
    // With at = 7 and size 5, `to` is -2, and the max with `from` turns that into the empty span
    // [0, 0).
    const std::int64_t from = std::max<std::int64_t>(0, -static_cast<std::int64_t>(at));
    const std::int64_t to = std::min<std::int64_t>(length, static_cast<std::int64_t>(size) - at);
    return {static_cast<int>(from), static_cast<int>(std::max(from, to))};
}
}  // namespace

template <class PixelOp>
void TBitmap::ForEachPlaced(int x, int y, const TBitmap& source, PixelOp op) {
    const auto [fromX, toX] = ClipSpan(x, source.width_, width_);
    const auto [fromY, toY] = ClipSpan(y, source.height_, height_);
    for (int sy = fromY; sy < toY; ++sy)
        for (int sx = fromX; sx < toX; ++sx)
            op(pixels_[static_cast<size_t>(y + sy) * width_ + (x + sx)],
               source.pixels_[static_cast<size_t>(sy) * source.width_ + sx]);
}

void TBitmap::Draw(int x, int y, const TBitmap& source) {
    // Drawing a bitmap onto itself goes through a copy, so the rows being read are not overwritten
    // while they are copied.
    if (&source == this) {
        TBitmap copy;
        copy.Assign(&source);
        Draw(x, y, copy);
        return;
    }
    ForEachPlaced(x, y, source, [](TColor& to, TColor from) { to = from; });
    Changed();
}

void TBitmap::DrawMasked(int x, int y, const TBitmap& mask, TColor brush) {
    if (&mask == this) {
        TBitmap copy;
        copy.Assign(&mask);
        DrawMasked(x, y, copy, brush);
        return;
    }
    const TColor colour = ColorToRGB(brush);
    // Only mask pixels that are exactly clBlack are painted with the brush; all other destination
    // pixels stay as they were.
    ForEachPlaced(x, y, mask, [colour](TColor& to, TColor m) {
        if (m == clBlack) to = colour;
    });
    Changed();
}

// The bottom-left pixel gives the transparent colour; an empty bitmap has none.
TColor TBitmap::TransparentColor() const { return Empty() ? clNone : Pixel(0, height_ - 1); }

void TBitmap::LoadFromBytes(std::string_view b) {
    auto fail = [](const char* why) { throw EInvalidGraphic(std::string("Bitmap image is not valid: ") + why); };
    // 26 bytes is the 14-byte file header plus the smallest, 12-byte, info header.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') fail("no bitmap header");
    std::uint32_t dataOffset = Le32(b, 10);
    std::uint32_t infoSize = Le32(b, 14);
    std::int64_t width, height;
    int bits;
    std::uint32_t compression = 0, colorsUsed = 0;
    // The palette follows the info header directly, whatever its size.
    size_t paletteAt = 14 + infoSize;
    int paletteEntry = 4;
    // The 12-byte header has 16-bit dimensions and 3-byte palette entries.
    if (infoSize == 12) {
        width = Le16(b, 18);
        height = static_cast<std::int16_t>(Le16(b, 20));
        bits = Le16(b, 24);
        paletteEntry = 3;
    } else if (infoSize >= 40 && b.size() >= 54) {
        width = static_cast<std::int32_t>(Le32(b, 18));
        height = static_cast<std::int32_t>(Le32(b, 22));
        bits = Le16(b, 28);
        compression = Le32(b, 30);
        colorsUsed = Le32(b, 46);
    } else {
        fail("unknown header");
    }
    // Bit fields on 32 bits are read as plain BGRX, the layout every writer uses.
    if (compression != 0 && !(compression == 3 && bits == 32)) fail("compressed bitmaps are not read");
    // A negative height marks rows stored top row first; otherwise the bottom row comes first.
    bool topDown = height < 0;
    if (topDown) height = -height;
    // Width and height are 64-bit here, so the product cannot overflow before it is compared with
    // kMaxPixels.
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) fail("bad size");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) fail("unsupported colour depth");

    std::vector<TColor> palette;
    if (bits <= 8) {
        // A colorsUsed of zero means the full 2^bits palette.
        std::uint32_t count = colorsUsed ? colorsUsed : (1u << bits);
        if (count > 256) fail("bad palette");
        // The length test divides instead of multiplying, so a huge count cannot overflow it.
        if (paletteAt > b.size() || (b.size() - paletteAt) / paletteEntry < count) fail("palette cut short");
        for (std::uint32_t i = 0; i < count; ++i) {
            size_t at = paletteAt + i * paletteEntry;
            palette.push_back(RGB(static_cast<unsigned char>(b[at + 2]), static_cast<unsigned char>(b[at + 1]),
                                  static_cast<unsigned char>(b[at])));
        }
    }
    // Rows are padded to whole 4-byte words. For example, width 3 at 24 bits gives 72 bits, which
    // pads to 12 bytes.
    std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    // This one check bounds every row read below, since each row starts at dataOffset + row *
    // stride.
    if (dataOffset > b.size() || (b.size() - dataOffset) / stride < static_cast<std::uint64_t>(height))
        fail("pixel data cut short");

    std::vector<TColor> pixels(static_cast<size_t>(width * height));
    for (std::int64_t row = 0; row < height; ++row) {
        std::int64_t y = topDown ? row : height - 1 - row;
        size_t at = dataOffset + static_cast<size_t>(row * stride);
        for (std::int64_t x = 0; x < width; ++x) {
            TColor c;
            if (bits == 24 || bits == 32) {
                size_t p = at + static_cast<size_t>(x * (bits / 8));
                c = RGB(static_cast<unsigned char>(b[p + 2]), static_cast<unsigned char>(b[p + 1]),
                        static_cast<unsigned char>(b[p]));
            } else {
                std::int64_t bit = x * bits;
                unsigned char byte = static_cast<unsigned char>(b[at + static_cast<size_t>(bit / 8)]);
                // Packed pixels are taken from the most significant bits first. At 4 bits, x = 1
                // gives a shift of 0, the low nibble of the first byte.
                unsigned idx = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // The palette may hold fewer than 2^bits entries when colorsUsed is set, so each
                // index is checked against it.
                if (idx >= palette.size()) fail("colour index outside the palette");
                c = palette[idx];
            }
            pixels[static_cast<size_t>(y * width + x)] = c;
        }
    }
    // The bitmap changes only after a complete parse; any failure throws first and leaves it
    // untouched. The transparent flag is not changed.
    pixels_ = std::move(pixels);
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    Changed();
}

// Always writes 24 bits per pixel, bottom row first, with a 54-byte header and no palette.
std::string TBitmap::SaveToBytes() const {
    std::uint32_t stride = ((static_cast<std::uint32_t>(width_) * 24 + 31) / 32) * 4;
    std::uint32_t dataSize = stride * static_cast<std::uint32_t>(height_);
    std::string s;
    s.reserve(54 + dataSize);
    s += "BM";
    Put32(s, 54 + dataSize);
    Put32(s, 0);
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(width_));
    Put32(s, static_cast<std::uint32_t>(height_));
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0);
    Put32(s, dataSize);
    Put32(s, 3780);  // 96 dots per inch
    Put32(s, 3780);
    Put32(s, 0);
    Put32(s, 0);
    for (int y = height_ - 1; y >= 0; --y) {
        size_t start = s.size();
        for (int x = 0; x < width_; ++x) {
            TColor c = pixels_[static_cast<size_t>(y) * width_ + x];
            // Writes bits 16, 8 and 0 of each colour, the reverse of how LoadFromBytes builds
            // colours from p + 2, p + 1 and p.
            s.push_back(static_cast<char>((c >> 16) & 0xFF));
            s.push_back(static_cast<char>((c >> 8) & 0xFF));
            s.push_back(static_cast<char>(c & 0xFF));
        }
        while (s.size() - start < stride) s.push_back('\0');
    }
    return s;
}

void TBitmap::LoadFromFile(const std::filesystem::path& file) {
    // Reads the whole file into memory and parses it with LoadFromBytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EInvalidGraphic("Cannot open bitmap file " + file.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    LoadFromBytes(ss.str());
}

void TBitmap::SaveToFile(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The stream state is tested only after writing, so a file that failed to open is reported
    // here too.
    std::string bytes = SaveToBytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw EInvalidGraphic("Cannot write bitmap file " + file.string());
}

void TBitmap::Assign(const TPersistent* source) {
    // A null source empties the bitmap but keeps the transparent flag.
    if (!source) {
        pixels_.clear();
        width_ = height_ = 0;
        Changed();
        return;
    }
    if (auto* b = dyn_cast<TBitmap>(source)) {
        // Assigning a bitmap to itself returns without calling Changed.
        if (b == this) return;
        pixels_ = b->pixels_;
        width_ = b->width_;
        height_ = b->height_;
        transparent_ = b->transparent_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

bool TBitmap::Equals(const TBitmap& o) const {
    // The transparent flag is not compared, only the size and the pixels.
    return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
}

}  // namespace zb
