// The parvox tool, run as users run it. The expected JSON was written by Python's json.dumps
// (ensure_ascii, and indent=2 for --pretty), so the dump matches that peer byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/CaseName.h"

namespace {

#ifdef PARVOX_TOOL

// Test inputs and expected outputs are found by appending a file name to this path.
const std::string kData = PARVOX_SOURCE_DIR "/tests/data/lib/";

// Reads the file's bytes unchanged, as binary, because the results are compared byte for byte.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolCase {
    const char* name;
    std::string args;
    // The cases use 0 for success, 1 for a project that fails to read (its error is still printed
    // as JSON on stdout), and 2 for usage errors.
    int exitCode;
    std::string expectedOut;  // exact stdout; "" when only checked for a prefix below
    std::string outPrefix;    // stdout starts with this
    // False means stderr must hold something, which every case with exit status 2 requires.
    bool stderrEmpty;
};

std::vector<ToolCase> ToolCases() {
    return {
        {"Dump", "dump " + kData + "dump.lng", 0, Slurp(kData + "dump.json"), "", true},
        {"DumpPretty", "dump --pretty " + kData + "dump.lng", 0, Slurp(kData + "dump.pretty.json"),
         "", true},
        {"DumpOptionsAfterFile", "dump " + kData + "dump.lng --pretty", 0,
         Slurp(kData + "dump.pretty.json"), "", true},
        {"DumpReaderFailure", "dump " + kData + "no_primary.lng", 1,
         "{\"ok\": false, \"error\": \"No primary language could be found\"}\n", "", true},
        {"DumpMissingFile", "dump " + kData + "missing.lng", 2, "", "", false},
        {"DumpDirectory", "dump " + kData, 2, "", "", false},
        {"DumpNoFile", "dump", 2, "", "", false},
        {"DumpTwoFiles", "dump a b", 2, "", "", false},
        {"DumpUnknownOption", "dump --bogus " + kData + "dump.lng", 2, "", "", false},
        {"DumpHelp", "dump --help", 0, "", "usage: parvox dump [--pretty] FILE\n", true},
        {"NoCommand", "", 2, "", "", false},
        {"Help", "--help", 0, "", "usage: parvox COMMAND", true},
        {"Version", "--version", 0, "parvox " PARVOX_VERSION "\n", "", true},
        {"UnknownCommand", "frobnicate", 2, "", "", false},
        {"LanguagesExtraArgument", "languages x", 2, "", "", false},
    };
}

class ToolTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolTest, Runs) {
    const ToolCase& c = GetParam();
    const auto dir = std::filesystem::path(::testing::TempDir());
    // Output files are named after the case, so the cases do not overwrite each other's output.
    const auto out = dir / (std::string(c.name) + ".out");
    const auto err = dir / (std::string(c.name) + ".err");
    // The tool path and the output paths are quoted, but the arguments are not, so the shell
    // splits them into words.
    const std::string command = std::string("'") + PARVOX_TOOL + "' " + c.args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    // std::system returns a wait status. The ASSERT stops the test when the tool did not exit
    // normally, for instance on a signal, and WEXITSTATUS then gives its exit code.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    const std::string stdoutText = Slurp(out);
    // Stdout must match exactly when an expected output is given; otherwise it must be empty
    // unless a prefix is set.
    if (!c.expectedOut.empty()) {
        EXPECT_EQ(stdoutText, c.expectedOut);
    } else if (c.outPrefix.empty()) {
        EXPECT_EQ(stdoutText, "");
    }
    // Checks that stdout starts with outPrefix; an empty prefix always matches.
    EXPECT_EQ(stdoutText.rfind(c.outPrefix, 0), 0u) << stdoutText;
    EXPECT_EQ(Slurp(err).empty(), c.stderrEmpty) << Slurp(err);
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolTest, ::testing::ValuesIn(ToolCases()),
                         parvox::testing::CaseName());

TEST(ToolLanguages, ListsTheHostCatalogue) {
    const auto out = std::filesystem::path(::testing::TempDir()) / "languages.out";
    const std::string command =
        std::string("'") + PARVOX_TOOL + "' languages >'" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The leading "\n" lets the first line match the "\n...\n" patterns too; each line is a code,
    // a tab and a name.
    const std::string text = "\n" + Slurp(out);
    EXPECT_NE(text.find("\nen\tEnglish\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nde\tGerman\n"), std::string::npos) << text;
}

#endif

}  // namespace
