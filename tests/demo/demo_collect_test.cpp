// parvox_demo --collect: the dialog's texts, as the translation walk finds them, against the
// demo's own resource project. Every difference is listed below with its reason.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "parvox/Project.h"
#include "support/ProjectLines.h"
#include "support/TempDir.h"

namespace parvox::testing {
namespace {

// Source text -> the components of its occurrences, comma-separated.
std::map<std::string, std::string> Entries(const TProject& project) {
    std::map<std::string, std::string> entries;
    for (const TEntry* entry : *project.Entries()) {
        std::string& components = entries[ToUtf8(entry->Name())];
        for (const TOccurence* occurrence : *entry->Occurences()) {
            if (!components.empty()) components += ",";
            components += ToUtf8(occurrence->Component());
        }
    }
    return entries;
}

struct CollectCase {
    const char* name;
    const char* language;  // LANGUAGE for the demo: the dialog is shown in it when collected
    std::string memo;      // the memo's text, set by the dialog's code after each pass
};

class DemoCollectTest : public ::testing::TestWithParam<CollectCase> {};

TEST_P(DemoCollectTest, GivesTheResourceProjectsEntriesAndTheseDifferences) {
    TempDir dir;
    const std::filesystem::path out = dir / "collected.lng";
    const std::string command = std::string("env -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE=") +
                                GetParam().language + " '" PARVOX_DEMO "' --collect '" +
                                out.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const auto collected = ReadProjectFile(out);
    const auto resource = ReadProjectFile(PARVOX_SOURCE_DIR "/demo/resources/ParvoxDemo.lng");
    std::vector<std::string> languages;
    for (const TLanguage* language : *collected->Languages())
        languages.push_back(ToUtf8(language->ID()));
    EXPECT_EQ(languages, (std::vector<std::string>{"en", "de"}));

    std::map<std::string, std::string> entries = Entries(*collected);
    // Each text the project has, with the controls that show it; both labels of "Enter some
    // text:" share one entry. Whatever the language shown, the walk finds the source texts.
    const std::map<std::string, std::string> shared = {
        {" General ", "grpMain"},
        {"Enter some text:", "lblEdit,lblMemo"},
        {"Make your choice:", "lblZaveriza"},
        {"Select your language:", "lblLanguages"},
        {"The first choice\r\nThe second choice\r\nThe third choice\r\n", "lstZaveriza"},
        {"Exit", "btnExit"},
    };
    // Texts the walk finds that the project lacks, so they stay as they are in every language:
    // - the window title;
    // - the picker's items, the catalogue's English language names, filled after every pass;
    // - the memo's text, which the dialog sets after every pass to TranslateString of the
    //   resource string "Include Test": the walk sees it already translated, with the CR LF
    //   that a string list's text ends with, and (not having translated it) as a new source.
    const std::map<std::string, std::string> onlyCollected = {
        {"Parvox Demo", "frmMain"},
        {"English", "lstLanguages"},
        {"German", "lstLanguages"},
        {GetParam().memo, "txtMemo"},
    };
    // Texts of the project the walk cannot find: "Include Test" is looked up by the dialog's
    // code, never put in a control as it is.
    const std::set<std::string> onlyResource = {"Include Test"};

    std::map<std::string, std::string> expected = shared;
    expected.insert(onlyCollected.begin(), onlyCollected.end());
    EXPECT_EQ(entries, expected);

    std::set<std::string> resourceTexts;
    for (const auto& [text, components] : Entries(*resource)) resourceTexts.insert(text);
    std::set<std::string> expectedResource = onlyResource;
    for (const auto& [text, components] : shared) expectedResource.insert(text);
    EXPECT_EQ(resourceTexts, expectedResource);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoCollectTest,
                         ::testing::Values(CollectCase{"English", "en", "Include Test\r\n"},
                                           CollectCase{"German", "de",
                                                       "Ein Test für Includes\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvox::testing
