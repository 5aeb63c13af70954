/*
 * Builds JSON text into the caller's string as values are pushed. Each value first passes through
 * BeforeValue, which adds the separator and, when pretty, a line break indented by depth. A stack
 * of levels counts what each open container holds. Calls must nest: Close reads the innermost
 * level.
 */
#include "Json.h"

#include <cstdio>

namespace parvox::tool {

void JsonWriter::NewLine(size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

// A value right after Key takes no separator, because the key already wrote ": ".
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (stack_.empty()) return;
    Level& level = stack_.back();
    // Pretty output puts a line break after the comma, so the blank is left out: [1,2] is "[1, 2]"
    // compact and "[\n  1,\n  2\n]" pretty.
    if (level.count++ > 0) out_ += pretty_ ? "," : ", ";
    if (pretty_) NewLine(stack_.size());
}

void JsonWriter::Open(char bracket, bool object) {
    BeforeValue();
    out_ += bracket;
    stack_.push_back(Level{object, 0});
}

void JsonWriter::Close(char bracket) {
    // An empty container closes on its own line, giving "{}" or "[]".
    const bool any = stack_.back().count > 0;
    stack_.pop_back();
    if (pretty_ && any) NewLine(stack_.size());
    out_ += bracket;
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quote(FromUtf8(name));
    out_ += ": ";
    afterKey_ = true;
}

void JsonWriter::String(StringView text) {
    BeforeValue();
    Quote(text);
}

void JsonWriter::Number(std::int64_t value) {
    BeforeValue();
    out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Quote(StringView text) {
    out_ += '"';
    for (char16_t c : text) {
        switch (c) {
            case u'"':
                out_ += "\\\"";
                continue;
            case u'\\':
                out_ += "\\\\";
                continue;
            case u'\n':
                out_ += "\\n";
                continue;
            case u'\r':
                out_ += "\\r";
                continue;
            case u'\t':
                out_ += "\\t";
                continue;
            case u'\b':
                out_ += "\\b";
                continue;
            case u'\f':
                out_ += "\\f";
                continue;
            default:
                break;
        }
        if (c < 0x20 || c > 0x7E) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out_ += buf;
        } else {
            out_ += static_cast<char>(c);
        }
    }
    out_ += '"';
}

}  // namespace parvox::tool
