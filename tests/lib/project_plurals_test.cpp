// Contexts and plural forms in project text: what the reader takes from the lines that carry
// them, what it skips, that a reader knowing only the older keys reads the same file as it
// always did, and that the writer's text reads back as the project.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LanguageDataTesting.h"
#include "parvox/LanguageObjects.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using testing::Describe;
using testing::LanguageDataLocales;
using testing::ProjectText;
using testing::Read;
using testing::Saved;
using testing::TestHost;
using testing::With;

using Reports = testing::SkipRecorder;

// Reads the bytes through TProject's stream constructor, with the optional recorder receiving skip
// reports, and returns Describe() of the result. When the reader throws Exception, its message is
// returned instead, so a case's expected text can be a description or a reader failure and a
// failed read still compares as a string.
std::string ReadResult(const std::string& bytes, Reports* reports = nullptr) {
    try {
        TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        TProject project(stream, reports);
        return Describe(project);
    } catch (const Exception& e) {
        return e.what();
    }
}

// One parameter row for PluralReadTest: the raw file bytes built with With, the description the
// read must produce, and the report text the recorder must hold afterwards.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::string expected;  // Describe() of the project read
    // One line per skipped input line: its line number, the kind of skip, the line in quotes and
    // sometimes a further field such as the language ID; empty when nothing is skipped.
    std::string reports;   // what the reader reports skipping
};

