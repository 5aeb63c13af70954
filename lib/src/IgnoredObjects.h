// Single components that the translation walk skips, forgotten as each is destroyed.
#pragma once

#include <unordered_map>

#include "parvox/Classes.h"

namespace parvox::detail {

// Each ignored component carries a small extension of this set's (keyed by the set's
// address) whose destruction takes the component out of the set: the component's destructor
// destroys it, and so does Remove(). So the set never holds a freed component, and a
// component allocated later at the same address is not ignored by mistake.
class IgnoredObjects {
public:
    IgnoredObjects() = default;
    // Takes the extensions off the components still in the set, which may outlive it.
    ~IgnoredObjects();
    IgnoredObjects(const IgnoredObjects&) = delete;
    IgnoredObjects& operator=(const IgnoredObjects&) = delete;

    void Add(TComponent& component);
    void Remove(TComponent& component);
    bool Contains(const TObject* obj) const {
        return !byObject_.empty() && byObject_.count(obj) != 0;
    }

private:
    class Mark;

    std::unordered_map<const TObject*, TComponent*> byObject_;
};

}  // namespace parvox::detail
