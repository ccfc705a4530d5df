/*
 * Implements the two glyph buttons declared in the header and registers their published
 * properties, binding each property name to the getters and setters below. Each button owns a
 * bitmap made in its constructor and freed in its destructor; SetGlyph copies a picture into that
 * bitmap and may reset NumGlyphs from the picture's shape. A bit button's kind fills in its
 * caption, modal result and Default or Cancel flag, and the close kind closes the parent form on
 * click. A speed button's Click goes through SetDown, which calls UpdateGroup to lift every other
 * button with the same parent and group index.
 */
#include "platform/ui/Buttons.h"

#include "platform/core/Published.h"
#include "platform/ui/Forms.h"

namespace zb {

// Both name tables follow the order of their enum's enumerators, so a name's position is the
// enumerator's value.
const EnumNames BitBtnKindNames = {"bkCustom", "bkOK",    "bkCancel", "bkHelp",   "bkYes", "bkNo",
                                   "bkClose",  "bkAbort", "bkRetry",  "bkIgnore", "bkAll"};
const EnumNames ButtonLayoutNames = {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"};

ZB_PUBLISHED(TBitBtn){
    prop::Class("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph),
    prop::Integer("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, "TNumGlyphs"),
    prop::Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, BitBtnKindNames, "TBitBtnKind"),
    prop::Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, ButtonLayoutNames, "TButtonLayout"),
    prop::Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin),
    prop::Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing),
};

