/*
 * Checks the project model piece by piece: the text hash, parsing and text form of occurrences,
 * the table of shared occurrence names, occurrence lists, entries and projects. Most groups are
 * parameterised tables whose cases gtest names through CaseName. Occurrences are made alone or
 * through a TOccurrenceNames table, and the tests compare addresses of Filename() and Component()
 * to show when two occurrences share one copy of a name and that the copy outlives the table.
 * Entries and projects are built on a TestHost whose catalogue supplies languages by identifier.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LanguageDataTesting.h"
#include "parvox/OccurrenceIndex.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using testing::Describe;
using testing::LanguageDataLocales;
using testing::TestHost;

// ---- TextHash -------------------------------------------------------------------------------

struct HashCase {
    const char* name;
    String text;
    std::uint32_t expected;
};

// The expected values follow a shift by four bits and an add per code unit: for "abc", 97, then
// 97*16+98=1650, then 1650*16+99=26499; "Exit" gives 69, 1224, 19689, 315140.
std::vector<HashCase> HashCases() {
    return {
        // Worked values.
        {"Empty", u"", 0},
        {"Abc", u"abc", 26499},
        {"EightLetters", u"abcdefgh", 144358056},
        {"Exit", u"Exit", 315140},
        // Code units above 255 are added whole, not byte by byte.
        {"UmlautIs228", u"\u00E4", 228},
        {"TwoUmlauts", u"\u00E4\u00E4", 228 * 16 + 228},
        {"HighestUnit", u"\uFFFF", 0xFFFF},
        // The top four bits fold back and are cleared: the value stays below 2^28.
        {"HighBitsFoldBack", u"\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF\uFFFF", 0x0010FFEF},
    };
}

class TextHashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(TextHashTest, Value) {
    EXPECT_EQ(TextHash(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, TextHashTest, ::testing::ValuesIn(HashCases()),
                         testing::CaseName());

// ---- The occurrence parser ------------------------------------------------------------------

struct OccurrenceCase {
    const char* name;
    String line;
    // "file|line|component", or nullopt when the parser raises EConvertError.
    std::optional<std::string> expected;
};

// Blanks split parts as colons do unless quoted, so "My Unit.src:7" has three parts, "My",
// "Unit.src" and "7", and its line part "Unit.src" is no number; "C:\src\main.src:12" likewise
// fails on "\src\main.src".
std::vector<OccurrenceCase> OccurrenceCases() {
    return {
        // Two or three parts.
        {"FileAndLine", u"main.src:12", "main.src|12|"},
        {"WithComponent", u"main.src:12:lblEdit", "main.src|12|lblEdit"},
        {"TrailingColonGivesEmptyComponent", u"x:12:", "x|12|"},
        {"BlanksAroundParts", u"  main.src : 12 : c ", "main.src|12|c"},
        {"HexLine", u"f:$10", "f|16|"},
        {"NegativeLineWraps", u"f:-1", "f|4294967295|"},
        // Quotes protect blanks and colons; a doubled quote stands for one.
        {"QuotedFileWithBlank", u"\"My Unit.src\":7", "My Unit.src|7|"},
        {"QuotedDriveLetter", u"\"C:\\src\\main.src\":12", "C:\\src\\main.src|12|"},
        {"DoubledQuote", u"\"a\"\"b\":1:\"c d\"", "a\"b|1|c d"},
        {"UnclosedQuoteRunsToEnd", u"f:1:\"c d", "f|1|c d"},
        {"ZeroEndsText", String(u"f:1\0:x", 6), "f|1|"},
        // Any other number of parts gives an empty occurrence, no failure.
        {"EmptyText", u"", "|0|"},
        {"OnePart", u"main.src", "|0|"},
        {"FourParts", u"a:1:b:c", "|0|"},
        {"BlankSplitsIntoFourParts", u"My Unit.src:7:c", "|0|"},
        // The line part must be a 32-bit integer.
        {"BlankInFileName", u"My Unit.src:7", std::nullopt},
        {"DriveLetter", u"C:\\src\\main.src:12", std::nullopt},
        {"EmptyLine", u"f:", std::nullopt},
        {"LineTooLarge", u"f:4294967295", std::nullopt},
        {"LineNotNumber", u"f:1a", std::nullopt},
    };
}

class OccurrenceParserTest : public ::testing::TestWithParam<OccurrenceCase> {};

TEST_P(OccurrenceParserTest, Parses) {
    const OccurrenceCase& c = GetParam();
    if (!c.expected) {
        // Braces make this a temporary constructed inside EXPECT_THROW, so the constructor itself
        // must raise.
        EXPECT_THROW(TOccurence{StringView(c.line)}, EConvertError);
        return;
    }
    TOccurence o{StringView(c.line)};
    EXPECT_EQ(ToUtf8(o.Filename()) + "|" + std::to_string(o.Line()) + "|" + ToUtf8(o.Component()),
              *c.expected);
}

// The parser splits as a string list with ":" as delimiter does.
TEST_P(OccurrenceParserTest, AgreesWithDelimitedText) {
    const OccurrenceCase& c = GetParam();
    TStringList parts;
    parts.SetDelimiter(u':');
    parts.SetDelimitedText(c.line);
    // Other part counts are skipped: the parser gives an empty occurrence there and the list has
    // no line part to compare.
    if (parts.Count() != 2 && parts.Count() != 3) return;
    try {
        TOccurence o{StringView(c.line)};
        EXPECT_EQ(o.Filename(), parts.Strings(0));
        // The parser's line is StrToInt's value taken as unsigned, so "-1" compares equal to
        // 4294967295.
        EXPECT_EQ(o.Line(), static_cast<std::uint32_t>(StrToInt(parts.Strings(1))));
        EXPECT_EQ(o.Component(), parts.Count() == 3 ? parts.Strings(2) : String());
    } catch (const EConvertError&) {
        // A parse failure must come from the line part alone: StrToInt on the same part fails too.
        EXPECT_THROW(StrToInt(parts.Strings(1)), EConvertError);
    }
}

// Made through shared names, an occurrence parses to the same values, and a second one of the
// same text shares the first one's names.
TEST_P(OccurrenceParserTest, ParsesAlikeThroughSharedNames) {
    const OccurrenceCase& c = GetParam();
    TOccurrenceNames names;
    if (!c.expected) {
        EXPECT_THROW(TOccurence(StringView(c.line), names), EConvertError);
        return;
    }
    // Both are made from one text through one table, so the second is expected to reuse the
    // first's strings.
    const TOccurence first(StringView(c.line), names);
    const TOccurence second(StringView(c.line), names);
    EXPECT_EQ(ToUtf8(first.Filename()) + "|" + std::to_string(first.Line()) + "|" +
                  ToUtf8(first.Component()),
              *c.expected);
    // Addresses, not text, are compared: equal addresses show one shared string.
    EXPECT_EQ(&second.Filename(), &first.Filename());
    EXPECT_EQ(&second.Component(), &first.Component());
}

INSTANTIATE_TEST_SUITE_P(Texts, OccurrenceParserTest, ::testing::ValuesIn(OccurrenceCases()),
                         testing::CaseName());

TEST(Occurrence, TextFormAndClone) {
    EXPECT_EQ(TOccurence(u"main.src", 3, u"").GetString(), u"main.src:3");
    EXPECT_EQ(TOccurence(u"a b", 7, u"c").GetString(), u"a b:7:c");
    // The largest 32-bit unsigned line prints as "f:4294967295", but that text does not parse
    // back, as the LineTooLarge case also shows.
    const TOccurence max(u"f", 4294967295u, u"");
    EXPECT_EQ(max.GetString(), u"f:4294967295");
    EXPECT_THROW(TOccurence{StringView(max.GetString())}, EConvertError);

    const TOccurence original(u"f", 9, u"c");
    auto clone = original.Clone();
    // The clone is a separate object with the same text form.
    ASSERT_NE(clone.get(), &original);
    EXPECT_EQ(clone->GetString(), u"f:9:c");
}

// ---- Shared occurrence names ------------------------------------------------------------------

struct NamesCase {
    const char* name;
    // Occurrences made in turn through one TOccurrenceNames: file, component.
    std::vector<std::pair<String, String>> made;
    // Pairs (earlier, later) of the made occurrences that must share their names record.
    std::vector<std::pair<size_t, size_t>> shared;
};

std::vector<NamesCase> NamesCases() {
    std::vector<std::pair<String, String>> distinct;
    // 3000 distinct file names, then "file0" again after many others came between; no pair is
    // listed as shared for it.
    for (int i = 0; i < 3000; ++i) distinct.push_back({u"file" + FromUtf8(std::to_string(i)), u""});
    distinct.push_back({u"file0", u""});
    std::vector<std::pair<String, String>> longNames;
    for (int i = 0; i < 3; ++i) longNames.push_back({String(200, u'x'), String(50, u'c')});
    return {
        // One file given again shares its names with the last occurrence of it.
        {"SameFileShares", {{u"a.cpp", u""}, {u"a.cpp", u""}, {u"a.cpp", u""}}, {{0, 1}, {1, 2}}},
        {"LongNamesShare", longNames, {{0, 1}, {0, 2}}},
        {"SameFileAndComponentShare", {{u"a.ui", u"btnOk"}, {u"a.ui", u"btnOk"}}, {{0, 1}}},
        // Names that differ in file or component only keep their own values.
        {"ComponentTellsApart", {{u"a.ui", u"btnOk"}, {u"a.ui", u"btnCancel"}, {u"a.ui", u""}}, {}},
        {"FileTellsApart", {{u"a.cpp", u""}, {u"b.cpp", u""}, {u"A.cpp", u""}}, {}},
        {"EmptyNames", {{u"", u""}, {u"", u""}}, {{0, 1}}},
        // More distinct names than the table has slots: each keeps its values although its slot
        // was taken over, and a name met again after that is copied again.
        {"ManyDistinctNames", distinct, {}},
    };
}

class OccurrenceNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(OccurrenceNamesTest, KeepEachValueAndShareRepeats) {
    const NamesCase& c = GetParam();
    std::vector<std::unique_ptr<TOccurence>> made;
    {
        TOccurrenceNames names;
        for (size_t i = 0; i < c.made.size(); ++i) {
            made.push_back(std::make_unique<TOccurence>(
                c.made[i].first, static_cast<std::uint32_t>(i), c.made[i].second, names));
        }
    }  // the occurrences outlive the table that named them
    for (size_t i = 0; i < c.made.size(); ++i) {
        EXPECT_EQ(made[i]->Filename(), c.made[i].first) << i;
        EXPECT_EQ(made[i]->Component(), c.made[i].second) << i;
        // Each occurrence's line holds its index, which tells them apart in failure messages.
        EXPECT_EQ(made[i]->Line(), i);
    }
    // Only the listed pairs are checked; pairs not listed may or may not share.
    for (const auto& [earlier, later] : c.shared) {
        EXPECT_EQ(&made[later]->Filename(), &made[earlier]->Filename()) << earlier << "," << later;
    }
    // A clone shares its original's names and outlives it.
    for (size_t i = 0; i < made.size(); ++i) {
        std::unique_ptr<TOccurence> clone = made[i]->Clone();
        EXPECT_EQ(&clone->Filename(), &made[i]->Filename());
        // Assigning the clone destroys the original, so the read below shows the shared name
        // outlives the occurrence it came from.
        made[i] = std::move(clone);
        EXPECT_EQ(made[i]->Filename(), c.made[i].first);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, OccurrenceNamesTest, ::testing::ValuesIn(NamesCases()),
                         testing::CaseName());

// The reader and the occurrence index make occurrences of one file with one copy of its name,
// across entries.
TEST(OccurrenceNames, ReaderAndIndexShareAFilesName) {
    TestHost host(LanguageDataLocales());
    // src/main.cpp occurs three times over two entries, with src/other.cpp between.
    auto project = testing::Read(testing::ProjectText(
        {"[settings]", "primarylanguage=en", "[languages]", "id=en", "[entries]", "text_id=A",
         "occurence=src/main.cpp:1", "occurence=src/other.cpp:2", "occurence=src/main.cpp:3",
         "text_en=a", "text_id=B", "occurence=src/main.cpp:4", "text_en=b"}));
    TEntry& a = *(*project->Entries())[0];
    TEntry& b = *(*project->Entries())[1];
    const String& file = (*a.Occurences())[0]->Filename();
    EXPECT_EQ(file, u"src/main.cpp");
    EXPECT_EQ(&(*a.Occurences())[2]->Filename(), &file);
    // The reader reuses the name across entries: B's occurrence points at A's first string.
    EXPECT_EQ(&(*b.Occurences())[0]->Filename(), &file);
    EXPECT_EQ((*a.Occurences())[1]->Filename(), u"src/other.cpp");

    TOccurrenceIndex index;
    const String added = u"src/added.cpp";
    // Add returns true when it adds an occurrence to the entry.
    ASSERT_TRUE(index.Add(a, added, 5, u""));
    ASSERT_TRUE(index.Add(b, added, 6, u""));
    // The same file, line and component for the same entry is not added again, so B keeps two
    // occurrences.
    EXPECT_FALSE(index.Add(b, added, 6, u""));
    EXPECT_EQ(b.Occurences()->Count(), 2);
    // A's added occurrence is its fourth, after three read ones, and shares its name with B's.
    EXPECT_EQ(&(*b.Occurences())[1]->Filename(), &(*a.Occurences())[3]->Filename());
    EXPECT_EQ((*b.Occurences())[1]->Filename(), added);
}

TEST(OccurrenceList, TextAndFileLookups) {
    TOccurenceList list;
    EXPECT_EQ(list.GetText(), u"");
    list.Add(std::make_unique<TOccurence>(u"main.src", 3, u""));
    list.Add(std::make_unique<TOccurence>(u"unit2.src", 10, u"lblEdit"));
    // Occurrences are joined by CR LF; an empty component leaves no trailing colon.
    EXPECT_EQ(list.GetText(), u"main.src:3\r\nunit2.src:10:lblEdit");

    // File names match without regard to ASCII case, but only whole names: "main" does not match.
    EXPECT_TRUE(list.ContainsFile(u"MAIN.SRC"));
    EXPECT_FALSE(list.ContainsFile(u"main"));
    TOccurenceList umlaut;
    umlaut.Add(std::make_unique<TOccurence>(u"\u00E4.src", 1, u""));
    // Case folding covers ASCII only: "ä" and "Ä" differ, while ".src" and ".SRC" match.
    EXPECT_FALSE(umlaut.ContainsFile(u"\u00C4.src"));
    EXPECT_TRUE(umlaut.ContainsFile(u"\u00E4.SRC"));

    TStringList files;
    // An empty file list, or an empty occurrence list, never matches.
    EXPECT_FALSE(list.ContainsFileFrom(files));
    files.Add(u"other.src");
    EXPECT_FALSE(list.ContainsFileFrom(files));
    files.Add(u"Unit2.Src");
    EXPECT_TRUE(list.ContainsFileFrom(files));
    EXPECT_FALSE(TOccurenceList().ContainsFileFrom(files));

    // After Clear the count is zero and indexing raises EListError.
    list.Clear();  // frees both; LSan reports a leak otherwise
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list[0], EListError);
}

// ---- Entries --------------------------------------------------------------------------------

struct FullyTranslatedCase {
    const char* name;
    bool withProject;
    std::vector<std::pair<const char16_t*, String>> translations;  // language, text
    bool expected;
};

// NoProject fails even with a translation; an entry with a project and no translations counts as
// fully translated.
std::vector<FullyTranslatedCase> FullyTranslatedCases() {
    return {
        {"NoProject", false, {{u"de", u"Hallo"}}, false},
        {"NoTranslations", true, {}, true},
        {"AllTranslated", true, {{u"en", u"Hello"}, {u"de", u"Hallo"}}, true},
        // Blank or equal to the source text counts as missing, except in the primary language.
        {"BlankNonPrimary", true, {{u"en", u"Hello"}, {u"de", u" \t\r\n"}}, false},
        {"EmptyNonPrimary", true, {{u"de", u""}}, false},
        {"BlankPrimaryIgnored", true, {{u"en", u""}, {u"de", u"Hallo"}}, true},
        {"SameAsSourceNonPrimary", true, {{u"de", u"Hello"}}, false},
        {"DiffersInCase", true, {{u"de", u"hello"}}, true},
        {"SameAsSourcePrimary", true, {{u"en", u"Hello"}, {u"de", u"Hallo"}}, true},
        {"SourceWithBlanksIsNotBlank", true, {{u"de", u" Hello "}}, true},
    };
}

class FullyTranslatedTest : public ::testing::TestWithParam<FullyTranslatedCase> {};

TEST_P(FullyTranslatedTest, Rule) {
    TestHost catalogue(LanguageDataLocales());
    TProject project(u"p", nullptr);
    project.SetPrimaryLanguage(catalogue.Lang(u"en"));
    // The entry has a project only when the case asks for one, so the rule for the primary
    // language comes from project.
    TEntry entry(u"Hello", GetParam().withProject ? &project : nullptr);
    for (const auto& [id, text] : GetParam().translations) {
        entry.Translations()->Add(std::make_unique<TTranslation>(catalogue.Lang(id), text));
    }
    EXPECT_EQ(entry.IsFullyTranslated(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Entries, FullyTranslatedTest, ::testing::ValuesIn(FullyTranslatedCases()),
                         testing::CaseName());

TEST(Entry, ConstructorsCopyDeeplyAndHashTheCurrentName) {
    TestHost catalogue(LanguageDataLocales());
    TProject project(u"p", nullptr);
    TEntry source(u"Old", u"main.src:3:lbl", &project);
    source.Translations()->Add(std::make_unique<TTranslation>(catalogue.Lang(u"de"), u"Alt"));
    // Hash keeps the value of the name at construction: after SetName it is still the hash of
    // "Old".
    source.SetName(u"New");
    EXPECT_EQ(source.Hash(), TextHash(u"Old"));

    // The copy hashes the name current at copying, "New", and has no project.
    TEntry copy(source, nullptr);
    EXPECT_EQ(copy.Hash(), TextHash(u"New"));
    EXPECT_EQ(copy.Project(), nullptr);
    ASSERT_EQ(copy.Occurences()->Count(), 1);
    // Different pointers with equal text show occurrences and translations are copied, not shared.
    EXPECT_NE((*copy.Occurences())[0], (*source.Occurences())[0]);
    EXPECT_EQ((*copy.Occurences())[0]->GetString(), u"main.src:3:lbl");
    ASSERT_EQ(copy.Translations()->Count(), 1);
    EXPECT_NE((*copy.Translations())[0], (*source.Translations())[0]);
    EXPECT_EQ((*copy.Translations())[0]->Language(), catalogue.Lang(u"de"));
    EXPECT_EQ((*copy.Translations())[0]->Translation(), u"Alt");

    TLanguageList languages(false);
    languages.Add(catalogue.Lang(u"en"));
    languages.Add(catalogue.Lang(u"fr"));
    // Given a language list, the copy keeps occurrences but makes one empty translation per listed
    // language, en and fr, in place of the source's de.
    TEntry blank(source, &languages, &project);
    EXPECT_EQ(blank.Project(), &project);
    EXPECT_EQ(blank.Occurences()->Count(), 1);
    ASSERT_EQ(blank.Translations()->Count(), 2);
    EXPECT_EQ((*blank.Translations())[1]->Language(), catalogue.Lang(u"fr"));
    EXPECT_EQ((*blank.Translations())[1]->Translation(), u"");

    // An occurrence text whose line is not a number makes the constructor raise EConvertError.
    EXPECT_THROW(TEntry(u"x", u"main.src:twelve", &project), EConvertError);
}

TEST(Entry, UpdateFromTakesNameAndOccurrencesNotHash) {
    TEntry target(u"Old", u"a.src:1", nullptr);
    TEntry other(u"Other", u"b.src:2:c", nullptr);
    other.Occurences()->Add(std::make_unique<TOccurence>(u"c.src", 3, u""));
    // UpdateFrom takes name and occurrences, replacing target's own "a.src:1", but leaves the hash
    // of "Old".
    target.UpdateFrom(other);
    EXPECT_EQ(target.Name(), u"Other");
    EXPECT_EQ(target.Hash(), TextHash(u"Old"));
    EXPECT_EQ(target.Occurences()->GetText(), u"b.src:2:c\r\nc.src:3");
}

TEST(Entry, CopyingOccurrencesFromItselfKeepsThem) {
    TEntry entry(u"Text", u"a.src:1", nullptr);
    // Copying from itself must keep the occurrences rather than clear them first.
    entry.SetOccurences(entry);
    EXPECT_EQ(entry.Occurences()->GetText(), u"a.src:1");
    entry.UpdateFrom(entry);
    EXPECT_EQ(entry.Occurences()->GetText(), u"a.src:1");
    EXPECT_EQ(entry.Name(), u"Text");
}

// ---- Projects -------------------------------------------------------------------------------

TEST(Project, CreatedByNameIsEmpty) {
    TProject project(u"Demo", nullptr);
    EXPECT_EQ(project.Name(), u"Demo");
    EXPECT_EQ(project.FileType(), ftUnknown);
    EXPECT_FALSE(project.Changed());
    EXPECT_EQ(project.Languages()->Count(), 0);
    EXPECT_EQ(project.PrimaryLanguage(), nullptr);
    EXPECT_EQ(project.Entries()->Count(), 0);
    // Ignored strings are compared with case, ignored files without.
    EXPECT_TRUE(project.IgnoreStrings()->CaseSensitive());
    EXPECT_FALSE(project.IgnoreFiles()->CaseSensitive());
    EXPECT_EQ(project.ImportOpts(), 0);
    EXPECT_FALSE(project.OnChanged());
}

TEST(Project, CreatedByNameCopiesLanguageReferences) {
    TestHost catalogue(LanguageDataLocales());
    TLanguageList languages(false);
    languages.Add(catalogue.Lang(u"de"));
    languages.Add(catalogue.Lang(u"en"));
    TProject project(u"p", &languages);
    // Clearing the given list afterwards leaves the project's languages, so the project keeps
    // references of its own.
    languages.Clear();
    EXPECT_EQ(testing::Describe(project), "name='p' primary=none languages=[de en]");
}

// Builds a project with languages en, de and two entries.
struct SmallProject {
    TestHost catalogue{LanguageDataLocales()};
    TProject project{u"p", nullptr};
    int notified = 0;

    SmallProject() {
        project.Languages()->Add(catalogue.Lang(u"en"));
        project.Languages()->Add(catalogue.Lang(u"de"));
        project.SetPrimaryLanguage(catalogue.Lang(u"en"));
        for (const char16_t* name : {u"A", u"B"}) {
            auto owned = std::make_unique<TEntry>(name, &project);
            auto* entry = owned.get();
            project.Entries()->Add(std::move(owned));
            entry->Translations()->Add(std::make_unique<TTranslation>(catalogue.Lang(u"en"), name));
            entry->Translations()->Add(std::make_unique<TTranslation>(catalogue.Lang(u"de"), u"x"));
        }
        // The handler is set after building, so setup changes are not counted in notified.
        project.SetOnChanged([this](TObject*) { ++notified; });
    }
};

TEST(Project, AddLanguageOnceWithEmptyTranslations) {
    SmallProject s;
    s.project.AddLanguage(s.catalogue.Lang(u"fr"));
    // The second add of fr changes nothing; the project is marked changed without the handler
    // being called.
    s.project.AddLanguage(s.catalogue.Lang(u"fr"));
    EXPECT_TRUE(s.project.Changed());
    EXPECT_EQ(s.notified, 0);
    EXPECT_EQ(Describe(s.project),
              "name='p' primary=en languages=[en de fr]\n"
              "'A' en='A' de='x' fr=''\n"
              "'B' en='B' de='x' fr=''");
}

TEST(Project, AddPresentLanguageOnlySetsChanged) {
    SmallProject s;
    const std::string before = Describe(s.project);
    s.project.AddLanguage(s.catalogue.Lang(u"de"));
    EXPECT_EQ(Describe(s.project), before);
    EXPECT_TRUE(s.project.Changed());
}

TEST(Project, RemoveLanguageRemovesFirstTranslationAndKeepsPrimary) {
    SmallProject s;
    (*s.project.Entries())[0]->Translations()->Add(
        std::make_unique<TTranslation>(s.catalogue.Lang(u"en"), u"again"));
    // Only the first en translation of each entry is removed; A's second one stays, and the
    // primary language stays en though no longer listed.
    s.project.RemoveLanguage(s.catalogue.Lang(u"en"));
    EXPECT_TRUE(s.project.Changed());
    EXPECT_EQ(s.notified, 0);
    EXPECT_EQ(s.project.PrimaryLanguage(), s.catalogue.Lang(u"en"));
    EXPECT_EQ(Describe(s.project),
              "name='p' primary=en languages=[de]\n"
              "'A' de='x' en='again'\n"
              "'B' de='x'");
}

TEST(Project, RemoveAbsentLanguageOnlySetsChanged) {
    SmallProject s;
    const std::string before = Describe(s.project);
    s.project.RemoveLanguage(s.catalogue.Lang(u"fr"));
    EXPECT_EQ(Describe(s.project), before);
    EXPECT_TRUE(s.project.Changed());
}

TEST(Project, WritingChangedNotifiesForBothValues) {
    SmallProject s;
    TObject* sender = nullptr;
    s.project.SetOnChanged([&](TObject* from) {
        sender = from;
        ++s.notified;
    });
    // Each write of Changed calls the handler with the project as sender, whether or not the value
    // changed.
    s.project.SetChanged(true);
    EXPECT_TRUE(s.project.Changed());
    s.project.SetChanged(false);
    EXPECT_FALSE(s.project.Changed());
    EXPECT_EQ(s.notified, 2);
    EXPECT_EQ(sender, &s.project);
}

TEST(Project, TypedAccessOutOfRangeRaisesListError) {
    SmallProject s;
    // Index 2 is past the two entries and -1 is below zero; both raise EListError.
    EXPECT_THROW((*s.project.Entries())[2], EListError);
    EXPECT_THROW((*(*s.project.Entries())[0]->Translations())[-1], EListError);
}

// The raw-pointer Add that the typed lists keep for callers written before the lists owned
// their items by type: it still takes the item over (LSan reports a leak otherwise).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST(Project, RawPointerAddStillTakesItemsOver) {
    TEntryList entries;
    auto* entry = new TEntry(u"a", nullptr);
    // The raw Add returns the new index and the list owns the item, so nothing is deleted here.
    EXPECT_EQ(entries.Add(entry), 0);
    EXPECT_EQ(entry->Translations()->Add(new TTranslation(nullptr, u"x")), 0);
    EXPECT_EQ(entry->Occurences()->Add(new TOccurence(u"f.src", 1, u"")), 0);
    EXPECT_EQ(entries[0], entry);
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace parvox
