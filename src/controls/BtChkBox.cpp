/*
 * A check box that draws its unchecked, checked and grayed looks from three bitmaps instead of a
 * system box. Each state owns a bitmap in glyphs_, filled from a given picture or from a box drawn
 * in code by LoadCheckBoxResource, and a count in numGlyphs_ of 1 or 2 images laid side by side,
 * the second being the disabled look. Clicks, the space key and the caption's Alt accelerator move
 * the state through Toggle, and each change repaints. Paint works out where the caption, focus
 * frame and glyph go, and RenderGlyph reuses that result to copy the glyph with its transparent
 * colour replaced by the control's colour.
 */
#include "controls/BtChkBox.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Published.h"
#include "platform/ui/Forms.h"

namespace zb {

namespace {
// Names the published Alignment property uses for the TLeftRight values.
const EnumNames kLeftRight{"taLeftJustify", "taRightJustify"};
// Indexed by Slot of a state, so SetGlyph fetches the built-in picture of that state; the order
// must match the kinds LoadCheckBoxResource draws (0 unchecked, 1 checked, 2 grayed).
const char* const kResources[3] = {"UNCHECKED", "CHECKED", "GRAYED"};
// The state's integer value is the index into glyphs_, numGlyphs_ and kResources.
int Slot(TCheckBoxState s) { return static_cast<int>(s); }

// The first character after a single "&" (upper-cased), 0 when none.
char AccelChar(const std::string& caption) {
    // Stops one short of the end so caption[i + 1] always exists; a trailing "&" marks nothing.
    // For "&&Save &As" the first pair is skipped and 'A' is returned.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // "&&" stands for a literal ampersand: both characters are stepped over so the second is
        // not read as a marker.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}
}  // namespace

// An unknown name leaves a 0 x 0 bitmap, which SetGlyph's count check skips because its height is
// 0.
void LoadCheckBoxResource(TBitmap& b, std::string_view name) {
    int kind = name == "UNCHECKED" ? 0 : name == "CHECKED" ? 1 : name == "GRAYED" ? 2 : -1;
    if (kind < 0) {
        b.SetSize(0, 0);
        return;
    }
    // The whole 19 x 14 picture is filled olive first, so everything outside the 13 x 13 box keeps
    // that colour.
    b.SetSize(19, 14);
    b.Fill(clOlive);
    // A raised 13 x 13 silver square: white upper-left edge, grey lower-right edge.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            TColor c = clSilver;
            if (x == 0 || y == 0) c = clWhite;
            // The grey test comes after the white one, so the corners (12, 0) and (0, 12) end grey
            // while (0, 0) stays white.
            if (x == 12 || y == 12) c = clGray;
            b.SetPixel(x, y, c);
        }
    if (kind == 1) {
        // A blue tick whose upper end rises beyond the upper-right corner.
        for (int i = 0; i < 4; ++i) {
            // Each arm sets two pixels per column, one above the other, for a stroke two pixels
            // thick: the short arm falls over columns 3 to 6, the long arm rises over columns 7 to
            // 17.
            b.SetPixel(3 + i, 6 + i, clBlue);
            b.SetPixel(3 + i, 7 + i, clBlue);
        }
        for (int i = 0; i < 11; ++i) {
            b.SetPixel(7 + i, 9 - i, clBlue);
            b.SetPixel(7 + i, 10 - i, clBlue);
        }
    } else if (kind == 2) {
        // A blue question mark.
        const char* rows[] = {"..###..", ".#...#.", ".....#.", "....#..", "...#...", "...#...", ".......", "...#..."};
        // Each '#' of the 7 x 8 pattern becomes one pixel, placed with its top left at (3, 2).
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 7; ++x)
                if (rows[y][x] == '#') b.SetPixel(3 + x, 2 + y, clBlue);
    }
}

