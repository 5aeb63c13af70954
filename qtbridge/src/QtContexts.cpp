// The contexts a tr() call is looked up under.
#include "QtContexts.h"

#include <QString>
#include <cstring>

namespace parvox::qtbridge::detail {
namespace {

String FromQt(const QString& text) {
    return String(reinterpret_cast<const char16_t*>(text.utf16()),
                  static_cast<std::size_t>(text.size()));
}

// Appends `part` with the two characters that delimit the pair escaped.
void AppendEscaped(String& out, const char* part) {
    if (part == nullptr || *part == '\0') return;
    const String text = FromQt(QString::fromUtf8(part, static_cast<qsizetype>(std::strlen(part))));
    for (char16_t c : text) {
        if (c == u'~' || c == u'|') out += u'~';
        out += c;
    }
}

}  // namespace

String QtContext(const char* qtClass, const char* disambiguation) {
    String out;
    AppendEscaped(out, qtClass);
    out += u'|';
    AppendEscaped(out, disambiguation);
    return out;
}

std::vector<TContextStep> QtLookupSteps(const char* qtClass, const char* disambiguation) {
    std::vector<TContextStep> out;
    out.push_back({QtContext(qtClass, disambiguation)});
    if (disambiguation != nullptr && *disambiguation != '\0') {
        out.push_back({FromQt(QString::fromUtf8(
            disambiguation, static_cast<qsizetype>(std::strlen(disambiguation))))});
        out.push_back({QtContext(qtClass, nullptr)});
    }
    out.push_back({out.back().context, true});
    out.push_back({});
    return out;
}

}  // namespace parvox::qtbridge::detail
