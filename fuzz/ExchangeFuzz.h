// What the PO and XLIFF import targets check on any bytes: the reader yields units or fails
// with its message; applying the units to a project changes only the target language's
// translations and adds entries, and the project still saves and reads back as itself; the
// units written by the format's writer read back as the same units, contexts, plural sources
// and forms included.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "Exchange.h"
#include "parvox/LanguageObjects.h"

namespace exchange_fuzz {

using namespace parvox;
using namespace parvox::tool;

inline void Check(bool ok) {
    if (!ok) std::abort();
}

// A small project whose texts the dictionaries name: duplicates, an empty text, line breaks.
inline std::unique_ptr<TProject> Project() {
    static const std::string text = [] {
        const String utf16 =
            u"[settings]\r\nversion=1\r\nname=Fuzz\r\nprimarylanguage=en\r\n\r\n"
            u"[languages]\r\nid=en\r\nid=de\r\nid=fr\r\n\r\n[entries]\r\n"
            u"text_id=Open\r\noccurence=src/a.cpp:3:frmMain\r\ntext_de=\u00D6ffnen\r\n"
            u"text_fr=Ouvrir\r\n\r\n"
            u"text_id=Save\r\ntext_de=\r\ntext_fr=Enregistrer\r\n\r\n"
            u"text_id=Dup\r\ntext_de=Eins\r\ntext_fr=Un\r\n\r\n"
            u"text_id=Dup\r\ntext_de=\r\ntext_fr=Deux\r\n\r\n"
            u"text_id=\r\ntext_de=Leer\r\ntext_fr=Vide\r\n\r\n"
            u"text_id=Two\\r\\nlines\r\ntext_de=Zwei\\r\\nZeilen\r\ntext_fr=\r\n\r\n";
        return std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2);
    }();
    TReadOnlyMemoryStream stream(text.data(), static_cast<std::int64_t>(text.size()));
    return std::make_unique<TProject>(stream);
}

inline std::string Saved(TProject& project) {
    TMemoryStream stream;
    project.Save(stream, true);
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(stream.Size()));
}

inline const String* TranslationIn(const TEntry& entry, const TLanguage* language) {
    for (const TTranslation* t : *entry.Translations()) {
        if (t->Language() == language) return &t->Translation();
    }
    return nullptr;
}

inline void CheckImport(const ExchangeCatalogue& catalogue, const ImportOptions& options) {
    const std::unique_ptr<TProject> before = Project();
    const std::unique_ptr<TProject> project = Project();
    TLanguage* de = LanguageList->FindLanguage(u"de");
    TLanguage* fr = LanguageList->FindLanguage(u"fr");
    const ImportReport report = ApplyCatalogue(*project, *de, catalogue, options);
    Check(report.added == project->Entries()->Count() - before->Entries()->Count());
    Check(report.added == 0 || options.add);
    for (int i = 0; i < project->Entries()->Count(); ++i) {
        const TEntry& entry = *(*project->Entries())[i];
        if (i < before->Entries()->Count()) {
            const TEntry& old = *(*before->Entries())[i];
            Check(entry.Name() == old.Name());
            Check(*TranslationIn(entry, fr) == *TranslationIn(old, fr));
            Check(entry.Occurences()->Count() == old.Occurences()->Count());
        } else {
            Check(TranslationIn(entry, fr)->empty());
        }
        Check(TranslationIn(entry, de) != nullptr);
    }
    // What the import set is what the file gives back: nothing the reader would take apart.
    const std::string text = Saved(*project);
    TReadOnlyMemoryStream stream(text.data(), static_cast<std::int64_t>(text.size()));
    TProject back(stream);
    Check(back.Entries()->Count() == project->Entries()->Count());
    for (int i = 0; i < project->Entries()->Count(); ++i) {
        const TEntry& a = *(*project->Entries())[i];
        const TEntry& b = *(*back.Entries())[i];
        Check(a.Name() == b.Name());
        Check(*TranslationIn(a, de) == *TranslationIn(b, de));
        Check(a.Occurences()->Count() == b.Occurences()->Count());
    }
}