ZB_PUBLISHED(TSpeedButton){
    prop::String("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption, "TCaption"),
    prop::Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex),
    prop::Bool("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp),
    prop::Bool("Down", &TSpeedButton::Down, &TSpeedButton::SetDown),
    prop::Bool("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat),
    prop::Class("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph),
    prop::Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs, "TNumGlyphs"),
    prop::Enum("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout, ButtonLayoutNames, "TButtonLayout"),
    prop::Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin),
    prop::Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing),
    prop::Bool("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent),
};

namespace {
void CheckNumGlyphs(int n) {
    // Any count outside 1..4 throws before the caller changes any state, so a refused value leaves
    // the old count in place.
    if (n < 1 || n > 4) throw EInvalidOperation("NumGlyphs must be 1 to 4, not " + std::to_string(n));
}

// The images a glyph given to a button holds when it is a strip of square
// images; 0 (keep the button's count) for any other picture. A strip longer
// than a button shows counts as one picture.
int SquareImages(const TBitmap& glyph) {
    // The zero checks come before the modulo so a blank bitmap never divides by zero. Example:
    // 64x16 gives 4, 80x16 gives 5 and is turned into 1, and 20x16 gives 0, so the count is left
    // alone.
    if (glyph.Height() <= 0 || glyph.Width() <= 0 || glyph.Width() % glyph.Height() != 0) return 0;
    const int images = glyph.Width() / glyph.Height();
    return images > 4 ? 1 : images;
}
}  // namespace

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), glyph_(new TBitmap) {}
TBitBtn::~TBitBtn() { glyph_->Free(); }

void TBitBtn::SetGlyph(TBitmap* b) {
    // The picture is assigned into the button's own bitmap, so glyph_ stays the bitmap created in
    // the constructor.
    glyph_->Assign(b);
    // Only a non-zero result overrides the count; for example, a 48x16 strip sets 3.
    if (int images = SquareImages(*glyph_)) numGlyphs_ = images;
    Changed("Glyph");
}

void TBitBtn::SetNumGlyphs(TNumGlyphs n) {
    CheckNumGlyphs(n);
    numGlyphs_ = n;
    Changed("Glyph");
}

void TBitBtn::SetKind(TBitBtnKind k) {
    kind_ = k;
    struct KindInfo {
        const char* caption;
        TModalResult result;
    };
    // The table is indexed by the kind's enumerator value, so its rows must stay in TBitBtnKind
    // order. The bkCustom row is never read because of the early return below.
    static const KindInfo kinds[] = {
        {"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
        {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
        {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
    };
    // A custom kind keeps whatever caption and modal result the button already has; only kind_
    // changes.
    if (k == TBitBtnKind::bkCustom) return;
    const KindInfo& info = kinds[static_cast<int>(k)];
    SetCaption(info.caption);
    SetModalResult(info.result);
    // These lines only set Default or Cancel to true. Switching to another kind leaves a flag set
    // by an earlier kind as it was.
    if (k == TBitBtnKind::bkOK || k == TBitBtnKind::bkYes) SetDefault(true);
    if (k == TBitBtnKind::bkCancel || k == TBitBtnKind::bkNo) SetCancel(true);
}

void TBitBtn::Click() {
    if (!Enabled()) return;
    if (kind_ == TBitBtnKind::bkClose) {
        // The close kind with a parent form runs TButtonControl::Click, which skips
        // TButton::Click, and then closes the form. Without a form, it falls through to the normal
        // click.
        if (TCustomForm* form = ParentForm()) {
            TButtonControl::Click();
            form->Close();
            return;
        }
    }
    TButton::Click();
}

// A new speed button starts at 23x22 in the top-left corner of its parent.
TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(new TBitmap) { SetBounds(0, 0, 23, 22); }
TSpeedButton::~TSpeedButton() { glyph_->Free(); }

void TSpeedButton::SetGlyph(TBitmap* b) {
    glyph_->Assign(b);
    if (int images = SquareImages(*glyph_)) numGlyphs_ = images;
    Changed("Glyph");
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs n) {
    CheckNumGlyphs(n);
    numGlyphs_ = n;
    Changed("Glyph");
}

void TSpeedButton::SetGroupIndex(int g) {
    // Setting the same index returns early, so UpdateGroup does not run again.
    if (g == groupIndex_) return;
    groupIndex_ = g;
    // Leaving all groups forces the button up without a Changed("Down") notification.
    if (g == 0) down_ = false;
    // A button that is already down and joins a group lifts any button of that group that is down.
    UpdateGroup();
}

void TSpeedButton::SetAllowAllUp(bool on) {
    allowAllUp_ = on;
    // The flag is shared by the whole group.
    if (!Parent() || groupIndex_ == 0) return;
    for (TControl* c : Parent()->ControlList())
        if (auto* b = dyn_cast<TSpeedButton>(c); b && b != this && b->groupIndex_ == groupIndex_) b->allowAllUp_ = on;
}

void TSpeedButton::SetDown(bool on) {
    // Outside a group, a request for down becomes up, so such a button can never be down.
    if (groupIndex_ == 0) on = false;
    if (on == down_) return;
    if (down_ && !on && !allowAllUp_) return;  // the last one down of a group stays down
    down_ = on;
    Changed("Down");
    // Only going down touches the rest of the group; lifting this button leaves the others as they
    // are.
    if (on) UpdateGroup();
}

void TSpeedButton::UpdateGroup() {
    if (!down_ || groupIndex_ == 0 || !Parent()) return;
    for (TControl* c : Parent()->ControlList())
        if (auto* b = dyn_cast<TSpeedButton>(c); b && b != this && b->groupIndex_ == groupIndex_ && b->down_) {
            b->down_ = false;
            // A lifted sibling is changed directly, not through SetDown, so its own AllowAllUp
            // check does not apply.
            b->Changed("Down");
        }
}

TButtonState TSpeedButton::State() const {
    // Disabled takes priority over down. This method never returns bsDown.
    if (!Enabled()) return TButtonState::bsDisabled;
    return down_ ? TButtonState::bsExclusive : TButtonState::bsUp;
}

void TSpeedButton::Click() {
    if (!Enabled()) return;
    // In a group, a click on an up button makes it down, and a click on a down button lifts it
    // only when AllowAllUp. A button with group index 0 just clicks.
    if (groupIndex_ != 0) {
        if (down_) {
            if (allowAllUp_) SetDown(false);
        } else {
            SetDown(true);
        }
    }
    // The base click runs on every enabled click, even when the down state did not change.
    TGraphicControl::Click();
}

}  // namespace zb
