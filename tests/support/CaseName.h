// The one way a parameterised test names its cases:
//
//   INSTANTIATE_TEST_SUITE_P(Rules, ReaderTest, ::testing::ValuesIn(ReaderCases()), CaseName());
//
// Each case is named by its `name` member, which GoogleTest requires to be letters, digits and
// underscores only; CTest lists the test under that name (tests/CMakeLists.txt keeps the
// printed parameter values out of it), so a failure reads as the case it ran and never as the
// raw bytes of its input.
#pragma once

#include <string>

namespace parvox::testing {

struct CaseName {
    template <typename ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace parvox::testing
