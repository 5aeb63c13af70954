// TPersistent and TComponent: the component ownership tree.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "parvox/Lists.h"
#include "parvox/TypInfo.h"

namespace parvox {

// An object with published properties that can copy itself from another.
class TPersistent : public TObject {
    PARVOX_DECLARE_CLASS()

    // Assign(): copies `source` into this object; raises Exception when the classes do not
    // know how to.
    virtual void Assign(const TPersistent& source);
};

// An event handler: a callable bound to its object, taking the sender.
using TNotifyEvent = std::function<void(TObject* sender)>;

enum class TOperation { opInsert, opRemove };

class TComponent;

// Data a component carries for someone else (the translation engine keeps its marker
// index here). Destroyed with the component, after its owned components.
class TComponentExtension {
public:
    virtual ~TComponentExtension() = default;
    // Told after `child` joined, and before it leaves, the owner's components.
    virtual void ComponentInserted(TComponent& /*owner*/, TComponent& /*child*/) {}
    virtual void ComponentRemoved(TComponent& /*owner*/, TComponent& /*child*/) {}
};

// A component: owned by another component (or by nobody), owning components of its own.
//
// Owned components are created with `new T(owner)` and destroyed by their owner, one at a
// time, each taken out of the owner's list before it is destroyed. A component destroyed
// first takes itself out of its owner's list.
class TComponent : public TPersistent {
    PARVOX_DECLARE_CLASS()

    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const String& Name() const { return name_; }
    void SetName(const String& name) { name_ = name; }
    std::int32_t Tag() const { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // Components(): the owned component at `index`, in the order they were added;
    // EListError outside 0..ComponentCount-1.
    TComponent* Components(int index) const;
    // FindComponent(): the owned component of that name (ASCII case ignored); nullptr if none.
    TComponent* FindComponent(StringView name) const;

    // InsertComponent(): `component` leaves its owner and joins this one's list at the end.
    void InsertComponent(TComponent* component);
    // RemoveComponent(): `component` leaves this one's list and has no owner afterwards.
    void RemoveComponent(TComponent* component);
    // DestroyComponents(): destroys every owned component, last first.
    void DestroyComponents();

    // FreeNotification(): `component` is told through Notification(this, opRemove) when this
    // component is destroyed, and vice versa.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Extensions, keyed by the address of a tag the caller owns; nullptr if none. Setting
    // nullptr destroys and removes the extension of that key.
    TComponentExtension* Extension(const void* key) const;
    void SetExtension(const void* key, std::unique_ptr<TComponentExtension> extension);

protected:
    // Notification(): `component` was inserted into or is leaving this one's list, or a
    // component this one asked about is being destroyed.
    virtual void Notification(TComponent* component, TOperation operation);

private:
    void Remove(TComponent* component);

    TComponent* owner_ = nullptr;
    String name_;
    std::int32_t tag_ = 0;
    std::vector<TComponent*> components_;  // owned
    std::vector<TComponent*> freeNotifies_;
    std::vector<std::pair<const void*, std::unique_ptr<TComponentExtension>>> extensions_;
};

}  // namespace parvox
