/*
 * Keeps one desktop per process, reachable through Current. It maps each shown model form to a
 * TFormView and each registered widget to its control view. SyncForms makes form views as forms
 * become visible, and SyncFocus moves Qt's focus to the model's active control. Defer and Flush
 * batch refreshes into one pass after the current event. Act wraps every model operation caused by
 * input: it reports exceptions, and once the outermost call ends it processes posted messages and
 * resyncs forms and focus.
 */
#include "view/Desktop.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include "platform/core/Exceptions.h"
#include "view/ControlView.h"
#include "view/FormView.h"
#include "view/MessageDialogs.h"
#include "view/QtBridge.h"

namespace zb::view {

namespace {
TDesktop* gDesktop = nullptr;
}  // namespace

TDesktop* TDesktop::Current() { return gDesktop; }

bool RaisesWindows() {
    // Off-screen there is no stacking of windows to change.
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

TDesktop::TDesktop() : dialogs_(std::make_unique<TViewDialogs>()) {
    // A second desktop cannot be made while one lives, because gDesktop and the screen's event
    // hooks hold only one.
    if (gDesktop) throw EInvalidOperation("A desktop view exists already");
    gDesktop = this;
    // The windows are the model's forms, so closing the last one must not quit the Qt application.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every widget's key, mouse and focus events pass through eventFilter before the widget sees
    // them.
    qApp->installEventFilter(this);
    Screen().OnActiveFormChange = [this](TObject*) {
        SyncForms();
        SyncFocus();
    };
    Screen().OnActiveControlChange = [this](TObject*) { SyncFocus(); };
    SetDialogService(dialogs_.get());
    SetMenuPresenter(this);
    SyncForms();
}

TDesktop::~TDesktop() {
    SetMenuPresenter(nullptr);
    SetDialogService(nullptr);
    // The screen hooks are cleared before the views are freed, so a form or focus change during
    // teardown does not call back into this desktop.
    Screen().OnActiveFormChange.Clear();
    Screen().OnActiveControlChange.Clear();
    qApp->removeEventFilter(this);
    deferred_.clear();
    forms_.clear();
    gone_.clear();
    gDesktop = nullptr;
}

TFormView* TDesktop::ViewOf(const TCustomForm* form) const {
    auto it = forms_.find(form);
    return it == forms_.end() ? nullptr : it->second.get();
}

std::vector<TFormView*> TDesktop::FormViews() const {
    std::vector<TFormView*> views;
    for (const auto& [form, view] : forms_) views.push_back(view.get());
    return views;
}

TControlView* TDesktop::ViewOfWidget(const QWidget* widget) const {
    // Walks up from the widget to its window, and the first registered ancestor wins. A widget
    // marked zbNative ends the search with no view, leaving its input to Qt. Example: the line
    // inside a spin edit's box is not registered itself, so the box's view is found.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property("zbNative").toBool()) return nullptr;
        auto it = widgets_.find(w);
        if (it != widgets_.end()) return it->second;
        if (w->isWindow()) break;
    }
    return nullptr;
}

void TDesktop::RegisterWidget(const QWidget* widget, TControlView* view) { widgets_[widget] = view; }
void TDesktop::UnregisterWidget(const QWidget* widget) { widgets_.erase(widget); }

// A form gets its window the first time it shows; a form hidden keeps it.
void TDesktop::SyncForms() {
    for (TCustomForm* form : Screen().FormList()) {
        // Skips hidden forms, forms that already have a view, and forms being destroyed. No view
        // is removed here, so a hidden form keeps its window.
        if (!form->Visible() || ViewOf(form) || form->IsDestroying()) continue;
        forms_[form] = std::make_unique<TFormView>(*this, *form);
        forms_[form]->SyncVisible();
    }
}

void TDesktop::FormViewGone(TFormView* view) {
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->second.get() != view) continue;
        // The view moves into gone_ instead of being freed, because this can run from inside that
        // view's own calls. The zero-delay timer frees it after control returns to Qt's event
        // loop.
        gone_.push_back(std::move(it->second));
        forms_.erase(it);
        break;
    }
    QTimer::singleShot(0, this, [this] { gone_.clear(); });
}