std::vector<ReadCase> ReadCases() {
    // The settings and languages With writes, as Describe prints them; only
    // RepeatedEntriesSectionContinues overrides the name and so spells out its own head.
    const std::string head = "name='P' primary=en languages=[en de]";
    // Describe prints characters it cannot show as plain text in angle brackets, such as <LF>,
    // <CR> or a four-digit code like '<00D6>ffnen' for the source text Öffnen. A form in Describe
    // sits after its translation as de.one='…', and the languages the entry lacks follow as empty
    // translations.
    return {
        // What the writer writes: after the translation lines, the context, the plural source
        // and each language's forms but "other".
        {"ContextAndPlural",
         With({"text_id=%n file", "text_en=%n files", "text_de=%n Dateien", "context=toolbar",
               "plural=%n files", "plural_en_one=%n file", "plural_de_one=%n Datei"}),
         head + "\n'%n file' ctx='toolbar' plural='%n files' en='%n files' en.one='%n file' "
                "de='%n Dateien' de.one='%n Datei'",
         ""},
        {"EveryCategoryButOther",
         With({"text_id=A", "text_de=o", "plural_de_zero=z", "plural_de_one=1", "plural_de_two=2",
               "plural_de_few=f", "plural_de_many=m"}),
         head + "\n'A' de='o' de.zero='z' de.one='1' de.two='2' de.few='f' de.many='m' en=''", ""},
        // Keys in any letter case, as every key; the language ID and the category exactly.
        {"KeysAnyCaseCategoryExact",
         With({"text_id=A", "text_de=d", "CONTEXT=x", "Plural_de_one=y", "PLURAL_DE_one=w",
               "plural_de_One=z", "PLURAL=p"}),
         head + "\n'A' ctx='x' plural='p' de='d' de.one='y' en=''",
         "14 UnknownLanguage 'PLURAL_DE_one=w' DE\n15 BadPluralForm 'plural_de_One=z'"},
        {"ValuesUnescaped",
         With({"text_id=A", "text_de=d", "context=a\\nb", "plural=c\\rd", "plural_de_one=C:\\new"}),
         head + "\n'A' ctx='a<LF>b' plural='c<CR>d' de='d' de.one='C:<LF>ew' en=''", ""},
        // A plural source may be empty or repeat the source, as Qt's tools write it; an empty
        // context is none.
        {"EmptyPluralSourceStillPlural", With({"text_id=A", "text_en=a", "plural="}),
         head + "\n'A' plural='' en='a' de=''", ""},
        {"EmptyContextIsNone", With({"text_id=A", "text_en=a", "context="}),
         head + "\n'A' en='a' de=''", ""},
        {"BlankContextKept", With({"text_id=A", "text_en=a", "context= "}),
         head + "\n'A' ctx=' ' en='a' de=''", ""},
        // One value each per entry: a later line replaces an earlier one.
        {"LaterLinesOverride",
         With({"text_id=A", "text_de=d", "context=1", "plural_de_one=x", "context=2", "plural=p",
               "plural=q", "plural_de_one=y", "text_id=B", "text_de=e", "context=3"}),
         head + "\n'A' ctx='2' plural='q' de='d' de.one='y' en=''\n'B' ctx='3' de='e' en=''",
         "12 Overridden 'context=1'\n15 Overridden 'plural=p'\n13 Overridden 'plural_de_one=x'"},
        // A form belongs to the entry's first translation in its language read before it.
        {"FormGoesToFirstTranslation",
         With({"text_id=A", "text_de=1", "text_de=2", "plural_de_few=f"}),
         head + "\n'A' de='1' de.few='f' de='2' en=''", ""},
        {"FormBeforeItsTranslationSkipped",
         With({"text_id=A", "plural_de_one=early", "text_de=d", "plural_de_two=late"}),
         head + "\n'A' de='d' de.two='late' en=''",
         "11 FormWithoutTranslation 'plural_de_one=early' de"},
        // A form never adds a language or keeps an entry: a reader of the older keys would
        // do neither.
        {"FormForUnlistedLanguageSkipped",
         With({"text_id=A", "text_en=a", "plural_fr_one=f", "plural_xx_one=x"}),
         head + "\n'A' en='a' de=''",
         "12 FormWithoutTranslation 'plural_fr_one=f' fr\n13 UnknownLanguage 'plural_xx_one=x' xx"},
        {"ExtensionLinesKeepNoEntry",
         With({"text_id=A", "context=c", "plural=p", "text_id=B", "text_de=b"}),
         head + "\n'B' de='b' en=''", "10 EntryDropped 'text_id=A'"},
        {"BeforeTheFirstEntry",
         With({"context=c", "plural=p", "plural_de_one=x", "text_id=A", "text_en=a"}),
         head + "\n'A' en='a' de=''",
         "10 BeforeFirstEntry 'context=c'\n11 BeforeFirstEntry 'plural=p'\n"
         "12 BeforeFirstEntry 'plural_de_one=x'"},
        // Other shapes of a form line.
        {"BadFormLines",
         With({"text_id=A", "text_de=d", "plural_de=x", "plural_de_few", "plural_d_one=x",
               "plural_de_other=x", "plural_deone=x", "plural_de_=x", "plural_"}),
         head + "\n'A' de='d' en=''",
         "12 BadPluralForm 'plural_de=x'\n13 BadPluralForm 'plural_de_few'\n"
         "14 BadPluralForm 'plural_d_one=x'\n15 BadPluralForm 'plural_de_other=x'\n"
         "16 BadPluralForm 'plural_deone=x'\n17 BadPluralForm 'plural_de_=x'\n"
         "18 BadPluralForm 'plural_'"},
        // The same source in two contexts, and without one, stays three entries.
        {"OneSourceThreeContexts",
         With({"text_id=Open", "text_de=Öffnen", "context=verb", "text_id=Open", "text_de=Offen",
               "context=state of a door", "text_id=Open", "text_de=Auf"}),
         head + "\n'Open' ctx='verb' de='<00D6>ffnen' en=''\n'Open' ctx='state of a door' "
                "de='Offen' en=''\n'Open' de='Auf' en=''",
         ""},
        // The current entry survives section changes, as for translation lines.
        {"RepeatedEntriesSectionContinues",
         With({"text_id=A", "text_de=d", "[settings]", "name=Q", "[entries]", "context=c",
               "plural_de_one=x"}),
         "name='Q' primary=en languages=[en de]\n'A' ctx='c' de='d' de.one='x' en=''",
         "2 Overridden 'name=P'"},
        // Outside "[entries]" the keys are none of their section's.
        {"OtherSectionsDoNotKnowThem",
         With({"text_id=A", "text_de=d", "[settings]", "context=c", "plural=p"}),
         head + "\n'A' de='d' en=''", "13 UnknownKey 'context=c'\n14 UnknownKey 'plural=p'"},
    };
}

