#include "XliffFormat.h"

#include <memory>
#include <vector>

#include <libxml/SAX2.h>
#include <libxml/chvalid.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include "Printable.h"
#include "Utf8Text.h"

namespace parvox::tool {

namespace {

constexpr const char* kNamespace = "urn:oasis:names:tc:xliff:document:1.2";
constexpr const char* kNoteFrom = "parvox";
// See ReadXliff(): '=' between two '<' bound the attributes of an element.
constexpr std::int64_t kMaxEqualsPerTag = 256;

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw Exception(std::string_view(where + ": " + message));
}

const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}
const xmlChar* X(const std::string& text) {
    return X(text.c_str());
}

// A character XML 1.0 can carry, by libxml2's own table.
bool IsXmlChar(UChar32 c) {
    return c >= 0 && xmlIsCharQ(static_cast<unsigned int>(c));
}

// The first character of UTF-8 `text` that XML 1.0 cannot carry; -1 when there is none.
UChar32 FirstNonXmlChar(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const UChar32 c = NextChar(text, i);
        if (c < 0 || !IsXmlChar(c)) return c < 0 ? 0xFFFD : c;
    }
    return -1;
}

// Text that only informs (names, occurrences): what XML cannot carry becomes U+FFFD.
std::string XmlSafe(std::string_view text) {
    if (FirstNonXmlChar(text) < 0) return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const UChar32 c = NextChar(text, i);
        if (c >= 0 && IsXmlChar(c)) {
            out.append(text.substr(start, i - start));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

std::string OccurrenceText(const ExchangeOccurrence& occurrence) {
    std::string out = occurrence.file + ":" + std::to_string(occurrence.line);
    if (!occurrence.component.empty()) out += ":" + occurrence.component;
    return out;
}

struct WriterFree {
    void operator()(xmlTextWriterPtr writer) const { xmlFreeTextWriter(writer); }
};
struct BufferFree {
    void operator()(xmlBufferPtr buffer) const { xmlBufferFree(buffer); }
};

// Writes through libxml2's writer, turning its failures (memory) into one exception.
class Writer {
public:
    Writer() : buffer_(xmlBufferCreate()) {
        if (buffer_) writer_.reset(xmlNewTextWriterMemory(buffer_.get(), 0));
        if (!writer_) Fail("parvox", "libxml2 cannot create a writer");
        xmlTextWriterSetIndent(writer_.get(), 1);
        xmlTextWriterSetIndentString(writer_.get(), X("  "));
    }
    void Check(int result) {
        if (result < 0) Fail("parvox", "libxml2 cannot write the XLIFF text");
    }
    void Start(const char* name) { Check(xmlTextWriterStartElement(writer_.get(), X(name))); }
    void End() { Check(xmlTextWriterEndElement(writer_.get())); }
    void Attribute(const char* name, const std::string& value) {
        Check(xmlTextWriterWriteAttribute(writer_.get(), X(name), X(value)));
    }
    void Text(const std::string& text) { Check(xmlTextWriterWriteString(writer_.get(), X(text))); }
    xmlTextWriterPtr get() { return writer_.get(); }

    std::string Finish() {
        Check(xmlTextWriterEndDocument(writer_.get()));
        writer_.reset();  // flushes into the buffer
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_.get())),
                           static_cast<size_t>(xmlBufferLength(buffer_.get())));
    }

private:
    std::unique_ptr<xmlBuffer, BufferFree> buffer_;
    std::unique_ptr<xmlTextWriter, WriterFree> writer_;
};

void CheckCarried(const std::string& text, size_t number, const ExchangeUnit& unit) {
    const UChar32 c = FirstNonXmlChar(text);
    if (c < 0) return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    Fail("entry " + std::to_string(number) + " '" + PrintableUtf8(unit.source.substr(0, 80)) + "'",
         std::string(&text == &unit.target ? "its translation holds " : "it holds ") + code +
             ", which XML 1.0 cannot carry");
}

// ---- Reading

struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;
struct ContextFree {
    void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};

// Set by the declaration handlers when they stop the parser; reached through the context.
struct Refusal {
    std::int64_t line = 0;
};

void Refuse(void* context) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    auto* refusal = static_cast<Refusal*>(parser->_private);
    if (refusal->line == 0)
        refusal->line = std::max<std::int64_t>(1, xmlSAX2GetLineNumber(context));
    xmlStopParser(parser);
}
void RefuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    Refuse(context);
}
void RefuseAttributeList(void* context, const xmlChar*, const xmlChar*, int, int, const xmlChar*,
                         xmlEnumerationPtr values) {
    xmlFreeEnumeration(values);  // the handler owns them
    Refuse(context);
}
void RefuseElement(void* context, const xmlChar*, int, xmlElementContentPtr) {
    Refuse(context);
}
void RefuseNotation(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    Refuse(context);
}
void RefuseUnparsed(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
    Refuse(context);
}

