// Helpers for the language-data tests: their host's locales and a readable project summary.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "parvox/LanguageObjects.h"
#include "parvox/testing/FakeLocaleService.h"
#include "support/ProjectText.h"
#include "support/TestHost.h"

namespace parvox::testing {

// LanguageDataLocales(): the host of the language-data tests, for a TestHost: English (twice),
// German, French and Indonesian ("id").
inline FakeLocaleService LanguageDataLocales() {
    FakeLocaleService host;
    host.AddLocale(0x0409, "en", "English")
        .AddLocale(0x0407, "de", "German")
        .AddLocale(0x040C, "fr", "French")
        .AddLocale(0x0421, "id", "Indonesian")
        .AddLocale(0x0809, "en", "English");
    return host;
}

// Visible(): text with CR, LF, U+0000 and other controls or non-ASCII units spelled out.
inline std::string Visible(StringView text) {
    std::string out;
    for (char16_t c : text) {
        if (c == u'\r') {
            out += "<CR>";
        } else if (c == u'\n') {
            out += "<LF>";
        } else if (c < 0x20 || c > 0x7E) {
            char buf[12];
            std::snprintf(buf, sizeof buf, "<%04X>", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Describe(): one line for the settings and options that differ from a new project, then one
// line per entry: 'name' #hash ctx='context' plural='source' lang='text' lang.category='form'...
// @occurrence... (a context and plural source only when the entry has them, a form only when
// it is not empty)
inline std::string Describe(const TProject& project) {
    std::string out = "name='" + Visible(project.Name()) + "' primary=";
    out += project.PrimaryLanguage() ? Visible(project.PrimaryLanguage()->ID()) : "none";
    out += " languages=[";
    for (int i = 0; i < project.Languages()->Count(); ++i) {
        out += (i ? " " : "") + Visible((*project.Languages())[i]->ID());
    }
    out += "]";
    if (!project.ImportDir().empty()) out += " importdir='" + Visible(project.ImportDir()) + "'";
    if (project.ImportOpts() != 0) out += " importopts=" + std::to_string(project.ImportOpts());
    for (int i = 0; i < project.IgnoreStrings()->Count(); ++i) {
        out += " ignore='" + Visible(project.IgnoreStrings()->Strings(i)) + "'";
    }
    for (int i = 0; i < project.IgnoreFiles()->Count(); ++i) {
        out += " ignorefile='" + Visible(project.IgnoreFiles()->Strings(i)) + "'";
    }
    for (const TEntry* entry : *project.Entries()) {
        out += "\n'" + Visible(entry->Name()) + "'";
        if (entry->Hash() != TextHash(entry->Name())) out += " #" + std::to_string(entry->Hash());
        if (!entry->Context().empty()) out += " ctx='" + Visible(entry->Context()) + "'";
        if (entry->IsPlural()) out += " plural='" + Visible(entry->PluralSource()) + "'";
        for (const TTranslation* t : *entry->Translations()) {
            out += " " + Visible(t->Language()->ID()) + "='" + Visible(t->Translation()) + "'";
            for (int c = 0; c + 1 < kPluralCategoryCount; ++c) {
                const auto category = static_cast<TPluralCategory>(c);
                if (t->PluralForm(category).empty()) continue;
                out += " " + Visible(t->Language()->ID()) + "." +
                       Visible(PluralCategoryName(category)) + "='" +
                       Visible(t->PluralForm(category)) + "'";
            }
        }
        for (const TOccurence* o : *entry->Occurences()) {
            out += " @" + Visible(o->Filename()) + ":" + std::to_string(o->Line()) + ":" +
                   Visible(o->Component());
        }
    }
    return out;
}

// With(): the settings and languages most fixtures share (project "P", primary language en,
// languages en and de), the "[entries]" header, then `entries`.
inline std::string With(std::initializer_list<std::string_view> entries) {
    std::string text = ProjectText({"[settings]", "name=P", "primarylanguage=en", "", "[languages]",
                                    "id=en", "id=de", "", "[entries]"});
    return text + ProjectText(entries);
}

// Writes down every report of the reader, one line each: "LINE Reason 'text'", and the
// language ID after the text when there is one.
class SkipRecorder : public IProjectReadObserver {
public:
    void Skipped(const TSkippedLine& line) override {
        static constexpr const char* kNames[] = {
            "OutsideSection",   "UnknownKey",
            "BlankValue",       "BadLanguageId",
            "UnknownLanguage",  "Overridden",
            "BeforeFirstEntry", "BadOccurrence",
            "BadPluralForm",    "FormWithoutTranslation",
            "EntryDropped",     "CutAtZero",
            "OddLastByte",
        };
        // A name per reason, and each reason has its text for reports.
        static_assert(std::size(kNames) == kSkipReasonCount);
        EXPECT_FALSE(SkipReasonText(line.reason).empty());
        if (!text.empty()) text += "\n";
        text += std::to_string(line.line) + " " + kNames[static_cast<int>(line.reason)] + " '" +
                Visible(line.text) + "'";
        if (!line.languageId.empty()) text += " " + Visible(line.languageId);
    }
    std::string text;
};

// Read(): the project that `bytes` read to; the reader's exception passes through.
inline std::unique_ptr<TProject> Read(const std::string& bytes) {
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return std::make_unique<TProject>(stream);
}

// Saved(): the bytes Save() writes for `project`.
inline std::string Saved(TProject& project, bool saveMeta) {
    TMemoryStream stream;
    project.Save(stream, saveMeta);
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(stream.Size()));
}

// DemoProjectBytes(): the demo's embedded project file, byte for byte.
inline std::string DemoProjectBytes() {
    TMemoryStream stream;
    stream.LoadFromFile(PARVOX_SOURCE_DIR "/demo/resources/ParvoxDemo.lng");
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(stream.Size()));
}

}  // namespace parvox::testing