// Each ReadCase runs through both tests below: the plain read, and the comparison with a reader
// that knows only the older keys.
class PluralReadTest : public ::testing::TestWithParam<ReadCase> {};

// Checks the description and the report text of one and the same read.
TEST_P(PluralReadTest, Reads) {
    // The language IDs in the cases resolve against the languages this host provides: en, de and
    // fr are known and xx is not, as the UnknownLanguage reports show. The host must outlive the
    // read.
    TestHost catalogue(LanguageDataLocales());
    Reports reports;
    // A failed read returns the reader's message, which would then fail this comparison unless the
    // case expects that message.
    EXPECT_EQ(ReadResult(GetParam().bytes, &reports), GetParam().expected);
    EXPECT_EQ(reports.text, GetParam().reports);
}

// What a reader that knows only the older keys gets: it takes every extension line for a line
// that matches no key, as it takes "x" + the line. Reading the file as it is and forgetting
// the contexts and forms must give exactly that project.
TEST_P(PluralReadTest, OlderReaderSeesTheSameProject) {
    // The same host as in Reads, so both sides of the comparison resolve languages alike.
    TestHost catalogue(LanguageDataLocales());
    const std::string& bytes = GetParam().bytes;
    // The bytes are taken as UTF-16 code units; an odd trailing byte falls away in the division by
    // two, as it does for the reader.
    String text(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
    String older;
    size_t start = 0;
    // Splits on CR LF only, so a lone CR or LF stays inside its line. A last line without CR LF
    // runs to the end of the text and gains a CR LF when it is written back out.
    while (start < text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == String::npos) end = text.size();
        const String line = text.substr(start, end - start);
        String lower;
        // ASCII lowering lets "CONTEXT=x" and "PLURAL_DE_one=w" match below, since the reader
        // takes keys in any letter case.
        for (char16_t c : line) lower += LowerAscii(c);
        // Prefixing "x" turns each extension line into a key that no section knows:
        // "plural_de_one=x" becomes "xplural_de_one=x". The bare "plural" prefix also catches
        // "plural=", malformed lines such as "plural_" and lines in other sections, which stay
        // unknown either way.
        if (lower.starts_with(u"context=") || lower.starts_with(u"plural")) older += u"x";
        older += line;
        older += u"\r\n";
        // Skips the two CR LF units; when end was the text's size, start passes it and the loop
        // ends.
        start = end + 2;
    }
    // Read without a recorder: only the resulting project is compared, since the rewritten lines
    // are reported as unknown keys instead.
    const std::string olderText = ReadResult(testing::Utf16Le(older));

    // The file as it is, read with the current reader, so the comparison sees what it does with
    // the contexts and forms before they are forgotten.
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    TProject project(stream);
    // Forgets what the older reader cannot know: each context, the plural source, and each form
    // but the last category, whose value the translation line itself carries.
    for (TEntry* entry : *project.Entries()) {
        entry->SetContext(String());
        entry->ClearPlural();
        for (TTranslation* translation : *entry->Translations()) {
            // The loop stops before the last category; clearing it would also clear the
            // translation text.
            for (int c = 0; c + 1 < kPluralCategoryCount; ++c) {
                translation->SetPluralForm(static_cast<TPluralCategory>(c), String());
            }
        }
    }
    // The descriptions must match entirely: which entries are kept or dropped, their order and the
    // project's languages. So extension lines may neither add languages nor keep an entry alive.
    EXPECT_EQ(Describe(project), olderText);
}

