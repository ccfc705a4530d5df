// The person's input on the desktop: keys and typing go to the control the
// model has focused, through its own key path; focus changes made with the
// mouse become the model's; mouse buttons reach the controls as the model's
// mouse events (a right click shows the control's popup menu).
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "platform/core/Component.h"
#include "platform/ui/StdCtrls.h"
#include "view/ControlView.h"
#include "view/Desktop.h"
#include "view/FormView.h"
#include "view/QtBridge.h"

namespace zb::view {

namespace {

// Tells whether a component went while a handler ran.
class TWatch : public TComponent {
public:
    // Asks the watched component for a free notification, so Notification clears watched_ if that
    // component is destroyed while a handler runs.
    explicit TWatch(TComponent* watched) : TComponent(nullptr), watched_(watched) {
        if (watched) watched->FreeNotification(this);
    }
    ~TWatch() override {
        // Unregisters only while the component still lives; once it is gone, nothing is left to
        // unregister.
        if (watched_) RemoveFreeNotification(watched_);
    }
    bool Gone() const { return watched_ == nullptr; }

protected:
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (op == TOperation::opRemove && c == watched_) watched_ = nullptr;
    }

private:
    TComponent* watched_;
};

// The clipboard keys of an edit, which the desktop's edit controls handle
// themselves: pasting types the clipboard's text, so a mask still filters it.
bool ClipboardKey(TWinControl& target, const TKeyStroke& k) {
    auto* edit = dyn_cast<TCustomEdit>(&target);
    if (!edit) return false;
    // Only Shift, Ctrl and Alt are compared, so other flags carried in the state do not stop a
    // match.
    const TShiftState mods = k.Shift & (ssShift | ssCtrl | ssAlt);
    const bool paste = (k.Key == 'V' && mods == ssCtrl) || (k.Key == VK_INSERT && mods == ssShift);
    const bool copy = (k.Key == 'C' && mods == ssCtrl) || (k.Key == VK_INSERT && mods == ssCtrl);
    const bool cut = (k.Key == 'X' && mods == ssCtrl) || (k.Key == VK_DELETE && mods == ssShift);
    if (k.Key == 'A' && mods == ssCtrl) {
        edit->SelectAll();
        return true;
    }
    if (paste) {
        edit->TypeText(U(QApplication::clipboard()->text()));
        return true;
    }
    // Copy and cut leave the clipboard alone for a password edit, and cut leaves a read-only edit
    // unchanged, yet the key still counts as handled and is typed no further.
    if (!copy && !cut) return false;
    if (edit->PasswordChar() == 0) QApplication::clipboard()->setText(Q(edit->SelText()));
    if (cut && !edit->ReadOnly() && edit->PasswordChar() == 0) edit->SetSelText("");
    return true;
}

}  // namespace

TWinControl* TDesktop::KeyTarget(TControlView& view) const {
    TCustomForm* form = view.Control().ParentForm();
    if (!form) return nullptr;
    // Keys go to the model's focused control on the widget's form, or to the form when nothing is
    // focused, whichever widget Qt delivered them to.
    return form->ActiveControl() ? form->ActiveControl() : form;
}

bool TDesktop::eventFilter(QObject* watched, QEvent* event) {
    // Events that are not widget events, and every case returning false, continue on to Qt.
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return KeyEvent(widget, event);
    case QEvent::InputMethod: return InputMethod(widget, event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return MouseEvent(widget, event);
    case QEvent::FocusIn: FocusIn(widget, event); return false;
    default: return false;
    }
}

bool TDesktop::KeyEvent(QWidget* widget, QEvent* event) {
    TControlView* view = ViewOfWidget(widget);
    if (!view) return false;
    TWinControl* target = KeyTarget(*view);
    if (!target) return false;
    const auto& ke = static_cast<const QKeyEvent&>(*event);
    const TKeyStroke stroke = ToKeyStroke(ke);
    // The target's view is null when its form has no view or the target has no view.
    TControlView* targetView = ViewOf(target->ParentForm()) ? ViewOf(target->ParentForm())->Find(target) : nullptr;
    // Handlers the key runs may unbind the view; its handle empties then.
    const TControlView::THandle bound = targetView ? targetView->Handle() : nullptr;
    bool native = false;
    if (event->type() == QEvent::KeyRelease) {
        // A release only runs KeyUp. Qt receives the release only for keys the target view handles
        // natively.
        Act([&] {
            Word key = stroke.Key;
            if (key) target->KeyUp(key, stroke.Shift);
        });
        return !(targetView && stroke.Key && targetView->NativeKey(stroke.Key));
    }
    Act([&] {
        TWatch watch(target);
        Word key = stroke.Key;
        if (key) {
            target->KeyDown(key, stroke.Shift);
            // KeyDown can zero the key through its reference, which means a handler took it, or it
            // can free the target. Either case ends the key here.
            if (key == 0 || watch.Gone()) return;
            // A native key, such as memo or list navigation, is left for Qt and not typed.
            // AfterInput is then skipped, so the model does not overwrite Qt's move.
            if (targetView && targetView->NativeKey(key)) {
                native = true;
                return;
            }
            if (ClipboardKey(*target, stroke)) return;
        }
        const std::string text = U(ke.text());
        if (text.empty()) return;
        // A single byte is an ASCII character and goes through KeyPress; longer UTF-8 text is
        // typed whole.
        if (text.size() == 1) {
            char c = text[0];
            target->KeyPress(c);
            // The character KeyPress leaves, which it may have zeroed, reaches the view only when
            // it is printable and both the target and the view still exist.
            if (c && static_cast<unsigned char>(c) >= 32 && !watch.Gone() && bound && *bound)
                targetView->TypedChar(std::string(1, c));
        } else {
            target->TypeText(text);
        }
    });
    if (!native && bound && *bound) targetView->AfterInput();
    return !native;
}

