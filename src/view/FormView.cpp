/*
 * Mirrors a form's controls as a tree of control views and keeps the two in step. Bind makes a
 * view for a control and records it in views_. It hooks the control's OnModelChange to the view's
 * Changed and asks the link to report the control's destruction. It then walks down through
 * windowed controls' children. Unbind undoes all of this from the leaves up. SyncChildren matches
 * a container's child views to its current control list, and Removed, reached through TLink,
 * unbinds a destroyed control and tells the desktop when the form's own view went.
 */
#include "view/FormView.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "view/Desktop.h"

namespace zb::view {

// Hears of every bound control that is destroyed, through the model's own
// free notification.
class TFormView::TLink : public TComponent {
public:
    // No owner component is given; link_ holds the link, so it lives as long as the form view
    // keeps it.
    explicit TLink(TFormView& view) : TComponent(nullptr), view_(view) {}

protected:
    // Only removals reach the form view; other operations stop after the base class has seen them.
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove) view_.Removed(component);
    }

private:
    TFormView& view_;
};

// link_ is built in the initializer list before the body runs Bind, which needs it for
// FreeNotification; binding the form binds every control under it.
TFormView::TFormView(TDesktop& desktop, TCustomForm& form)
    : desktop_(desktop), form_(form), link_(std::make_unique<TLink>(*this)) {
    root_ = &Bind(form, nullptr);
}

TFormView::~TFormView() {
    // If Removed already unbound the form, root_ is null and nothing is unbound twice; the link is
    // dropped only after Unbind has removed its notifications.
    if (root_) Unbind(*root_);
    link_.reset();
}

QWidget* TFormView::Window() const { return root_ ? root_->Widget() : nullptr; }

// A null or unbound control is not a key of views_, so the result is nullptr.
TControlView* TFormView::Find(const TControl* control) const {
    auto it = views_.find(control);
    return it == views_.end() ? nullptr : it->second.get();
}

std::vector<TControlView*> TFormView::Views() const {
    std::vector<TControlView*> all;
    all.reserve(views_.size());
    for (const auto& [control, view] : views_) all.push_back(view.get());
    return all;
}

TControlView& TFormView::Bind(TControl& control, TControlView* parent) {
    auto view = NewControlView(*this, control);
    TControlView& bound = *view;
    // The view joins views_ before Build, so Find reaches it from then on; `bound` stays valid
    // because only the owning pointer moves.
    views_[&control] = std::move(view);
    bound.ParentView = parent;
    if (parent) parent->ChildViews.push_back(&bound);
    // The parent's ChildArea becomes the widget's parent; the form's view gets nullptr and so
    // makes the top window.
    bound.Build(parent ? parent->ChildArea() : nullptr);
    link_->FreeNotification(&control);
    // The view is looked up on each change instead of being captured, so a change reaches
    // whichever view is bound to the control at that moment.
    control.OnModelChange = [this, c = &control](TObject*, const std::string& property) {
        if (TControlView* v = Find(c)) v->Changed(property);
    };
    if (auto* windowed = dyn_cast<TWinControl>(&control))
        for (TControl* child : windowed->ControlList()) Bind(*child, &bound);
    // Children made their widgets after the container showed its state.
    if (!bound.ChildViews.empty()) bound.Changed("Children");
    return bound;
}

// Children go first, from the back; each Unbind erases its view from this list, so the loop ends.
// For children [a, b], b goes, then a.
void TFormView::Unbind(TControlView& view) {
    while (!view.ChildViews.empty()) Unbind(*view.ChildViews.back());
    if (TControlView* parent = view.ParentView) {
        auto& siblings = parent->ChildViews;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &view), siblings.end());
    }
    TControl& control = view.Control();
    // Order matters: the widget is released and the hooks dropped while the view still exists;
    // views_.erase destroys the view, so it comes last.
    view.Release();
    control.OnModelChange.Clear();
    link_->RemoveFreeNotification(&control);
    desktop_.Forget(&view);
    if (&view == root_) root_ = nullptr;
    views_.erase(&control);
}

void TFormView::SyncChildren(TControlView& parent) {
    // Only windowed controls have a control list; other views are left as they are.
    auto* windowed = dyn_cast<TWinControl>(&parent.Control());
    if (!windowed) return;
    // Children that left this parent go (a control moved elsewhere is bound
    // again by its new parent).
    std::vector<TControlView*> gone;
    // Leavers are collected first because Unbind edits parent.ChildViews during the loop.
    for (TControlView* child : parent.ChildViews)
        if (child->Control().Parent() != windowed) gone.push_back(child);
    for (TControlView* child : gone) Unbind(*child);
    for (TControl* child : windowed->ControlList()) {
        // A child already shown under this view is kept. One shown under another view is unbound
        // and bound again here, rebuilding its widget under this container.
        if (TControlView* known = Find(child)) {
            if (known->ParentView == &parent) continue;
            Unbind(*known);
        }
        Bind(*child, &parent);
    }
    parent.Changed("Children");
}

void TFormView::Removed(TComponent* component) {
    // A component that is no control casts to null, and Find(nullptr) finds nothing.
    auto* control = dyn_cast<TControl>(component);
    TControlView* view = Find(control);
    if (!view) return;
    // formGone_ is set before the desktop hears of it, so FormGone is true when FormViewGone runs.
    if (view == root_) {
        formGone_ = true;
        Unbind(*view);
        desktop_.FormViewGone(this);
        return;
    }
    Unbind(*view);
}

void TFormView::SyncVisible() {
    if (root_) root_->Changed("Visible");
}

}  // namespace zb::view
