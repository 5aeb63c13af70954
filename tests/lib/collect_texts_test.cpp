// Collecting a component tree's texts into a project: the texts the walk would look up, as
// their source texts, with the components they sit in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "parvox/TextCollector.h"
#include "support/CaseName.h"
#include "support/ProjectLines.h"
#include "support/ProjectText.h"
#include "support/TestComponents.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

const std::string kProject = ProjectText({
    "[settings]",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "[entries]",
    "text_id=Exit",
    "text_en=",
    "text_de=Beenden",
    "text_id=a\\r\\nb\\r\\n",
    "text_en=",
    "text_de=A\\r\\nB\\r\\n",
    "text_id=Item",
    "text_en=",
    "text_de=Eintrag",
});

// An entry as the test compares it: source text, then "@file:line:component" per occurrence,
// then "id=translation" per translation.
std::vector<std::string> Describe(const TProject& project) {
    return EntryLines(project, EntryParts::Both);
}

class CollectTest : public ::testing::Test {
protected:
    CollectTest() {
        host.resources.AddRawData(TResourceName(u"PARVOXLANGTEST"), kProject);
        manager = std::make_unique<TLanguageManager>();
        form.SetName(u"frmMain");
        form.caption = u"Main";
        exit = new TTestControl(&form);
        exit->SetName(u"btnExit");
        exit->caption = u"Exit";
        exit->hint = u"Leave";
        exit->text = u"typed, not translated";
        exit->lines->SetText(u"a\r\nb\r\n");
        exit->font->caption = u"Inner";
        exit->AddItem(u"Item");
        exit->AddItem(u"");
        auto* again = new TTestControl(&form);
        again->SetName(u"btnAgain");
        again->caption = u"Exit";
        auto* fixed = new TFixedCaption(&form);  // read-only Caption: the walk leaves it
        fixed->SetName(u"lblFixed");
        group = new TTestGroup(&form);
        group->SetName(u"grpOptions");
        group->caption = u"Options";
    }

    std::unique_ptr<TProject> NewProject() {
        TLanguageList languages(false);
        languages.Add(host.Lang(u"en"));
        languages.Add(host.Lang(u"de"));
        auto project = std::make_unique<TProject>(u"Collected", &languages);
        project->SetPrimaryLanguage(host.Lang(u"en"));
        return project;
    }

    TestHost host;
    std::unique_ptr<TLanguageManager> manager;
    TTestControl form{nullptr};
    TTestControl* exit;
    TTestGroup* group;
};

// What the walk of CollectTest's form looks up, in its order (properties by name).
const std::vector<std::string> kCollected = {
    "Main @frmMain:0:frmMain en= de=",       "Exit @frmMain:0:btnExit @frmMain:0:btnAgain en= de=",
    "Inner @frmMain:0:btnExit en= de=",      "Leave @frmMain:0:btnExit en= de=",
    "Item @frmMain:0:btnExit en= de=",       "a\r\nb\r\n @frmMain:0:btnExit en= de=",
    "Options @frmMain:0:grpOptions en= de=",
};

TEST_F(CollectTest, GivesTheSourceTextsOfATranslatedTreeAndChangesNothing) {
    for (const char16_t* language : {u"en", u"de"}) {
        SCOPED_TRACE(ToUtf8(language));
        manager->SetCurrentLanguage(host.Lang(language));
        manager->Translate(&form);
        const int components = form.ComponentCount();
        const String caption = exit->caption;

        auto project = NewProject();
        manager->CollectTexts(&form, *project);
        EXPECT_EQ(Describe(*project), kCollected);
        EXPECT_EQ(form.ComponentCount(), components);  // no marker made
        EXPECT_EQ(exit->caption, caption);
    }
}

TEST_F(CollectTest, AddsOccurrencesToEntriesItHasAndSkipsIgnoredClasses) {
    manager->IgnoreClassList().Add(&TTestGroup::ClassInfo());
    auto project = NewProject();
    manager->CollectTexts(&form, *project);
    manager->CollectTexts(&form, *project);  // the same places again add nothing
    std::vector<std::string> expected(kCollected.begin(), kCollected.end() - 1);
    EXPECT_EQ(Describe(*project), expected);

    // A translation the project has stays; a text it lacks is appended.
    TTranslationList& exitTranslations = *project->Entries()->Items(1)->Translations();
    exitTranslations[1]->SetTranslation(u"Beenden");
    manager->IgnoreClassList().Clear();
    manager->CollectTexts(&form, *project);
    expected[1] = "Exit @frmMain:0:btnExit @frmMain:0:btnAgain en= de=Beenden";
    expected.push_back(kCollected.back());
    EXPECT_EQ(Describe(*project), expected);
}

