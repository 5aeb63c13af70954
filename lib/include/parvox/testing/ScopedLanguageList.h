// Swaps the process-wide catalogue for one a test builds, for the guard's lifetime.
#pragma once

#include <memory>
#include <utility>

#include "parvox/LanguageCatalogue.h"

namespace parvox::testing {

class ScopedLanguageList {
public:
    // Installs `list` (owned by the guard) as LanguageList; the previous catalogue comes back
    // when the guard is destroyed, and `list` is freed after that.
    explicit ScopedLanguageList(std::unique_ptr<TLanguageList> list)
        : list_(std::move(list)), previous_(std::exchange(LanguageList, list_.get())) {}
    ~ScopedLanguageList() { LanguageList = previous_; }
    ScopedLanguageList(const ScopedLanguageList&) = delete;
    ScopedLanguageList& operator=(const ScopedLanguageList&) = delete;

    TLanguageList& List() const { return *list_; }

private:
    std::unique_ptr<TLanguageList> list_;
    TLanguageList* previous_;
};

}  // namespace parvox::testing
