#include "parvox/Project.h"

namespace parvox {

PARVOX_CLASS_INFO(TEntry, TObject)
PARVOX_CLASS_INFO(TTranslation, TObject)

TEntry::TEntry(String name, TProject* project)
    : FProject(project), FHash(TextHash(name)), FName(std::move(name)) {}

// A copy that fails part-way frees what it has copied: the lists own their items.
TEntry::TEntry(const TEntry& from, TProject* project) : TEntry(from.FName, project) {
    for (const TOccurence* occurrence : from.FOccurences) FOccurences.Add(occurrence->Clone());
    FTranslations.Reserve(from.FTranslations.Count());
    for (const TTranslation* translation : from.FTranslations) {
        FTranslations.Add(
            std::make_unique<TTranslation>(translation->Language(), translation->Translation()));
    }
}

TEntry::TEntry(const TEntry& from, const TLanguageList* languages, TProject* project)
    : TEntry(from.FName, project) {
    for (const TOccurence* occurrence : from.FOccurences) FOccurences.Add(occurrence->Clone());
    if (languages == nullptr) return;
    FTranslations.Reserve(languages->Count());
    for (TLanguage* language : *languages) {
        FTranslations.Add(std::make_unique<TTranslation>(language, String()));
    }
}

TEntry::TEntry(String name, const std::vector<TLanguage*>& languages, TProject* project)
    : TEntry(std::move(name), project) {
    FTranslations.Reserve(static_cast<int>(languages.size()));
    for (TLanguage* language : languages) {
        FTranslations.Add(std::make_unique<TTranslation>(language, String()));
    }
}

TEntry::TEntry(String name, StringView occurrenceLine, TProject* project)
    : TEntry(std::move(name), project) {
    FOccurences.Add(std::make_unique<TOccurence>(occurrenceLine));
}

TEntry::~TEntry() = default;

TMissing TEntry::Missing(const TTranslation& translation) const {
    const String& text = translation.Translation();
    if (IsBlank(text)) return TMissing::Blank;
    return text == FName ? TMissing::SameAsSource : TMissing::No;
}

bool TEntry::IsFullyTranslated() const {
    if (FProject == nullptr) return false;
    const TLanguage* primary = FProject->PrimaryLanguage();
    for (const TTranslation* translation : FTranslations) {
        if (Missing(*translation) != TMissing::No && translation->Language() != primary) {
            return false;
        }
    }
    return true;
}

void TEntry::UpdateFrom(const TEntry& entry) {
    FName = entry.FName;
    SetOccurences(entry);
}

void TEntry::SetOccurences(const TEntry& from) {
    // Copying from itself would clear the list it is about to copy from.
    if (&from == this) return;
    FOccurences.Clear();
    for (const TOccurence* occurrence : from.FOccurences) FOccurences.Add(occurrence->Clone());
}

}  // namespace parvox