// libxml2 2.9 checks each attribute of an element against all before it. Attribute values
// hold no '<', so the '=' between two '<' bound an element's attributes (and xmlns
// declarations); text with many '=' between two elements is refused with them.
void CheckAttributeBound(std::string_view bytes, const std::string& file) {
    std::int64_t line = 1, tagLine = 1, equals = 0;
    for (char c : bytes) {
        if (c == '\n') {
            ++line;
        } else if (c == '<') {
            equals = 0;
            tagLine = line;
        } else if (c == '=' && ++equals > kMaxEqualsPerTag) {
            Fail(FileLine(file, tagLine),
                 "more than " + std::to_string(kMaxEqualsPerTag) +
                     " '=' between two '<': an element with that many attributes would take "
                     "quadratic time to read, so the file is refused");
        }
    }
}

Doc Parse(std::string_view bytes, const std::string& file) {
    std::unique_ptr<xmlParserCtxt, ContextFree> context(
        xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size())));
    if (!context) Fail(file, "libxml2 cannot create a parser");
    // No network, no DTD loaded, no entity substituted; errors are taken from the context
    // rather than printed.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                         XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA);
    Refusal refusal;
    context->_private = &refusal;
    context->sax->entityDecl = RefuseEntity;
    context->sax->attributeDecl = RefuseAttributeList;
    context->sax->elementDecl = RefuseElement;
    context->sax->notationDecl = RefuseNotation;
    context->sax->unparsedEntityDecl = RefuseUnparsed;
    xmlParseDocument(context.get());
    Doc doc(context->myDoc);
    context->myDoc = nullptr;
    if (refusal.line > 0) {
        Fail(FileLine(file, refusal.line),
             "a declaration in the document type; XLIFF needs none, and entities are not read");
    }
    if (!context->wellFormed || !doc) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        std::string where = file;
        std::string message = "not well-formed XML";
        if (error != nullptr) {
            where = FileLine(file, error->line);
            if (error->message != nullptr) {
                message = error->message;
                while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
                    message.pop_back();
                }
            }
        }
        Fail(where, PrintableUtf8(message));
    }
    return doc;
}

bool IsXliff(const xmlNode* node, const char* name) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE) return false;
    if (xmlStrcmp(node->name, X(name)) != 0) return false;
    return node->ns == nullptr || xmlStrcmp(node->ns->href, X(kNamespace)) == 0;
}

// An attribute without a namespace; empty when missing.
std::string Attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetNoNsProp(node, X(name));
    if (value == nullptr) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

bool HasAttribute(const xmlNode* node, const char* name) {
    return xmlHasNsProp(node, X(name), nullptr) != nullptr;
}

const xmlNode* Child(const xmlNode* node, const char* name) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (IsXliff(child, name)) return child;
    }
    return nullptr;
}

// The text of an element's children; `markup` set when an element is among them.
std::string Text(const xmlNode* node, bool& markup) {
    std::string out;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            if (child->content != nullptr) out += reinterpret_cast<const char*>(child->content);
        } else if (child->type == XML_ELEMENT_NODE || child->type == XML_ENTITY_REF_NODE) {
            markup = true;
        }
    }
    return out;
}

std::int64_t Line(const xmlNode* node) {
    return std::max<std::int64_t>(0, xmlGetLineNo(node));
}

UnitState State(const xmlNode* target, const std::string& text) {
    if (target == nullptr || text.empty()) return UnitState::Untranslated;
    if (!HasAttribute(target, "state")) return UnitState::Translated;
    const std::string state = Attribute(target, "state");
    if (state == "translated" || state == "final" || state == "signed-off") {
        return UnitState::Translated;
    }
    if (state == "new" || state == "needs-translation") return UnitState::Untranslated;
    return UnitState::NeedsReview;
}

ExchangeUnit ReadUnit(const xmlNode* node, const std::string& file) {
    ExchangeUnit unit;
    unit.line = Line(node);
    const xmlNode* source = Child(node, "source");
    if (source == nullptr) Fail(FileLine(file, unit.line), "a trans-unit without a source");
    unit.source = Text(source, unit.markup);
    const xmlNode* target = Child(node, "target");
    if (target != nullptr) unit.target = Text(target, unit.markup);
    unit.state = State(target, unit.target);
    const std::string resname = Attribute(node, "resname");
    if (DuplicateOrdinal(resname)) unit.context = resname;
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (!IsXliff(child, "note") || Attribute(child, "from") != kNoteFrom) continue;
        bool markup = false;
        const std::string text = Text(child, markup);
        try {
            const TOccurence occurrence{StringView(FromUtf8(text))};
            unit.occurrences.push_back(
                {ToUtf8(occurrence.Filename()), occurrence.Line(), ToUtf8(occurrence.Component())});
        } catch (const EConvertError&) {
            // A note that names no place is a note.
        }
    }
    return unit;
}

