#include "XliffFormat.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <libxml/chvalid.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>

#include "Errors.h"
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
// The context types and group kinds of gettext's and Qt's tools.
constexpr const char* kMessageContext = "x-gettext-msgctxt";
constexpr const char* kPluralGroup = "x-gettext-plurals";
constexpr const char* kQtClassGroup = "x-trolltech-linguist-context";
constexpr const char* kHeaderUnit = "x-gettext-domain-header";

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
    Fail("entry " + std::to_string(number) + " " + ExcerptUtf8(unit.source),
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

struct ReaderFree {
    void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};
using Reader = std::unique_ptr<xmlTextReader, ReaderFree>;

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

// The x-gettext-msgctxt context of a trans-unit (Qt's disambiguation, or a PO msgctxt);
// nothing when it has none.
std::optional<std::string> MessageContext(const xmlNode* node) {
    for (const xmlNode* group = node->children; group != nullptr; group = group->next) {
        if (!IsXliff(group, "context-group")) continue;
        for (const xmlNode* context = group->children; context != nullptr;
             context = context->next) {
            if (IsXliff(context, "context") &&
                Attribute(context, "context-type") == kMessageContext) {
                bool markup = false;
                return Text(context, markup);
            }
        }
    }
    return std::nullopt;
}

// The unit's context: in a group for a Qt class, the class and the disambiguation as Qt's
// tools join them in PO; else its x-gettext-msgctxt, or a duplicate's resname.
std::optional<std::string> UnitContext(const xmlNode* node, const std::string* qtClass) {
    const std::optional<std::string> context = MessageContext(node);
    if (qtClass != nullptr) return QtContext(*qtClass, context.value_or(std::string()));
    if (context) return context;
    const std::string resname = Attribute(node, "resname");
    if (DuplicateOrdinal(resname)) return resname;
    return std::nullopt;
}

ExchangeUnit ReadUnit(const xmlNode* node, const std::string& file, const std::string* qtClass) {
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
    unit.context = UnitContext(node, qtClass);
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

// A plural message: its first unit's source, context and places, the second's source as the
// plural source, each unit's target as a form, and the state of the first form translated (an
// empty form says nothing of the others).
ExchangeUnit PluralUnit(const xmlNode* group, const std::string& file, const std::string* qtClass) {
    ExchangeUnit unit;
    bool first = true;
    bool any = false;
    UnitState state = UnitState::Untranslated;
    for (const xmlNode* child = group->children; child != nullptr; child = child->next) {
        if (!IsXliff(child, "trans-unit")) continue;
        ExchangeUnit form = ReadUnit(child, file, qtClass);
        if (first) {
            unit = form;
            unit.target.clear();
            unit.pluralSource = form.source;
            unit.plural = true;
            first = false;
        } else if (unit.forms.size() == 1) {
            unit.pluralSource = form.source;
        }
        unit.markup = unit.markup || form.markup;
        unit.padded = unit.padded || form.padded;
        if (!any && !form.target.empty()) state = form.state;
        any = any || !form.target.empty();
        unit.forms.push_back(std::move(form.target));
    }
    unit.line = Line(group);
    unit.plural = true;
    unit.state = state;
    return unit;
}

void CheckRoot(const xmlNode* root, const std::string& file) {
    const std::string where = FileLine(file, Line(root));
    if (xmlStrcmp(root->name, X("xliff")) != 0) {
        Fail(where, "the root element is <" + PrintableUtf8(Chars(root->name)) +
                        ">, not <xliff>: not an XLIFF file");
    }
    if (!IsXliffNamespace(root->ns)) {
        Fail(where, "the root element <xliff> is in the namespace '" +
                        PrintableUtf8(Chars(root->ns->href)) +
                        "', not that of XLIFF 1.0 (none), 1.1 or 1.2");
    }
    const std::string version = Attribute(root, "version");
    if (version != "1.0" && version != "1.1" && version != "1.2") {
        Fail(where,
             "XLIFF version '" + PrintableUtf8(version) + "' is not read (1.0, 1.1 and 1.2 are)");
    }
}

// Reads the elements of an XLIFF document as libxml2's reader streams them: only the unit
// being read is held as a tree, so memory follows the units taken, not the file's markup.
class XliffReader {
public:
    XliffReader(const std::string& file, ExchangeCatalogue& catalogue)
        : file_(file), catalogue_(catalogue) {}

    // Element(): takes `node`, the start of an element at `depth`; true when its content is
    // to be skipped (read whole, or of no interest).
    bool Element(xmlTextReaderPtr reader, const xmlNode* node, size_t depth) {
        path_.resize(depth);
        std::optional<std::string> className;
        const Kind parent = depth == 0 ? Kind::Document : path_.back();
        Kind kind = Kind::Other;
        if (parent == Kind::Document) {
            CheckRoot(node, file_);
            kind = Kind::Xliff;
        } else if (parent == Kind::Xliff && IsXliff(node, "file")) {
            File(node);
            kind = Kind::File;
        } else if (parent == Kind::File && IsXliff(node, "body")) {
            kind = Kind::Body;
        } else if ((parent == Kind::Body || parent == Kind::Group) &&
                   (IsXliff(node, "trans-unit") || IsXliff(node, "group"))) {
            if (IsXliff(node, "group") && Attribute(node, "restype") != kPluralGroup) {
                kind = Kind::Group;
                if (Attribute(node, "restype") == kQtClassGroup) {
                    className = Attribute(node, "resname");
                }
            } else {
                Unit(xmlTextReaderExpand(reader));
                return true;
            }
        }
        path_.push_back(kind);
        classes_.resize(depth);
        classes_.push_back(std::move(className));
        return kind == Kind::Other;
    }

    void Finish(std::int64_t rootLine) {
        if (!seenFile_) Fail(FileLine(file_, rootLine), "no <file> element");
    }

private:
    enum class Kind { Document, Xliff, File, Body, Group, Other };

    void File(const xmlNode* node) {
        const std::string source = Attribute(node, "source-language");
        const std::string target = Attribute(node, "target-language");
        if (!seenFile_) {
            catalogue_.sourceLanguage = source;
            catalogue_.targetLanguage = target;
            catalogue_.languageLine = Line(node);
            catalogue_.projectName = Attribute(node, "original");
            seenFile_ = true;
        } else if (source != catalogue_.sourceLanguage || target != catalogue_.targetLanguage) {
            Fail(FileLine(file_, Line(node)), "this <file> names other languages than the first");
        }
    }

    void HeaderUnit(const xmlNode* node) {
        const xmlNode* text = Child(node, "target");
        if (text == nullptr) text = Child(node, "source");
        if (text == nullptr || !catalogue_.pluralForms.empty()) return;
        bool markup = false;
        const std::string header = Text(text, markup);
        constexpr std::string_view kField = "Plural-Forms:";
        for (size_t at = 0; at < header.size();) {
            const size_t end = std::min(header.find('\n', at), header.size());
            const std::string_view line = std::string_view(header).substr(at, end - at);
            if (line.substr(0, kField.size()) == kField) {
                const size_t begin = line.find_first_not_of(" \t", kField.size());
                if (begin != std::string_view::npos) {
                    catalogue_.pluralForms = std::string(line.substr(begin));
                    catalogue_.pluralFormsLine = Line(node);
                }
                return;
            }
            at = end + 1;
        }
    }

    // A trans-unit or a group of plural forms, read whole.
    void Unit(const xmlNode* node) {
        if (node == nullptr) return;  // the reader failed; its error is reported
        const std::string* qtClass = nullptr;
        for (size_t d = classes_.size(); d-- > 0;) {
            if (classes_[d]) {
                qtClass = &*classes_[d];
                break;
            }
        }
        if (IsXliff(node, "group")) {
            catalogue_.units.push_back(PluralUnit(node, file_, qtClass));
        } else if (Attribute(node, "restype") == kHeaderUnit) {
            // A PO header, as the translate toolkit carries it, is no text to translate, and
            // not obsolete either; its Plural-Forms numbers the forms of the plural groups.
            HeaderUnit(node);
        } else if (Attribute(node, "translate") == "no") {
            ++catalogue_.ignored;
        } else {
            catalogue_.units.push_back(ReadUnit(node, file_, qtClass));
        }
    }

    const std::string& file_;
    ExchangeCatalogue& catalogue_;
    std::vector<Kind> path_;  // of the open elements
    // Per open element, the class of a Qt class group.
    std::vector<std::optional<std::string>> classes_;
    bool seenFile_ = false;
};

// WriteUnit(): a trans-unit of `unit` with `source` and `target`, its places as notes when
// `places`.
void WriteUnit(Writer& out, const ExchangeUnit& unit, const std::string& id,
               const std::string& source, const std::string& target, bool places) {
    ExchangeUnit shown = unit;
    shown.target = target;
    const char* state = TargetState(shown);
    out.Start("trans-unit");
    out.Attribute("id", id);
    if (unit.context) out.Attribute("resname", XmlSafe(*unit.context));
    // Tools built on the translate toolkit read a unit that is not approved as fuzzy.
    if (std::string_view(state) == "translated") out.Attribute("approved", "yes");
    out.Attribute("xml:space", "preserve");
    out.Start("source");
    out.Text(source);
    out.End();
    out.Start("target");
    out.Attribute("state", state);
    out.Text(target);
    out.End();
    // A real context (not a duplicate's) as gettext's and Qt's tools carry msgctxt.
    if (unit.context && !DuplicateOrdinal(*unit.context)) {
        out.Start("context-group");
        out.Attribute("purpose", "information");
        out.Start("context");
        out.Attribute("context-type", kMessageContext);
        out.Text(*unit.context);
        out.End();
        out.End();
    }
    if (places) {
        for (const ExchangeOccurrence& occurrence : unit.occurrences) {
            out.Start("note");
            out.Attribute("from", kNoteFrom);
            out.Text(XmlSafe(OccurrenceText(occurrence)));
            out.End();
        }
    }
    out.End();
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
    // Tools built on the translate toolkit read plural groups only in a file that starts with
    // a PO header unit, which also carries the forms' order; readers skip it.
    if (!catalogue.pluralForms.empty()) {
        const std::string header = "Language: " + XmlSafe(catalogue.targetLanguage) +
                                   "\nPlural-Forms: " + catalogue.pluralForms + "\n";
        out.Start("trans-unit");
        out.Attribute("id", "0");
        out.Attribute("restype", kHeaderUnit);
        out.Attribute("approved", "no");
        out.Attribute("xml:space", "preserve");
        out.Start("source");
        out.Text(header);
        out.End();
        out.Start("target");
        out.Text(header);
        out.End();
        out.End();
    }
    size_t number = 0;
    for (const ExchangeUnit& unit : catalogue.units) {
        ++number;
        CheckCarried(unit.source, number, unit);
        CheckCarried(unit.target, number, unit);
        CheckCarried(unit.pluralSource, number, unit);
        for (const std::string& form : unit.forms) CheckCarried(form, number, unit);
        if (unit.context) CheckCarried(*unit.context, number, unit);
        if (!unit.plural) {
            WriteUnit(out, unit, std::to_string(number), unit.source, unit.target, true);
            continue;
        }
        // The group that gettext's and Qt's tools write for a plural message: a unit per
        // form, the first with the singular source, the others with the plural one.
        const std::string id = std::to_string(number);
        out.Start("group");
        out.Attribute("id", id);
        out.Attribute("restype", kPluralGroup);
        if (unit.context) out.Attribute("resname", XmlSafe(*unit.context));
        // The translate toolkit takes a group that is not approved as fuzzy.
        bool complete = unit.state == UnitState::Translated;
        for (const std::string& form : unit.forms) complete = complete && !form.empty();
        if (complete) out.Attribute("approved", "yes");
        for (size_t f = 0; f < unit.forms.size(); ++f) {
            WriteUnit(out, unit, id + "[" + std::to_string(f) + "]",
                      f == 0 ? unit.source : unit.pluralSource, unit.forms[f], f == 0);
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
    std::string decoded;
    const std::string_view text = XmlAsUtf8(bytes, file, decoded, catalogue.notice);
    CheckMarkupBounds(text, file);
    const CaughtErrors errors;
    // No network, no DTD loaded, no entity substituted; the declaration's encoding is
    // ignored, as XmlAsUtf8 has decoded the text.
    Reader reader(xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                         XML_PARSE_BIG_LINES | XML_PARSE_NOCDATA |
                                         XML_PARSE_IGNORE_ENC));
    if (!reader) Fail(file, "libxml2 cannot create a reader");
    XliffReader xliff(file, catalogue);
    std::int64_t rootLine = 0;
    bool skip = false;
    int status;
    while ((status = skip ? xmlTextReaderNext(reader.get()) : xmlTextReaderRead(reader.get())) ==
           1) {
        skip = false;
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
        const xmlNode* node = xmlTextReaderCurrentNode(reader.get());
        const int depth = xmlTextReaderDepth(reader.get());
        if (node == nullptr || depth < 0) break;
        if (depth == 0) rootLine = Line(node);
        skip = xliff.Element(reader.get(), node, static_cast<size_t>(depth)) &&
               !xmlTextReaderIsEmptyElement(reader.get());
    }
    if (status != 0 || errors.Any()) {
        if (errors.Any()) Fail(FileLine(file, errors.Line()), errors.Message());
        Fail(file, "not well-formed XML");
    }
    if (rootLine == 0) Fail(FileLine(file, 1), "no root element: not an XLIFF file");
    xliff.Finish(rootLine);
    return catalogue;
}

}  // namespace parvox::tool
