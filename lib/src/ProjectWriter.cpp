// The writer of project text, and the checks that keep it from writing text that would not
// read back as the project.
#include <bit>

#include "parvox/Project.h"
#include "parvox/internal/ProjectSyntax.h"

namespace parvox {

namespace {

using namespace syntax;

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

bool HasCrLf(StringView text) {
    return text.find(kLineEnd) != StringView::npos;
}
bool HasZero(StringView text) {
    return text.find(u'\0') != StringView::npos;
}

// The checks name the value in their message, built only when a check fails: `what` is
// called then.

// Values written after their key as they are: CR LF would end the line early, U+0000 would
// end its content.
template <class What>
void CheckVerbatim(StringView value, What what) {
    if (HasCrLf(value)) Refuse(what() + u" contains CR LF");
    if (HasZero(value)) Refuse(what() + u" contains U+0000");
}

// Escaped values lose their line breaks on the way out; only U+0000 cannot be carried.
template <class What>
void CheckEscaped(StringView value, What what) {
    if (HasZero(value)) Refuse(what() + u" contains U+0000");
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
        for (const TTranslation* translation : *entry->Translations()) {
            CheckLanguage(translation->Language(), [&] { return u"a translation of " + what(); });
            CheckEscaped(translation->Translation(), [&] {
                return u"the " + translation->Language()->ID() + u" translation of " + what();
            });
        }
    }
}

void TProject::Save(TStream& stream, bool saveMeta) {
    CheckSavable(saveMeta);

    // The text goes out in pieces of about kPieceUnits code units: saving a large project
    // holds no second copy of its text besides what the stream keeps.
    constexpr size_t kPieceUnits = size_t{1} << 15;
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
        out.append(kLineEnd);  // every entry ends with an empty line
        if (out.size() >= kPieceUnits) flush();
    }
    flush();
    FChanged = false;
}

}  // namespace parvox