INSTANTIATE_TEST_SUITE_P(Lines, PluralReadTest, ::testing::ValuesIn(ReadCases()),
                         testing::CaseName());

// A project with a plural entry and contexts, edited by each case.
struct PluralProject {
    // Declared first so the catalogue exists before the project and the constructor's Lang()
    // calls; members are built in declaration order.
    TestHost catalogue{LanguageDataLocales()};
    // An empty project named "Plurals" with a null second argument; the constructor below fills
    // it.
    TProject project{u"Plurals", nullptr};
    // Non-owning pointers to entries inside project.Entries(); they stay valid while the project
    // owns those entries.
    TEntry* files = nullptr;
    TEntry* open = nullptr;

    // Languages go in as en then fr with en primary. Add pairs texts with languages by position,
    // so every text list below is in that order.
    PluralProject() {
        project.AddLanguage(catalogue.Lang(u"en"));
        project.AddLanguage(catalogue.Lang(u"fr"));
        project.SetPrimaryLanguage(catalogue.Lang(u"en"));
        // '%n file' is the one plural entry: en and fr translations, a plural source, en's "one"
        // form and fr's "one" and "many" forms.
        files = Add(u"%n file", {u"%n files", u"%n fichiers"});
        files->SetPluralSource(u"%n files");
        // Index 0 is the en translation and index 1 is fr, following the order of Add's texts.
        Form(files, 0, TPluralCategory::One, u"%n file");
        Form(files, 1, TPluralCategory::One, u"%n fichier");
        Form(files, 1, TPluralCategory::Many, u"%n de fichiers");
        // Two entries share the source 'Open' and differ only by context; the writer must keep
        // them as separate blocks.
        open = Add(u"Open", {u"Open", u"Ouvrir"});
        open->SetContext(u"verb");
        Add(u"Open", {u"Open", u"Ouvert"})->SetContext(u"state of a door");
        // Exit has neither a context nor a plural source, so its block shows that plain entries
        // gain no lines.
        Add(u"Exit", {u"Exit", u"Quitter"});
    }

    // Builds an entry owned by the caller, adds one translation per text for the project's
    // language at the same position, then hands the entry to the project's list.
    TEntry* Add(const char16_t* name, std::initializer_list<const char16_t*> texts) {
        auto entry = std::make_unique<TEntry>(name, &project);
        int i = 0;
        for (const char16_t* text : texts) {
            entry->Translations()->Add(
                std::make_unique<TTranslation>((*project.Languages())[i++], text));
        }
        // The raw pointer is taken before the move; afterwards the unique_ptr is empty and the
        // project owns the entry.
        TEntry* raw = entry.get();
        project.Entries()->Add(std::move(entry));
        return raw;
    }
    // Sets the form for one category on the translation at the given index; static so the
    // round-trip and refusal edits can call it on any entry.
    static void Form(TEntry* entry, int translation, TPluralCategory category, String text) {
        (*entry->Translations())[translation]->SetPluralForm(category, std::move(text));
    }
};

// Pins the writer's exact text. An entry's extension lines follow its translations: plural= first,
// then plural_<id>_<category> in translation order, fr's "one" before "many". Open's context
// follows its translations, and Exit gets no extension line.
TEST(PluralWriter, WritesExtensionLinesAfterTheTranslations) {
    PluralProject p;
    EXPECT_EQ(Saved(p.project, false), ProjectText({"[settings]",
                                                    "version=1",
                                                    "name=Plurals",
                                                    "primarylanguage=en",
                                                    "",
                                                    "[languages]",
                                                    "id=en",
                                                    "id=fr",
                                                    "",
                                                    "[entries]",
                                                    "text_id=%n file",
                                                    "text_en=%n files",
                                                    "text_fr=%n fichiers",
                                                    "plural=%n files",
                                                    "plural_en_one=%n file",
                                                    "plural_fr_one=%n fichier",
                                                    "plural_fr_many=%n de fichiers",
                                                    "",
                                                    "text_id=Open",
                                                    "text_en=Open",
                                                    "text_fr=Ouvrir",
                                                    "context=verb",
                                                    "",
                                                    "text_id=Open",
                                                    "text_en=Open",
                                                    "text_fr=Ouvert",
                                                    "context=state of a door",
                                                    "",
                                                    "text_id=Exit",
                                                    "text_en=Exit",
                                                    "text_fr=Quitter",
                                                    ""}));
}

