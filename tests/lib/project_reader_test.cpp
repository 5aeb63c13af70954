/*
 * Pins down the project reader's rules case by case. Each ReaderCase is read through ReadResult,
 * which returns Describe() of the project or the reader's exception message, and the result is
 * compared once without and once with a recorder listening, which shows that listening changes
 * nothing. SkipCases are read the same way, but only what the recorder wrote down is compared.
 * Standalone tests then cover how language IDs resolve against the host's catalogue or one handed
 * in, reading from any stream position or alignment, the demo project's exact contents, and every
 * prefix of it either reading or failing with the no-primary message.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "LanguageDataTesting.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using testing::Describe;
using testing::FakeLocaleService;
using testing::LanguageDataLocales;
using testing::ProjectText;
using testing::Read;
using testing::TestHost;
using testing::Utf16Le;
using testing::With;
using Recorder = testing::SkipRecorder;

// The reader's message when no primary language resolves. Empty input, a misplaced header and an
// unlisted or wrongly cased primary all end in it.
constexpr const char* kNoPrimary = "No primary language could be found";

// One reader rule: the file bytes and either the expected description or the expected exception
// message.
struct ReaderCase {
    const char* name;
    std::string bytes;
    // Both kinds of result share one field because ReadResult flattens a failure into its message
    // text.
    std::string expected;  // Describe() of the project, or the reader's message
};

// The description that a file built with With yields before its entries.
std::vector<ReaderCase> ReaderCases() {
    const std::string head = "name='P' primary=en languages=[en de]";
    // Some rules encoded below: only one leading byte-order mark is skipped, a U+0000 ends a
    // line's content, option values count one character so "importopts=12" reads 1, and a
    // translation's value starts at the ninth character whatever the separator is, so
    // "text_de:xyz" reads 'xyz'.
    return {
        // Lines and encoding.
        {"LastLineWithoutCrLfIsRead", With({"text_id=A"}) + Utf16Le(u"text_de=Ende"),
         head + "\n'A' de='Ende' en=''"},
        {"OneByteOrderMarkSkipped", Utf16Le(u"\uFEFF") + With({"text_id=A", "text_en=a"}),
         head + "\n'A' en='a' de=''"},
        {"SecondByteOrderMarkIsText", Utf16Le(u"\uFEFF\uFEFF") + With({}), kNoPrimary},
        {"ByteOrderMarkInsideIsText", With({"text_id=\uFEFFA", "text_en=a"}),
         head + "\n'<FEFF>A' en='a' de=''"},
        {"OddLastByteIgnored", With({"text_id=A", "text_en=a"}) + "\x41",
         head + "\n'A' en='a' de=''"},
        {"LoneCrAndLfAreText", With({"text_id=A\rB\nC", "text_en=a"}),
         head + "\n'A<CR>B<LF>C' en='a' de=''"},
        {"ZeroEndsLineContent", With({std::string_view("text_id=A\0B", 11), "text_en=a"}),
         head + "\n'A' en='a' de=''"},
        {"NoLines", "", kNoPrimary},
        {"NoLineBreakAtAll", Utf16Le(u"[settings]"), kNoPrimary},

        // Sections and headers.
        {"HeadersInAnyCase",
         ProjectText({"[SeTTings]", "primarylanguage=en", "[LANGUAGES]", "id=en"}),
         "name='' primary=en languages=[en]"},
        {"HeaderWithBlankIsNoHeader",
         ProjectText({"[settings] ", "primarylanguage=en", "[languages]", "id=en"}), kNoPrimary},
        {"LinesBeforeAnySectionIgnored",
         ProjectText(
             {"primarylanguage=de", "[settings]", "primarylanguage=en", "[languages]", "id=en"}),
         "name='' primary=en languages=[en]"},
        {"RepeatedSectionsContinue",
         With({"text_id=A", "text_en=a", "[settings]", "name=Q", "[entries]", "text_de=b"}),
         "name='Q' primary=en languages=[en de]\n'A' en='a' de='b'"},

        // Settings.
        {"PrimaryKeyAnyCase",
         ProjectText({"[settings]", "PrimaryLanguage=en", "[languages]", "id=en"}),
         "name='' primary=en languages=[en]"},
        {"PrimaryValueExact",
         ProjectText({"[settings]", "primarylanguage=EN", "[languages]", "id=en"}), kNoPrimary},
        {"PrimaryTwoCharactersCount",
         ProjectText({"[settings]", "primarylanguage=enx", "[languages]", "id=en"}),
         "name='' primary=en languages=[en]"},
        {"PrimaryNotListed",
         ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=en"}), kNoPrimary},
        {"LaterLineOverwrites",
         ProjectText({"[settings]", "name=A", "primarylanguage=de", "name=B ", "primarylanguage=en",
                      "[languages]", "id=en"}),
         "name='B ' primary=en languages=[en]"},

        // Options: one character counts.
        {"ImportOptions", With({"[options]", "importdir=C:\\x ", "importopts=7"}),
         head + " importdir='C:\\x ' importopts=7"},
        {"ImportOptsTwelveReadsOne", With({"[options]", "importopts=12"}), head + " importopts=1"},
        {"ImportOptsMinusReadsZero", With({"[options]", "importopts=-5"}), head},
        {"ImportOptsLetterReadsZero", With({"[options]", "importopts=a"}), head},
        {"ImportOptsEmptyReadsZero", With({"[options]", "importopts=3", "importopts="}), head},

        // Ignore lists: blank lines skipped; strings unescaped, files verbatim.
        {"IgnoreLists",
         With({"[ignorestrings]", "name= a\\r\\n", "name= \t", "NAME=b", "[ignorefiles]",
               "name=f\\n.src", "name="}),
         head + " ignore=' a<CR><LF>' ignore='b' ignorefile='f\\n.src'"},

        // Languages: exactly two characters, exact catalogue ID; repeats kept.
        {"IdWithBlankOrCaseOrUnknownIgnored",
         ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de ", "id=DE",
                      "id=xx", "id=d", "ID=fr", "id=en"}),
         "name='' primary=en languages=[en fr en]"},

        // Entries.
        {"TranslationAddsUnlistedCatalogueLanguage",
         With({"text_id=A", "text_fr=f", "text_xx=x", "text_en=a"}),
         "name='P' primary=en languages=[en de fr]\n'A' fr='f' en='a' de=''"},
        {"EntryWithoutTranslationsDropped",
         With({"text_id=A", "text_id=B", "text_xx=x", "text_id=C", "text_de=c", "text_id=D"}),
         head + "\n'C' de='c' en=''"},
        {"LinesBeforeFirstEntryIgnored",
         With({"text_en=a", "occurence=f:1", "text_id=A", "text_de=d"}),
         head + "\n'A' de='d' en=''"},
        {"TranslationValueFromNinthCharacter",
         With({"text_id=A", "text_en", "text_de:xyz", "TEXT_DE=w"}), head + "\n'A' en='' de='xyz'"},
        {"SameLanguageTwiceKeepsBoth", With({"text_id=A", "text_de=1", "text_de=2"}),
         head + "\n'A' de='1' de='2' en=''"},
        {"EmptySourceText", With({"text_id=", "text_en=a"}), head + "\n'' en='a' de=''"},
        {"DuplicateSourceTextsKept", With({"text_id=A", "text_en=1", "text_id=A", "text_en=2"}),
         head + "\n'A' en='1' de=''\n'A' en='2' de=''"},
        {"Escapes", With({"text_id=a\\r\\nb\\R\\N\\\\n", "text_de=C:\\new"}),
         head + "\n'a<CR><LF>b\\R\\N\\<LF>' de='C:<LF>ew' en=''"},
        {"Occurrences",
         With({"text_id=A", "occurence=main.src:12:lblEdit", "Occurance=u.src:3",
               "occurence=My Unit.src:7", "occurence=single", "text_en=a"}),
         head + "\n'A' en='a' de='' @main.src:12:lblEdit @u.src:3: @:0:"},
        {"FillingOncePerLanguageObject",
         ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=de", "id=en", "id=de",
                      "[entries]", "text_id=A", "text_en=a"}),
         "name='' primary=de languages=[de en de]\n'A' en='a' de=''"},

        // Languages listed many times, or first named by a translation line: the list keeps
        // every listing, each entry gains one empty translation per missing language object,
        // in the order the languages were first listed.
        {"FillFollowsFirstListing",
         ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=fr", "id=en", "id=fr",
                      "id=en", "[entries]", "text_id=A", "text_de=d", "text_de=e", "text_id=B",
                      "text_xx=x", "text_id=C", "text_en=c", "[languages]", "id=de", "id=fr"}),
         "name='' primary=en languages=[fr en fr en de de fr]\n"
         "'A' de='d' de='e' fr='' en=''\n'C' en='c' fr='' de=''"},
        {"EntriesBeforeAnyLanguage",
         ProjectText({"[settings]", "primarylanguage=de", "[entries]", "text_id=A", "text_de=d",
                      "text_id=B", "text_id=C", "text_fr=f", "[languages]", "id=en", "id=en"}),
         "name='' primary=de languages=[de fr en en]\n'A' de='d' fr='' en=''\n"
         "'C' fr='f' de='' en=''"},
        {"PrimaryNamedOnlyByTranslationLine",
         ProjectText({"[settings]", "primarylanguage=fr", "[languages]", "id=en", "[entries]",
                      "text_id=A", "text_fr=f", "text_id=B"}),
         "name='' primary=fr languages=[en fr]\n'A' fr='f' en=''"},
        {"ShortTranslationKeysNameNoLanguage",
         With({"text_id=A", "text_", "text_e", "text_d=x", "text_de"}), head + "\n'A' de='' en=''"},
    };
}

// What `bytes` read to, or the reader's message; `observer` listens when given.
std::string ReadResult(const std::string& bytes, IProjectReadObserver* observer = nullptr) {
    // Besides returning the description, checks that every successful read yields a project file
    // type and an unchanged project; failures of these checks are reported against the calling
    // test.
    try {
        TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        TProject project(stream, observer);
        // ftProject is the file type the reader reports for this text format.
        EXPECT_EQ(project.FileType(), ftProject);
        // Reading must not leave the project marked as changed.
        EXPECT_FALSE(project.Changed());
        return Describe(project);
    } catch (const Exception& e) {
        // Covers every failure the reader throws as Exception, such as kNoPrimary.
        return e.what();
    }
}

// Each ReaderCase is read twice in one test, with and without a listener.
class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// The host supplies the languages the cases name: en, de and fr resolve, and xx does not.
TEST_P(ReaderTest, Reads) {
    TestHost catalogue(LanguageDataLocales());
    EXPECT_EQ(ReadResult(GetParam().bytes), GetParam().expected);
    // Listening changes nothing.
    Recorder recorder;
    // The recorder's reports are not checked here; SkipTest does that.
    EXPECT_EQ(ReadResult(GetParam().bytes, &recorder), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ReaderTest, ::testing::ValuesIn(ReaderCases()),
                         testing::CaseName());

// One file and the exact report text a recorder writes while reading it.
struct SkipCase {
    const char* name;
    std::string bytes;
    // Lines come in the order the reader reports them, which is not always file order.
    std::string reports;  // what Recorder writes down
};

std::vector<SkipCase> SkipCases() {
    const std::string head = ProjectText({"[settings]", "version=1", "primarylanguage=en", "",
                                          "[languages]", "id=en", "id=de", "", "[entries]"});
    return {
        {"WritersOwnTextReportsNothing", testing::DemoProjectBytes(), ""},
        {"OutsideAnySection", ProjectText({"junk", "", "text_id=A", "[settings] "}) + head,
         "1 OutsideSection 'junk'\n3 OutsideSection 'text_id=A'\n4 OutsideSection '[settings] '"},
        {"NoKeyOfTheSection",
         ProjectText({"[settings]", "nme=P", "primarylanguage=en", "[options]", "importdirs",
                      "[ignorestrings]", "names=a", "[ignorefiles]", "x", "[languages]", "lang=en",
                      "id=en", "[entries]", " [entries]", "txt_de=Ja", "text_id=A", "TEXT_en=a",
                      "text"}),
         "2 UnknownKey 'nme=P'\n5 UnknownKey 'importdirs'\n7 UnknownKey 'names=a'\n"
         "9 UnknownKey 'x'\n11 UnknownKey 'lang=en'\n14 UnknownKey ' [entries]'\n"
         "15 UnknownKey 'txt_de=Ja'\n18 UnknownKey 'text'"},
        {"BlankIgnoreItems",
         head + ProjectText({"[ignorestrings]", "name= \t", "name=a", "[ignorefiles]", "NAME="}),
         "11 BlankValue 'name= <0009>'\n14 BlankValue 'NAME='"},
        {"LanguageIdsNotTaken",
         head + ProjectText({"[languages]", "id=de ", "id=d", "ID=DE", "id=xx", "[entries]",
                             "text_id=A", "text_en=a", "text_xx=x", "text_d", "text_q=q",
                             "text_fr=f"}),
         "11 BadLanguageId 'id=de ' de \n12 BadLanguageId 'id=d' d\n"
         "13 UnknownLanguage 'ID=DE' DE\n14 UnknownLanguage 'id=xx' xx\n"
         "18 UnknownLanguage 'text_xx=x' xx\n19 BadLanguageId 'text_d' d\n"
         "20 UnknownLanguage 'text_q=q' q="},
        {"PrimaryUnknown",
         ProjectText({"[settings]", "primarylanguage=xx", "[languages]", "id=en"}),
         "2 UnknownLanguage 'primarylanguage=xx' xx"},
        {"PrimaryTooShort",
         ProjectText({"[settings]", "primarylanguage=e", "[languages]", "id=en"}),
         "2 BadLanguageId 'primarylanguage=e' e"},
        {"PrimaryNotListedIsOnlyTheFailure",
         ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=en"}), ""},
        {"LaterValuesOverride",
         ProjectText({"[settings]", "name=A", "primarylanguage=de", "[options]", "importdir=x",
                      "importopts=1", "importdir=y", "[settings]", "NAME=B", "primarylanguage=en",
                      "name=C", "[options]", "importopts=2", "[languages]", "id=en"}),
         "5 Overridden 'importdir=x'\n2 Overridden 'name=A'\n3 Overridden 'primarylanguage=de'\n"
         "9 Overridden 'NAME=B'\n6 Overridden 'importopts=1'"},
        {"BeforeTheFirstEntry",
         head +
             ProjectText({"text_en=a", "occurence=f:1", "OCCURANCE=g:2", "text_id=A", "text_en=a"}),
         "10 BeforeFirstEntry 'text_en=a'\n11 BeforeFirstEntry 'occurence=f:1'\n"
         "12 BeforeFirstEntry 'OCCURANCE=g:2'"},
        {"OccurrenceNotParsed",
         head + ProjectText({"text_id=A", "occurence=f:x", "occurence=f:1", "occurance=a b c d",
                             "text_en=a"}),
         "11 BadOccurrence 'occurence=f:x'"},
        {"EntriesDropped",
         head + ProjectText({"text_id=A", "", "text_id=B", "text_xx=b", "text_id=C", "text_de=c",
                             "text_id=D", "occurence=f:1"}),
         "10 EntryDropped 'text_id=A'\n13 UnknownLanguage 'text_xx=b' xx\n"
         "12 EntryDropped 'text_id=B'\n16 EntryDropped 'text_id=D'"},
        {"CutAtZero",
         head + ProjectText({std::string_view("text_id=A\0B", 11), std::string_view("\0x", 2),
                             std::string_view("text_en\0=a", 11)}),
         "10 CutAtZero 'text_id=A'\n11 CutAtZero ''\n12 CutAtZero 'text_en'"},
        // Line numbers count empty lines and the last line without CR LF; a byte-order mark
        // adds none.
        {"OddLastByte", Utf16Le(u"\uFEFF") + head + Utf16Le(u"text_id=A") + "\x41",
         "10 OddLastByte ''\n10 EntryDropped 'text_id=A'"},
        {"OddLastByteAfterCrLf", head + "\x41", "10 OddLastByte ''"},
        {"OneByte", "\x41", "1 OddLastByte ''"},
    };
}

// Each SkipCase runs as its own test instance.
class SkipTest : public ::testing::TestWithParam<SkipCase> {};

// The result of the read does not matter here: PrimaryNotListedIsOnlyTheFailure fails to read yet
// expects no reports.
TEST_P(SkipTest, Reported) {
    TestHost catalogue(LanguageDataLocales());
    Recorder recorder;
    // The description or message is discarded; only the reports count.
    ReadResult(GetParam().bytes, &recorder);
    EXPECT_EQ(recorder.text, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(Rules, SkipTest, ::testing::ValuesIn(SkipCases()), testing::CaseName());

// A catalogue whose population stopped early may hold one ID twice; every ID in the text
// resolves to the first language with it, as a front-to-back search of the catalogue finds it.
TEST(Reader, FirstCatalogueLanguageOfAnIdIsTaken) {
    // The catalogue is built from these additions only, not from LanguageDataLocales.
    FakeLocaleService locales;
    locales.AddLocale(0x0407, "de", "German")
        .AddLocale(0x0409, "en", "English (US)")
        .AddLocale(0x0809, "en", "English (UK)")
        .AddRaw("0000zzzz");
    // The host takes ownership of the locale service.
    TestHost host(std::move(locales));
    // Of the four additions, three become catalogue languages; the indexes below rely on that
    // count.
    ASSERT_EQ(host.Catalogue().Count(), 3);
    // The first catalogue language with ID en is at index 1, and the one after it has the same ID.
    TLanguage* first = host.Catalogue()[1];
    ASSERT_EQ(first->ID(), u"en");
    ASSERT_EQ(host.Catalogue()[2]->ID(), u"en");

    // en appears as the primary, in [languages] before and after the entries, and on a translation
    // line, so each path of resolution is tried.
    auto project =
        Read(ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=de", "id=en",
                          "[entries]", "text_id=A", "text_en=a", "[languages]", "id=en"}));
    // Every en in the text resolves to the same first object, never to the second en.
    EXPECT_EQ(project->PrimaryLanguage(), first);
    EXPECT_EQ((*project->Languages())[1], first);
    EXPECT_EQ((*project->Languages())[2], first);
    EXPECT_EQ((*(*project->Entries())[0]->Translations())[0]->Language(), first);
}

// Read against a catalogue of the caller's, a project takes that catalogue's objects and skips
// the languages it lacks, whatever the process-wide catalogue holds.
TEST(Reader, LanguagesResolveAgainstTheCatalogueHandedIn) {
    // Also fills the process-wide LanguageList, which the assert below compares against.
    TestHost host(LanguageDataLocales());
    TLanguageList own(true);  // the same host's languages, as other objects
    // A list holding only own's German object, handed to the reader as its catalogue.
    TLanguageList germanOnly(false);
    TLanguage* german = own.FindLanguage(u"de");
    germanOnly.Add(german);
    // Proves own's object is a different one from the process-wide list's, so the checks below
    // tell the two catalogues apart.
    ASSERT_NE(german, LanguageList->FindLanguage(u"de"));

    const std::string bytes =
        ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=de", "id=en",
                     "[entries]", "text_id=A", "text_de=a", "text_en=b", "text_fr=c"});
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // The reader resolves IDs only against germanOnly.
    TProject project(stream, germanOnly);
    EXPECT_EQ(project.PrimaryLanguage(), german);
    EXPECT_EQ((*(*project.Entries())[0]->Translations())[0]->Language(), german);
    // en and fr are unknown to germanOnly, so they are skipped in the language list and as
    // translations; no empty en translation is added to the entry.
    EXPECT_EQ(Describe(project), "name='' primary=de languages=[de]\n'A' de='a'");
}

TEST(Reader, ReadsWholeContentWhateverThePosition) {
    TestHost catalogue(LanguageDataLocales());
    const std::string bytes = With({"text_id=A", "text_en=a"});
    TMemoryStream stream;
    // Writing leaves the stream's position at the end of the content.
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // The reader must read from the start, not from the current position.
    TProject project(stream);  // position at the end
    // One entry read proves the content was read in full.
    EXPECT_EQ(project.Entries()->Count(), 1);
}

TEST(Reader, UnalignedContentReadsTheSame) {
    TestHost catalogue(LanguageDataLocales());
    const std::string bytes = With({"text_id=A", "text_en=a"});
    std::string shifted = " " + bytes;
    // The view starts one byte into the buffer, so the UTF-16 units sit at an odd address.
    TReadOnlyMemoryStream stream(shifted.data() + 1, static_cast<std::int64_t>(bytes.size()));
    TProject project(stream);
    // Compared with an ordinary read of the same bytes.
    EXPECT_EQ(Describe(project), Describe(*Read(bytes)));
}

TEST(Reader, DemoProject) {
    TestHost catalogue(LanguageDataLocales());
    const std::string bytes = testing::DemoProjectBytes();
    // A guard: if the demo bytes change, this fails before the description check does.
    ASSERT_EQ(bytes.size(), 1482u);
    auto project = Read(bytes);
    // The project contents expected from the demo bytes, one entry per line.
    EXPECT_EQ(Describe(*project),
              "name='ParvoxDemo' primary=en languages=[en de]\n"
              "' General ' en=' General ' de=' Allgemein '\n"
              "'Enter some text:' en='' de='Gib etwas Text ein:'\n"
              "'Make your choice:' en='Select your favorite Zaveriza:' "
              "de='W<00E4>hle deinen lieblings Zaveriza:'\n"
              "'Select your language:' en='' de='W<00E4>hle deine Sprache:'\n"
              "'Exit' en='' de='Beenden'\n"
              "'The first choice<CR><LF>The second choice<CR><LF>The third choice<CR><LF>' "
              "en='The first choice<CR><LF>The second choice<CR><LF>The third choice<CR><LF>' "
              "de='Die erste Auswahl<CR><LF>Die zweite Auswahl<CR><LF>Die dritte "
              "Auswahl<CR><LF>'\n"
              "'Include Test' en='' de='Ein Test f<00FC>r Includes'");
    // Pins the hash of the fifth entry, 'Exit'.
    EXPECT_EQ((*project->Entries())[4]->Hash(), 315140u);
}

// Every prefix of the demo project reads or fails with the reader's message, never anything
// else (ASan and UBSan watch for the rest).
TEST(Reader, EveryPrefixOfDemoProject) {
    // The demo project must read at full length; shorter prefixes may only fail with kNoPrimary.
    TestHost catalogue(LanguageDataLocales());
    const std::string bytes = testing::DemoProjectBytes();
    int read = 0;
    // n runs up to and including the full size. n = 0 is the empty input, which fails with
    // kNoPrimary as in the NoLines case.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        try {
            auto project = Read(bytes.substr(0, n));
            // A prefix that reads must still resolve en as the primary, the one language the
            // demo's full read names as primary.
            EXPECT_EQ(project->PrimaryLanguage(), catalogue.Lang(u"en")) << n;
            ++read;
        } catch (const Exception& e) {
            // ASSERT stops at the first other message; the streamed n names the prefix length.
            ASSERT_STREQ(e.what(), kNoPrimary) << n;
        }
    }
    // At least one prefix, such as the full file, must read, so the loop cannot pass on failures
    // alone.
    EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace parvox
