/*
 * Implements the ownership tree of components: an owner lists the components it owns, frees them
 * when it is destroyed, and reports each insert and removal to its extensions and its own
 * Notification(). Two components can also link for free notification; the link is kept on both
 * sides, so whichever is destroyed first tells the other and leaves the other's list. Extensions
 * are keyed by an opaque pointer, at most one per key. TPersistent's base Assign refuses every
 * source, and ThrowListIndex builds the out-of-range error that both lists throw.
 */
#include "parvox/Classes.h"

#include <algorithm>
#include <string>

namespace parvox {

namespace detail {
// The noun follows the count, e.g. index 5 with count 1 gives "List index out of bounds (5); the
// list holds 1 item".
void ThrowListIndex(int index, int count) {
    throw EListError("List index out of bounds (" + std::to_string(index) + "); the list holds " +
                     std::to_string(count) + (count == 1 ? " item" : " items"));
}
}  // namespace detail

PARVOX_CLASS_INFO(TPersistent, TObject)

void TPersistent::Assign(const TPersistent& source) {
    throw Exception(u"Cannot assign a " + source.ClassName() + u" to a " + ClassName());
}

PARVOX_CLASS_INFO(TComponent, TPersistent,
                  .String("Name", &TComponent::Name, &TComponent::SetName)
                      .Integer("Tag", &TComponent::Tag, &TComponent::SetTag))

TComponent::TComponent(TComponent* owner) {
    // The owner's extensions and Notification() see this component before any derived constructor
    // has run.
    if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Tell everyone who asked, and forget them, before the owned components go.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        auto& theirs = other->freeNotifies_;
        // Clearing this from the other's list as well means the other's own destructor will not
        // later call back into this freed component.
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        // The receiver is told while this destructor runs, so derived parts of this component are
        // already gone.
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    // For a child freed by DestroyComponents, owner_ is already null here, so this step is
    // skipped.
    if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount()) detail::ThrowListIndex(index, ComponentCount());
    return components_[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(StringView name) const {
    // An empty name never matches, not even a component whose Name is empty; otherwise the first
    // match in list order wins.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_) {
        if (SameTextAscii(c->Name(), name)) return c;
    }
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    // Inserting into the current owner again does nothing, so there is no duplicate entry and no
    // second notification.
    if (component == nullptr || component->owner_ == this) return;
    // A component has one owner: moving it first fires the old owner's removal notifications.
    if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    for (auto& [key, ext] : extensions_) ext->ComponentInserted(*this, *component);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // A component owned by another is ignored, so this cannot clear someone else's link.
    if (component == nullptr || component->owner_ != this) return;
    // Notification and extensions run while the component is still listed and owner_ still set,
    // the reverse of the order in InsertComponent.
    Notification(component, TOperation::opRemove);
    for (auto& [key, ext] : extensions_) ext->ComponentRemoved(*this, *component);
    Remove(component);
    component->owner_ = nullptr;
}

void TComponent::Remove(TComponent* component) {
    // From the back: an owner destroys its components last first, so this stays linear.
    auto it = std::find(components_.rbegin(), components_.rend(), component);
    // std::next(it).base() is the forward iterator to the same element the reverse iterator points
    // at.
    if (it != components_.rend()) components_.erase(std::next(it).base());
}

void TComponent::DestroyComponents() {
    // One at a time and out of the list first: a component's destructor may look at its
    // siblings or its owner, and must never find itself or a freed sibling there.
    while (!components_.empty()) {
        TComponent* child = components_.back();
        RemoveComponent(child);
        delete child;
    }
}

void TComponent::FreeNotification(TComponent* component) {
    if (component == nullptr || component == this) return;
    auto add = [](std::vector<TComponent*>& list, TComponent* c) {
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    };
    add(freeNotifies_, component);
    // Both sides record the link, so either one's destructor can reach the other.
    add(component->freeNotifies_, this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (component == nullptr) return;
    auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    };
    drop(freeNotifies_, component);
    drop(component->freeNotifies_, this);
}

TComponentExtension* TComponent::Extension(const void* key) const {
    for (const auto& [k, ext] : extensions_) {
        if (k == key) return ext.get();
    }
    return nullptr;
}

void TComponent::SetExtension(const void* key, std::unique_ptr<TComponentExtension> extension) {
    for (auto it = extensions_.begin(); it != extensions_.end(); ++it) {
        if (it->first != key) continue;
        if (extension != nullptr) {
            // Move-assignment stores the new extension before the old one is destroyed.
            it->second = std::move(extension);
        } else {
            // Taken out of the list before it is destroyed: its destructor may ask for it.
            std::unique_ptr<TComponentExtension> removed = std::move(it->second);
            extensions_.erase(it);
        }
        return;
    }
    // A null extension for an absent key does nothing.
    if (extension != nullptr) extensions_.emplace_back(key, std::move(extension));
}

void TComponent::Notification(TComponent*, TOperation) {}

}  // namespace parvox