void TDesktop::SyncFocus() {
    // Setting Qt's focus below fires FocusIn, which checks this flag and so does not push the
    // focus back into the model.
    if (syncingFocus_) return;
    TCustomForm* form = Screen().ActiveForm();
    TFormView* formView = ViewOf(form);
    if (!formView) return;
    TWinControl* focused = form->ActiveControl();
    TControlView* view = formView->Find(focused ? static_cast<TControl*>(focused) : form);
    // If the focused control has no view or no focus widget, the form's own view is used instead.
    if (!view || !view->FocusWidget()) view = formView->Find(form);
    if (!view || !view->FocusWidget()) return;
    syncingFocus_ = true;
    QWidget* window = formView->Window();
    if (window && window->isVisible() && !window->isActiveWindow()) {
        if (RaisesWindows()) window->raise();
        window->activateWindow();
    }
    QWidget* target = view->FocusWidget();
    // A hidden widget is not given focus, and the widget that already has focus is not set again.
    if (target->isVisible() && QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
    view->AfterInput();
    syncingFocus_ = false;
}

void TDesktop::Defer(TControlView* view) {
    // deferred_ is a set, so a view deferred many times in one event is refreshed once, and only
    // the first Defer schedules a flush.
    deferred_.insert(view);
    if (flushScheduled_) return;
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
}

void TDesktop::Forget(TControlView* view) {
    deferred_.erase(view);
    for (auto it = widgets_.begin(); it != widgets_.end();)
        it = it->second == view ? widgets_.erase(it) : std::next(it);
}

void TDesktop::Flush() {
    flushScheduled_ = false;
    while (!deferred_.empty()) {
        TControlView* view = *deferred_.begin();
        // Each view leaves the set before its Refresh runs, so a Refresh that defers views again
        // adds them to this same loop.
        deferred_.erase(deferred_.begin());
        view->Refresh();
    }
}

void TDesktop::Act(const std::function<void()>& operation) {
    // acting_ counts nested Act calls. Only the outermost call processes messages and resyncs, so
    // an operation that starts further operations is settled only once.
    ++acting_;
    try {
        operation();
    } catch (const EAbort&) {
        // Abort ends the person's action silently, as everywhere else.
    } catch (const std::exception& e) {
        Application().HandleException(e);
    }
    --acting_;
    if (acting_ > 0) return;
    try {
        // Posted messages may throw as well; they are reported the same way instead of escaping
        // into Qt's event loop.
        Application().ProcessMessages();
    } catch (const std::exception& e) {
        Application().HandleException(e);
    }
    SyncForms();
    SyncFocus();
}

// --- popup menus ---------------------------------------------------------------

namespace {

void AddItems(QMenu& menu, TMenuItem& parent, TDesktop& desktop) {
    for (int i = 0; i < parent.Count(); ++i) {
        TMenuItem* item = parent.Items(i);
        if (!item->Visible()) continue;
        if (item->IsLine()) {
            menu.addSeparator();
            continue;
        }
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(Q(item->Caption()));
            sub->setEnabled(item->Enabled());
            AddItems(*sub, *item, desktop);
            continue;
        }
        QAction* action = menu.addAction(Q(item->Caption()));
        action->setEnabled(item->Enabled());
        // An item is checkable when it is checked now or can become checked.
        action->setCheckable(item->Checked() || item->AutoCheck() || item->RadioItem());
        action->setChecked(item->Checked());
        // Each leaf item clicks through Act, so its exceptions and posted messages are handled
        // like any other input.
        QObject::connect(action, &QAction::triggered, [item, &desktop] { desktop.Act([item] { item->Click(); }); });
    }
}

}  // namespace

void TDesktop::Present(TPopupMenu& menu, int x, int y) {
    QMenu popup;
    AddItems(popup, *menu.Items(), *this);
    // A menu whose items are all hidden is not shown.
    if (popup.isEmpty()) return;
    // The point is on the model's screen: the form's window stands where the
    // form does, so it is placed relative to the form.
    auto* control = dyn_cast<TControl>(menu.PopupComponent());
    TCustomForm* form = control ? control->ParentForm() : Screen().ActiveForm();
    TFormView* view = ViewOf(form);
    QPoint at(x, y);
    // Example: a form at (100, 50) and a point at (130, 80) map (30, 30) of the window to global
    // coordinates. Without a form window, the model's point is used as it stands.
    if (view && view->Window()) at = view->Window()->mapToGlobal(QPoint(x - form->Left(), y - form->Top()));
    // exec blocks until the menu closes, and a chosen action's Click runs inside this call.
    popup.exec(at);
}

}  // namespace zb::view
