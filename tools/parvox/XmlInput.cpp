/*
 * Turns the raw bytes of an outside XML file into UTF-8 text and scans that text for markup that
 * libxml2 would read slowly. XmlAsUtf8 picks a charset the way XML does: byte order mark first,
 * then the byte pattern of a leading "<?xml", then the declared encoding, then UTF-8. It hands
 * bytes that are already valid UTF-8 back unchanged, and decodes anything else into the caller's
 * string. CheckMarkupBounds then walks the UTF-8 text once, tracking the line number and a stack
 * of per-element namespace counts, and fails on too many attributes, too many namespaces in scope,
 * or declarations inside the document type.
 */
#include "XmlInput.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "Charset.h"
#include "Errors.h"
#include "Exchange.h"
#include "Printable.h"
#include "Utf8Text.h"

namespace parvox::tool {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The encoding named by an XML declaration at the start of `text` (ASCII as it reads there);
// nothing when there is no declaration or it names none.
std::optional<std::string> DeclaredEncoding(std::string_view text) {
    // The blank required after "<?xml" keeps a processing instruction such as "<?xml-stylesheet"
    // from being read as the declaration, and the size test keeps text[5] in range.
    if (!StartsWith(text, "<?xml") || text.size() < 6 || !IsBlank(text[5])) return std::nullopt;
    // With no "?>", find gives npos and the whole text is searched.
    const std::string_view declaration = text.substr(0, text.find("?>"));
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return std::nullopt;
    // Skips the eight letters of "encoding". For example, `<?xml version="1.0" encoding =
    // 'latin1'?>` steps over the blanks and '=' to the quote and yields "latin1".
    at += 8;
    while (at < declaration.size() && IsBlank(declaration[at])) ++at;
    if (at >= declaration.size() || declaration[at] != '=') return std::nullopt;
    ++at;
    while (at < declaration.size() && IsBlank(declaration[at])) ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) {
        return std::nullopt;
    }
    // The value must close with the same quote character that opened it.
    const size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(declaration.substr(at + 1, end - at - 1));
}

// The declaration's encoding, read through `family` (a charset that spells "<?xml ...?>" as
// the file does), or `fallback`.
std::string EncodingIn(std::string_view bytes, const char* family, const char* fallback) {
    CharsetDecoder decoder(family);
    // Only the first 512 bytes are decoded, which is enough for a declaration at the start. Any
    // incomplete decoding there is ignored, since only the text is used.
    const std::string head = decoder.Decode(bytes.substr(0, 512)).text;
    return DeclaredEncoding(head).value_or(fallback);
}

}  // namespace

std::string_view XmlAsUtf8(std::string_view bytes, const std::string& file, std::string& decoded,
                           std::string& notice) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t signature = 0;
    const char* unicode = ucnv_detectUnicodeSignature(
        bytes.data(), static_cast<int32_t>(std::min<size_t>(bytes.size(), 4)), &signature, &status);
    std::string charset;
    // Only UTF-8, UTF-16 and UTF-32 marks decide the charset; any other signature ICU reports
    // falls through to the byte patterns and the declaration.
    if (unicode != nullptr && (StartsWith(unicode, "UTF-8") || StartsWith(unicode, "UTF-16") ||
                               StartsWith(unicode, "UTF-32"))) {
        // The mark decides; a declaration can only agree with it.
        charset = unicode;
        // The mark is dropped so that neither the decoder nor the returned UTF-8 view contains it.
        bytes.remove_prefix(static_cast<size_t>(signature));
    } else if (StartsWith(bytes, std::string_view("\0\0\0<", 4))) {
        charset = "UTF-32BE";
    } else if (StartsWith(bytes, std::string_view("<\0\0\0", 4))) {
        charset = "UTF-32LE";
    } else if (StartsWith(bytes, std::string_view("\0<\0?", 4))) {
        charset = "UTF-16BE";
    } else if (StartsWith(bytes, std::string_view("<\0?\0", 4))) {
        charset = "UTF-16LE";
    } else if (StartsWith(bytes, "\x4C\x6F\xA7\x94")) {
        // For these four bytes the declaration is read through IBM037, and IBM037 is also used
        // when it names no encoding.
        charset = EncodingIn(bytes, "IBM037", "IBM037");
    } else {
        // The declaration is read straight from the bytes, which suits ASCII-compatible charsets;
        // with no declaration the file is taken as UTF-8.
        charset = DeclaredEncoding(bytes.substr(0, 512)).value_or("UTF-8");
    }
    std::optional<CharsetDecoder> decoder;
    try {
        decoder.emplace(charset);
    } catch (const Exception& e) {
        Fail(FileLine(file, 1), std::string(e.what()) + " (the XML declaration names it)");
    }
    // The line reported is the one after the text that was valid before the bad bytes.
    auto refuse = [&](std::string_view before) {
        Fail(FileLine(file, LineAfter(before)), std::string("bytes that are not ") +
                                                    decoder->Name() +
                                                    " text, the charset the file declares");
    };
    // UTF-8 input is only validated, not copied: the returned view points into `bytes`, and
    // `decoded` and `notice` are left as they were.
    if (decoder->IsUtf8()) {
        const size_t valid = Utf8Prefix(bytes);
        if (valid != bytes.size()) refuse(bytes.substr(0, valid));
        return bytes;
    }
    notice = DoubtfulCharset(*decoder, bytes);
    CharsetDecoder::Decoded result = decoder->Decode(bytes);
    if (!result.complete) refuse(result.text);
    // From here the returned view points into `decoded`, so the caller must keep that string alive
    // and unchanged while using the text.
    decoded = std::move(result.text);
    return decoded;
}