// Published table: each entry binds a name to a getter and setter, or an event to its member, so
// this list decides what can be read and set by name.
ZB_PUBLISHED(TBitCheckBox){
    prop::String("Caption", &TBitCheckBox::Caption, &TBitCheckBox::SetCaption, "TCaption"),
    prop::Enum("State", &TBitCheckBox::State, &TBitCheckBox::SetState, CheckBoxStateNames, "TCheckBoxState"),
    prop::Bool("Checked", &TBitCheckBox::Checked, &TBitCheckBox::SetChecked),
    prop::Bool("AllowGrayed", &TBitCheckBox::AllowGrayed, &TBitCheckBox::SetAllowGrayed),
    prop::Enum("Alignment", &TBitCheckBox::Alignment, &TBitCheckBox::SetAlignment, kLeftRight, "TLeftRight"),
    prop::Bool("Ctl3D", &TBitCheckBox::Ctl3D, &TBitCheckBox::SetCtl3D),
    prop::Bool("ParentCtl3D", &TBitCheckBox::ParentCtl3D, &TBitCheckBox::SetParentCtl3D),
    prop::Class("CheckedGlyph", &TBitCheckBox::CheckedGlyph, &TBitCheckBox::SetCheckedGlyph),
    prop::Class("GrayedGlyph", &TBitCheckBox::GrayedGlyph, &TBitCheckBox::SetGrayedGlyph),
    prop::Class("UncheckedGlyph", &TBitCheckBox::UncheckedGlyph, &TBitCheckBox::SetUncheckedGlyph),
    prop::Integer("CheckedNumGlyphs", &TBitCheckBox::CheckedNumGlyphs, &TBitCheckBox::SetCheckedNumGlyphs),
    prop::Integer("GrayedNumGlyphs", &TBitCheckBox::GrayedNumGlyphs, &TBitCheckBox::SetGrayedNumGlyphs),
    prop::Integer("UncheckedNumGlyphs", &TBitCheckBox::UncheckedNumGlyphs, &TBitCheckBox::SetUncheckedNumGlyphs),
    prop::Event("OnClick", &TBitCheckBox::OnClick),
    prop::Event("OnEnter", &TBitCheckBox::OnEnter),
    prop::Event("OnExit", &TBitCheckBox::OnExit),
    prop::Event("OnKeyDown", &TBitCheckBox::OnKeyDown, "TKeyEvent"),
    prop::Event("OnKeyPress", &TBitCheckBox::OnKeyPress, "TKeyPressEvent"),
    prop::Event("OnKeyUp", &TBitCheckBox::OnKeyUp, "TKeyEvent"),
    prop::Event("OnMouseDown", &TBitCheckBox::OnMouseDown, "TMouseEvent"),
    prop::Event("OnMouseMove", &TBitCheckBox::OnMouseMove, "TMouseMoveEvent"),
    prop::Event("OnMouseUp", &TBitCheckBox::OnMouseUp, "TMouseEvent"),
    prop::Event("OnStartDrag", &TBitCheckBox::OnStartDrag),
};

// The bitmaps are allocated before SetGlyph, which writes into glyphs_[i]. The 19 x 14 built-in
// picture does not divide into whole box-high images (19 % 14 is 5), so the count of 1 comes from
// the explicit SetNumGlyphs call.
TBitCheckBox::TBitCheckBox(TComponent* owner) : TCustomControl(owner) {
    for (auto& g : glyphs_) g = new TBitmap;
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
    for (int i = 0; i < 3; ++i) {
        SetGlyph(static_cast<TCheckBoxState>(i), nullptr);
        SetNumGlyphs(static_cast<TCheckBoxState>(i), 1);
    }
}

// Deletes the three bitmaps the constructor allocated.
TBitCheckBox::~TBitCheckBox() {
    for (auto* g : glyphs_) delete g;
}

// Only a real change repaints and reports "State" through Changed.
void TBitCheckBox::SetState(TCheckBoxState s) {
    if (s == state_) return;
    state_ = s;
    Invalidate();
    Changed("State");
}

void TBitCheckBox::SetAlignment(TLeftRight a) {
    if (a == alignment_) return;
    alignment_ = a;
    Invalidate();
}

// Setting Ctl3D directly clears ParentCtl3D, so the control stops following its parent's setting.
void TBitCheckBox::SetCtl3D(bool on) {
    if (on == ctl3D_) return;
    ctl3D_ = on;
    parentCtl3D_ = false;
    Realign();
    Invalidate();
}

// A given picture goes into the state's own bitmap through Assign; null reloads the built-in
// picture for that state.
void TBitCheckBox::SetGlyph(TCheckBoxState s, TBitmap* b) {
    int i = Slot(s);
    if (b)
        glyphs_[i]->Assign(b);
    else
        LoadCheckBoxResource(*glyphs_[i], kResources[i]);
    const TBitmap& g = *glyphs_[i];
    // Only a strip of whole box-high images tells how many it holds (a 38 x 14
    // strip the enabled and the disabled box); any other picture, such as the
    // 19 x 14 resources, leaves the count as it was.
    if (g.Height() > 0 && g.Width() % g.Height() == 0) SetNumGlyphs(s, g.Width() / g.Height());
    Invalidate();
}

void TBitCheckBox::SetNumGlyphs(TCheckBoxState s, int n) {
    // Paint divides the picture width by this count, so it is kept at least 1; 2 is the most,
    // since only a second, disabled image is used.
    numGlyphs_[Slot(s)] = std::clamp(n, 1, 2);
    Invalidate();
}

