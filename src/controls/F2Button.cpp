/*
 * A flat speed button bound to one windowed control that can sit just right of it and, when
 * clicked, focuses the control and sends WM_QUICKPICK for it. QuickPickTarget and SendQuickPick
 * choose the window that receives that message. A free notification drops the link when the
 * control is destroyed, and only one TF2Button per parent may point at a control.
 */
#include "controls/F2Button.h"

#include "platform/core/Published.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zb {

ZB_PUBLISHED(TF2Button){
    prop::Class("F2Control", &TF2Button::F2Control, &TF2Button::SetF2Control),
    prop::Bool("AutoAlign", &TF2Button::AutoAlign, &TF2Button::SetAutoAlign),
    prop::Integer("Gap", &TF2Button::Gap, &TF2Button::SetGap, "Byte"),
};

// The control's owner when that is a windowed control, else the parent form; 0 when neither
// exists.
HWND QuickPickTarget(TControl* control) {
    if (!control) return 0;
    if (auto* owner = dynamic_cast<TWinControl*>(control->Owner())) return owner->Handle();
    if (auto* form = control->ParentForm()) return form->Handle();
    return 0;
}

// A windowed owner passed in takes precedence over QuickPickTarget; false when no window is found.
// SendMessage waits until the receiving window has handled the message.
bool SendQuickPick(TControl* control, TComponent* owner) {
    if (!control) return false;
    HWND wnd = 0;
    if (auto* w = dynamic_cast<TWinControl*>(owner))
        wnd = w->Handle();
    else
        wnd = QuickPickTarget(control);
    if (!wnd) return false;
    SendMessage(wnd, WM_QUICKPICK, 0, ControlParam(control));
    return true;
}

TF2Button::TF2Button(TComponent* owner) : TGSpeedButton(owner) {
    SetFlat(true);
    SetGlyphIndex(8);
}

void TF2Button::SetF2Control(TWinControl* control) {
    if (control) {
        if (TWinControl* parent = Parent()) {
            for (TComponent* c : parent->ComponentList()) {
                auto* other = dynamic_cast<TF2Button*>(c);
                // The button already holding the control keeps it; if that is this button, nothing
                // changes or realigns.
                if (other && other->f2Control_ == control) {
                    if (other != this)
                        MessageDlg("不能同时有两个 F2Button 指到同一个 Edit.", TMsgDlgType::mtError, mbOKOnly);
                    return;
                }
            }
        }
    }
    // Moves the free notification to the new control, so Notification hears of its removal and not
    // of the old one's.
    if (f2Control_) RemoveFreeNotification(f2Control_);
    f2Control_ = control;
    if (f2Control_) FreeNotification(f2Control_);
    AlignToControl();
}

void TF2Button::SetAutoAlign(bool on) {
    autoAlign_ = on;
    AlignToControl();
}

void TF2Button::SetGap(int gap) {
    gap = gap < 0 ? 0 : gap > 255 ? 255 : gap;  // a Byte
    if (gap == gap_) return;
    gap_ = gap;
    AlignToControl();
}

void TF2Button::AlignToControl() {
    if (!f2Control_ || !autoAlign_) return;
    int h = f2Control_->Height();
    // A square as high as the control, gap pixels to its right at the same top: a control at left
    // 10, width 120, height 21 with gap 2 gives a 21 x 21 button at left 132.
    SetBounds(f2Control_->Left() + f2Control_->Width() + gap_, f2Control_->Top(), h, h);
}

void TF2Button::Click() {
    TGSpeedButton::Click();
    if (!f2Control_ || !f2Control_->Enabled()) return;
    if (f2Control_->CanFocus() && f2Control_->ParentForm()) f2Control_->SetFocus();
    // The message is only sent when focus really reached the control.
    if (f2Control_->Focused()) SendQuickPick(f2Control_);
}

void TF2Button::Notification(TComponent* component, TOperation operation) {
    TGSpeedButton::Notification(component, operation);
    // Clearing the pointer when the control is destroyed keeps later clicks and alignment from
    // using it.
    if (operation == TOperation::opRemove && component == f2Control_) f2Control_ = nullptr;
}

}  // namespace zb
