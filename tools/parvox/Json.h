// A small JSON writer whose output matches Python's json.dumps with ensure_ascii (and
// indent=2 when pretty), so other implementations' dumps compare byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parvox/SysUtils.h"

namespace parvox::tool {

class JsonWriter {
public:
    JsonWriter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

    void BeginObject() { Open('{', true); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('[', false); }
    void EndArray() { Close(']'); }
    // Key(): the next member's name; the value follows.
    void Key(std::string_view name);
    // String(): UTF-16 text; every code unit outside printable ASCII is escaped, so lone
    // surrogates survive.
    void String(StringView text);
    void Number(std::int64_t value);
    void Bool(bool value);

private:
    struct Level {
        bool object;
        int count;
    };
    void BeforeValue();
    void Open(char bracket, bool object);
    void Close(char bracket);
    void NewLine(size_t depth);
    void Quote(StringView text);

    std::string& out_;
    bool pretty_;
    bool afterKey_ = false;
    std::vector<Level> stack_;
};

}  // namespace parvox::tool
