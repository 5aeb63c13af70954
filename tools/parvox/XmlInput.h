// What libxml2 is given of an XML file from outside: its text decoded to UTF-8 from the charset
// it declares, and checked first for the shapes that libxml2 reads in more than linear time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parvox::tool {

// libxml2 2.9 checks each attribute of an element against all before it.
constexpr std::int64_t kMaxAttributesPerElement = 256;
// libxml2 searches the namespace declarations in scope for each prefixed (or unprefixed)
// name; real files declare a handful.
constexpr std::int64_t kMaxNamespacesInScope = 100;

// XmlAsUtf8(): `bytes` as UTF-8, from the charset that XML finds: a byte order mark; else
// "<?xml" as UTF-32, UTF-16 or EBCDIC bytes; else the XML declaration's encoding; else UTF-8.
// Raises Exception naming `file` (and the line) for a charset that ICU does not know and for
// bytes that are not text in the charset. The text is `bytes` themselves when they are UTF-8
// already, else held in `decoded`; `notice` gets DoubtfulCharset()'s remark.
std::string_view XmlAsUtf8(std::string_view bytes, const std::string& file, std::string& decoded,
                           std::string& notice);

// CheckMarkupBounds(): raises Exception naming `file` and the line of the start tag when an
// element has more than kMaxAttributesPerElement attributes (namespace declarations
// included), or more than kMaxNamespacesInScope namespace declarations are in scope; and the
// line of the declaration when the document type declares anything (an entity, an element,
// an attribute list, a notation). Text, comments, CDATA sections and processing instructions
// count for nothing.
// One pass; memory: a number per open element.
void CheckMarkupBounds(std::string_view utf8, const std::string& file);

}  // namespace parvox::tool
