#include "Charset.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>

#include "Printable.h"
#include "Utf8Text.h"
#include "parvox/SysUtils.h"

namespace parvox::tool {

void CharsetDecoder::Close::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

CharsetDecoder::CharsetDecoder(std::string_view charset) {
    const std::string name(charset);
    UErrorCode status = U_ZERO_ERROR;
    converter_.reset(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !converter_) {
        throw Exception(std::string_view("the charset '" + PrintableUtf8(name) + "' is not known"));
    }
    status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
}

CharsetDecoder::~CharsetDecoder() = default;

const char* CharsetDecoder::Name() const {
    UErrorCode status = U_ZERO_ERROR;
    return ucnv_getName(converter_.get(), &status);
}

bool CharsetDecoder::IsUtf8() const {
    return std::string_view(Name()) == "UTF-8";
}

CharsetDecoder::Decoded CharsetDecoder::Decode(std::string_view bytes) {
    Decoded out;
    if (IsUtf8()) {
        // One decoder of UTF-8 in the tool: the same bytes are text everywhere.
        const size_t valid = Utf8Prefix(bytes);
        out.text.assign(bytes.substr(0, valid));
        out.complete = valid == bytes.size();
        return out;
    }
    ucnv_reset(converter_.get());
    out.text.reserve(bytes.size());
    const char* source = bytes.data();
    const char* const end = source + bytes.size();
    UChar buffer[1 << 14];
    String pending;  // a lead surrogate whose trail the next chunk brings
    for (;;) {
        UChar* target = buffer;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter_.get(), &target, buffer + std::size(buffer), &source, end, nullptr,
                       true, &status);
        pending.append(reinterpret_cast<const char16_t*>(buffer),
                       static_cast<size_t>(target - buffer));
        // ICU's UTF-16 and UTF-32 converters pass unpaired surrogates on, which are no text.
        const bool last = status != U_BUFFER_OVERFLOW_ERROR;
        size_t whole = 0;
        while (whole < pending.size()) {
            const char16_t c = pending[whole];
            if (U16_IS_LEAD(c) && whole + 1 < pending.size() && U16_IS_TRAIL(pending[whole + 1])) {
                whole += 2;
            } else if (U16_IS_SURROGATE(c)) {
                break;
            } else {
                ++whole;
            }
        }
        out.text += ToUtf8(StringView(pending).substr(0, whole));
        pending.erase(0, whole);
        const bool unpaired = !pending.empty() && (last || pending.size() > 1);
        if (!last && !unpaired) continue;
        out.complete = U_SUCCESS(status) && !unpaired;
        return out;
    }
}

std::string DoubtfulCharset(const CharsetDecoder& decoder, std::string_view bytes) {
    if (decoder.IsUtf8()) return {};
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !IsUtf8(bytes)) return {};
    return std::string("it declares the charset ") + decoder.Name() +
           ", but its text is well-formed UTF-8 too: read as " + decoder.Name() +
           ", as declared (if its texts look wrong, correct the declaration)";
}

std::int64_t LineAfter(std::string_view decoded) {
    return 1 + static_cast<std::int64_t>(std::count(decoded.begin(), decoded.end(), '\n'));
}

}  // namespace parvox::tool
