// The desktop: the UI model's forms in real windows. One per process, made
// once a QApplication exists. It shows every form the model shows, follows
// the focus, feeds keys, typing, mouse clicks and focus changes into the
// model, shows popup menus and message dialogs, and processes the model's
// posted messages after every input.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace zb::view {

class TControlView;
class TFormView;
class TViewDialogs;

// Whether the window system stacks windows (not off-screen).
bool RaisesWindows();

class TDesktop : public QObject, public TMenuPresenter {
public:
    TDesktop();
    ~TDesktop() override;

    // The desktop of the process; null when none is made.
    static TDesktop* Current();

    TFormView* ViewOf(const TCustomForm* form) const;
    // The control view a widget (or one of its parents) stands for.
    TControlView* ViewOfWidget(const QWidget* widget) const;
    void RegisterWidget(const QWidget* widget, TControlView* view);
    void UnregisterWidget(const QWidget* widget);
    std::vector<TFormView*> FormViews() const;

    // Makes views for the forms the model shows, and lets go of forms that went.
    void SyncForms();
    // Puts Qt's focus where the model's focus is.
    void SyncFocus();
    // A view to refresh once the current event is done (lists that change
    // item by item are shown once).
    void Defer(TControlView* view);
    void Forget(TControlView* view);
    // Runs the deferred refreshes now.
    void Flush();

    // Runs a model operation the person caused: an exception is reported as
    // the application reports it, the posted messages are processed, and the
    // focus and deferred views are brought up to date.
    void Act(const std::function<void()>& operation);

    TViewDialogs& Dialogs() const { return *dialogs_; }

    void Present(TPopupMenu& menu, int x, int y) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FormViewGone(TFormView* view);

private:
    bool KeyEvent(QWidget* widget, QEvent* event);
    bool InputMethod(QWidget* widget, QEvent* event);
    bool MouseEvent(QWidget* widget, QEvent* event);
    void FocusIn(QWidget* widget, QEvent* event);
    TWinControl* KeyTarget(TControlView& view) const;

    std::unordered_map<const TCustomForm*, std::unique_ptr<TFormView>> forms_;
    std::unordered_map<const QWidget*, TControlView*> widgets_;
    std::set<TControlView*> deferred_;
    std::unique_ptr<TViewDialogs> dialogs_;
    std::vector<std::unique_ptr<TFormView>> gone_;  // freed once the event that lost them is done
    bool flushScheduled_ = false;
    // A press whose focus change the model refused (an exit check kept the
    // focus where it was): the press and its release click nothing, as a
    // window that lost the mouse to the check's message does.
    const QWidget* refusedFocus_ = nullptr;
    bool swallowRelease_ = false;
    bool syncingFocus_ = false;
    int acting_ = 0;
};

}  // namespace zb::view
