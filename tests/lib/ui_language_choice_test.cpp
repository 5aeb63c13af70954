// Choosing the current language from a user's list of interface languages (LANGUAGE=fr:de):
// the first listed language that a project provides, else English, else the first language.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

const std::string kEnDe =
    ProjectText({"[settings]", "primarylanguage=en", "[languages]", "id=en", "id=de", "[entries]",
                 "text_id=Exit", "text_en=", "text_de=Beenden"});
const std::string kFr = ProjectText({"[settings]", "primarylanguage=fr", "[languages]", "id=fr",
                                     "[entries]", "text_id=Exit", "text_fr=Quitter"});

constexpr std::uint16_t kJapanese = 0x0411;  // a host language the catalogue lacks

struct ChoiceCase {
    const char* name;
    std::vector<std::uint16_t> userLanguages;
    std::vector<std::string> projects;
    const char16_t* current;
};

std::vector<ChoiceCase> ChoiceCases() {
    return {
        {"SecondListedIsProvided", {kFrench, kGerman}, {kEnDe}, u"de"},
        {"FirstListedWins", {kGerman, kFrench}, {kEnDe, kFr}, u"de"},
        {"ListOrderNotProjectOrder", {kFrench, kGerman}, {kEnDe, kFr}, u"fr"},
        {"NotInCatalogueSkipped", {kJapanese, kGerman}, {kEnDe}, u"de"},
        {"NoneProvidedGivesEnglish", {kFrench, kJapanese}, {kEnDe}, u"en"},
        {"NoneProvidedNoEnglish", {kGerman}, {kFr}, u"fr"},
        {"EmptyList", {}, {kEnDe}, u"en"},
    };
}

class UiLanguageChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(UiLanguageChoiceTest, FirstListedLanguageThatAProjectProvides) {
    const ChoiceCase& c = GetParam();
    TestHost host;
    host.Locales().Describe(kJapanese, "ja", "Japanese");  // outside the built catalogue
    int n = 0;
    for (const std::string& p : c.projects) {
        host.resources.AddRawData(TResourceName(u"PARVOXLANG" + IntToStr(n++)), p);
    }
    host.ui.SetList(c.userLanguages);
    TLanguageManager manager;
    ASSERT_EQ(manager.StartupErrors(), std::vector<String>());
    EXPECT_EQ(manager.CurrentLanguage(), host.Lang(c.current));
}

INSTANTIATE_TEST_SUITE_P(Cases, UiLanguageChoiceTest, ::testing::ValuesIn(ChoiceCases()),
                         CaseName());

TEST(UiLanguageChoiceReloadTest, LanguagesMarkedBeforeCountOnReload) {
    TestHost host;
    host.resources.AddRawData(TResourceName(u"PARVOXLANGA"), kEnDe);
    host.ui.SetList({kFrench, kGerman});
    TLanguageManager manager;
    ASSERT_EQ(manager.CurrentLanguage(), host.Lang(u"de"));
    // French, now provided, comes first in the list.
    TempDir files;
    manager.LoadFromFile(FromUtf8(files.Write("fr.lng", kFr).string()));
    EXPECT_EQ(manager.CurrentLanguage(), host.Lang(u"fr"));
    // German stays marked though its project is gone, so a list that puts it first wins.
    host.ui.SetList({kGerman, kFrench});
    manager.LoadFromFile(FromUtf8(files.Write("fr2.lng", kFr).string()));
    EXPECT_EQ(manager.CurrentLanguage(), host.Lang(u"de"));
}

}  // namespace
}  // namespace parvox::testing
