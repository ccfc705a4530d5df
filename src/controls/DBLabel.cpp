/*
 * A label bound to one focus control that can take its caption from that control's data field and
 * place itself beside it. Each setter stores its value and calls Refresh, which updates the
 * caption first and then the position, reading the label's current width and height. Only one
 * TDBLabel among a parent's components may point at a given control.
 */
#include "controls/DBLabel.h"

#include "controls/FieldLabel.h"
#include "platform/core/Published.h"
#include "platform/ui/Dialogs.h"

namespace zb {

// Names of the published Pos values in TLabelPos order.
const EnumNames LabelPosNames{"psTop", "psLeft", "psRight", "psBottom"};

ZB_PUBLISHED(TDBLabel){
    prop::Class("FocusControl", &TDBLabel::FocusControl, &TDBLabel::SetFocusControl),
    prop::Bool("AutoAlign", &TDBLabel::AutoAlign, &TDBLabel::SetAutoAlign),
    prop::Bool("AutoCaption", &TDBLabel::AutoCaption, &TDBLabel::SetAutoCaption),
    prop::Integer("Gap", &TDBLabel::Gap, &TDBLabel::SetGap, "Byte"),
    prop::Enum("Pos", &TDBLabel::Pos, &TDBLabel::SetPos, LabelPosNames, "TLabelPos"),
};

TDBLabel::TDBLabel(TComponent* owner) : TLabel(owner) { SetCaption("挂靠标签"); }

// Searches the parent's components for a label already holding c: another label raises an error
// and this one keeps its old control; finding itself returns without a refresh. A null control
// skips the search and clears the link.
void TDBLabel::SetFocusControl(TWinControl* c) {
    if (c) {
        if (TWinControl* parent = Parent()) {
            for (TComponent* comp : parent->ComponentList()) {
                auto* other = dynamic_cast<TDBLabel*>(comp);
                if (other && other->FocusControl() == c) {
                    if (other != this)
                        MessageDlg("不能同时有两个 DBLabel 指到同一个 Control.", TMsgDlgType::mtError, mbOKOnly);
                    return;
                }
            }
        }
        if (c == FocusControl()) return;
    }
    TLabel::SetFocusControl(c);
    Refresh();
}

void TDBLabel::SetAutoAlign(bool on) {
    autoAlign_ = on;
    Refresh();
}

void TDBLabel::SetAutoCaption(bool on) {
    autoCaption_ = on;
    Refresh();
}

void TDBLabel::SetGap(int g) {
    // Kept to the Byte range of the published property: 300 becomes 255, -5 becomes 0.
    g = g < 0 ? 0 : g > 255 ? 255 : g;
    if (g == gap_) return;
    gap_ = g;
    Refresh();
}

void TDBLabel::SetPos(TLabelPos p) {
    if (p == pos_) return;
    pos_ = p;
    Refresh();
}

void TDBLabel::Refresh() {
    RefreshCaption();
    RefreshPlace();
}

void TDBLabel::RefreshCaption() {
    // The caption is left as it is when AutoCaption is off, no control is set or the field gives
    // no label.
    if (!autoCaption_ || !FocusControl()) return;
    std::string label;
    if (ControlFieldDisplayLabel(FocusControl(), label)) SetCaption(label);
}

void TDBLabel::RefreshPlace() {
    TWinControl* c = FocusControl();
    if (!c || !autoAlign_) return;
    const int w = Width(), h = Height();
    // Left and right positions share the control's top when the heights match, else centre on it:
    // a control at top 40, height 21 and a 13-high label give 40 + 10 - 6 = 44.
    const int side = h == c->Height() ? c->Top() : c->Top() + c->Height() / 2 - h / 2;
    int left = 0, top = 0;
    switch (pos_) {
    case TLabelPos::psTop:
        left = c->Left();
        top = c->Top() - h - gap_;
        break;
    case TLabelPos::psLeft:
        left = c->Left() - w - gap_;
        top = side;
        if (left < 0) left = 0;
        break;
    case TLabelPos::psRight:
        left = c->Left() + c->Width() + gap_;
        top = side;
        if (left < 0) left = 0;
        break;
    case TLabelPos::psBottom:
        left = c->Left();
        top = c->Top() + c->Height() + gap_;
        break;
    }
    // Every position is kept at or below the parent's top and left edges; width and height never
    // change here.
    if (top < 0) top = 0;
    SetBounds(left, top, w, h);
}

}  // namespace zb
