// Drawing one bitmap onto another (plain and through a black-and-white mask)
// and the image count buttons take from the glyph they are given.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/ui/Buttons.h"
#include "platform/ui/Graphics.h"

namespace zb {
namespace {

// A w x h picture whose pixel (x, y) is RGB(x, y, 7): every pixel tells where it came from.
void Numbered(TBitmap& b, int w, int h) {
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x, y, 7));
}

TEST(BitmapDraw, DrawCopiesAndClipsAtEveryEdge) {
    TBitmap source;
    Numbered(source, 3, 2);
    struct Case {
        int x, y;
    };
    for (Case c :
         {Case{0, 0}, Case{2, 3}, Case{-1, -1}, Case{3, 4}, Case{-3, 0}, Case{INT_MAX, INT_MAX}, Case{INT_MIN, 0}}) {
        TBitmap dest(4, 5);
        dest.Fill(clRed);
        dest.Draw(c.x, c.y, source);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 4; ++x) {
                const long long sx = static_cast<long long>(x) - c.x, sy = static_cast<long long>(y) - c.y;
                const bool inside = sx >= 0 && sx < 3 && sy >= 0 && sy < 2;
                EXPECT_EQ(dest.Pixel(x, y), inside ? RGB(int(sx), int(sy), 7) : clRed)
                    << "at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
    }
}

TEST(BitmapDraw, DrawOntoItselfReadsTheOriginal) {
    TBitmap b;
    Numbered(b, 4, 1);
    b.Draw(1, 0, b);
    EXPECT_EQ(b.Pixel(0, 0), RGB(0, 0, 7));
    EXPECT_EQ(b.Pixel(1, 0), RGB(0, 0, 7));
    EXPECT_EQ(b.Pixel(2, 0), RGB(1, 0, 7)) << "not the pixel the draw had just written";
    EXPECT_EQ(b.Pixel(3, 0), RGB(2, 0, 7));
}

TEST(BitmapDraw, MaskedDrawPaintsTheBrushUnderBlackOnly) {
    // Black, white, and two near-blacks that are not black.
    TBitmap mask(4, 1);
    mask.SetPixel(0, 0, clBlack);
    mask.SetPixel(1, 0, clWhite);
    mask.SetPixel(2, 0, RGB(0, 0, 1));
    mask.SetPixel(3, 0, clBlack);
    TBitmap dest;
    Numbered(dest, 4, 2);
    dest.DrawMasked(1, 1, mask, clBtnShadow);  // the last black pixel falls outside
    EXPECT_EQ(dest.Pixel(1, 1), ColorToRGB(clBtnShadow)) << "a system colour is drawn as its plain colour";
    EXPECT_EQ(dest.Pixel(2, 1), RGB(2, 1, 7));
    EXPECT_EQ(dest.Pixel(3, 1), RGB(3, 1, 7));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dest.Pixel(x, 0), RGB(x, 0, 7));
    EXPECT_EQ(dest.Pixel(0, 1), RGB(0, 1, 7));
}

TEST(BitmapDraw, ButtonsCountTheSquareImagesOfAGivenGlyph) {
    struct Case {
        int w, h, before, after;
    };
    const Case cases[] = {
        {48, 16, 1, 3},  // three images
        {16, 16, 2, 1},  // one
        {64, 16, 1, 4},  // the most a button holds
        {80, 16, 2, 1},  // five: shown as one picture
        {30, 20, 2, 2},  // not a strip of squares: the count stays
        {0, 0, 3, 3},    // no picture
    };
    for (const Case& c : cases) {
        TBitmap glyph(c.w, c.h);
        std::unique_ptr<TBitBtn, FreeObject> bit(new TBitBtn);
        bit->SetNumGlyphs(c.before);
        bit->SetGlyph(&glyph);
        EXPECT_EQ(bit->NumGlyphs(), c.after) << c.w << "x" << c.h;
        EXPECT_TRUE(bit->Glyph()->Equals(glyph));
        std::unique_ptr<TSpeedButton, FreeObject> speed(new TSpeedButton);
        speed->SetNumGlyphs(c.before);
        speed->SetGlyph(&glyph);
        EXPECT_EQ(speed->NumGlyphs(), c.after) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace zb
