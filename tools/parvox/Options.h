// Options that take a value, as "--name VALUE" or "--name=VALUE".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parvox::tool {

// OptionValue(): whether args[i] is the option `name` (or, when `shortName` is not empty,
// that one); when it is, its value goes into `value`, taken from after "=" or from the next
// argument (and then i moves on to it). `missing` is set when the value is absent.
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string_view name,
                 std::string_view shortName, std::string& value, bool& missing);

}  // namespace parvox::tool
