// parvox_demo without a display: it says why and exits with kNoDisplayExitCode, where Qt would
// abort the process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "parvox/qt/Display.h"
#include "support/TempDir.h"

namespace parvox::testing {
namespace {

TEST(DemoNoDisplayTest, SaysWhyAndExitsWithItsOwnCode) {
    TempDir dir;
    const std::filesystem::path err = dir / "stderr.txt";
    // The three variables are unset so the demo sees no display. PARVOX_DEMO must be a string
    // literal, since it is joined to the literals beside it, and stderr goes to a file so the
    // whole message can be compared.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" PARVOX_DEMO
                                "' 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status. If the process died from a signal, as a Qt abort would,
    // WIFEXITED is false and WEXITSTATUS would mean nothing.
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), kNoDisplayExitCode);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    // The whole of stderr must match, trailing newline included, so any extra output fails the
    // test.
    EXPECT_EQ(text.str(),
              "parvox_demo: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
              "QT_QPA_PLATFORM=offscreen runs it without one\n");
}

}  // namespace
}  // namespace parvox::testing
