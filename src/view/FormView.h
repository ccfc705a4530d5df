// The view of one form: its window and the tree of control views inside,
// kept in step with the form's controls as they come, move and go.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/ui/Forms.h"
#include "view/ControlView.h"

namespace zb::view {

class TDesktop;

class TFormView {
public:
    TFormView(TDesktop& desktop, TCustomForm& form);
    ~TFormView();
    TFormView(const TFormView&) = delete;
    TFormView& operator=(const TFormView&) = delete;

    TDesktop& Desktop() const { return desktop_; }
    TCustomForm& Form() const { return form_; }
    QWidget* Window() const;
    TControlView* Find(const TControl* control) const;
    // Every control view, for the check and the tests.
    std::vector<TControlView*> Views() const;

    // Shows or hides the window as the form is.
    void SyncVisible();
    // Binds the children of `parent` the view does not know yet, and lets go
    // of those that have left it.
    void SyncChildren(TControlView& parent);
    // A control is being destroyed: its view and its children's go.
    void Removed(TComponent* component);
    // The form is going: its window goes with it.
    bool FormGone() const { return formGone_; }

private:
    class TLink;
    TControlView& Bind(TControl& control, TControlView* parent);
    void Unbind(TControlView& view);

    TDesktop& desktop_;
    TCustomForm& form_;
    std::unique_ptr<TLink> link_;
    std::unordered_map<const TControl*, std::unique_ptr<TControlView>> views_;
    TControlView* root_ = nullptr;
    bool formGone_ = false;
};

}  // namespace zb::view
