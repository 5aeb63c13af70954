// The check the tool makes before it writes a project: the text must read back as the project,
// compared as the project read back is written again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExchangeTesting.h"
#include "ProjectSave.h"
#include "support/CaseName.h"

namespace parvox::testing {
namespace {

using tool::Bytes;
using tool::WriteProjectText;

// More entries than the writer puts in one piece, one with occurrences.
std::vector<EntryTexts> ManyEntries() {
    std::vector<EntryTexts> entries;
    for (int i = 0; i < 3000; ++i) {
        const String n = FromUtf8(std::to_string(i));
        entries.push_back({u"Text " + n, u"Text " + n + u" de", i % 2 == 0 ? u"" : u"fr " + n});
    }
    entries.push_back({u"Open", u"\u00D6ffnen", u"", {{u"src/main.cpp", 12, u"btnOpen"}}});
    return entries;
}

TEST(WriteProjectText, ReplacesTheStreamsContentByTheProjectsText) {
    const std::string expected = Saved(*BuildProject(u"P", ManyEntries()));
    TMemoryStream text;
    text.WriteBuffer("old", 3);
    WriteProjectText(BuildProject(u"P", ManyEntries()), "p.lng", text);
    EXPECT_EQ(Bytes(text), expected);
}

struct RefusedCase {
    const char* name;
    std::vector<EntryTexts> entries;
    std::string message;
};

std::vector<RefusedCase> RefusedCases() {
    const std::string differs = "p.lng: the project would not read back as written";
    return {
        // The reader splits an occurrence at a blank: read back, the text is shorter.
        {"OccurrenceWithABlank",
         {{u"Open", u"\u00D6ffnen", u"", {{u"my file.cpp", 3, u""}}}},
         differs},
        // The same at the end of a large text, so that everything before it compares equal.
        {"LastOccurrenceWithABlank",
         [] {
             std::vector<EntryTexts> entries = ManyEntries();
             entries.push_back({u"Close", u"", u"", {{u"a b.cpp", 1, u""}}});
             return entries;
         }(),
         differs},
        {"RefusedByTheWriter",
         {{u"Open", String(u"Hal\0lo", 6), u""}},
         "p.lng: Cannot save project: the de translation of entry 'Open' contains U+0000"},
    };
}

class WriteProjectTextRefusal : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WriteProjectTextRefusal, NamesTheFile) {
    TMemoryStream text;
    try {
        WriteProjectText(BuildProject(u"P", GetParam().entries), "p.lng", text);
        FAIL() << "written: " << Bytes(text).size() << " bytes";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteProjectTextRefusal, ::testing::ValuesIn(RefusedCases()),
                         CaseName());

}  // namespace
}  // namespace parvox::testing
