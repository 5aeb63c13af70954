#include "Options.h"

namespace parvox::tool {

bool OptionValue(const std::vector<std::string>& args, size_t& i, std::string_view name,
                 std::string_view shortName, std::string& value, bool& missing) {
    const std::string_view arg = args[i];
    missing = false;
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return true;
    }
    if (arg != name && (shortName.empty() || arg != shortName)) return false;
    if (i + 1 >= args.size()) {
        missing = true;
        return true;
    }
    value = args[++i];
    return true;
}

}  // namespace parvox::tool
