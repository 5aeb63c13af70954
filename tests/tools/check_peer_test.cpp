// check's text checks against translate-toolkit's pofilter on the same texts: peer_checks.lng is
// exported as PO by the tool, pofilter's tests run on that file, and for each test whose rule
// ours shares, both must flag the same source texts. The fixture holds texts each rule should
// flag and texts it should pass ("&&", "100%", a kept tag); where the two rules differ on
// purpose ("..." against "…", Qt's reordered %1, which pofilter takes for printf), the fixture
// has no text, and the table of text cases covers ours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace {

#ifdef PARVOX_TOOL

const std::string kFixture = PARVOX_SOURCE_DIR "/tests/data/lib/check/peer_checks.lng";

using Flagged = std::map<std::string, std::set<std::string>>;  // check -> source texts

// The PO escapes of a source text and our reports' escapes agree for the fixture's texts
// (letters, blanks, "\n"): each side keeps its own.
struct Runs {
    bool pofilterFound = false;
    Flagged pofilter;  // by pofilter's test names
    Flagged ours;      // by our check names
    std::string error;
};

// PofilterFlags(): pofilter's output PO: "# (pofilter) TEST: ..." comments before a message;
// the msgid, continuation lines joined.
Flagged PofilterFlags(const std::string& po) {
    Flagged flagged;
    std::istringstream in(po);
    std::string line;
    std::vector<std::string> tests;
    bool inMsgid = false;
    std::string msgid;
    auto flush = [&] {
        for (const std::string& test : tests) flagged[test].insert(msgid);
        tests.clear();
        msgid.clear();
        inMsgid = false;
    };
    while (std::getline(in, line)) {
        if (line.rfind("# (pofilter) ", 0) == 0) {
            const std::string rest = line.substr(13);
            tests.push_back(rest.substr(0, rest.find(':')));
        } else if (line.rfind("msgid \"", 0) == 0) {
            msgid = line.substr(7, line.size() - 8);
            inMsgid = true;
        } else if (inMsgid && line.rfind("\"", 0) == 0) {
            msgid += line.substr(1, line.size() - 2);
        } else if (inMsgid) {
            flush();
        }
    }
    return flagged;
}

// OurFlags(): "FILE:LINE: CHECK: entry 'SOURCE', ..." lines of check's report.
Flagged OurFlags(const std::string& report) {
    Flagged flagged;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        const size_t entry = line.find(": entry '");
        if (entry == std::string::npos) continue;
        const size_t checkStart = line.rfind(": ", entry - 1);
        if (checkStart == std::string::npos) continue;
        const std::string check = line.substr(checkStart + 2, entry - checkStart - 2);
        const size_t start = entry + 9;
        const size_t end = line.find("', ", start);
        flagged[check].insert(line.substr(start, end - start));
    }
    return flagged;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path == nullptr ? "" : path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::error_code ignored;
        if (!dir.empty() &&
            std::filesystem::exists(std::filesystem::path(dir) / program, ignored)) {
            return true;
        }
    }
    return false;
}

const Runs& RunBoth() {
    static const Runs runs = [] {
        Runs r;
        r.pofilterFound = OnPath("pofilter");
        if (!r.pofilterFound) return r;
        static parvox::testing::TempDir dir;
        const parvox::testing::ToolResult exported =
            parvox::testing::RunTool(dir.Path(), "export --po de -o de.po '" + kFixture + "'");
        if (exported.status != 0) {
            r.error = "export failed: " + exported.err;
            return r;
        }
        // KDE's rules take '&' as the accelerator, as Qt does.
        const std::string command = "cd '" + dir.Path().string() +
                                    "' && pofilter --progress=none --kde -t accelerators -t printf "
                                    "-t endpunc -t startwhitespace -t endwhitespace -t newlines "
                                    "-t xmltags de.po out.po 2>pofilter.err";
        if (std::system(command.c_str()) != 0) {
            r.error = "pofilter failed: " + parvox::testing::Slurp(dir / "pofilter.err");
            return r;
        }
        r.pofilter = PofilterFlags(parvox::testing::Slurp(dir / "out.po"));
        const parvox::testing::ToolResult checked =
            parvox::testing::RunTool(dir.Path(), "check '" + kFixture + "'");
        r.ours = OurFlags(checked.out);
        return r;
    }();
    return runs;
}

struct PeerCase {
    const char* name;
    std::vector<std::string> pofilterTests;
    std::string ourCheck;
};

std::vector<PeerCase> Cases() {
    return {
        {"Accelerators", {"accelerators"}, "accelerators"},
        {"Printf", {"printf"}, "markers"},
        {"EndPunctuation", {"endpunc"}, "punctuation"},
        {"Whitespace", {"startwhitespace", "endwhitespace"}, "whitespace"},
        {"LineBreaks", {"newlines"}, "linebreaks"},
        {"Tags", {"xmltags"}, "tags"},
    };
}

class PeerCheckTest : public ::testing::TestWithParam<PeerCase> {};

TEST_P(PeerCheckTest, FlagsWhatPofilterFlags) {
    const Runs& runs = RunBoth();
    if (!runs.pofilterFound) GTEST_SKIP() << "pofilter (translate-toolkit) is not installed";
    ASSERT_TRUE(runs.error.empty()) << runs.error;
    std::set<std::string> theirs;
    for (const std::string& test : GetParam().pofilterTests) {
        auto it = runs.pofilter.find(test);
        if (it != runs.pofilter.end()) theirs.insert(it->second.begin(), it->second.end());
    }
    std::set<std::string> ours;
    if (auto it = runs.ours.find(GetParam().ourCheck); it != runs.ours.end()) ours = it->second;
    EXPECT_FALSE(theirs.empty()) << "the fixture should hold a text that this rule flags";
    EXPECT_EQ(ours, theirs);
}

INSTANTIATE_TEST_SUITE_P(Pofilter, PeerCheckTest, ::testing::ValuesIn(Cases()),
                         parvox::testing::CaseName());

#endif

}  // namespace
