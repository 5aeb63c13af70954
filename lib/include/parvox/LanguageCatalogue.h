// The language catalogue: the languages that the host knows, built once from its locales.
#pragma once

#include <atomic>
#include <cstdint>

#include "parvox/Lists.h"
#include "parvox/SysUtils.h"
#include "parvox/TypInfo.h"

namespace parvox {

// One language of the host: its ISO 639 code, its English name and whether a loaded project
// provides it.
class TLanguage : public TObject {
    PARVOX_DECLARE_CLASS()

    // Builds the language from HostLocales() for `lcid`. A locale that the host cannot
    // describe gives an empty ID or Name; nothing is reported.
    explicit TLanguage(std::uint32_t lcid);

    // ID(): the lower-case ISO 639 code, at most two characters; empty when the host has none.
    const String& ID() const { return FID; }
    // Name(): the English name, cut before its first "(".
    const String& Name() const { return FName; }
    // Available: set when a loaded project provides the language. A reload on one thread may
    // set it while others read it, so it is atomic; nothing else about it is ordered.
    bool Available() const { return FAvailable.load(std::memory_order_relaxed); }
    void SetAvailable(bool value) { FAvailable.store(value, std::memory_order_relaxed); }

private:
    friend class TLanguageList;

    String FID;
    String FName;
    std::atomic<bool> FAvailable{false};
};

// An ordered list of languages. A populated list was filled from the host's locales and owns
// (frees) its languages; an unpopulated one refers to languages owned elsewhere.
class TLanguageList : public TListOf<TLanguage> {
public:
    // With `populate` true, builds the catalogue from HostLocales(); never raises because of
    // the host's data (a failure ends population and keeps what was built). With false, an
    // empty list that owns nothing.
    explicit TLanguageList(bool populate);
    ~TLanguageList() override;

    bool Populated() const { return FPopulated; }

    // FindLanguage(): the first language whose ID equals `language`, ASCII case ignored;
    // nullptr if none.
    TLanguage* FindLanguage(StringView language) const;
    // FindLanguage(): the first language whose ID equals the ID of `language` exactly (this
    // list's object for another list's language); nullptr if none or `language` is nullptr.
    TLanguage* FindLanguage(const TLanguage* language) const;

private:
    void Populate();

    bool FPopulated;
    // The languages of a populated list, which it owns; empty otherwise.
    TObjectListOf<TLanguage> FOwned;
};

// The process-wide catalogue: created by the library's start-up before main(), freed by its
// shut-down after main() returns. Tests may swap it with testing::ScopedLanguageList.
extern TLanguageList* LanguageList;

}  // namespace parvox

#include "parvox/detail/Startup.h"
