/*
 * Builds menus as trees of TMenuItem, each holding its ordered sub-items and a parent pointer
 * back. TMenu owns an unowned root item. Insert and Remove keep both links in step, and destroying
 * an item frees its sub-items and unlinks it from its parent. Checking a radio item unchecks
 * siblings in the same group. TPopupMenu records where and how often it popped up and hands itself
 * to a process-wide presenter, when one is set; menus clear their images and popup-component
 * pointers when those components go away.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"

namespace zb {

// Publishes a menu item's properties; GroupIndex, ShortCut and ImageIndex are integers tagged with
// their type names.
ZB_PUBLISHED(TMenuItem){
    prop::String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, "TCaption"),
    prop::String("Hint", &TMenuItem::Hint, &TMenuItem::SetHint),
    prop::Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked),
    prop::Bool("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem),
    prop::Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, "Byte"),
    prop::Bool("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck),
    prop::Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled),
    prop::Bool("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible),
    prop::Bool("Default", &TMenuItem::Default, &TMenuItem::SetDefault),
    prop::Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, "TShortCut"),
    prop::Integer("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, "TImageIndex"),
    prop::Event("OnClick", &TMenuItem::OnClick),
};
ZB_PUBLISHED(TMenu){
    prop::Bool("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw),
};
ZB_PUBLISHED(TMainMenu){};
ZB_PUBLISHED(TPopupMenu){
    prop::Bool("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup),
    prop::Event("OnPopup", &TPopupMenu::OnPopup),
};

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Unlinks directly from the parent's list and clears the sub-items' parent pointers without
// freeing them.
TMenuItem::~TMenuItem() {
    if (parent_)
        parent_->items_.erase(std::remove(parent_->items_.begin(), parent_->items_.end(), this), parent_->items_.end());
    for (TMenuItem* i : items_) i->parent_ = nullptr;
}

// Frees from the back, so each Remove erases the last element. A sub-item already being destroyed
// is only unlinked, so it is not freed twice.
void TMenuItem::BeforeDestruction() {
    TComponent::BeforeDestruction();
    if (parent_) parent_->Remove(this);
    // Sub-items go with their item (their owner hears of it); one that is
    // being destroyed already is only let go.
    while (!items_.empty()) {
        TMenuItem* i = items_.back();
        Remove(i);
        if (!i->IsDestroying()) i->Free();
    }
}

// Checking a radio item unchecks sibling radio items with the same GroupIndex. It writes their
// checked_ directly, so no chain of SetChecked calls starts. Unchecking affects no other item, and
// an item without a parent has no siblings to touch.
void TMenuItem::SetChecked(bool on) {
    if (on == checked_) return;
    checked_ = on;
    if (on && radioItem_ && parent_)
        for (TMenuItem* i : parent_->items_)
            if (i != this && i->radioItem_ && i->groupIndex_ == groupIndex_) i->checked_ = false;
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EComponentError("Menu index out of range (" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// A null item is ignored. The ancestor walk starts at this item, so inserting an item into itself
// or into one of its descendants throws. An item that already has a parent, this one included, is
// moved. index is clamped after the removal, so 100 on a three-item list appends.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    for (TMenuItem* p = this; p; p = p->parent_)
        if (p == item) throw EComponentError("A menu item cannot hold itself");
    if (item->parent_) item->parent_->Remove(item);
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
}

// Throws on a bad index. The item is unlinked before it is freed, so its BeforeDestruction finds
// no parent.
void TMenuItem::Delete(int index) {
    TMenuItem* i = Items(index);
    Remove(i);
    i->Free();
}

void TMenuItem::Clear() {
    while (!items_.empty()) Delete(Count() - 1);
}

// '&' marks are removed on both sides before SameText, so "&File" matches "File". Only direct
// sub-items are searched, and the first match is returned.
TMenuItem* TMenuItem::Find(const std::string& caption) const {
    auto strip = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
        return s;
    };
    std::string wanted = strip(caption);
    for (TMenuItem* i : items_)
        if (SameText(strip(i->caption_), wanted)) return i;
    return nullptr;
}

// A disabled item does nothing and fires no OnClick. With AutoCheck, a radio item is always
// checked and a plain item toggles. OnClick runs after the check state changes.
void TMenuItem::Click() {
    if (!enabled_) return;
    if (autoCheck_) SetChecked(radioItem_ ? true : !checked_);
    OnClick(this);
}

// --- TMenu -----------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {}

// items_ is null here when BeforeDestruction has already freed the root.
TMenu::~TMenu() {
    if (items_) items_->Free();
}

// items_ is nulled before the root is freed, so the destructor does not free it again.
void TMenu::BeforeDestruction() {
    TComponent::BeforeDestruction();
    TMenuItem* root = items_;
    items_ = nullptr;
    root->Free();
}

// Moves the free notification from the old images component to the new one, so Notification can
// clear the pointer when that component is freed.
void TMenu::SetImages(TComponent* images) {
    if (images == images_) return;
    if (images_) RemoveFreeNotification(images_);
    images_ = images;
    if (images) FreeNotification(images);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
}

// --- TPopupMenu ------------------------------------------------------------

void TPopupMenu::SetPopupComponent(TComponent* c) {
    // Same notification swap as SetImages, so a freed popup component is forgotten in
    // Notification.
    if (c == popupComponent_) return;
    if (popupComponent_) RemoveFreeNotification(popupComponent_);
    popupComponent_ = c;
    if (c) FreeNotification(c);
}

namespace {
// One presenter serves the whole process. When it is null, Popup only records the call and fires
// OnPopup.
TMenuPresenter* gPresenter = nullptr;
}  // namespace

TMenuPresenter::~TMenuPresenter() = default;
TMenuPresenter* MenuPresenter() { return gPresenter; }
void SetMenuPresenter(TMenuPresenter* presenter) { gPresenter = presenter; }

// The position and count are updated and OnPopup runs before the presenter receives the menu.
void TPopupMenu::Popup(int x, int y) {
    popupX_ = x;
    popupY_ = y;
    ++popupCount_;
    OnPopup(this);
    if (gPresenter) gPresenter->Present(*this, x, y);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TMenu::Notification(component, operation);
    if (operation == TOperation::opRemove && component == popupComponent_) popupComponent_ = nullptr;
}

}  // namespace zb
