/*
 * Maintains the ownership tree of components. An owner keeps its owned components in insertion
 * order together with a lower-case name index, and AddOwned and RemoveOwned keep the two in step.
 * Renames are checked against the owner's index before either changes. Free notifications are
 * two-way links: when a component goes, Teardown breaks each link and tells the other side through
 * Notification. Teardown runs once; it marks the subtree as destroying, frees owned components
 * last first, then leaves its owner.
 */
#include "platform/core/Component.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Published.h"
#include "platform/core/TextUtils.h"

namespace zb {

struct TComponent::NameIndex {
    std::unordered_map<std::string, TComponent*> byName;
};

ZB_PUBLISHED(TComponent){
    prop::String("Name", &TComponent::Name, &TComponent::SetName, "TComponentName"),
    prop::Integer("Tag", &TComponent::Tag, &TComponent::SetTag, "Longint"),
};

// The first character must be an ASCII letter or underscore, and the rest letters, digits or
// underscores. "_a1" is valid; "1a", "a-b" and "" are not.
bool IsValidIdent(std::string_view name) {
    if (name.empty()) return false;
    auto alpha = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return alpha(c) || (c >= '0' && c <= '9');
    });
}

// A new component's name is empty, so the name check inside InsertComponent cannot fail here.
TComponent::TComponent(TComponent* owner) : names_(std::make_unique<NameIndex>()) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Normally done by Free while the whole object still exists; a component
    // deleted directly is torn down here, at this level.
    Teardown();
}

void TComponent::BeforeDestruction() { Teardown(); }

void TComponent::Teardown() {
    // The flag lets Free's BeforeDestruction and the destructor both call Teardown, while the work
    // runs only once.
    if (tornDown_) return;
    tornDown_ = true;
    Destroying();
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        // Popping first and then removing the reverse link keeps either side from seeing this pair
        // again.
        other->RemoveNotify(this);
        other->Notification(this, TOperation::opRemove);
    }
    // Owned components are freed while this one is still attached to its owner.
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::Destroying() {
    // The flag stops the walk from marking a subtree twice. Every descendant is marked before any
    // of them is freed.
    if (state_ & csDestroying) return;
    state_ |= csDestroying;
    for (TComponent* c : components_) c->Destroying();
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EComponentError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
    // Returns -1 when there is no owner or the component is not in the owner's list; the search is
    // linear.
    if (!owner_) return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    // The index keys are lower case, so the lookup ignores case; an empty name never matches.
    if (name.empty()) return nullptr;
    auto it = names_->byName.find(LowerCase(name));
    return it == names_->byName.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& name) {
    // The comparison is exact, so a change in case only ("Edit1" to "EDIT1") goes on. The
    // duplicate check passes because SameText matches, and the index is re-keyed to the same key.
    if (name == name_) return;
    if (!name.empty() && !IsValidIdent(name)) throw EComponentError("'" + name + "' is not a valid component name");
    // With no owner, the call passes a null component, for which this base version checks nothing.
    if (owner_)
        owner_->ValidateRename(this, name_, name);
    else
        ValidateRename(nullptr, name_, name);
    if (owner_) {
        auto& byName = owner_->names_->byName;
        auto it = byName.find(LowerCase(name_));
        // Only this component's own entry is erased.
        if (it != byName.end() && it->second == this) byName.erase(it);
        if (!name.empty()) byName[LowerCase(name)] = this;
    }
    name_ = name;
}

void TComponent::ValidateRename(TComponent* component, std::string_view oldName, std::string_view newName) const {
    // The check is skipped when the names differ only in case or the new name is empty.
    if (component && !SameText(oldName, newName) && !newName.empty() && FindComponent(newName))
        throw EComponentError("A component named " + std::string(newName) + " already exists");
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this) return;
    // The old name is passed as "", so a name already used in this owner throws before the
    // component leaves its previous owner.
    ValidateRename(component, "", component->name_);
    if (component->owner_) component->owner_->RemoveComponent(component);
    AddOwned(component);
    // An owner in design state passes that state down to the whole inserted subtree.
    if (IsDesigning()) component->SetDesigning(true);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (!component || component->owner_ != this) return;
    // Notification runs while the component is still in the list, so the component itself is among
    // those notified.
    Notification(component, TOperation::opRemove);
    RemoveOwned(component);
}

void TComponent::AddOwned(TComponent* component) {
    components_.push_back(component);
    component->owner_ = this;
    if (!component->name_.empty()) names_->byName[LowerCase(component->name_)] = component;
}

void TComponent::RemoveOwned(TComponent* component) {
    auto it = std::find(components_.rbegin(), components_.rend(), component);
    // The search runs from the back, so in DestroyComponents' last-first order it stops at the
    // first step. std::next(it).base() is the forward iterator to the same element.
    if (it != components_.rend()) components_.erase(std::next(it).base());
    if (!component->name_.empty()) {
        auto n = names_->byName.find(LowerCase(component->name_));
        if (n != names_->byName.end() && n->second == component) names_->byName.erase(n);
    }
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        RemoveOwned(last);
        last->Free();
    }
}

void TComponent::SetDesigning(bool on) {
    state_ = on ? (state_ | csDesigning) : (state_ & ~csDesigning);
    for (TComponent* c : components_) c->SetDesigning(on);
}

// Unlike SetDesigning, this is not passed to owned components.
void TComponent::SetLoading(bool on) { state_ = on ? (state_ | csLoading) : (state_ & ~csLoading); }

void TComponent::AddNotify(TComponent* component) {
    // Duplicates are ignored, so a pair has at most one link each way.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
}

void TComponent::RemoveNotify(TComponent* component) {
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
}

void TComponent::FreeNotification(TComponent* component) {
    // Null and self are ignored. The link goes both ways, so whichever side is freed first tells
    // the other.
    if (!component || component == this) return;
    AddNotify(component);
    component->AddNotify(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    RemoveNotify(component);
    component->RemoveNotify(this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // The link is broken before the call is passed on, so the removed component is never notified
    // again.
    if (operation == TOperation::opRemove && component) RemoveFreeNotification(component);
    // An owned component's handler may free others: walk by index, from the end.
    for (size_t i = components_.size(); i-- > 0;) {
        // The bounds test skips indexes left past the end when a handler removed more than one
        // component.
        if (i >= components_.size()) continue;
        components_[i]->Notification(component, operation);
    }
}

}  // namespace zb
