#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// Projects by the languages they provide and what "Exit" becomes.
const std::string kEnDe =
    ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de", "[entries]",
                 "text_id=Exit", "text_en=", "text_de=Beenden"});
const std::string kDe = ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=de",
                                     "[entries]", "text_id=Exit", "text_de=Verlassen"});
const std::string kDeEmpty = ProjectText({"[settings]", "primarylanguage=de", "[languages]",
                                          "id=de", "[entries]", "text_id=Exit", "text_de="});
const std::string kFrEn =
    ProjectText({"[settings]", "primarylanguage=fr", "[languages]", "id=fr", "id=en", "[entries]",
                 "text_id=Exit", "text_fr=Quitter", "text_en="});
const std::string kFr = ProjectText({"[settings]", "primarylanguage=fr", "[languages]", "id=fr",
                                     "[entries]", "text_id=Exit", "text_fr=Quitter"});
const std::string kBad = ProjectText({"[settings]", "name=no primary language"});

struct Resource {
    std::optional<std::u16string> name;  // nullopt: an integer identifier
    std::string bytes;
};

struct StartCase {
    const char* name;
    std::vector<Resource> resources;
    std::optional<std::uint16_t> uiLanguage;
    const char16_t* current;  // nullptr: none
    const char16_t* exit;     // what Get("Exit") gives
};

std::vector<StartCase> StartCases() {
    return {
        // Which resources are projects.
        {"NoResources", {}, std::nullopt, nullptr, u"Exit"},
        {"OnlyOtherNames",
         {{u"OTHER", kEnDe}, {std::nullopt, kEnDe}, {u"PARVOXLAN", kEnDe}, {u"parvoxlangX", kEnDe}},
         std::nullopt,
         nullptr,
         u"Exit"},
        {"ExactPrefixIsAProject", {{u"PARVOXLANG", kEnDe}}, kGerman, u"de", u"Beenden"},
        {"BadSecondProjectDropsTheFirst",
         {{u"PARVOXLANGA", kEnDe}, {u"PARVOXLANGB", kBad}},
         kGerman,
         nullptr,
         u"Exit"},
        // Later projects win, also with an empty translation.
        {"LaterProjectWins",
         {{u"PARVOXLANGA", kEnDe}, {u"PARVOXLANGB", kDe}},
         kGerman,
         u"de",
         u"Verlassen"},
        {"LaterEmptyGivesSource",
         {{u"PARVOXLANGA", kEnDe}, {u"PARVOXLANGB", kDeEmpty}},
         kGerman,
         u"de",
         u"Exit"},
        // Choosing the language: interface language, then English, then the first language.
        {"GermanHostWithGerman", {{u"PARVOXLANGA", kEnDe}}, kGerman, u"de", u"Beenden"},
        {"GermanHostWithoutGerman", {{u"PARVOXLANGA", kFrEn}}, kGerman, u"en", u"Exit"},
        {"NoEnglishNoHostLanguage", {{u"PARVOXLANGA", kFr}}, kGerman, u"fr", u"Quitter"},
        {"NoHostLanguage", {{u"PARVOXLANGA", kEnDe}}, std::nullopt, u"en", u"Exit"},
        {"HostLanguageNotInCatalogue", {{u"PARVOXLANGA", kFr}}, 0x0411, u"fr", u"Quitter"},
        {"ThreeLetterHostLanguage", {{u"PARVOXLANGA", kFrEn}}, 0x0C0A, u"en", u"Exit"},
    };
}

class StartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartTest, LoadsEmbeddedProjectsAndChoosesALanguage) {
    const StartCase& c = GetParam();
    TestHost host;
    // A locale whose ISO name has three letters cannot be named in the 3-byte buffer; cut to
    // two it would wrongly name French.
    host.Locales().Describe(0x0C0A, "fra", "French");
    for (const Resource& r : c.resources) {
        if (r.name) {
            host.resources.AddRawData(TResourceName(*r.name), r.bytes);
        } else {
            host.resources.AddRawData(TResourceName(std::uint16_t{7}), r.bytes);
        }
    }
    host.ui.Set(c.uiLanguage);
    TLanguageManager manager;
    TLanguage* current = manager.CurrentLanguage();
    if (c.current == nullptr) {
        EXPECT_EQ(current, nullptr);
        for (const char16_t* id : {u"en", u"de", u"fr"}) EXPECT_FALSE(host.Lang(id)->Available());
    } else {
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->ID(), c.current);
        EXPECT_EQ(current, host.Lang(c.current));  // the catalogue's own object
    }
    EXPECT_EQ(manager.Get(u"Exit"), c.exit);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartTest, ::testing::ValuesIn(StartCases()), CaseName());

