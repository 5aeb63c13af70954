// Whether a Qt program can open windows: asked before its QApplication, from the environment
// and the arguments Qt reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "parvox/qt/Display.h"
#include "support/CaseName.h"

namespace parvox::testing {
namespace {

// The variables the tests control, in the order by which ScopedEnvironment and
// DisplayCase::environment pair values with them.
constexpr const char* kVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

// Sets the variables of kVariables for one test, and puts back what they were.
class ScopedEnvironment {
public:
    // values pairs with kVariables by index, so it needs at least three entries; a null entry
    // unsets the variable, and any other entry sets it, an empty string included.
    explicit ScopedEnvironment(const std::vector<const char*>& values) {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            const char* old = std::getenv(kVariables[i]);
            // An unset variable is saved as nullopt, so the destructor unsets it again instead of
            // setting it to an empty string.
            saved_.push_back(old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            Set(kVariables[i], values[i]);
        }
    }
    ~ScopedEnvironment() {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            // Each variable gets back its earlier value, and one that was unset before the test is
            // unset again.
            Set(kVariables[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }

private:
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

struct DisplayCase {
    const char* name;
    std::vector<const char*> environment;  // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY
    std::vector<const char*> arguments;    // after the program's name
    bool display;
};

// EmptyVariables expects a variable set to an empty string to count as absent, and
// PlatformArgumentWithoutName expects a trailing -platform with no name after it to choose
// nothing.
std::vector<DisplayCase> DisplayCases() {
    return {
        // A session, or a platform that needs none.
        {"X11", {nullptr, ":0", nullptr}, {}, true},
        {"Wayland", {nullptr, nullptr, "wayland-0"}, {}, true},
        {"OffscreenPlatform", {"offscreen", nullptr, nullptr}, {}, true},
        {"PlatformArgument", {nullptr, nullptr, nullptr}, {"-platform", "offscreen"}, true},
        {"PlatformArgumentWithTwoDashes",
         {nullptr, nullptr, nullptr},
         {"--platform", "minimal"},
         true},
        // None of them.
        {"Nothing", {nullptr, nullptr, nullptr}, {"--language", "fr"}, false},
        {"EmptyVariables", {"", "", ""}, {}, false},
        {"PlatformArgumentWithoutName", {nullptr, nullptr, nullptr}, {"-platform"}, false},
    };
}

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, TellsWhetherQtFindsADisplay) {
    const DisplayCase& c = GetParam();
    ScopedEnvironment environment(c.environment);
    // NoDisplayReason gets argv laid out as main receives it: the program's name first, then the
    // case's arguments.
    std::vector<const char*> argv = {"program"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const std::string reason = NoDisplayReason(static_cast<int>(argv.size()), argv.data());
    if (c.display) {
        EXPECT_EQ(reason, "");
    } else {
        // Every case without a display expects this one message, whichever variable or argument is
        // missing.
        EXPECT_EQ(reason,
                  "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                  "QT_QPA_PLATFORM=offscreen runs it without one");
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, DisplayTest, ::testing::ValuesIn(DisplayCases()), CaseName());

}  // namespace
}  // namespace parvox::testing
