/*
 * Gives edits a caption label, and gives the button edit a quick-pick button, that follow the
 * edit. TEditLabelHost makes the label with the edit as its argument and places it by position and
 * spacing. The macro's overrides send each change of parent, bounds, visibility and enabled state
 * on to the label. On opRemove they clear the pointer to the freed component. The published tables
 * expose these settings, and TZbDBEdit and TZbBtnDBEdit add their data source, field and button in
 * the same way.
 */
#include "controls/ZbcEdit.h"

#include "controls/F2Button.h"
#include "platform/core/Published.h"
#include "platform/core/TypInfo.h"

namespace zb {

// Listed in the same order as the TLabelPosition enumerators lpAbove, lpBelow, lpLeft, lpRight.
const EnumNames LabelPositionNames{"lpAbove", "lpBelow", "lpLeft", "lpRight"};

// --- the label ----------------------------------------------------------

void TEditLabelHost::Create() {
    label_ = new TLabel(edit_);
    label_->SetName("EditLabel");
    label_->SetCaption("");
    label_->SetFocusControl(edit_);
    // The edit is told when the label is freed, so its Notification can clear label_ through
    // Forget.
    label_->FreeNotification(edit_);
}

std::string TEditLabelHost::Caption() const { return label_ ? label_->Caption() : std::string(); }

void TEditLabelHost::SetCaption(const std::string& c) {
    if (!label_) return;
    label_->SetCaption(c);
    // The caption can change the label's size, and the above and left placements depend on that
    // width and height.
    Place();
}

void TEditLabelHost::SetLabelPosition(TLabelPosition p) {
    position_ = p;
    Place();
}

void TEditLabelHost::SetLabelSpacing(int s) {
    // A negative spacing is ignored, and the old spacing and position stay.
    if (s < 0) return;
    spacing_ = s;
    Place();
}

// Example: an edit at 100,50 of 120×21, a 40×13 label and spacing 4. lpLeft puts the label at
// 56,54, because (21-13)/2 centres it. lpAbove puts it at 100,33.
void TEditLabelHost::Place() {
    if (!label_) return;
    const int L = edit_->Left(), T = edit_->Top(), W = edit_->Width(), H = edit_->Height();
    const int w = label_->Width(), h = label_->Height(), s = spacing_;
    switch (position_) {
    case TLabelPosition::lpAbove: label_->SetBounds(L, T - h - s, w, h); break;
    case TLabelPosition::lpBelow: label_->SetBounds(L, T + H + s, w, h); break;
    case TLabelPosition::lpLeft: label_->SetBounds(L - w - s, T + (H - h) / 2, w, h); break;
    case TLabelPosition::lpRight: label_->SetBounds(L + W + s, T + (H - h) / 2, w, h); break;
    }
}

// The label takes the edit's parent and is placed again after each move or resize. Forgotten lets
// each class clear its own references after the label pointer has been forgotten.
#define ZB_LABELLED_EDIT_IMPL(Class, Base)                                  \
    void Class::SetParent(TWinControl* parent) {                            \
        Base::SetParent(parent);                                            \
        if (host_.EditLabel()) host_.EditLabel()->SetParent(parent);        \
        host_.Place();                                                      \
    }                                                                       \
    void Class::Notification(TComponent* component, TOperation operation) { \
        Base::Notification(component, operation);                           \
        if (operation != TOperation::opRemove) return;                      \
        host_.Forget(component);                                            \
        Forgotten(component);                                               \
    }                                                                       \
    void Class::BoundsChanged(bool sized) {                                 \
        Base::BoundsChanged(sized);                                         \
        host_.Place();                                                      \
    }                                                                       \
    void Class::VisibleChanged() {                                          \
        Base::VisibleChanged();                                             \
        if (host_.EditLabel()) host_.EditLabel()->SetVisible(Visible());    \
    }                                                                       \
    void Class::EnabledChanged() {                                          \
        Base::EnabledChanged();                                             \
        if (host_.EditLabel()) host_.EditLabel()->SetEnabled(Enabled());    \
    }

ZB_LABELLED_EDIT_IMPL(TZbEdit, TEdit)
ZB_LABELLED_EDIT_IMPL(TZbDBEdit, TEdit)

#define ZB_LABELLED_EDIT_PROPS(C)                                                                                   \
    prop::String("Caption", &C::Caption, &C::SetCaption, "TCaption"),                                               \
        prop::Enum("LabelPosition", &C::LabelPosition, &C::SetLabelPosition, LabelPositionNames, "TLabelPosition"), \
        prop::Integer("LabelSpacing", &C::LabelSpacing, &C::SetLabelSpacing), prop::Class("EditLabel", &C::EditLabel)

ZB_PUBLISHED(TZbEdit){ZB_LABELLED_EDIT_PROPS(TZbEdit)};
ZB_PUBLISHED(TZbDBEdit){
    ZB_LABELLED_EDIT_PROPS(TZbDBEdit),
    prop::String("DataField", &TZbDBEdit::DataField, &TZbDBEdit::SetDataField),
    prop::Class("DataSource", &TZbDBEdit::DataSource, &TZbDBEdit::SetDataSource),
};
// This table lists only the button's settings.
ZB_PUBLISHED(TZbBtnDBEdit){
    prop::Integer("ButtonSpacing", &TZbBtnDBEdit::ButtonSpacing, &TZbBtnDBEdit::SetButtonSpacing),
    prop::Integer("GlyphIndex", &TZbBtnDBEdit::GlyphIndex, &TZbBtnDBEdit::SetGlyphIndex),
    prop::String("ButtonHint", &TZbBtnDBEdit::ButtonHint, &TZbBtnDBEdit::SetButtonHint),
    prop::Event("OnDialog", &TZbBtnDBEdit::OnDialog),
};

// host_ is built with `this` while the members are set up. The label itself is made here, once the
// edit exists.
TZbEdit::TZbEdit(TComponent* owner) : TEdit(owner) { host_.Create(); }

// TZbEdit holds no reference besides the label, so nothing is left to clear.
void TZbEdit::Forgotten(TComponent*) {}

// This drops the data source once it is freed, so DataSource() never returns a freed component.
void TZbDBEdit::Forgotten(TComponent* component) {
    if (component == dataSource_) dataSource_ = nullptr;
}

TZbDBEdit::TZbDBEdit(TComponent* owner) : TEdit(owner) { host_.Create(); }

// The field name is always stored. The caption changes only in the designer, and only when a
// display label is found.
void TZbDBEdit::SetDataField(const std::string& f) {
    dataField_ = f;
    if (IsDesigning()) {
        std::string label;
        if (ControlFieldDisplayLabel(this, label)) SetCaption(label);
    }
}

void TZbDBEdit::SetDataSource(TComponent* ds) {
    // Notification is moved from the old source to the new one. A null ds leaves the edit with no
    // source and no notification.
    if (dataSource_) RemoveFreeNotification(dataSource_);
    dataSource_ = ds;
    if (ds) FreeNotification(ds);
}

// --- the button edit ----------------------------------------------------

TZbBtnDBEdit::TZbBtnDBEdit(TComponent* owner) : TZbDBEdit(owner) {
    // The button gets this edit as its argument. Glyph 8 matches the default glyphIndex_.
    // FreeNotification lets Notification clear button_ when the button is freed.
    button_ = new TGSpeedButton(this);
    button_->SetName("F2Button");
    button_->SetFlat(true);
    button_->SetGlyphIndex(8);
    button_->FreeNotification(this);
    button_->OnClick = Handler<&TZbBtnDBEdit::ButtonClick>(this);
    PlaceButton();
}

void TZbBtnDBEdit::PlaceButton() {
    if (!button_) return;
    // The button is a square of the edit's height, to the right of the edit. Example: Left 10,
    // Width 100, spacing 2 and Height 21 give a button at 112,Top of 21×21.
    button_->SetBounds(Left() + Width() + buttonSpacing_, Top(), Height(), Height());
}

void TZbBtnDBEdit::SetButtonSpacing(int s) {
    buttonSpacing_ = s;
    PlaceButton();
}

void TZbBtnDBEdit::SetGlyphIndex(int n) {
    // The index is stored even with no button, so GlyphIndex() returns the last value set.
    if (button_) button_->SetGlyphIndex(n);
    glyphIndex_ = n;
}

void TZbBtnDBEdit::SetParent(TWinControl* parent) {
    // The base call moves the label. The button follows to the same parent.
    TZbDBEdit::SetParent(parent);
    if (button_) button_->SetParent(parent);
    PlaceButton();
}

void TZbBtnDBEdit::Notification(TComponent* component, TOperation operation) {
    // The base handles the label and the data source first.
    TZbDBEdit::Notification(component, operation);
    if (operation == TOperation::opRemove && component == button_) button_ = nullptr;
}

void TZbBtnDBEdit::BoundsChanged(bool sized) {
    TZbDBEdit::BoundsChanged(sized);
    PlaceButton();
}

void TZbBtnDBEdit::VisibleChanged() {
    TZbDBEdit::VisibleChanged();
    if (button_) button_->SetVisible(Visible());
}

void TZbBtnDBEdit::EnabledChanged() {
    TZbDBEdit::EnabledChanged();
    if (button_) button_->SetEnabled(Enabled());
}

void TZbBtnDBEdit::ButtonClick(TObject*) {
    // When OnDialog is set it replaces the quick pick entirely.
    if (OnDialog) {
        OnDialog(this);
        return;
    }
    // The quick pick is sent only if focus really lands on the edit. An edit that cannot take
    // focus, or one not on a form, gets nothing.
    if (CanFocus() && ParentForm()) SetFocus();
    if (Focused()) SendQuickPick(this);
}

}  // namespace zb
