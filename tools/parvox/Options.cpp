/*
 * Splits a command's arguments into plain words and options, handing each option to an
 * ArgumentOption callback that may take a following value by moving the shared index. OptionValue
 * reads "--name=value", "--name value" or the short form, and OutputOption builds such a callback
 * for -o.
 */
#include "Options.h"

#include <utility>

#include "Command.h"
#include "Printable.h"

namespace parvox::tool {

bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string_view name,
                 std::string_view shortName, std::string& value, bool& missing) {
    const std::string_view arg = args[i];
    missing = false;
    // "--output=x" matches here; "--outputx" fails the '=' test and then the exact comparison
    // below, so it is not this option.
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (arg != name && (shortName.empty() || arg != shortName)) return false;
    // A trailing "-o" has no value to take: `missing` reports that while the argument is still
    // claimed.
    if (i + 1 >= args.size()) {
        missing = true;
        return true;
    }
    // Advancing i makes the caller's loop skip the value, so in "-o -" the "-" is the file name,
    // not a word.
    value = args[++i];
    return true;
}

int SplitArguments(std::string_view command, const std::vector<std::string>& args,
                   std::vector<std::string>& words, std::ostream& err,
                   const ArgumentOption& option) {
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is shorter than two characters and so stays a word, even before "--".
        if (!options || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
        } else if (arg == "--") {
            options = false;
        } else {
            std::string error;
            // The callback may advance i past a value it took; the loop's ++i then moves to the
            // next unread argument.
            if (!option || !option(args, i, error)) {
                return UsageError(command, "unknown option '" + PrintableUtf8(arg) + "'", err);
            }
            // The option was recognised but misused, so its own message is reported instead of
            // "unknown option".
            if (!error.empty()) return UsageError(command, error, err);
        }
    }
    return kExitOk;
}

ArgumentOption OutputOption(std::optional<std::string>& output) {
    // The callback keeps a reference to `output`, so that optional must outlive the returned
    // ArgumentOption.
    return [&output](const std::vector<std::string>& args, size_t& i, std::string& error) {
        std::string value;
        bool missing = false;
        if (!OptionValue(args, i, "--output", "-o", value, missing)) return false;
        if (missing) {
            error = "-o needs a file name";
        } else {
            output = std::move(value);
        }
        return true;
    };
}

}  // namespace parvox::tool
