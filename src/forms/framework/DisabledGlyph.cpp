#include "forms/framework/DisabledGlyph.h"

#include "platform/ui/Graphics.h"

namespace zb {

namespace {

// On the 0..765 scale of R + G + B, below the middle.
bool IsDark(TColor c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 384; }

// The colour beside (x, y) in direction (dx, dy); at the border the pixel
// itself stands in, so the edge of the picture does not count as background.
TColor Neighbour(const TBitmap& glyph, int x, int y, int dx, int dy) {
    const int nx = x + dx, ny = y + dy;
    if (nx < 0 || ny < 0 || nx >= glyph.Width() || ny >= glyph.Height()) return glyph.Pixel(x, y);
    return glyph.Pixel(nx, ny);
}

bool TouchesBackground(const TBitmap& glyph, int x, int y, TColor background) {
    return Neighbour(glyph, x, y, 0, -1) == background || Neighbour(glyph, x, y, 0, 1) == background ||
           Neighbour(glyph, x, y, -1, 0) == background || Neighbour(glyph, x, y, 1, 0) == background;
}

// Black where the engraving goes: the dark pixels of the picture and its
// outline (the pixels next to the transparent colour); white elsewhere.
// The mask is built from these pixels themselves rather than from a copy
// filled with the transparent colour, so a black transparent colour does not
// engrave the whole image.
void EngravingMask(const TBitmap& glyph, TBitmap& mask) {
    const TColor background = glyph.TransparentColor();
    mask.SetSize(glyph.Width(), glyph.Height());
    mask.Fill(clWhite);
    for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width(); ++x) {
            const TColor p = glyph.Pixel(x, y);
            if (p == background) continue;
            if (IsDark(p) || TouchesBackground(glyph, x, y, background)) mask.SetPixel(x, y, clBlack);
        }
}

// The button face with the mask's shape in shadow and, one pixel right and
// down, in highlight: the engraved look of a disabled glyph.
void DisabledImage(const TBitmap& glyph, TBitmap& image) {
    TBitmap mask;
    EngravingMask(glyph, mask);
    image.SetSize(glyph.Width(), glyph.Height());
    image.Fill(clBtnFace);
    image.DrawMasked(1, 1, mask, clBtnHighlight);
    image.DrawMasked(0, 0, mask, clBtnShadow);
}

}  // namespace

void MakeDisabledGlyph(TBitmap& glyph) {
    if (glyph.Empty()) return;
    TBitmap disabled;
    DisabledImage(glyph, disabled);
    // Built aside, so a glyph too large to widen is left as it was.
    TBitmap both(glyph.Width() * 2, glyph.Height());
    both.Draw(0, 0, glyph);
    both.Draw(glyph.Width(), 0, disabled);
    both.SetTransparent(glyph.Transparent());
    glyph.Assign(&both);
}

}  // namespace zb
