// The occurrence parser on any UTF-16 text: it agrees with the platform's delimited-text split
// it stands in for, and its text form of a parsed occurrence parses back to the same values
// whenever the names hold no blank, quote or ":".
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "parvox/LanguageObjects.h"

using namespace parvox;

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
bool Plain(const String& s) {
    for (char16_t c : s) {
        if (c <= u' ' || c == u'"' || c == u':') return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    String text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);

    TStringList parts;
    parts.SetDelimiter(u':');
    parts.SetDelimitedText(text);
    const bool counted = parts.Count() == 2 || parts.Count() == 3;

    try {
        TOccurence o{StringView(text)};
        if (!counted) {
            Check(o.Filename().empty() && o.Line() == 0 && o.Component().empty());
            return 0;
        }
        Check(o.Filename() == parts.Strings(0));
        Check(o.Line() == static_cast<std::uint32_t>(StrToInt(parts.Strings(1))));
        Check(o.Component() == (parts.Count() == 3 ? parts.Strings(2) : String()));
        if (Plain(o.Filename()) && !o.Filename().empty() && Plain(o.Component()) &&
            o.Line() <= 0x7FFFFFFFu) {
            TOccurence back{StringView(o.GetString())};
            Check(back.Filename() == o.Filename() && back.Line() == o.Line() &&
                  back.Component() == o.Component());
        }
    } catch (const EConvertError&) {
        // Only the line part can fail.
        Check(counted);
        bool failed = false;
        try {
            StrToInt(parts.Strings(1));
        } catch (const EConvertError&) {
            failed = true;
        }
        Check(failed);
    }
    return 0;
}
