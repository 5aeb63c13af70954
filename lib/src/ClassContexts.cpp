/*
 * Builds and takes apart class contexts: a Qt class and a disambiguation joined by '|', with each
 * '~' or '|' inside a part escaped by a '~' in front. Separator() finds the first unescaped '|',
 * so a '|' inside a class name never splits the context.
 */
#include "parvox/ClassContexts.h"

namespace parvox {

namespace {

// Separator(): the position of the first '|' that no '~' escapes, or npos.
std::size_t Separator(StringView context) {
    // A '~' skips the character after it, so in "a~|b|c" the '|' at index 2 is passed over and 4
    // is returned.
    for (std::size_t i = 0; i < context.size(); ++i) {
        if (context[i] == u'~') {
            ++i;  // escapes the next character, whichever it is
        } else if (context[i] == u'|') {
            return i;
        }
    }
    return StringView::npos;
}

String Unescaped(StringView part) {
    String out;
    out.reserve(part.size());
    for (std::size_t i = 0; i < part.size(); ++i) {
        // A lone '~' at the very end has nothing to escape and is kept as it is.
        if (part[i] == u'~' && i + 1 < part.size()) ++i;
        out += part[i];
    }
    return out;
}

}  // namespace

void AppendContextPart(String& out, StringView part) {
    for (char16_t c : part) {
        // Escaping both characters lets Separator() and Unescaped() restore each part exactly,
        // e.g. "a|b" is written "a~|b".
        if (c == u'~' || c == u'|') out += u'~';
        out += c;
    }
}

String ClassContext(StringView qtClass, StringView disambiguation) {
    String out;
    out.reserve(qtClass.size() + 1 + disambiguation.size());
    AppendContextPart(out, qtClass);
    out += u'|';
    AppendContextPart(out, disambiguation);
    return out;
}

std::optional<TClassContextParts> SplitClassContext(StringView context) {
    const std::size_t at = Separator(context);
    // A context with no unescaped '|' gives nullopt.
    if (at == StringView::npos) return std::nullopt;
    return TClassContextParts{Unescaped(context.substr(0, at)), Unescaped(context.substr(at + 1))};
}

std::size_t ClassGroupLength(StringView context) {
    const std::size_t at = Separator(context);
    // The length counts the '|' itself: "QLabel|x" gives 7. "QLabel|" and contexts without a
    // separator give 0.
    return at != StringView::npos && at + 1 < context.size() ? at + 1 : 0;
}

}  // namespace parvox
