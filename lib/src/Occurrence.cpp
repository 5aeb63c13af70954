#include <array>

#include "parvox/Project.h"

namespace parvox {

PARVOX_CLASS_INFO(TOccurence, TObject)

namespace {

bool IsBlankUnit(char16_t c) {
    return c >= 0x0001 && c <= 0x0020;
}

}  // namespace

// Splits the text form the way a string list with ":" as delimiter splits its delimited text
// (blanks separate parts too, double quotes protect them), without building a string list
// for every occurrence line the reader meets. Only the count and the first three parts
// matter.
TOccurence::TOccurence(StringView text) {
    const size_t zero = text.find(u'\0');
    const size_t n = zero == StringView::npos ? text.size() : zero;
    std::array<String, 3> parts;
    int count = 0;
    auto add = [&](String part) {
        if (count < 3) parts[static_cast<size_t>(count)] = std::move(part);
        ++count;
    };

    size_t p = 0;
    auto skipBlanks = [&] {
        while (p < n && IsBlankUnit(text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        if (text[p] == u'"') {
            String part;
            ++p;
            while (p < n) {
                if (text[p] == u'"') {
                    if (p + 1 < n && text[p + 1] == u'"') {
                        part += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                part += text[p++];
            }
            add(std::move(part));
        } else {
            const size_t start = p;
            while (p < n && text[p] != u':' && text[p] > u' ') ++p;
            add(String(text.substr(start, p - start)));
        }
        skipBlanks();
        if (p < n && text[p] == u':') {
            if (p + 1 == n) add(String());
            ++p;
            skipBlanks();
        }
    }

    if (count != 2 && count != 3) return;
    // The line is read as a signed number and kept as its 32 bits: "-1" is 4294967295.
    FLine = static_cast<std::uint32_t>(StrToInt(parts[1]));
    FFilename = std::move(parts[0]);
    if (count == 3) FComponent = std::move(parts[2]);
}

std::unique_ptr<TOccurence> TOccurence::Clone() const {
    return std::make_unique<TOccurence>(FFilename, FLine, FComponent);
}

String TOccurence::GetString() const {
    String text = FFilename;
    text += u':';
    text += UIntToStr(FLine);
    if (!FComponent.empty()) {
        text += u':';
        text += FComponent;
    }
    return text;
}

bool TOccurenceList::ContainsFile(StringView filename) const {
    for (const TOccurence* occurrence : *this) {
        if (SameTextAscii(occurrence->Filename(), filename)) return true;
    }
    return false;
}

bool TOccurenceList::ContainsFileFrom(const TStringList& files) const {
    for (int i = 0; i < files.Count(); ++i) {
        if (ContainsFile(files.Strings(i))) return true;
    }
    return false;
}

String TOccurenceList::GetText() const {
    String text;
    for (const TOccurence* occurrence : *this) {
        text += occurrence->GetString();
        text += u"\r\n";
    }
    return TrimControl(text);
}

}  // namespace parvox