bool TDesktop::InputMethod(QWidget* widget, QEvent* event) {
    TControlView* view = ViewOfWidget(widget);
    if (!view) return false;
    TWinControl* target = KeyTarget(*view);
    const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
    // Input method events are always consumed, so composed text reaches the widget only through
    // the model's TypeText.
    if (!target || commit.isEmpty()) return true;
    Act([&] { target->TypeText(U(commit)); });
    return true;
}

bool TDesktop::MouseEvent(QWidget* widget, QEvent* event) {
    TControlView* view = ViewOfWidget(widget);
    if (!view) return false;
    auto& me = static_cast<QMouseEvent&>(*event);
    // Pasting with the middle button would bypass the model's editing.
    if (me.button() == Qt::MiddleButton && isa<TCustomEdit>(&view->Control())) return true;
    TControl* control = &view->Control();
    // The event may come from a child widget, so the point is mapped into the view's own widget
    // coordinates.
    const QPoint at = widget->mapTo(view->Widget(), me.position().toPoint());
    const TShiftState shift = ToShiftState(me.modifiers(), me.buttons());
    const TMouseButton button = me.button() == Qt::RightButton    ? TMouseButton::mbRight
                                : me.button() == Qt::MiddleButton ? TMouseButton::mbMiddle
                                                                  : TMouseButton::mbLeft;
    const bool inside = view->Widget()->rect().contains(at);
    // After the model refuses a focus change, the next press on that widget and the release after
    // it are eaten.
    if (event->type() == QEvent::MouseButtonPress && refusedFocus_ == widget) {
        refusedFocus_ = nullptr;
        swallowRelease_ = true;
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && swallowRelease_) {
        swallowRelease_ = false;
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: Act([&] { control->MouseDown(button, shift, at.x(), at.y()); }); break;
    case QEvent::MouseButtonDblClick: Act([&] { control->DblClick(); }); break;
    default:
        Act([&] {
            TWatch watch(control);
            control->MouseUp(button, shift, at.x(), at.y());
            // A click is made only for views without a click signal of their own. It also needs a
            // left release inside the widget, on an enabled control that survived MouseUp.
            if (!watch.Gone() && inside && button == TMouseButton::mbLeft && view->ClickByMouse() && control->Enabled())
                control->Click();
        });
        break;
    }
    // Returning false lets Qt still handle the button itself, for caret placement and button
    // presses.
    return false;
}

// The person put the focus somewhere with the mouse: the model moves it
// there, running its exit and enter handlers, and has the last word.
void TDesktop::FocusIn(QWidget* widget, QEvent* event) {
    if (syncingFocus_) return;
    TControlView* view = ViewOfWidget(widget);
    auto* control = view ? dyn_cast<TWinControl>(&view->Control()) : nullptr;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus changes for other reasons are not sent to the model, but the deferred SyncFocus below
    // still brings Qt in line with the model.
    if (control && reason == Qt::MouseFocusReason) {
        TCustomForm* form = control->ParentForm();
        if (form && form->ActiveControl() != control && control != form && control->CanFocus()) {
            Act([control] { control->SetFocus(); });
            // The model kept focus elsewhere, so refusedFocus_ marks the widget for MouseEvent to
            // swallow its next press and release.
            if (form->ActiveControl() != control) refusedFocus_ = widget;
        }
    }
    // Qt first finishes its own focus change, and the zero-delay SyncFocus then puts the focus
    // back where the model has it.
    QTimer::singleShot(0, this, [this] { SyncFocus(); });
}

}  // namespace zb::view