void CheckMarkupBounds(std::string_view text, const std::string& file) {
    // The sum of all entries always equals inScope, so closing an element can subtract exactly
    // what its start tag added.
    std::vector<std::int64_t> scopes;  // the namespace declarations of each open element
    std::int64_t inScope = 0;
    std::int64_t line = 1;
    size_t i = 0;
    const size_t n = text.size();
    // Counts the newlines passed between i and stop, so `line` always describes position i. It
    // relies on stop being at or after i.
    auto moveTo = [&](size_t stop) {
        line += std::count(text.begin() + static_cast<std::ptrdiff_t>(i),
                           text.begin() + static_cast<std::ptrdiff_t>(stop), '\n');
        i = stop;
    };
    auto skipPast = [&](std::string_view end) {
        const size_t at = text.find(end, i);
        // An unterminated construct consumes the rest of the text.
        moveTo(at == std::string_view::npos ? n : at + end.size());
    };
    while (i < n) {
        const size_t open = text.find('<', i);
        // Text after the last '<' holds no markup and is not scanned.
        if (open == std::string_view::npos) break;
        moveTo(open);
        const std::string_view rest = text.substr(i);
        if (StartsWith(rest, "<!--")) {
            // Searching for "-->" only after "<!--" keeps "<!-->" from counting as a finished
            // comment, because its own "-->" begins at the second dash.
            moveTo(i + 4);
            skipPast("-->");
        } else if (StartsWith(rest, "<![CDATA[")) {
            skipPast("]]>");
        } else if (StartsWith(rest, "<?")) {
            skipPast("?>");
        } else if (StartsWith(rest, "<!")) {
            // The document type: to its '>', past quoted literals. A declaration in its
            // internal subset is refused: entities could expand without bound, and XLIFF needs
            // none.
            int depth = 0;
            char quote = 0;
            size_t j = i + 2;
            // Brackets track the internal subset, so a '>' inside it does not end the document
            // type, and quoted literals are skipped whole.
            for (; j < n; ++j) {
                const char c = text[j];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                } else if (c == '<' && depth > 0 && StartsWith(text.substr(j), "<!") &&
                           !StartsWith(text.substr(j), "<!--")) {
                    moveTo(j);
                    Fail(FileLine(file, line),
                         "a declaration in the document type; XLIFF needs none, and entities "
                         "are not read");
                }
            }
            // j equals n when no closing '>' was found, so the move is clamped to the end.
            moveTo(std::min(j + 1, n));
        } else if (StartsWith(rest, "</")) {
            // End tags are not matched by name: each one pops the innermost start tag's count, and
            // an end tag with nothing open changes nothing.
            skipPast(">");
            if (!scopes.empty()) {
                inScope -= scopes.back();
                scopes.pop_back();
            }
        } else {
            // Taken before moving past the tag, because a start tag can span several lines.
            const std::int64_t tagLine = line;
            std::int64_t equals = 0, namespaces = 0;
            // Starting with '<' means an element whose name begins with "xmlns" is not counted as
            // a declaration. A closing quote becomes `previous` so that `a="x"xmlns="y"` still
            // counts.
            char quote = 0, previous = '<';
            bool empty = false;
            size_t j = i + 1;
            for (; j < n; ++j) {
                const char c = text[j];
                if (quote != 0) {
                    if (c == quote) {
                        quote = 0;
                        previous = c;
                    }
                    continue;
                }
                if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    // Each '=' outside quotes counts as one attribute, namespace declarations
                    // included. For example, `<x xmlns="a" xmlns:p="b" id="c">` gives equals 3 and
                    // namespaces 2.
                    ++equals;
                } else if (c == '>') {
                    empty = previous == '/';
                    break;
                } else if ((IsBlank(previous) || previous == '"' || previous == '\'') &&
                           StartsWith(text.substr(j), "xmlns") &&
                           (j + 5 == n || text[j + 5] == ':' || text[j + 5] == '=' ||
                            IsBlank(text[j + 5]))) {
                    ++namespaces;
                }
                previous = c;
            }
            moveTo(std::min(j + 1, n));
            if (equals > kMaxAttributesPerElement) {
                Fail(FileLine(file, tagLine),
                     "an element with more than " + std::to_string(kMaxAttributesPerElement) +
                         " attributes, which would take quadratic time to read, so the file is "
                         "refused");
            }
            // A "/>" tag closes at once, so its declarations are never added to the scope.
            if (empty) continue;
            scopes.push_back(namespaces);
            inScope += namespaces;
            if (inScope > kMaxNamespacesInScope) {
                Fail(FileLine(file, tagLine),
                     "more than " + std::to_string(kMaxNamespacesInScope) +
                         " namespace declarations in scope, which would take libxml2 time "
                         "growing with their number for every name, so the file is refused");
            }
        }
    }
}

}  // namespace parvox::tool
