#include "XliffFormat.h"

#include <cstdarg>
#include <cstdio>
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
#include "XmlInput.h"

namespace parvox::tool {

namespace {

// What export writes; import reads 1.0 (no namespace), 1.1 and 1.2, which differ in nothing
// it uses.
constexpr const char* kNamespace = "urn:oasis:names:tc:xliff:document:1.2";
constexpr const char* kNamespaces[] = {"urn:oasis:names:tc:xliff:document:1.1", kNamespace};
constexpr const char* kNoteFrom = "parvox";

[[noreturn]] void Fail(const std::string& where, const std::string& message) {
    throw Exception(std::string_view(where + ": " + message));
}

const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}
const xmlChar* X(const std::string& text) {
    return X(text.c_str());
}
const char* Chars(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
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

// libxml2's messages while it lives. Some errors reach libxml2's global handlers, which print
// them with the file's raw bytes around the place, whatever XML_PARSE_NOERROR says: every
// message comes here instead, and the first error is what the reader reports, escaped.
class CaughtErrors {
public:
    CaughtErrors()
        : structured_(xmlStructuredError),
          structuredContext_(xmlStructuredErrorContext),
          generic_(xmlGenericError),
          genericContext_(xmlGenericErrorContext) {
        xmlSetStructuredErrorFunc(this, &CaughtErrors::Structured);
        xmlSetGenericErrorFunc(this, &CaughtErrors::Generic);
    }
    ~CaughtErrors() {
        xmlSetStructuredErrorFunc(structuredContext_, structured_);
        xmlSetGenericErrorFunc(genericContext_, generic_);
    }
    CaughtErrors(const CaughtErrors&) = delete;
    CaughtErrors& operator=(const CaughtErrors&) = delete;

    bool Any() const { return !message_.empty(); }
    std::int64_t Line() const { return line_; }  // 0 when libxml2 gave none
    // The first error's message on one line, printable.
    std::string Message() const { return PrintableUtf8(message_); }

private:
    void Keep(const char* message, std::int64_t line) {
        if (!message_.empty() || message == nullptr) return;
        message_ = message;
        while (!message_.empty() && (message_.back() == '\n' || message_.back() == ' ')) {
            message_.pop_back();
        }
        if (message_.empty()) message_ = "error";
        line_ = line;
    }
    static void Structured(void* self, xmlErrorPtr error) {
        if (error == nullptr || error->level < XML_ERR_ERROR) return;
        static_cast<CaughtErrors*>(self)->Keep(error->message, std::max(0, error->line));
    }
    static void Generic(void* self, const char* format, ...) {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        static_cast<CaughtErrors*>(self)->Keep(text, 0);
    }

    xmlStructuredErrorFunc structured_;
    void* structuredContext_;
    xmlGenericErrorFunc generic_;
    void* genericContext_;
    std::string message_;
    std::int64_t line_ = 0;
};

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

const char* TargetState(const ExchangeUnit& unit) {
    if (unit.target.empty()) return "needs-translation";
    switch (unit.state) {
        case UnitState::Untranslated:
            return "needs-translation";
        case UnitState::Translated:
            return "translated";
        case UnitState::NeedsReview:
            return "needs-review-translation";
        case UnitState::Draft:
            return "new";
    }
    return "needs-translation";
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

// Parse(): the document of UTF-8 `text` (XmlAsUtf8), its declared encoding ignored.
Doc Parse(const std::string& text, const std::string& file) {
    const CaughtErrors errors;
    std::unique_ptr<xmlParserCtxt, ContextFree> context(
        xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size())));
    if (!context) Fail(file, "libxml2 cannot create a parser");
    // No network, no DTD loaded, no entity substituted.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                         XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA |
                                         XML_PARSE_IGNORE_ENC);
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
        if (errors.Any()) Fail(FileLine(file, errors.Line()), errors.Message());
        Fail(file, "not well-formed XML");
    }
    return doc;
}

bool IsXliffNamespace(const xmlNs* ns) {
    if (ns == nullptr) return true;
    for (const char* name : kNamespaces) {
        if (xmlStrcmp(ns->href, X(name)) == 0) return true;
    }
    return false;
}

bool IsXliff(const xmlNode* node, const char* name) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE) return false;
    return xmlStrcmp(node->name, X(name)) == 0 && IsXliffNamespace(node->ns);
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
    // A text marked untranslated is a draft (the translate toolkit writes a fuzzy PO message
    // so), which is not lost silently.
    if (state == "new" || state == "needs-translation") return UnitState::Draft;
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
    // A tool's indentation inside <target>, which tools add whatever xml:space says.
    if (const std::string_view kept = WithoutAddedBlanks(unit.source, unit.target);
        kept.size() != unit.target.size()) {
        unit.padded = !kept.empty();
        unit.target = std::string(kept);
    }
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
            // A PO header, as the translate toolkit carries it, is no text to translate.
            if (Attribute(node, "translate") == "no" ||
                Attribute(node, "restype") == "x-gettext-domain-header") {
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
    const CaughtErrors errors;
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
        const char* state = TargetState(unit);
        out.Start("trans-unit");
        out.Attribute("id", std::to_string(number));
        if (unit.context) out.Attribute("resname", XmlSafe(*unit.context));
        // Tools built on the translate toolkit read a unit that is not approved as fuzzy.
        if (std::string_view(state) == "translated") out.Attribute("approved", "yes");
        out.Attribute("xml:space", "preserve");
        out.Start("source");
        out.Text(unit.source);
        out.End();
        out.Start("target");
        out.Attribute("state", state);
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
    ExchangeCatalogue catalogue;
    const std::string text = XmlAsUtf8(bytes, file, catalogue.notice);
    CheckMarkupBounds(text, file);
    const Doc doc = Parse(text, file);
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const std::string rootLine = FileLine(file, root != nullptr ? Line(root) : 1);
    if (root == nullptr || xmlStrcmp(root->name, X("xliff")) != 0) {
        Fail(rootLine, "the root element is <" +
                           PrintableUtf8(root != nullptr ? Chars(root->name) : "") +
                           ">, not <xliff>: not an XLIFF file");
    }
    if (!IsXliffNamespace(root->ns)) {
        Fail(rootLine, "the root element <xliff> is in the namespace '" +
                           PrintableUtf8(Chars(root->ns->href)) +
                           "', not that of XLIFF 1.0 (none), 1.1 or 1.2");
    }
    const std::string version = Attribute(root, "version");
    if (version != "1.0" && version != "1.1" && version != "1.2") {
        Fail(rootLine,
             "XLIFF version '" + PrintableUtf8(version) + "' is not read (1.0, 1.1 and 1.2 are)");
    }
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
