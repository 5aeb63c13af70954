// The writer of project text, and the checks that keep it from writing text that would not
// read back as the project.
#include <bit>

#include "parvox/Project.h"
#include "parvox/internal/ProjectSyntax.h"

namespace parvox {

namespace {

using namespace syntax;

// The size of the pieces the writer hands to the stream, in code units.
constexpr size_t kPieceUnits = size_t{1} << 15;

[[noreturn]] void Refuse(const String& problem) {
    String message = u"Cannot save project: ";
    message += problem;
    throw Exception(message);
}

String Quoted(StringView text) {
    String quoted = u"'";
    quoted += text;
    quoted += u"'";
    return quoted;
}

// The checks name the value in their message, built only when a check fails: `what` is
// called then.
template <class What>
void Check(ValueProblem problem, What what) {
    switch (problem) {
        case ValueProblem::None:
            return;
        case ValueProblem::Zero:
            Refuse(what() + u" contains U+0000");
        case ValueProblem::CrLf:
            Refuse(what() + u" contains CR LF");
        case ValueProblem::BackslashBeforeROrN:
            Refuse(what() +
                   u" contains a backslash before 'r' or 'n', which reads back as a line "
                   u"break");
    }
}

// Values written after their key as they are.
template <class What>
void CheckVerbatim(StringView value, What what) {
    Check(VerbatimValueProblem(value), what);
}

// Escaped values lose their line breaks on the way out, not their backslashes.
template <class What>
void CheckEscaped(StringView value, What what) {
    Check(EscapedValueProblem(value), what);
}

// A language ID is written after "id=", "primarylanguage=" and "text_". The reader takes
// exactly two characters, and a translation line "text_id=" would start a new entry.
static_assert(kTranslationPrefix.size() + kLanguageIdLength + 1 == kEntryKey.size());
template <class Where>
void CheckLanguage(const TLanguage* language, Where where) {
    if (language == nullptr) Refuse(where() + u" has no language");
    const String& id = language->ID();
    if (id.size() != kLanguageIdLength) {
        Refuse(u"language ID " + Quoted(id) + u" of " + where() + u" is not two characters");
    }
    if (SameTextAscii(id, u"id")) Refuse(u"language ID 'id' of " + where() + u" cannot be stored");
    CheckVerbatim(id, [&] { return u"language ID of " + where(); });
}

void AppendLine(String& out, StringView key, StringView value) {
    out.append(key);
    out.append(value);
    out.append(kLineEnd);
}

void AppendEscapedLine(String& out, StringView key, StringView value) {
    out.append(key);
    AppendEscaped(out, value);
    out.append(kLineEnd);
}

// A section: its header line, then its lines; an empty line ends it.
template <class Body>
void AppendSection(String& out, const SectionHeader& header, Body body) {
    out.append(header.text);
    out.append(kLineEnd);
    body();
    out.append(kLineEnd);
}

// The lines that extend an entry, after its translations; none for an entry without a
// context or plural forms.
template <class Flush>
void AppendContextAndPlurals(String& out, const TEntry& entry, Flush& flush) {
    if (!entry.Context().empty()) AppendEscapedLine(out, kContextKey, entry.Context());
    if (entry.IsPlural()) AppendEscapedLine(out, kPluralSourceKey, entry.PluralSource());
    for (const TTranslation* translation : *entry.Translations()) {
        if (!translation->HasPluralForms()) continue;
        for (int c = 0; c < kPluralCategoryCount; ++c) {
            const auto category = static_cast<TPluralCategory>(c);
            if (category == TPluralCategory::Other) continue;  // the translation line holds it
            const String& form = translation->PluralForm(category);
            if (form.empty()) continue;
            out.append(kPluralPrefix);
            out.append(translation->Language()->ID());
            out += kCategorySeparator;
            out.append(PluralCategoryName(category));
            out += kValueSeparator;
            AppendEscaped(out, form);
            out.append(kLineEnd);
        }
        if (out.size() >= kPieceUnits) flush();
    }
}

}  // namespace

void TProject::CheckSavable(bool saveMeta) const {
    if (FPrimaryLanguage == nullptr) Refuse(u"it has no primary language");
    if (FLanguages.IndexOf(FPrimaryLanguage) < 0) {
        Refuse(u"its primary language " + Quoted(FPrimaryLanguage->ID()) +
               u" is not among its languages");
    }
    CheckVerbatim(FName, [] { return String(u"its name"); });
    CheckLanguage(FPrimaryLanguage, [] { return String(u"the primary language"); });
    if (saveMeta) {
        if (FImportOpts < 0 || FImportOpts > 9) {
            Refuse(u"its import options " + IntToStr(FImportOpts) + u" are outside 0 to 9");
        }
        CheckVerbatim(FImportDir, [] { return String(u"its import directory"); });
        for (int i = 0; i < FIgnoreStrings.Count(); ++i) {
            CheckEscaped(FIgnoreStrings.Strings(i), [&] { return u"ignored text " + IntToStr(i); });
        }
        for (int i = 0; i < FIgnoreFiles.Count(); ++i) {
            const String file = FIgnoreFiles.Strings(i);
            CheckVerbatim(file, [&] { return u"ignored file " + Quoted(file); });
        }
    }
    for (int i = 0; i < FLanguages.Count(); ++i) {
        CheckLanguage(FLanguages[i], [&] { return u"language " + IntToStr(i); });
    }
    for (const TEntry* entry : FEntries) {
        auto what = [entry] { return u"entry " + Quoted(entry->Name()); };
        CheckEscaped(entry->Name(), what);
        if (saveMeta) {
            for (const TOccurence* occurrence : *entry->Occurences()) {
                const String form = occurrence->GetString();
                CheckVerbatim(form,
                              [&] { return u"occurrence " + Quoted(form) + u" of " + what(); });
            }
        }
        CheckEscaped(entry->Context(), [&] { return u"the context of " + what(); });
        CheckEscaped(entry->PluralSource(), [&] { return u"the plural source of " + what(); });
        for (const TTranslation* translation : *entry->Translations()) {
            CheckLanguage(translation->Language(), [&] { return u"a translation of " + what(); });
            for (int c = 0; c < kPluralCategoryCount; ++c) {
                const auto category = static_cast<TPluralCategory>(c);
                CheckEscaped(translation->PluralForm(category), [&] {
                    String which = u"the " + translation->Language()->ID() + u" translation";
                    if (category != TPluralCategory::Other) {
                        which += u" for '";
                        which += PluralCategoryName(category);
                        which += u"'";
                    }
                    return which + u" of " + what();
                });
            }
        }
    }
}

void TProject::Save(TStream& stream, bool saveMeta) {
    CheckSavable(saveMeta);

    // The text goes out in pieces of about kPieceUnits code units: saving a large project
    // holds no second copy of its text besides what the stream keeps.
    String out;
    out.reserve(kPieceUnits + 256);
    const auto flush = [&] {
        // UTF-16LE: the code units as they are on a little-endian host, swapped elsewhere.
        if constexpr (std::endian::native == std::endian::big) {
            for (char16_t& c : out) c = static_cast<char16_t>(c << 8 | c >> 8);
        }
        stream.WriteBuffer(out.data(), static_cast<std::int64_t>(out.size() * sizeof(char16_t)));
        out.clear();
    };

    AppendSection(out, kSettings, [&] {
        AppendLine(out, kVersionKey, kVersion);
        AppendLine(out, kNameKey, FName);
        AppendLine(out, kPrimaryLanguageKey, FPrimaryLanguage->ID());
    });

    if (saveMeta) {
        AppendSection(out, kOptions, [&] {
            if (!FImportDir.empty()) AppendLine(out, kImportDirKey, FImportDir);
            AppendLine(out, kImportOptsKey, IntToStr(FImportOpts));
        });
        if (FIgnoreStrings.Count() > 0) {
            AppendSection(out, kIgnoreStrings, [&] {
                for (int i = 0; i < FIgnoreStrings.Count(); ++i) {
                    AppendEscapedLine(out, kNameKey, FIgnoreStrings.Strings(i));
                }
            });
        }
        if (FIgnoreFiles.Count() > 0) {
            AppendSection(out, kIgnoreFiles, [&] {
                for (int i = 0; i < FIgnoreFiles.Count(); ++i) {
                    AppendLine(out, kNameKey, FIgnoreFiles.Strings(i));
                }
            });
        }
    }

    AppendSection(out, kLanguages, [&] {
        for (const TLanguage* language : FLanguages) {
            AppendLine(out, kLanguageKey, language->ID());
            if (out.size() >= kPieceUnits) flush();
        }
    });

    out.append(kEntries.text);
    out.append(kLineEnd);
    flush();
    for (const TEntry* entry : FEntries) {
        AppendEscapedLine(out, kEntryKey, entry->Name());
        if (saveMeta) {
            for (const TOccurence* occurrence : *entry->Occurences()) {
                AppendLine(out, kOccurrenceKey, occurrence->GetString());
                if (out.size() >= kPieceUnits) flush();
            }
        }
        for (const TTranslation* translation : *entry->Translations()) {
            out.append(kTranslationPrefix);
            out.append(translation->Language()->ID());
            out += kValueSeparator;
            AppendEscaped(out, translation->Translation());
            out.append(kLineEnd);
            if (out.size() >= kPieceUnits) flush();
        }
        AppendContextAndPlurals(out, *entry, flush);
        out.append(kLineEnd);  // every entry ends with an empty line
        if (out.size() >= kPieceUnits) flush();
    }
    flush();
    FChanged = false;
}

}  // namespace parvox
