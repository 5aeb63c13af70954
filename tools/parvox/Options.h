// The arguments of a command: options and their values, and the words that are not options.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parvox::tool {

// OptionValue(): whether args[i] is the option `name` (or, when `shortName` is not empty,
// that one); when it is, its value goes into `value`, taken from after "=" or from the next
// argument (and then i moves on to it). `missing` is set when the value is absent.
bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string_view name,
                 std::string_view shortName, std::string& value, bool& missing);

// ArgumentOption: offered args[i] when it looks like an option; returns false when it is not
// one of the command's, true when it is (moving i past a value it takes, with `error` set when
// the option is misused).
using ArgumentOption =
    std::function<bool(const std::vector<std::string>& args, size_t& i, std::string& error)>;

// SplitArguments(): the arguments of `command` that are not options into `words`, in order.
// An argument of two characters or more that starts with '-' is an option and goes to
// `option` (none without it), until "--", after which every argument is a word ("-" always
// is). kExitOk, or kExitUsage after reporting an unknown option or the option's error on `err`.
int SplitArguments(std::string_view command, const std::vector<std::string>& args,
                   std::vector<std::string>& words, std::ostream& err,
                   const ArgumentOption& option = nullptr);

// OutputOption(): the option "-o FILE" ("--output FILE", "--output=FILE") into `output`; the
// error "-o needs a file name" when FILE is missing.
ArgumentOption OutputOption(std::optional<std::string>& output);

}  // namespace parvox::tool
