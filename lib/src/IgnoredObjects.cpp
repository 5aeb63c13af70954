#include "IgnoredObjects.h"

#include <memory>
#include <utility>

namespace parvox::detail {

class IgnoredObjects::Mark : public TComponentExtension {
public:
    Mark(IgnoredObjects& set, const TObject* obj) : set_(set), obj_(obj) {}
    ~Mark() override { set_.byObject_.erase(obj_); }

private:
    IgnoredObjects& set_;
    const TObject* obj_;
};

IgnoredObjects::~IgnoredObjects() {
    // Taken out first, so that the marks' destructors erase from an empty map.
    std::unordered_map<const TObject*, TComponent*> remaining = std::move(byObject_);
    byObject_.clear();
    for (auto& [obj, component] : remaining) component->SetExtension(this, nullptr);
}

void IgnoredObjects::Add(TComponent& component) {
    const TObject* obj = &component;
    if (byObject_.count(obj) != 0) return;
    // Made first: should either step below fail, the mark's destruction undoes the entry.
    auto mark = std::make_unique<Mark>(*this, obj);
    byObject_.emplace(obj, &component);
    component.SetExtension(this, std::move(mark));
}

void IgnoredObjects::Remove(TComponent& component) {
    if (byObject_.count(&component) != 0) component.SetExtension(this, nullptr);
}

}  // namespace parvox::detail
