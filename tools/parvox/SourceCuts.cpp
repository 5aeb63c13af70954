#include "SourceCuts.h"

namespace parvox::tool {

namespace {

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool IdentifierByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A raw string's delimiter has at most 16 characters.
constexpr size_t kMaxDelimiter = 16;

}  // namespace

bool SourceCuts::Feed(char c) {
    // Kept before `previous_` is overwritten, because every state compares against the byte before
    // this one.
    const char before = previous_;
    previous_ = c;
    switch (state_) {
        case State::Code:
            break;
        case State::LineComment:
            if (c != '\n') return false;
            state_ = State::Code;
            // The break falls through to the code handling below, so "x; // note\n" may still be
            // cut: `lastCode_` is ';'.
            break;  // the line break ends the comment, and is code
        case State::BlockComment:
            if (before == '*' && c == '/') {
                state_ = State::Code;
                previous_ = ' ';  // "*/*" starts no comment
            }
            return false;
        case State::String:
        case State::Char:
            // No `lastCode_` update here, so an unterminated literal's line allows no cut after a
            // ';' inside the literal.
            if (c == '\n') {  // a literal ends with its line, as the compiler would complain
                state_ = State::Code;
                escaped_ = false;
                break;
            }
            if (escaped_) {
                escaped_ = false;
            } else if (c == '\\') {
                escaped_ = true;
            } else if (c == (state_ == State::String ? '"' : '\'')) {
                state_ = State::Code;
                // Recording the closing quote as the last code means a line that ends with a
                // literal gives no cut.
                lastCode_ = c;
            }
            return false;
        case State::RawDelimiter:
            if (c == '(') {
                // The delimiter becomes the terminator: for R"ab( the raw string ends at )ab".
                delimiter_ = ")" + delimiter_ + "\"";
                rawTail_.clear();
                state_ = State::RawString;
            } else if (delimiter_.size() < kMaxDelimiter && c != ' ' && c != ')' && c != '\\' &&
                       c != '\n') {
                delimiter_ += c;
            } else {
                state_ = State::Code;  // not a raw string after all
            }
            return false;
        case State::RawString:
            rawTail_ += c;
            // `rawTail_` keeps only as many bytes as the terminator has, so with )ab" it holds the
            // last four bytes read.
            if (rawTail_.size() > delimiter_.size()) rawTail_.erase(0, 1);
            if (rawTail_ == delimiter_) {
                state_ = State::Code;
                lastCode_ = '"';
            }
            return false;
    }

    // Code.
    if (c == '\n') {
        const bool continued = before == '\\';
        // For example, "f(a,\n" gives false because `depth_` is 1, and "int x;\n" gives true.
        return !continued && depth_ == 0 &&
               (lastCode_ == ';' || lastCode_ == '{' || lastCode_ == '}');
    }
    if (Blank(c)) return false;
    if (before == '/' && c == '/') {
        state_ = State::LineComment;
        return false;
    }
    if (before == '/' && c == '*') {
        state_ = State::BlockComment;
        previous_ = ' ';  // "/*/" ends no comment
        return false;
    }
    // The '/' is not recorded in `lastCode_`.
    if (c == '/') return false;  // a comment may start, or a division: decided by the next byte
    if (c == '"') {
        if (before == 'R') {
            state_ = State::RawDelimiter;
            delimiter_.clear();
        } else {
            state_ = State::String;
        }
        return false;
    }
    // A quote after a digit is taken as a digit separator, not the start of a character literal.
    if (c == '\'' && !(before >= '0' && before <= '9' && IdentifierByte(before))) {
        state_ = State::Char;
        return false;
    }
    if (c == '(') ++depth_;
    // `depth_` never drops below zero, so a stray ')' cannot block later cuts.
    if (c == ')' && depth_ > 0) --depth_;
    lastCode_ = c;
    return false;
}

}  // namespace parvox::tool