class ManagerTest : public ::testing::Test {
protected:
    std::unique_ptr<TLanguageManager> Start(std::initializer_list<std::string> projects) {
        for (const std::string& p : projects) {
            host.resources.AddRawData(TResourceName(u"PARVOXLANG" + IntToStr(added++)), p);
        }
        return std::make_unique<TLanguageManager>();
    }
    TestHost host;
    int added = 0;
};

TEST_F(ManagerTest, GetMatchesTheSourceTextNotJustItsHash) {
    ASSERT_EQ(TextHash(u"aq"), TextHash(u"ba"));  // different texts, one hash
    auto manager =
        Start({ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=de", "[entries]",
                            "text_id=aq", "text_de=Eins", "text_id=ba", "text_de=Zwei",
                            "text_id=Exit", "text_de=", "text_id=Exit", "text_de=Beenden"})});
    EXPECT_EQ(manager->Get(u"aq"), u"Eins");
    EXPECT_EQ(manager->Get(u"ba"), u"Zwei");
    EXPECT_EQ(manager->Get(u"ca"), u"ca");  // another text with a hash of its own
    // Among entries with the same text the first answers, even with an empty translation.
    EXPECT_EQ(manager->Get(u"Exit"), u"Exit");
}

TEST_F(ManagerTest, EmptyTextIsLookedUpLikeAnyOther) {
    auto manager = Start({kEnDe});
    manager->SetLanguage(u"de");
    EXPECT_EQ(manager->Get(u""), u"");
    auto withEmpty = Start({ProjectText({"[settings]", "primarylanguage=de", "[languages]", "id=de",
                                         "[entries]", "text_id=", "text_de=Leer"})});
    withEmpty->SetLanguage(u"de");
    EXPECT_EQ(withEmpty->Get(u""), u"Leer");
}

TEST_F(ManagerTest, SetLanguageIgnoresCaseAndKeepsUnknownIds) {
    auto manager = Start({kFr});
    manager->SetLanguage(u"DE");  // in the catalogue, though no project provides it
    EXPECT_EQ(manager->CurrentLanguage(), host.Lang(u"de"));
    EXPECT_EQ(manager->Get(u"Exit"), u"Exit");
    manager->SetLanguage(u"xx");
    EXPECT_EQ(manager->CurrentLanguage(), host.Lang(u"de"));
    manager->SetCurrentLanguage(nullptr);  // any assignment is accepted
    EXPECT_EQ(manager->Get(u"Exit"), u"Exit");
}

// Paths as the manager takes them.
String PathOf(const std::filesystem::path& path) {
    return FromUtf8(path.string());
}

TEST_F(ManagerTest, LoadFromFileReplacesProjectsAndKeepsMarks) {
    host.ui.Set(kGerman);
    auto manager = Start({kEnDe});
    ASSERT_EQ(manager->CurrentLanguage(), host.Lang(u"de"));
    TempDir files;
    manager->LoadFromFile(PathOf(files.Write("fr.lng", kFrEn)));
    // German stays marked by the replaced project, so the interface language still wins.
    EXPECT_TRUE(host.Lang(u"de")->Available());
    EXPECT_TRUE(host.Lang(u"fr")->Available());
    EXPECT_EQ(manager->CurrentLanguage(), host.Lang(u"de"));
    EXPECT_EQ(manager->Get(u"Exit"), u"Exit");  // the German project is gone
    manager->SetLanguage(u"fr");
    EXPECT_EQ(manager->Get(u"Exit"), u"Quitter");
}

// The message of the exception nested in `e`; empty when there is none.
std::string NestedMessage(const std::exception& e) {
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception& cause) {
        return cause.what();
    }
    return "";
}