// Without contexts and forms, not one byte changes: the writer's text is that of a project
// that never had them.
TEST(PluralWriter, WithoutThemTheTextIsAsBefore) {
    // Both saves use the same flag, so only the contexts and forms differ between them.
    PluralProject p;
    const std::string extended = Saved(p.project, true);
    // The same forgetting as in OlderReaderSeesTheSameProject, including keeping the last
    // category.
    for (TEntry* entry : *p.project.Entries()) {
        entry->SetContext(String());
        entry->ClearPlural();
        for (TTranslation* translation : *entry->Translations()) {
            for (int c = 0; c + 1 < kPluralCategoryCount; ++c) {
                translation->SetPluralForm(static_cast<TPluralCategory>(c), String());
            }
        }
    }
    const std::string plain = Saved(p.project, true);
    // Neither word occurs anywhere in the plain UTF-16 text. This holds because no entry or
    // translation in PluralProject contains either word.
    EXPECT_EQ(plain.find(testing::Utf16Le(u"plural")), std::string::npos);
    EXPECT_EQ(plain.find(testing::Utf16Le(u"context")), std::string::npos);
    // The extended text is the plain one with lines added, each at the end of its entry.
    String ext(reinterpret_cast<const char16_t*>(extended.data()), extended.size() / 2);
    String kept;
    size_t start = 0;
    while (start < ext.size()) {
        // Assumes every line of the writer's text ends in CR LF, as the expected text in the test
        // above shows. A last line without one would never let find succeed.
        const size_t end = ext.find(u"\r\n", start);
        const String line = ext.substr(start, end - start);
        // The prefixes are case-sensitive because the writer writes its keys in lower case.
        // "plural" covers both plural= and the form lines.
        if (!line.starts_with(u"plural") && !line.starts_with(u"context=")) kept += line + u"\r\n";
        start = end + 2;
    }
    // Equality means the extension lines were only inserted: no other line changed or moved.
    EXPECT_EQ(testing::Utf16Le(kept), plain);
}

// A named edit applied to a fresh PluralProject before it is saved and read back.
struct RoundTripCase {
    const char* name;
    std::function<void(PluralProject&)> edit;
};

// Each edit stresses one way a value could fail to come back unchanged after a save and a read.
std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"AsBuilt", [](PluralProject&) {}},
        {"LineBreaksEscaped",
         [](PluralProject& p) {
             // CR LF and a trailing backslash in a context must be escaped to fit on one line;
             // ValuesUnescaped shows the reader turning \n back into LF.
             p.open->SetContext(u"a\r\nb\\");
             // A lone LF and a lone CR at the ends of the plural source.
             p.files->SetPluralSource(u"\n%n\r");
             PluralProject::Form(p.files, 1, TPluralCategory::Few, u"x\r\ny");
         }},
        {"PluralSourceEmptyOrSame",
         [](PluralProject& p) {
             // An empty plural source still makes the entry plural, so the writer must write an
             // empty plural= line, not drop it.
             p.files->SetPluralSource(u"");
             // A plural source equal to the source text must not be folded away.
             p.open->SetPluralSource(u"Open");
         }},
        {"FormsWithoutPluralSource",
         [](PluralProject& p) {
             p.files->ClearPlural();
             // A form on Open's en translation though Open has no plural source, in the Zero
             // category.
             PluralProject::Form(p.open, 0, TPluralCategory::Zero, u"none");
         }},
        {"BlankContext", [](PluralProject& p) { p.open->SetContext(u" \t"); }},
        {"EveryCategory",
         [](PluralProject& p) {
             // Sets every category on fr, including the last one that the forgetting loops skip.
             // The text is "form 0", "form 1" and so on, a digit per category.
             for (int c = 0; c < kPluralCategoryCount; ++c) {
                 PluralProject::Form(p.files, 1, static_cast<TPluralCategory>(c),
                                     std::u16string(u"form ") + char16_t(u'0' + c));
             }
         }},
        {"LanguageListedTwice",
         [](PluralProject& p) { p.project.Languages()->Add(p.catalogue.Lang(u"fr")); }},
    };
}

