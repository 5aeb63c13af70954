#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LanguageDataTesting.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using testing::Describe;
using testing::LanguageDataLocales;
using testing::ProjectText;
using testing::Read;
using testing::Saved;
using testing::TestHost;

TEST(Writer, DemoProjectSavesToTheSameBytes) {
    TestHost catalogue(LanguageDataLocales());
    const std::string bytes = testing::DemoProjectBytes();
    auto project = Read(bytes);
    project->SetChanged(true);
    EXPECT_EQ(Saved(*project, false), bytes);
    EXPECT_FALSE(project->Changed());
}

// A project that uses every value the writer knows.
struct FullProject {
    TestHost catalogue{LanguageDataLocales()};
    TProject project{u"Full", nullptr};

    FullProject() {
        project.AddLanguage(catalogue.Lang(u"de"));
        project.AddLanguage(catalogue.Lang(u"en"));
        project.SetPrimaryLanguage(catalogue.Lang(u"en"));
        project.SetImportDir(u"C:\\src");
        project.SetImportOpts(3);
        project.IgnoreStrings()->Add(u"a\r\nb\\x");
        project.IgnoreFiles()->Add(u"skip.src");
        auto owned = std::make_unique<TEntry>(u"Line\none", u"main.src:12:lblEdit", &project);
        auto* entry = owned.get();
        project.Entries()->Add(std::move(owned));
        entry->Translations()->Add(
            std::make_unique<TTranslation>(catalogue.Lang(u"de"), u"Zeile\reins"));
        entry->Translations()->Add(std::make_unique<TTranslation>(catalogue.Lang(u"en"), u""));
        entry->Translations()->Add(std::make_unique<TTranslation>(catalogue.Lang(u"de"), u"again"));
    }
};

TEST(Writer, WithMeta) {
    FullProject f;
    // Written as it is, although the reader rejects the number: a limit of the format.
    (*f.project.Entries())[0]->Occurences()->Add(
        std::make_unique<TOccurence>(u"u.src", 4294967295u, u""));
    EXPECT_EQ(Saved(f.project, true), ProjectText({"[settings]",
                                                   "version=1",
                                                   "name=Full",
                                                   "primarylanguage=en",
                                                   "",
                                                   "[options]",
                                                   "importdir=C:\\src",
                                                   "importopts=3",
                                                   "",
                                                   "[ignorestrings]",
                                                   "name=a\\r\\nb\\x",
                                                   "",
                                                   "[ignorefiles]",
                                                   "name=skip.src",
                                                   "",
                                                   "[languages]",
                                                   "id=de",
                                                   "id=en",
                                                   "",
                                                   "[entries]",
                                                   "text_id=Line\\none",
                                                   "occurence=main.src:12:lblEdit",
                                                   "occurence=u.src:4294967295",
                                                   "text_de=Zeile\\reins",
                                                   "text_en=",
                                                   "text_de=again",
                                                   ""}));
}

TEST(Writer, WithoutMeta) {
    FullProject f;
    f.project.SetImportDir(u"");
    EXPECT_EQ(Saved(f.project, false),
              ProjectText({"[settings]", "version=1", "name=Full", "primarylanguage=en", "",
                           "[languages]", "id=de", "id=en", "", "[entries]", "text_id=Line\\none",
                           "text_de=Zeile\\reins", "text_en=", "text_de=again", ""}));
}

TEST(Writer, EmptyMetaAndNoEntries) {
    TestHost catalogue(LanguageDataLocales());
    TProject project(u"", nullptr);
    project.AddLanguage(catalogue.Lang(u"en"));
    project.SetPrimaryLanguage(catalogue.Lang(u"en"));
    EXPECT_EQ(
        Saved(project, true),
        ProjectText({"[settings]", "version=1", "name=", "primarylanguage=en", "", "[options]",
                     "importopts=0", "", "[languages]", "id=en", "", "[entries]"}));
}

TEST(Writer, WritesAtThePositionWithoutNotifying) {
    FullProject f;
    int notified = 0;
    f.project.SetChanged(true);
    f.project.SetOnChanged([&](TObject*) { ++notified; });
    TMemoryStream stream;
    stream.WriteBuffer("0123456789", 10);
    stream.SetPosition(4);
    f.project.Save(stream, false);
    const std::string expected = "0123" + Saved(f.project, false);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Memory()),
                          static_cast<size_t>(stream.Size())),
              expected);
    EXPECT_FALSE(f.project.Changed());
    EXPECT_EQ(notified, 0);
}

