#include "PoMessageLines.h"

#include <algorithm>

namespace parvox::tool {

namespace {

// The domain of messages before any "domain" line, as libgettextpo names it.
constexpr const char* kDefaultDomain = "messages";

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// An escape gives the byte of its number, as libgettextpo's lexer reads it: up to three octal
// digits, or 'x' and any number of hex digits (the byte is the number's low eight bits).
size_t PoMessageLines::Escape(std::string_view text, size_t i) {
    const size_t n = text.size();
    unsigned value = 0;
    size_t digits = 0;
    if (text[i] >= '0' && text[i] <= '7') {
        for (; i < n && digits < 3 && text[i] >= '0' && text[i] <= '7'; ++i, ++digits) {
            value = (value * 8 + static_cast<unsigned>(text[i] - '0')) & 0xFF;
        }
    } else if (text[i] == 'x') {
        for (++i; i < n && HexValue(text[i]) >= 0; ++i, ++digits) {
            value = (value * 16 + static_cast<unsigned>(HexValue(text[i]))) & 0xFF;
        }
    } else {
        return i + 1;
    }
    if (digits > 0 && value == 0) NulAt(line_);
    return i;
}

void PoMessageLines::NulAt(std::int64_t line) {
    if (nulLine_ == 0) nulLine_ = line;
}

PoMessageLines::PoMessageLines(std::string_view text) {
    std::vector<std::int64_t>* lines = &byDomain_[kDefaultDomain];
    std::int64_t& line = line_;
    bool afterContext = false;  // the last keyword was msgctxt: the msgid that follows is its
    bool domainNext = false;    // the next string names a domain
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '#') {
            // "#~" marks an obsolete message's keywords, which count; "#~|" and "#|" a previous
            // message's fields, and any other '#' a comment: to the end of the line.
            if (i + 1 < n && text[i + 1] == '~' && (i + 2 >= n || text[i + 2] != '|')) {
                i += 2;
            } else {
                i = std::min(text.find('\n', i), n);
            }
        } else if (c == '"') {
            // A string ends at its closing quote, or at the end of the line (which libgettextpo
            // refuses); a backslash escapes the character after it.
            const size_t start = ++i;
            while (i < n && text[i] != '"' && text[i] != '\n') {
                if (text[i] == '\\' && i + 1 < n && text[i + 1] != '\n') {
                    i = Escape(text, i + 1);
                } else {
                    if (text[i] == '\0') NulAt(line);
                    ++i;
                }
            }
            if (domainNext) {
                lines = &byDomain_[std::string(text.substr(start, i - start))];
                domainNext = false;
            }
            if (i < n && text[i] == '"') ++i;
        } else if (IsWordChar(c)) {
            const size_t start = i;
            while (i < n && IsWordChar(text[i])) ++i;
            const std::string_view word = text.substr(start, i - start);
            if (word == "msgctxt" || (word == "msgid" && !afterContext)) lines->push_back(line);
            afterContext = word == "msgctxt";
            domainNext = word == "domain";
        } else {
            ++i;
        }
    }
}

const std::vector<std::int64_t>* PoMessageLines::Lines(const std::string& domain) const {
    const auto it = byDomain_.find(domain);
    return it == byDomain_.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace parvox::tool
