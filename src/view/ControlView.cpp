/*
 * Binds one model control to its Qt widget. Build makes the widget through the subclass's
 * CreateWidget, names it after the control, registers it with the desktop so that input finds the
 * view, and shows every property through Refresh. Changed maps a property name onto the one Apply
 * step that shows it. Release undoes the registration and the signal connections before handing
 * the widget to Qt's deferred deletion.
 */
#include "view/ControlView.h"

#include "platform/ui/Graphics.h"
#include "view/Desktop.h"
#include "view/FormView.h"
#include "view/QtBridge.h"

namespace zb::view {

TControlView::TControlView(TFormView& form, TControl& control) : form_(form), control_(control) {}

TControlView::~TControlView() { Release(); }

// The shared handle is emptied first, so anything holding it sees the view as gone even when no
// widget was ever built. widget_ is cleared before the desktop and Qt calls, so a second Release
// returns at once.
void TControlView::Release() {
    *handle_ = nullptr;
    if (!widget_) return;
    QWidget* widget = widget_;
    widget_ = nullptr;
    Desktop().UnregisterWidget(widget);
    QObject::disconnect(widget, nullptr, nullptr, nullptr);
    // Child objects carry their own connections back into the view (a line edit's caret signals,
    // for example), so those are cut as well.
    for (QObject* inside : widget->findChildren<QObject*>()) QObject::disconnect(inside, nullptr, nullptr, nullptr);
    widget->hide();
    widget->deleteLater();
}

TDesktop& TControlView::Desktop() const { return form_.Desktop(); }

void TControlView::Build(QWidget* parent) {
    widget_ = CreateWidget(parent);
    widget_->setObjectName(Q(control_.Name()));
    widget_->setContextMenuPolicy(Qt::PreventContextMenu);
    Desktop().RegisterWidget(widget_, this);
    Refresh();
}

void TControlView::Act(const std::function<void()>& operation) { Desktop().Act(operation); }

void TControlView::Changed(const std::string& property) {
    if (property == "Bounds" || property == "Align") return ApplyBounds();
    if (property == "Visible") return ApplyVisible();
    if (property == "Enabled") return ApplyEnabled();
    if (property == "Color") return ApplyColor();
    // A font change also changes the text colour, and ApplyColor is what puts that colour into the
    // palette.
    if (property == "Font") {
        ApplyFont();
        return ApplyColor();
    }
    if (property == "Hint") return ApplyHint();
    if (property == "Controls") return Form().SyncChildren(*this);
}

void TControlView::Refresh() {
    ApplyBounds();
    ApplyFont();
    ApplyColor();
    ApplyEnabled();
    ApplyHint();
    ApplyVisible();
}

// Example: a control with ParentColor false whose Color maps to the same RGB as its parent's does
// not fill. A control without a parent always fills unless ParentColor is set.
bool TControlView::FillsBackground() const {
    if (control_.ParentColor()) return false;
    const TControl* parent = control_.Parent();
    return !parent || ColorToRGB(parent->Color()) != ColorToRGB(control_.Color());
}

void TControlView::ApplyBounds() {
    // Top-level windows are left alone here, so only embedded widgets take the control's bounds
    // and its visibility.
    if (!widget_ || widget_->isWindow()) return;
    widget_->setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height());
}

void TControlView::ApplyVisible() {
    if (!widget_ || widget_->isWindow()) return;
    widget_->setVisible(control_.Visible());
}

void TControlView::ApplyEnabled() {
    if (widget_) widget_->setEnabled(control_.Enabled());
}

void TControlView::ApplyFont() {
    if (widget_) widget_->setFont(ToQFont(*control_.Font()));
}

void TControlView::ApplyColor() {
    if (!widget_) return;
    QPalette palette = widget_->palette();
    palette.setColor(ColorRole(), ToQColor(control_.Color()));
    const QColor text = ToQColor(control_.Font()->Color());
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    widget_->setPalette(palette);
    // Auto-fill is set only for the Window role; for other roles such as Base the palette entry
    // alone is changed.
    if (ColorRole() == QPalette::Window) widget_->setAutoFillBackground(FillsBackground());
}

void TControlView::ApplyHint() {
    if (widget_) widget_->setToolTip(control_.ShowHint() ? Q(control_.Hint()) : QString());
}

}  // namespace zb::view