TEST_F(CollectTest, NullAddsNothing) {
    auto project = NewProject();
    manager->CollectTexts(nullptr, *project);
    EXPECT_EQ(project->Entries()->Count(), 0);
}

// TTextCollector on its own: texts added to a project that may hold them already.
struct CollectorCase {
    const char* name;
    // The project's entries before: source, German translation, occurrences (text form).
    struct Entry {
        const char16_t* text;
        const char16_t* german;
        std::vector<const char16_t*> occurrences;
    };
    std::vector<Entry> before;
    std::vector<std::pair<const char16_t*, const char16_t*>> added;  // source, component
    std::vector<std::string> after;                                  // as Describe() gives it
    std::vector<const char16_t*> languages = {u"en", u"de"};         // the project lists these
};

std::vector<CollectorCase> CollectorCases() {
    return {
        // New texts: appended in the order first met, each place once; empty texts skipped.
        {"NewTexts",
         {},
         {{u"Exit", u"btnExit"},
          {u"Open", u"btnOpen"},
          {u"", u"btnEmpty"},
          {u"Exit", u"btnExit"},
          {u"Exit", u"btnQuit"}},
         {"Exit @frmMain:0:btnExit @frmMain:0:btnQuit en= de=", "Open @frmMain:0:btnOpen en= de="}},
        // An entry's own occurrences count as places met; those of another line or file (the
        // name compared exactly) do not.
        {"OccurrencesTheEntryHas",
         {{u"Exit",
           u"Beenden",
           {u"frmMain:0:btnExit", u"frmMain:7:btnQuit", u"other:0:btnQuit", u"FRMMAIN:0:btnQuit"}}},
         {{u"Exit", u"btnExit"}, {u"Exit", u"btnQuit"}, {u"Exit", u""}},
         {"Exit @frmMain:0:btnExit @frmMain:7:btnQuit @other:0:btnQuit @FRMMAIN:0:btnQuit "
          "@frmMain:0:btnQuit @frmMain:0 en= de=Beenden"}},
        // Of two entries with one text, the first gains the occurrence.
        {"FirstOfTwoEntries",
         {{u"Exit", u"Beenden", {}}, {u"Exit", u"Verlassen", {}}},
         {{u"Exit", u"btnExit"}},
         {"Exit @frmMain:0:btnExit en= de=Beenden", "Exit en= de=Verlassen"}},
        // A language the project lists twice gives a new entry one translation, as the reader
        // gives every entry.
        {"LanguageListedTwice",
         {},
         {{u"Exit", u"btnExit"}},
         {"Exit @frmMain:0:btnExit en= de="},
         {u"en", u"de", u"en"}},
    };
}

class TextCollectorTest : public ::testing::TestWithParam<CollectorCase> {};

TEST_P(TextCollectorTest, AddsEachPlaceOnce) {
    TestHost host;
    TLanguageList languages(false);
    for (const char16_t* id : GetParam().languages) languages.Add(host.Lang(id));
    TProject project(u"Collected", &languages);
    for (const CollectorCase::Entry& before : GetParam().before) {
        auto entry = std::make_unique<TEntry>(before.text, &project);
        entry->Translations()->Add(std::make_unique<TTranslation>(host.Lang(u"en"), String()));
        entry->Translations()->Add(std::make_unique<TTranslation>(host.Lang(u"de"), before.german));
        for (const char16_t* occurrence : before.occurrences) {
            entry->Occurences()->Add(std::make_unique<TOccurence>(StringView(occurrence)));
        }
        project.Entries()->Add(std::move(entry));
    }
    TTextCollector collector(project, u"frmMain");
    for (const auto& [source, component] : GetParam().added) collector.Add(source, component);
    EXPECT_EQ(Describe(project), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Collector, TextCollectorTest, ::testing::ValuesIn(CollectorCases()),
                         CaseName());

}  // namespace
}  // namespace parvox::testing