// Each unit's line lies in the file, and in PO text is one that holds the keyword where the
// message starts (msgctxt, or msgid): a line found wrongly would point a report elsewhere.
inline void CheckLines(const ExchangeCatalogue& catalogue, std::string_view bytes, bool po) {
    // XLIFF may be EBCDIC, whose line feed is 0x25.
    std::int64_t lines = 1;
    for (char c : bytes) lines += c == '\n' || (!po && c == '\x25') ? 1 : 0;
    for (const ExchangeUnit& unit : catalogue.units) {
        Check(unit.line >= 0 && unit.line <= lines);
        if (!po || unit.line == 0) continue;
        size_t start = 0;
        for (std::int64_t line = 1; line < unit.line; ++line) start = bytes.find('\n', start) + 1;
        const std::string_view text = bytes.substr(start, bytes.find('\n', start) - start);
        Check(text.find(unit.context ? "msgctxt" : "msgid") != std::string_view::npos);
    }
}

// Whether `target` starts or ends with a line break where `source` does not, or the other way
// round: PO marks such a translation fuzzy, as msgfmt --check refuses it.
inline bool BreaksDiffer(const std::string& source, const std::string& target) {
    auto starts = [](const std::string& s) { return !s.empty() && s.front() == '\n'; };
    auto ends = [](const std::string& s) { return !s.empty() && s.back() == '\n'; };
    return !source.empty() && !target.empty() &&
           (starts(source) != starts(target) || ends(source) != ends(target));
}

// The state a unit has after the writer and the reader: what a format can say about it.
inline UnitState Expected(const ExchangeUnit& unit, bool newlinesMakeFuzzy) {
    if (unit.target.empty() || unit.state == UnitState::Untranslated) {
        return UnitState::Untranslated;
    }
    if (newlinesMakeFuzzy && BreaksDiffer(unit.source, unit.target)) return UnitState::NeedsReview;
    return unit.state;
}

// The same for a plural unit: translated when a form is. PO keeps the state for the message,
// except that gettext counts a message whose first form is empty untranslated and writes no
// fuzzy mark on it, so it reads back as translated by its other forms. XLIFF writes the state
// on each form, and its reader takes that of the first form translated.
inline UnitState ExpectedPlural(const ExchangeUnit& unit, bool po) {
    bool translated = false, fuzzy = false;
    for (const std::string& form : unit.forms) {
        translated = translated || !form.empty();
        fuzzy = fuzzy || (po && BreaksDiffer(unit.source, form));
    }
    if (!translated || unit.state == UnitState::Untranslated) return UnitState::Untranslated;
    if (po && unit.forms.front().empty()) return UnitState::Translated;
    return fuzzy ? UnitState::NeedsReview : unit.state;
}

// The units written by `write` and read by `readAgain` are the units read, with their
// contexts, plural sources and forms; a catalogue's Plural-Forms comes back as it was.
template <class Write, class Read>
void CheckRoundTrip(const ExchangeCatalogue& read, Write write, Read readAgain,
                    bool newlinesMakeFuzzy) {
    ExchangeCatalogue plain;
    plain.sourceLanguage = "en";
    plain.targetLanguage = "de";
    // The reader keeps the value as the file has it; the writers take what export gives them,
    // a line of printable ASCII.
    bool ascii = true;
    for (char c : read.pluralForms) ascii = ascii && c >= 0x20 && c < 0x7F;
    if (ascii) plain.pluralForms = read.pluralForms;
    for (const ExchangeUnit& unit : read.units) {
        if (!unit.markup) plain.units.push_back(unit);
    }
    const ExchangeCatalogue back = readAgain(write(plain));
    Check(back.pluralForms == plain.pluralForms);
    Check(back.units.size() == plain.units.size());
    for (size_t i = 0; i < plain.units.size(); ++i) {
        const ExchangeUnit& a = plain.units[i];
        const ExchangeUnit& b = back.units[i];
        Check(a.source == b.source);
        Check(a.context == b.context);
        Check(a.plural == b.plural);
        if (a.plural) {
            Check(a.pluralSource == b.pluralSource);
            Check(a.forms == b.forms);
            Check(b.state == ExpectedPlural(a, newlinesMakeFuzzy));
            continue;
        }
        const UnitState state = Expected(a, newlinesMakeFuzzy);
        Check(b.state == state);
        if (state != UnitState::Untranslated) Check(a.target == b.target);
    }
}

}  // namespace exchange_fuzz