TEST_F(ManagerTest, FailedLoadFromFileChangesNothingAndKeepsTheCause) {
    auto manager = Start({kEnDe});
    manager->SetLanguage(u"de");
    TempDir files;
    std::filesystem::create_directory(files / "dir");
    const String good = PathOf(files.Write("good.lng", kFr));
    struct Failing {
        String path;
        std::string cause;  // a part of the nested exception's message
    };
    std::vector<Failing> failing = {
        {PathOf(files / "missing.lng"), "No such file or directory"},
        {PathOf(files / "dir"), "it is a directory"},
        {PathOf(files.Write("empty.lng", "")), "No primary language could be found"},
        {PathOf(files.Write("bad.lng", kBad)), "No primary language could be found"},
        // The path must not be cut at U+0000 to name the good file.
        {good + String(1, u'\0') + u"/anything", "U+0000"},
    };
#ifndef _WIN32
    // Special files that Windows does not have.
    ASSERT_EQ(::mkfifo((files / "fifo").c_str(), 0600), 0);
    failing.push_back({PathOf(files / "fifo"), "it is not a regular file"});
    failing.push_back({u"/dev/zero", "it is not a regular file"});
#endif
    for (const auto& f : failing) {
        SCOPED_TRACE(ToUtf8(f.path));
        try {
            manager->LoadFromFile(f.path);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Error loading languagefile");
            EXPECT_NE(NestedMessage(e).find(f.cause), std::string::npos) << NestedMessage(e);
        }
        EXPECT_EQ(manager->CurrentLanguage(), host.Lang(u"de"));
        EXPECT_EQ(manager->Get(u"Exit"), u"Beenden");
        EXPECT_FALSE(host.Lang(u"fr")->Available());
    }
    // A lone last byte is ignored.
    manager->LoadFromFile(PathOf(files.Write("odd.lng", kFr + "x")));
    EXPECT_EQ(manager->CurrentLanguage(), host.Lang(u"fr"));
    EXPECT_TRUE(host.Lang(u"fr")->Available());
}

TEST_F(ManagerTest, StartupErrorsNameEachBrokenProject) {
    EXPECT_EQ(Start({kEnDe})->StartupErrors(), std::vector<String>());
    // Both broken projects are reported, and the good one is dropped with them.
    host.resources.AddRawData(TResourceName(u"PARVOXLANGX"), kBad);
    host.resources.AddRawData(TResourceName(u"PARVOXLANGY"), "\xff");
    auto manager = std::make_unique<TLanguageManager>();
    EXPECT_EQ(manager->CurrentLanguage(), nullptr);
    EXPECT_EQ(manager->Get(u"Exit"), u"Exit");
    EXPECT_EQ(manager->StartupErrors(),
              (std::vector<String>{u"PARVOXLANGX: No primary language could be found",
                                   u"PARVOXLANGY: No primary language could be found"}));
}

TEST(ManagerStartupErrorTest, NoProjectsIsReported) {
    TestHost host;
    EXPECT_EQ(TLanguageManager().StartupErrors(),
              std::vector<String>{u"No translations could be found"});
}

// The projects' languages are the catalogue's objects; a language object from elsewhere, as
// SetCurrentLanguage accepts it, still selects the translations of its ID.
TEST_F(ManagerTest, LanguageObjectOfAnotherListSelectsItsId) {
    auto manager = Start({kEnDe, kDe});
    TLanguageList other(true);
    manager->SetCurrentLanguage(other.FindLanguage(u"de"));
    EXPECT_EQ(manager->Get(u"Exit"), u"Verlassen");
    manager->SetCurrentLanguage(other.FindLanguage(u"fr"));
    EXPECT_EQ(manager->Get(u"Exit"), u"Exit");
}

// One language listed many times is one language: chosen, marked and translated once.
TEST_F(ManagerTest, LanguageListedManyTimesCountsOnce) {
    std::vector<std::string_view> lines = {"[settings]", "primarylanguage=de", "[languages]"};
    for (int i = 0; i < 1000; ++i) lines.push_back(i % 2 ? "id=de" : "id=fr");
    for (std::string_view l : {"[entries]", "text_id=Exit", "text_de=Ende", "text_fr=Quitter"}) {
        lines.push_back(l);
    }
    String text;
    for (std::string_view line : lines) text += FromUtf8(line) + u"\r\n";
    auto manager = Start({Utf16Le(text)});
    EXPECT_EQ(manager->CurrentLanguage(), host.Lang(u"fr"));
    EXPECT_TRUE(host.Lang(u"de")->Available());
    manager->SetLanguage(u"de");
    EXPECT_EQ(manager->Get(u"Exit"), u"Ende");
}

TEST_F(ManagerTest, TranslateStringFollowsTheProcessWideManager) {
    auto manager = Start({kEnDe});
    manager->SetLanguage(u"de");
    TLanguageManager* saved = std::exchange(LanguageManager, manager.get());
    EXPECT_EQ(TranslateString(u"Exit"), u"Beenden");
    LanguageManager = nullptr;
    EXPECT_EQ(TranslateString(u"Exit"), u"Exit");
    LanguageManager = saved;
}

}  // namespace
}  // namespace parvox::testing