// A project much larger than the pieces the text is written in comes out whole and in order,
// a languages section and a value longer than a piece included.
TEST(Writer, ALargeProjectIsWrittenWhole) {
    TestHost catalogue(LanguageDataLocales());
    TProject project(u"Large", nullptr);
    project.AddLanguage(catalogue.Lang(u"en"));
    project.SetPrimaryLanguage(catalogue.Lang(u"en"));
    // English listed again and again, as a project text may list it: more lines than a piece.
    std::string expected = ProjectText({"[settings]", "version=1", "name=Large",
                                        "primarylanguage=en", "", "[languages]", "id=en"});
    for (int i = 0; i < 20'000; ++i) {
        project.Languages()->Add(catalogue.Lang(u"en"));
        expected += ProjectText({"id=en"});
    }
    expected += ProjectText({"", "[entries]"});
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "Entry " + std::to_string(i);
        const std::string text =
            i == 2500 ? std::string(100'000, 'x') : "Text " + std::to_string(i);
        auto entry = std::make_unique<TEntry>(FromUtf8(name), &project);
        entry->Translations()->Add(
            std::make_unique<TTranslation>(catalogue.Lang(u"en"), FromUtf8(text)));
        project.Entries()->Add(std::move(entry));
        expected += ProjectText({"text_id=" + name, "text_en=" + text, ""});
    }
    EXPECT_EQ(Saved(project, false), expected);
}

// Saved, then read again: the same project, for values at the edges of the format.
struct RoundTripCase {
    const char* name;
    std::function<void(TProject&, TestHost&)> edit;
};

std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"Plain", [](TProject&, TestHost&) {}},
        {"LoneCrAndLfInVerbatimValues",
         [](TProject& p, TestHost&) {
             p.SetName(u"a\rb\nc\r");
             p.SetImportDir(u"\n");
             p.IgnoreFiles()->Add(u"f\r");
         }},
        {"LineBreaksInEscapedValues",
         [](TProject& p, TestHost&) {
             p.IgnoreStrings()->Add(u"\r\n\n\r");
             auto owned = std::make_unique<TEntry>(u"\r\nx\\", &p);
             auto* entry = owned.get();
             p.Entries()->Add(std::move(owned));
             entry->Translations()->Add(std::make_unique<TTranslation>(p.PrimaryLanguage(), u"\n"));
             entry->Translations()->Add(std::make_unique<TTranslation>((*p.Languages())[0], u"\r"));
         }},
        {"BackslashesNotBeforeROrN",
         [](TProject& p, TestHost&) {
             (*(*p.Entries())[0]->Translations())[0]->SetTranslation(u"C:\\Temp\\x\\\\");
         }},
        {"LanguageListedTwice",
         [](TProject& p, TestHost& c) { p.Languages()->Add(c.Lang(u"de")); }},
        {"BlanksKept", [](TProject& p, TestHost&) { p.SetName(u"  "); }},
        {"ImportOptsNine", [](TProject& p, TestHost&) { p.SetImportOpts(9); }},
    };
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, ReadsBackTheSame) {
    FullProject f;
    GetParam().edit(f.project, f.catalogue);
    const std::string bytes = Saved(f.project, true);
    auto back = Read(bytes);
    EXPECT_EQ(Describe(*back), Describe(f.project));
    EXPECT_EQ(Saved(*back, true), bytes);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         testing::CaseName());

// Save refuses, and writes nothing, when the text would not read back as the project.
struct RefusalCase {
    const char* name;
    bool saveMeta;
    std::function<void(TProject&, TestHost&)> edit;
    std::string message;
};

TEntry& First(TProject& p) {
    return *(*p.Entries())[0];
}

