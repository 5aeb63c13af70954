/*
 * Holds a source text's entry: its occurrences, one translation per language, and an optional
 * TextKind that carries context and plural data. Plural forms other than "other" sit in an array
 * that is allocated on first use, while "other" is the translation text itself. The constructors
 * copy or start entries in different ways. Missing(), MissingPluralForms() and IsFullyTranslated()
 * judge how complete the translations are.
 */
#include "parvox/Project.h"

namespace parvox {

PARVOX_CLASS_INFO(TEntry, TObject)
PARVOX_CLASS_INFO(TTranslation, TObject)

namespace {

void CopyPluralForms(const TTranslation& from, TTranslation& to) {
    if (!from.HasPluralForms()) return;
    // Categories below kPluralCategoryCount - 1 are the ones the array holds. "Other" needs no
    // copy because the new translation already got the text.
    for (int i = 0; i < kPluralCategoryCount - 1; ++i) {
        const auto category = static_cast<TPluralCategory>(i);
        to.SetPluralForm(category, from.PluralForm(category));
    }
}

}  // namespace

const String& TTranslation::PluralForm(TPluralCategory category) const {
    static const String kNone;
    if (category == TPluralCategory::Other) return FTranslation;
    // Without the array, every non-"other" form reads as empty.
    return FPluralForms ? (*FPluralForms)[static_cast<size_t>(category)] : kNone;
}

void TTranslation::SetPluralForm(TPluralCategory category, String value) {
    if (category == TPluralCategory::Other) {
        FTranslation = std::move(value);
        return;
    }
    if (!FPluralForms) {
        // Setting an empty form on a translation that has none allocates nothing.
        if (value.empty()) return;
        FPluralForms = std::make_unique<std::array<String, kPluralCategoryCount - 1>>();
    }
    (*FPluralForms)[static_cast<size_t>(category)] = std::move(value);
}

bool TTranslation::HasPluralForms() const {
    // The array can exist with every form empty once forms are set back to empty, so the forms are
    // checked one by one.
    if (!FPluralForms) return false;
    for (const String& form : *FPluralForms) {
        if (!form.empty()) return true;
    }
    return false;
}

TEntry::TEntry(String name, TProject* project)
    : FProject(project), FHash(TextHash(name)), FName(std::move(name)) {}

// A copy that fails part-way frees what it has copied: the lists own their items.
TEntry::TEntry(const TEntry& from, TProject* project) : TEntry(from.FName, project) {
    // Occurrences are cloned and translations rebuilt, so the copy shares no owned items with
    // `from`; only the language pointers are shared.
    for (const TOccurence* occurrence : from.FOccurences) FOccurences.Add(occurrence->Clone());
    FTranslations.Reserve(from.FTranslations.Count());
    for (const TTranslation* translation : from.FTranslations) {
        auto copy =
            std::make_unique<TTranslation>(translation->Language(), translation->Translation());
        CopyPluralForms(*translation, *copy);
        FTranslations.Add(std::move(copy));
    }
    CopyTextKind(from);
}

TEntry::TEntry(const TEntry& from, const TLanguageList* languages, TProject* project)
    : TEntry(from.FName, project) {
    for (const TOccurence* occurrence : from.FOccurences) FOccurences.Add(occurrence->Clone());
    // Occurrences and text kind are kept, but the translations are replaced by one empty
    // translation per language of `languages`. A null list leaves the entry with no translations.
    CopyTextKind(from);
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
    // Blank text counts before sameness, so an empty translation of an empty source is Blank.
    if (IsBlank(text)) return TMissing::Blank;
    return text == FName ? TMissing::SameAsSource : TMissing::No;
}

TPluralCategories TEntry::MissingPluralForms(const TTranslation& translation) const {
    // Each result bit is a category that the language's rules need and whose form is blank.
    // "Other" is checked through the translation text.
    if (!IsPlural() || translation.Language() == nullptr) return 0;
    const TPluralCategories needed = PluralRules::For(translation.Language()->ID()).Categories();
    TPluralCategories missing = 0;
    for (int c = 0; c < kPluralCategoryCount; ++c) {
        const auto category = static_cast<TPluralCategory>(c);
        if ((needed & PluralBit(category)) != 0 && IsBlank(translation.PluralForm(category))) {
            missing |= PluralBit(category);
        }
    }
    return missing;
}

bool TEntry::IsFullyTranslated() const {
    // Without a project there is no primary language to exclude, so the entry counts as not
    // translated. The primary language's own translation is never required, and an entry with no
    // translations counts as fully translated.
    if (FProject == nullptr) return false;
    const TLanguage* primary = FProject->PrimaryLanguage();
    for (const TTranslation* translation : FTranslations) {
        if (Missing(*translation) != TMissing::No && translation->Language() != primary) {
            return false;
        }
    }
    return true;
}

const String& TEntry::Context() const {
    static const String kNone;
    return FTextKind ? FTextKind->context : kNone;
}

void TEntry::SetContext(String value) {
    if (!FTextKind) {
        // An empty context on an entry without a TextKind allocates nothing.
        if (value.empty()) return;
        FTextKind = std::make_unique<TextKind>();
    }
    FTextKind->context = std::move(value);
}

const String& TEntry::PluralSource() const {
    static const String kNone;
    return FTextKind ? FTextKind->pluralSource : kNone;
}

void TEntry::SetPluralSource(String value) {
    // An empty plural source still marks the entry as plural.
    if (!FTextKind) FTextKind = std::make_unique<TextKind>();
    FTextKind->pluralSource = std::move(value);
    FTextKind->isPlural = true;
}

void TEntry::ClearPlural() {
    // The context stays, and the TextKind remains allocated.
    if (!FTextKind) return;
    FTextKind->pluralSource.clear();
    FTextKind->isPlural = false;
}

void TEntry::CopyTextKind(const TEntry& from) {
    // A deep copy, so the two entries never share a TextKind.
    FTextKind = from.FTextKind ? std::make_unique<TextKind>(*from.FTextKind) : nullptr;
}

void TEntry::UpdateFrom(const TEntry& entry) {
    // Translations and the text kind are left as they are.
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
