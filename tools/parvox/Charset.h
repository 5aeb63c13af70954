// Text in the charset that an exchange file declares, as UTF-8: the one rule of PO and XLIFF.
// ICU converts; a byte sequence that is not text in the charset is refused, never replaced.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct UConverter;

namespace parvox::tool {

class CharsetDecoder {
public:
    // Raises Exception "the charset 'NAME' is not known" when ICU has no converter by that
    // name (IANA names and their aliases: "ISO-8859-1", "UTF-16LE", "windows-1252",
    // "IBM037", ...).
    explicit CharsetDecoder(std::string_view charset);
    ~CharsetDecoder();
    CharsetDecoder(const CharsetDecoder&) = delete;
    CharsetDecoder& operator=(const CharsetDecoder&) = delete;
    CharsetDecoder(CharsetDecoder&&) = default;
    CharsetDecoder& operator=(CharsetDecoder&&) = default;

    // Name(): ICU's name of the charset ("UTF-8", "ISO-8859-1", ...).
    const char* Name() const;
    bool IsUtf8() const;

    struct Decoded {
        std::string text;       // all of it, or what comes before the first byte sequence
        bool complete = false;  // that is not text in the charset
    };
    // Decode(): `bytes` as UTF-8 text.
    Decoded Decode(std::string_view bytes);

private:
    struct Close {
        void operator()(UConverter* converter) const;
    };
    std::unique_ptr<UConverter, Close> converter_;
};

// DoubtfulCharset(): a remark when `bytes`, which `decoder` decodes, hold non-ASCII text that
// is also well-formed UTF-8: most likely a UTF-8 file with a wrong declaration, whose texts
// the declared charset turns into other characters. Empty when there is nothing to say.
std::string DoubtfulCharset(const CharsetDecoder& decoder, std::string_view bytes);

// LineAfter(): the line (from 1) on which `decoded` text ends: what a report names when the
// bytes after it do not decode.
std::int64_t LineAfter(std::string_view decoded);

}  // namespace parvox::tool
