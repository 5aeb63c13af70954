// The writer of project text, and the checks that keep it from writing text that would not
// read back as the project.
#include <bit>

#include "TextEscapes.h"
#include "parvox/Project.h"

namespace parvox {

namespace {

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
    return text.find(u"\r\n") != StringView::npos;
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
template <class Where>
void CheckLanguage(const TLanguage* language, Where where) {
    if (language == nullptr) Refuse(where() + u" has no language");
    const String& id = language->ID();
    if (id.size() != 2) {
        Refuse(u"language ID " + Quoted(id) + u" of " + where() + u" is not two characters");
    }
    if (SameTextAscii(id, u"id")) Refuse(u"language ID 'id' of " + where() + u" cannot be stored");
    CheckVerbatim(id, [&] { return u"language ID of " + where(); });
}

void AppendLine(String& out, StringView key, StringView value) {
    out.append(key);
    out.append(value);
    out.append(u"\r\n");
}

void AppendEscapedLine(String& out, StringView key, StringView value) {
    out.append(key);
    detail::AppendEscaped(out, value);
    out.append(u"\r\n");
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
            for (const TOccurence* occurence : *entry->Occurences()) {
                const String form = occurence->GetString();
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

void TProject::Save(TMemoryStream& stream, bool saveMeta) {
    CheckSavable(saveMeta);

    // The whole text is built first and written in one piece.
    size_t estimate = 256;
    for (const TEntry* entry : FEntries) {
        estimate += entry->Name().size() + 12;
        for (const TTranslation* t : *entry->Translations())
            estimate += t->Translation().size() + 12;
    }
    String out;
    out.reserve(estimate);

    out.append(u"[settings]\r\nversion=1\r\n");
    AppendLine(out, u"name=", FName);
    AppendLine(out, u"primarylanguage=", FPrimaryLanguage->ID());
    out.append(u"\r\n");

    if (saveMeta) {
        out.append(u"[options]\r\n");
        if (!FImportDir.empty()) AppendLine(out, u"importdir=", FImportDir);
        AppendLine(out, u"importopts=", IntToStr(FImportOpts));
        out.append(u"\r\n");
        if (FIgnoreStrings.Count() > 0) {
            out.append(u"[ignorestrings]\r\n");
            for (int i = 0; i < FIgnoreStrings.Count(); ++i) {
                AppendEscapedLine(out, u"name=", FIgnoreStrings.Strings(i));
            }
            out.append(u"\r\n");
        }
        if (FIgnoreFiles.Count() > 0) {
            out.append(u"[ignorefiles]\r\n");
            for (int i = 0; i < FIgnoreFiles.Count(); ++i) {
                AppendLine(out, u"name=", FIgnoreFiles.Strings(i));
            }
            out.append(u"\r\n");
        }
    }

    out.append(u"[languages]\r\n");
    for (const TLanguage* language : FLanguages) AppendLine(out, u"id=", language->ID());
    out.append(u"\r\n");

    out.append(u"[entries]\r\n");
    for (const TEntry* entry : FEntries) {
        AppendEscapedLine(out, u"text_id=", entry->Name());
        if (saveMeta) {
            for (const TOccurence* occurence : *entry->Occurences()) {
                AppendLine(out, u"occurence=", occurence->GetString());
            }
        }
        for (const TTranslation* translation : *entry->Translations()) {
            out.append(u"text_");
            out.append(translation->Language()->ID());
            AppendEscapedLine(out, u"=", translation->Translation());
        }
        out.append(u"\r\n");
    }

    // UTF-16LE: the code units as they are on a little-endian host, swapped elsewhere.
    if constexpr (std::endian::native == std::endian::big) {
        for (char16_t& c : out) c = static_cast<char16_t>(c << 8 | c >> 8);
    }
    stream.WriteBuffer(out.data(), static_cast<std::int64_t>(out.size() * sizeof(char16_t)));
    FChanged = false;
}

}  // namespace parvox