std::vector<RefusalCase> RefusalCases() {
    return {
        // The primary language.
        {"NoPrimaryLanguage", false, [](TProject& p, TestHost&) { p.SetPrimaryLanguage(nullptr); },
         "Cannot save project: it has no primary language"},
        {"PrimaryNotListed", false,
         [](TProject& p, TestHost& c) { p.SetPrimaryLanguage(c.Lang(u"fr")); },
         "Cannot save project: its primary language 'fr' is not among its languages"},
        {"PrimaryRemoved", false, [](TProject& p, TestHost& c) { p.RemoveLanguage(c.Lang(u"en")); },
         "Cannot save project: its primary language 'en' is not among its languages"},
        // Language IDs.
        {"IdLanguageListed", false, [](TProject& p, TestHost& c) { p.AddLanguage(c.Lang(u"id")); },
         "Cannot save project: language ID 'id' of language 2 cannot be stored"},
        {"IdLanguageTranslation", false,
         [](TProject& p, TestHost& c) {
             First(p).Translations()->Add(std::make_unique<TTranslation>(c.Lang(u"id"), u"x"));
         },
         "Cannot save project: language ID 'id' of a translation of entry 'Line\none' cannot "
         "be stored"},
        {"TranslationWithoutLanguage", false,
         [](TProject& p, TestHost&) {
             First(p).Translations()->Add(std::make_unique<TTranslation>(nullptr, u"x"));
         },
         "Cannot save project: a translation of entry 'Line\none' has no language"},
        // Import options, with meta only.
        {"ImportOptsTen", true, [](TProject& p, TestHost&) { p.SetImportOpts(10); },
         "Cannot save project: its import options 10 are outside 0 to 9"},
        {"ImportOptsNegative", true, [](TProject& p, TestHost&) { p.SetImportOpts(-1); },
         "Cannot save project: its import options -1 are outside 0 to 9"},
        // CR LF in values written verbatim.
        {"CrLfInName", false, [](TProject& p, TestHost&) { p.SetName(u"a\r\nb"); },
         "Cannot save project: its name contains CR LF"},
        {"CrLfInImportDir", true, [](TProject& p, TestHost&) { p.SetImportDir(u"\r\n"); },
         "Cannot save project: its import directory contains CR LF"},
        {"CrLfInIgnoredFile", true, [](TProject& p, TestHost&) { p.IgnoreFiles()->Add(u"x\r\n"); },
         "Cannot save project: ignored file 'x\r\n' contains CR LF"},
        {"CrLfInOccurrence", true,
         [](TProject& p, TestHost&) {
             First(p).Occurences()->Add(std::make_unique<TOccurence>(u"a\r\nb", 1, u""));
         },
         "Cannot save project: occurrence 'a\r\nb:1' of entry 'Line\none' contains CR LF"},
        // U+0000 anywhere.
        {"ZeroInName", false, [](TProject& p, TestHost&) { p.SetName(String(u"a\0", 2)); },
         "Cannot save project: its name contains U+0000"},
        {"ZeroInIgnoredString", true,
         [](TProject& p, TestHost&) { p.IgnoreStrings()->Add(String(u"\0", 1)); },
         "Cannot save project: ignored text 1 contains U+0000"},
        {"ZeroInSourceText", false,
         [](TProject& p, TestHost&) { First(p).SetName(String(u"\0", 1)); },
         std::string("Cannot save project: entry '\0' contains U+0000", 46)},
        {"ZeroInTranslation", false,
         [](TProject& p, TestHost&) {
             (*First(p).Translations())[1]->SetTranslation(String(u"\0", 1));
         },
         "Cannot save project: the en translation of entry 'Line\none' contains U+0000"},
        // A backslash before "r" or "n" in an escaped value: the reader takes it for a line
        // break, whoever wrote it.
        {"BackslashRInTranslation", false,
         [](TProject& p, TestHost&) { (*First(p).Translations())[1]->SetTranslation(u"C:\\root"); },
         "Cannot save project: the en translation of entry 'Line\none' contains a backslash "
         "before 'r' or 'n', which reads back as a line break"},
        {"BackslashNInSourceText", false,
         [](TProject& p, TestHost&) { First(p).SetName(u"\r\\n"); },
         "Cannot save project: entry '\r\\n' contains a backslash before 'r' or 'n', which "
         "reads back as a line break"},
        {"BackslashNInIgnoredText", true,
         [](TProject& p, TestHost&) { p.IgnoreStrings()->Add(u"a\\\\n"); },
         "Cannot save project: ignored text 1 contains a backslash before 'r' or 'n', which "
         "reads back as a line break"},
    };
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, WritesNothing) {
    FullProject f;
    GetParam().edit(f.project, f.catalogue);
    f.project.SetChanged(true);
    TMemoryStream stream;
    stream.WriteBuffer("ab", 2);
    try {
        f.project.Save(stream, GetParam().saveMeta);
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), FromUtf8(GetParam().message));
    }
    EXPECT_EQ(stream.Size(), 2);
    EXPECT_EQ(stream.Position(), 2);
    EXPECT_TRUE(f.project.Changed());
}

INSTANTIATE_TEST_SUITE_P(Problems, RefusalTest, ::testing::ValuesIn(RefusalCases()),
                         testing::CaseName());

// Values written only with meta are no problem without it.
TEST(Refusal, MetaValuesIgnoredWithoutMeta) {
    for (const RefusalCase& c : RefusalCases()) {
        if (!c.saveMeta) continue;
        SCOPED_TRACE(c.name);
        FullProject f;
        c.edit(f.project, f.catalogue);
        EXPECT_NO_THROW(Saved(f.project, false));
    }
}

}  // namespace
}  // namespace parvox
