// The contexts a tr() call is looked up under.
#include "QtContexts.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "parvox/ClassContexts.h"

namespace parvox::qtbridge::detail {
namespace {

String FromQt(const QString& text) {
    return String(reinterpret_cast<const char16_t*>(text.utf16()),
                  static_cast<std::size_t>(text.size()));
}

// Appends `text` (UTF-8) to `out`; ASCII, as class names are, without a conversion.
void AppendUtf8(String& out, const char* text, std::size_t length) {
    const char* end = text + length;
    if (std::all_of(text, end, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.append(text, end);
        return;
    }
    out += FromQt(QString::fromUtf8(text, static_cast<qsizetype>(length)));
}

// Appends `part` (UTF-8) with the two characters that delimit the pair escaped.
void AppendEscaped(String& out, const char* part) {
    if (part == nullptr || *part == '\0') return;
    // Kept per thread, so that a lookup allocates nothing here.
    thread_local String decoded;
    decoded.clear();
    AppendUtf8(decoded, part, std::strlen(part));
    AppendContextPart(out, decoded);
}

void SetContext(TContextStep& step, const char* qtClass, const char* disambiguation, bool group) {
    step.context.clear();
    AppendEscaped(step.context, qtClass);
    step.context += u'|';
    AppendEscaped(step.context, disambiguation);
    step.group = group;
}

}  // namespace

void QtLookupSteps(const char* qtClass, const char* disambiguation,
                   std::vector<TContextStep>& steps) {
    const bool disambiguated = disambiguation != nullptr && *disambiguation != '\0';
    // Assigned in place, so that a vector kept between calls allocates nothing.
    steps.resize(disambiguated ? 5 : 3);
    std::size_t at = 0;
    SetContext(steps[at++], qtClass, disambiguation, false);
    if (disambiguated) {
        steps[at].context.clear();
        AppendUtf8(steps[at].context, disambiguation, std::strlen(disambiguation));
        steps[at++].group = false;
        SetContext(steps[at++], qtClass, nullptr, false);
    }
    SetContext(steps[at++], qtClass, nullptr, true);
    steps[at].context.clear();
    steps[at].group = false;
}

}  // namespace parvox::qtbridge::detail