// Each RoundTripCase edits its own PluralProject, so the cases never share state.
class PluralRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PluralRoundTripTest, ReadsBackTheSame) {
    PluralProject p;
    GetParam().edit(p);
    // Saves under both flag values; each must round-trip on its own.
    for (bool meta : {false, true}) {
        const std::string bytes = Saved(p.project, meta);
        auto back = Read(bytes);
        // The project read back describes exactly as the edited one did.
        EXPECT_EQ(Describe(*back), Describe(p.project)) << meta;
        // Saving the project read back gives the same bytes, so the read lost nothing the writer
        // writes, and the writer's output depends only on the project's contents.
        EXPECT_EQ(Saved(*back, meta), bytes) << meta;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, PluralRoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         testing::CaseName());

// The writer refuses what would not read back, naming the value.
struct RefusalCase {
    // The case's name, the edit that puts a U+0000 into one value, and the exact message Save must
    // throw.
    const char* name;
    std::function<void(PluralProject&)> edit;
    const char* message;
};

// One case each for the context, the plural source and a form. Each message names the value's kind
// and the entry's source text, and for a form also the language and category.
std::vector<RefusalCase> RefusalCases() {
    return {
        {"ZeroInContext", [](PluralProject& p) { p.open->SetContext(std::u16string(u"a\0b", 3)); },
         "Cannot save project: the context of entry 'Open' contains U+0000"},
        {"ZeroInPluralSource",
         [](PluralProject& p) { p.files->SetPluralSource(std::u16string(u"\0", 1)); },
         "Cannot save project: the plural source of entry '%n file' contains U+0000"},
        {"ZeroInForm",
         [](PluralProject& p) {
             // The Few form on the fr translation of '%n file', hence "the fr translation for
             // 'few'".
             PluralProject::Form(p.files, 1, TPluralCategory::Few, std::u16string(u"\0", 1));
         },
         "Cannot save project: the fr translation for 'few' of entry '%n file' contains U+0000"},
    };
}

// The refusal cases all edit a fresh PluralProject.
class PluralRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Checks both that Save throws the named message and that the stream received nothing.
TEST_P(PluralRefusalTest, WritesNothing) {
    PluralProject p;
    GetParam().edit(p);
    TMemoryStream stream;
    try {
        // The flag value false is enough here; these cases only need Save to refuse.
        p.project.Save(stream, false);
        // Reached only when Save did not throw; the test goes on to check the stream size too.
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        // Exact message comparison, character for character.
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // Zero bytes: the value is refused before any part of the project reaches the stream.
    EXPECT_EQ(stream.Size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Problems, PluralRefusalTest, ::testing::ValuesIn(RefusalCases()),
                         testing::CaseName());

// Copies of an entry keep its context, plural source and forms.
TEST(PluralModel, CopiesKeepContextAndForms) {
    // The copies here are taken of entries in a fully built PluralProject.
    PluralProject p;
    // The two-argument copy of the plural entry keeps its plural flag, its plural source and its
    // forms.
    const TEntry copy(*p.files, &p.project);
    EXPECT_TRUE(copy.IsPlural());
    EXPECT_EQ(copy.PluralSource(), u"%n files");
    EXPECT_EQ((*copy.Translations())[1]->PluralForm(TPluralCategory::Many), u"%n de fichiers");
    // The Other category reads back as the translation text itself, "%n fichiers", not as a
    // separate form.
    EXPECT_EQ((*copy.Translations())[1]->PluralForm(TPluralCategory::Other), u"%n fichiers");
    // The three-argument copy, here of Open, keeps the context. Open never had a plural source, so
    // IsPlural stays false.
    const TEntry empty(*p.open, p.project.Languages(), &p.project);
    EXPECT_EQ(empty.Context(), u"verb");
    EXPECT_FALSE(empty.IsPlural());
}

// An entry's context and plural source after a series of edits, and in a copy made then.
struct TextKindCase {
    // A named sequence of edits on a fresh entry and the context, plural flag and plural source it
    // must leave.
    const char* name;
    std::function<void(TEntry&)> edit;
    const char16_t* context;
    bool plural;
    const char16_t* pluralSource;
};

// An empty context counts as none, an empty plural source still makes an entry plural, and
// ClearPlural touches only the plural state.
std::vector<TextKindCase> TextKindCases() {
    return {
        {"Untouched", [](TEntry&) {}, u"", false, u""},
        {"EmptyContextSet", [](TEntry& e) { e.SetContext(u""); }, u"", false, u""},
        {"ContextOnly", [](TEntry& e) { e.SetContext(u"verb"); }, u"verb", false, u""},
        {"ContextCleared",
         [](TEntry& e) {
             // Setting the context back to empty leaves the entry as if no context had been set.
             e.SetContext(u"verb");
             e.SetContext(u"");
         },
         u"", false, u""},
        {"EmptyPluralSourceIsPlural", [](TEntry& e) { e.SetPluralSource(u""); }, u"", true, u""},
        {"PluralThenContext",
         [](TEntry& e) {
             // The plural source and the context are independent; setting one keeps the other.
             e.SetPluralSource(u"%n files");
             e.SetContext(u"noun");
         },
         u"noun", true, u"%n files"},
        {"ClearPluralKeepsContext",
         [](TEntry& e) {
             // ClearPlural removes the plural source and flag but leaves the context.
             e.SetContext(u"noun");
             e.SetPluralSource(u"%n files");
             e.ClearPlural();
         },
         u"noun", false, u""},
        {"ClearPluralOfPlainEntry", [](TEntry& e) { e.ClearPlural(); }, u"", false, u""},
        {"PluralAgainAfterClear",
         [](TEntry& e) {
             // After a clear, the entry becomes plural again with the new source only.
             e.SetPluralSource(u"%n files");
             e.ClearPlural();
             e.SetPluralSource(u"%n items");
         },
         u"", true, u"%n items"},
    };
}

// Each TextKindCase is checked on the edited entry and on two copies made after the edit.
class TextKindTest : public ::testing::TestWithParam<TextKindCase> {};

TEST_P(TextKindTest, EditsAndCopies) {
    const TextKindCase& c = GetParam();
    // The entry is built without a project; the edits must work on a standalone entry.
    TEntry entry(u"%n file", nullptr);
    c.edit(entry);
    // A copy made after the edits, through the two-argument constructor with no project.
    const TEntry copy(entry, nullptr);
    // A copy through the three-argument constructor with null for both pointers. It must keep the
    // context and plural state as well.
    const TEntry emptyCopy(entry, nullptr, nullptr);
    // All three entries must report the same context, plural flag and plural source.
    for (const TEntry* e : std::initializer_list<const TEntry*>{&entry, &copy, &emptyCopy}) {
        EXPECT_EQ(e->Context(), c.context);
        EXPECT_EQ(e->IsPlural(), c.plural);
        EXPECT_EQ(e->PluralSource(), c.pluralSource);
    }
}

// One test instance per TextKindCase.
INSTANTIATE_TEST_SUITE_P(Edits, TextKindTest, ::testing::ValuesIn(TextKindCases()),
                         testing::CaseName());

}  // namespace
}  // namespace parvox
