// The disabled image of a button glyph: the picture's outline and dark parts
// engraved into the button face, so a disabled button still shows its glyph.
#pragma once

namespace zb {

class TBitmap;

// Widens a one-image glyph to [image, disabled image] side by side, twice as
// wide. An empty glyph stays as it is.
void MakeDisabledGlyph(TBitmap& glyph);

}  // namespace zb