// Unchecked moves to grayed when AllowGrayed is set, otherwise to checked; grayed moves to checked
// and checked back to unchecked.
void TBitCheckBox::Toggle() {
    switch (state_) {
    case TCheckBoxState::cbUnchecked:
        SetState(allowGrayed_ ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
}

void TBitCheckBox::Click() {
    // The state changes before the inherited Click, so OnClick handlers already see the new state.
    Toggle();
    TCustomControl::Click();
    if (Showing() && CanFocus() && ParentForm()) SetFocus();
}

void TBitCheckBox::DoKeyPress(char& key) {
    // The inherited handler runs first so a key handler can change or clear the key; a space then
    // clicks and is zeroed so nothing else acts on it.
    TCustomControl::DoKeyPress(key);
    if (key == ' ') {
        Click();
        key = 0;
    }
}

bool TBitCheckBox::HandleDialogKey(Word key, TShiftState shift) {
    char accel = AccelChar(Caption());
    // Only Alt plus the caption's accelerator is taken here: "&Save" with Alt and key code 'S'
    // matches, any other key goes to the inherited handler.
    if (!accel || !(shift & ssAlt) || key != static_cast<unsigned char>(accel))
        return TCustomControl::HandleDialogKey(key, shift);
    // The state toggles only when focus really arrived; the key counts as handled even when the
    // control is disabled.
    if (Enabled() && CanFocus() && ParentForm()) {
        SetFocus();
        if (Focused()) Toggle();
    }
    return true;
}

void TBitCheckBox::FontChanged() {
    TCustomControl::FontChanged();
    // The canvas takes the new font so text is drawn and measured with it.
    Canvas()->SetFont(Font());
    Invalidate();
}

void TBitCheckBox::DoEnter() {
    TCustomControl::DoEnter();
    // Repaints so the focus frame appears on entry and disappears on exit.
    Invalidate();
}

void TBitCheckBox::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

// For a 97 x 17 client, a 13-high caption and one 19 x 14 image: w = 19, the caption rect runs
// from top (17 - 13) / 2 - 2 = 0 to 16, and the glyph sits at top (17 - 14) / 2 = 1, at left 97 -
// 19 = 78 for taLeftJustify.
TBitCheckBoxPaint TBitCheckBox::Paint() const {
    TBitCheckBoxPaint p;
    const int cw = ClientWidth(), ch = ClientHeight();
    p.Background = Color();
    int i = Slot(state_);
    const TBitmap* pic = glyphs_[i];
    int n = numGlyphs_[i];
    int w = pic->Width() / n;
    p.Picture = pic;

    const std::string& cap = Caption();
    int th = TextHeight(*Font(), cap);
    TRect r;
    r.Left = alignment_ == TLeftRight::taRightJustify ? w + 4 : 1;
    // One "&" width is taken off when the caption has a marker, since the marker itself is not
    // shown.
    r.Right = r.Left + TextWidth(*Font(), cap) - (cap.find('&') != std::string::npos ? TextWidth(*Font(), "&") : 0);
    r.Top = (ch - th) / 2 - 2;
    r.Bottom = r.Top + th + 3;
    // Every edge is clamped into the client area, so a long caption or a short control cannot push
    // the rect outside it.
    r.Left = std::clamp(r.Left, 0, cw);
    r.Right = std::clamp(r.Right, 0, cw);
    r.Top = std::clamp(r.Top, 0, ch);
    r.Bottom = std::clamp(r.Bottom, 0, ch);
    p.CaptionRect = r;
    if (Enabled()) {
        p.CaptionColor = Font()->Color();
    } else {
        // A disabled caption is drawn in grey; with Ctl3D it is drawn twice, with a shadow.
        p.CaptionShadow = ctl3D_;
        p.CaptionDraws = ctl3D_ ? 2 : 1;
        p.CaptionColor = clGrayText;
    }
    if (Focused()) {
        // The focus frame lies one pixel outside the caption rect, but not past the left or top
        // edge or below the control's height.
        TRect f = r;
        if (f.Left > 0) --f.Left;
        if (f.Top > 0) --f.Top;
        ++f.Right;
        if (f.Bottom < Height()) ++f.Bottom;
        p.FocusRect = true;
        p.FocusRectBounds = f;
    }
    int left = alignment_ == TLeftRight::taLeftJustify ? cw - w : 0;
    int top = (ch - pic->Height()) / 2;
    p.GlyphDest = Bounds(left, top, w, pic->Height());
    // A disabled control with two images shows the second one, which starts w pixels in.
    int srcLeft = (!Enabled() && n == 2) ? w : 0;
    p.GlyphSource = Bounds(srcLeft, 0, w, pic->Height());
    return p;
}

// The output takes the size of the source rect and reads rows from 0, since GlyphSource.Top is
// always 0; pixels of the picture's transparent colour become the control's colour as RGB.
void TBitCheckBox::RenderGlyph(TBitmap& out) const {
    TBitCheckBoxPaint p = Paint();
    out.SetSize(p.GlyphSource.Width(), p.GlyphSource.Height());
    TColor transparent = p.Picture->TransparentColor();
    TColor back = ColorToRGB(Color());
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            TColor c = p.Picture->Pixel(p.GlyphSource.Left + x, y);
            out.SetPixel(x, y, c == transparent ? back : c);
        }
}

}  // namespace zb
