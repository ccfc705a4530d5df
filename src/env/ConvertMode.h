// The conversion modes of screen and database texts between the GB and BIG5
// code pages, numbered as the client profile's readers compute them and as
// the forms store them (UIConvertMode, DBConvertMode).
#pragma once

namespace zb {

enum TConvertMode : int {
    cmNone = 0,       // texts and fonts left as they are
    cmBig5ToGB = 1,   // texts BIG5 -> GB, GB fonts
    cmGBToBig5 = 2,   // texts GB -> BIG5, BIG5 fonts
    cmBig5Fonts = 3,  // texts as they are, BIG5 fonts
    cmGBFonts = 4,    // texts as they are, GB fonts
};

// Whether the mode converts texts (and not fonts alone).
constexpr bool ConvertsTexts(int mode) { return mode == cmBig5ToGB || mode == cmGBToBig5; }

}  // namespace zb
