/*
 * Holds a translation project's construction and its language list edits, plus TextHash, a 32-bit
 * hash over UTF-16 code units. The reading constructors delegate to the tag constructor before
 * reading the stream. Adding or removing a language also adds or removes the matching translation
 * in every entry.
 */
#include <unordered_set>

#include "parvox/Project.h"

namespace parvox {

PARVOX_CLASS_INFO(TProject, TObject)

std::uint32_t TextHash(StringView text) {
    // Each unit is added after a 4-bit shift. Bits 28 to 31 are folded into bits 4 to 7 and then
    // cleared, so the result always fits in 28 bits. For "A" (0x41) the result is 0x41.
    std::uint32_t h = 0;
    for (char16_t c : text) {
        h = (h << 4) + c;
        const std::uint32_t x = h & 0xF0000000u;
        if (x != 0) h ^= x >> 24;
        h &= ~x;
    }
    return h;
}

TProject::TProject(String name, const TLanguageList* languages)
    : FName(std::move(name)), FFileType(ftUnknown) {
    FIgnoreStrings.SetCaseSensitive(true);
    if (languages != nullptr) {
        for (TLanguage* language : *languages) FLanguages.Add(language);
    }
}

// Starts like the named constructor, with case-sensitive ignore strings, but with the file type
// set to ftProject.
TProject::TProject(ReadTag) : FFileType(ftProject) {
    FIgnoreStrings.SetCaseSensitive(true);
}

// Delegating to the tag constructor makes the object complete before reading starts, so a
// failed read runs the destructor, and the entry list frees every entry built so far.
TProject::TProject(TCustomMemoryStream& stream, const TLanguageList& catalogue,
                   IProjectReadObserver* observer)
    : TProject(ReadTag{}) {
    Read(stream, &catalogue, observer);
}

TProject::TProject(TCustomMemoryStream& stream, IProjectReadObserver* observer)
    : TProject(ReadTag{}) {
    Read(stream, LanguageList, observer);
}

TProject::~TProject() = default;

void TProject::SetChanged(bool value) {
    FChanged = value;
    if (FOnChanged) FOnChanged(this);
}

// Duplicates are found by object, not by ID, and the first appearance keeps its place.
std::vector<TLanguage*> TProject::DistinctLanguages() const {
    std::vector<TLanguage*> out;
    std::unordered_set<const TLanguage*> seen;
    for (TLanguage* language : FLanguages) {
        if (seen.insert(language).second) out.push_back(language);
    }
    return out;
}

// A null language or one already listed adds nothing, but the project is still marked changed.
// FChanged is set directly, so OnChanged is not called.
void TProject::AddLanguage(TLanguage* lang) {
    if (lang != nullptr && FLanguages.IndexOf(lang) < 0) {
        FLanguages.Add(lang);
        for (TEntry* entry : FEntries) {
            entry->Translations()->Add(std::make_unique<TTranslation>(lang, String()));
        }
    }
    FChanged = true;
}

// Only the first translation in `lang` is removed from each entry.
void TProject::RemoveLanguage(TLanguage* lang) {
    for (TEntry* entry : FEntries) {
        TTranslationList& translations = *entry->Translations();
        for (int i = 0; i < translations.Count(); ++i) {
            if (translations[i]->Language() == lang) {
                translations.Delete(i);
                break;
            }
        }
    }
    FLanguages.Remove(lang);
    FChanged = true;
}

}  // namespace parvox
