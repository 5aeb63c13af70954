#include "PoMessageLines.h"

#include <algorithm>

namespace parvox::tool {

namespace {

// The domain of messages before any "domain" line, as libgettextpo names it.
constexpr const char* kDefaultDomain = "messages";

bool IsWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

PoMessageLines::PoMessageLines(std::string_view text) {
    std::vector<std::int64_t>* lines = &byDomain_[kDefaultDomain];
    std::int64_t line = 1;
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
                i += text[i] == '\\' && i + 1 < n && text[i + 1] != '\n' ? 2 : 1;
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