// The units under a <body>, groups walked in document order with a stack of their own.
void ReadBody(const xmlNode* body, const std::string& file, ExchangeCatalogue& catalogue) {
    std::vector<const xmlNode*> next{body->children};
    while (!next.empty()) {
        const xmlNode* node = next.back();
        if (node == nullptr) {
            next.pop_back();
            continue;
        }
        next.back() = node->next;
        if (IsXliff(node, "trans-unit")) {
            if (Attribute(node, "translate") == "no") {
                ++catalogue.ignored;
                continue;
            }
            catalogue.units.push_back(ReadUnit(node, file));
        } else if (IsXliff(node, "group")) {
            if (Attribute(node, "restype") == "x-gettext-plurals") {
                // One message with plural forms: named by its first unit's source.
                ExchangeUnit unit;
                unit.line = Line(node);
                unit.plural = true;
                for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
                    if (IsXliff(child, "trans-unit")) {
                        if (const xmlNode* source = Child(child, "source")) {
                            bool markup = false;
                            unit.source = Text(source, markup);
                        }
                        break;
                    }
                }
                catalogue.units.push_back(std::move(unit));
                continue;
            }
            next.push_back(node->children);
        }
    }
}

}  // namespace

std::string WriteXliff(const ExchangeCatalogue& catalogue) {
    Writer out;
    out.Check(xmlTextWriterStartDocument(out.get(), "1.0", "UTF-8", nullptr));
    out.Start("xliff");
    out.Attribute("version", "1.2");
    out.Attribute("xmlns", kNamespace);
    out.Start("file");
    out.Attribute("original", XmlSafe(catalogue.projectName));
    out.Attribute("source-language", XmlSafe(catalogue.sourceLanguage));
    out.Attribute("target-language", XmlSafe(catalogue.targetLanguage));
    out.Attribute("datatype", "plaintext");
    out.Start("body");
    size_t number = 0;
    for (const ExchangeUnit& unit : catalogue.units) {
        ++number;
        CheckCarried(unit.source, number, unit);
        CheckCarried(unit.target, number, unit);
        out.Start("trans-unit");
        out.Attribute("id", std::to_string(number));
        if (unit.context) out.Attribute("resname", XmlSafe(*unit.context));
        out.Attribute("xml:space", "preserve");
        out.Start("source");
        out.Text(unit.source);
        out.End();
        out.Start("target");
        out.Attribute("state", unit.target.empty() || unit.state == UnitState::Untranslated
                                   ? "needs-translation"
                               : unit.state == UnitState::NeedsReview ? "needs-review-translation"
                                                                      : "translated");
        out.Text(unit.target);
        out.End();
        for (const ExchangeOccurrence& occurrence : unit.occurrences) {
            out.Start("note");
            out.Attribute("from", kNoteFrom);
            out.Text(XmlSafe(OccurrenceText(occurrence)));
            out.End();
        }
        out.End();
    }
    out.End();
    out.End();
    out.End();
    return out.Finish();
}

ExchangeCatalogue ReadXliff(std::string_view bytes, const std::string& file) {
    CheckExchangeSize(bytes, file);
    CheckAttributeBound(bytes, file);
    const Doc doc = Parse(bytes, file);
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!IsXliff(root, "xliff")) {
        Fail(FileLine(file, root != nullptr ? Line(root) : 1),
             "the root element is not <xliff> of XLIFF 1.2");
    }
    const std::string version = Attribute(root, "version");
    if (version.rfind("1.", 0) != 0) {
        Fail(FileLine(file, Line(root)),
             "XLIFF version '" + PrintableUtf8(version) + "' is not read (1.2 is)");
    }
    ExchangeCatalogue catalogue;
    bool first = true;
    for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
        if (!IsXliff(node, "file")) continue;
        const std::string source = Attribute(node, "source-language");
        const std::string target = Attribute(node, "target-language");
        if (first) {
            catalogue.sourceLanguage = source;
            catalogue.targetLanguage = target;
            catalogue.languageLine = Line(node);
            catalogue.projectName = Attribute(node, "original");
            first = false;
        } else if (source != catalogue.sourceLanguage || target != catalogue.targetLanguage) {
            Fail(FileLine(file, Line(node)), "this <file> names other languages than the first");
        }
        if (const xmlNode* body = Child(node, "body")) ReadBody(body, file, catalogue);
    }
    if (first) Fail(FileLine(file, Line(root)), "no <file> element");
    return catalogue;
}

}  // namespace parvox::tool
