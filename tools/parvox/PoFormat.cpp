#include "PoFormat.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "Charset.h"
#include "Errors.h"
#include "GettextSession.h"
#include "PoMessageLines.h"
#include "Printable.h"
#include "Utf8Text.h"

namespace parvox::tool {

namespace {

// References written per message; a text used in more places than this is rare, and adding
// each reference costs libgettextpo a search through those already there.
constexpr size_t kMaxReferences = 100;
// '#:' after other text on a line (in a string, or a comment that libgettextpo reads as
// references all the same) may start at most this many words in a file, see Prepare().
constexpr std::int64_t kMaxInlineReferenceWords = 1000;
// Reference lines become extracted comments starting with this byte, see Prepare().
constexpr char kReferenceMark = '\x1F';

// ---- Writing

// Header values are one line each.
std::string HeaderValue(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return out;
}

// A reference is written as "FILE:LINE" and read back split at blanks: a name with a blank or
// a control character would come back as other references, or break the line.
bool Referable(std::string_view file) {
    if (file.empty()) return false;
    for (char c : file) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool StartsWithNewline(std::string_view text) {
    return !text.empty() && text.front() == '\n';
}
bool EndsWithNewline(std::string_view text) {
    return !text.empty() && text.back() == '\n';
}

void AddMessage(po_message_iterator_t iterator, const ExchangeUnit& unit) {
    po_message_t message = po_message_create();
    if (unit.context) po_message_set_msgctxt(message, unit.context->c_str());
    po_message_set_msgid(message, unit.source.c_str());
    po_message_set_msgstr(message, unit.target.c_str());

    std::string components;
    std::unordered_set<std::string_view> seenComponents;
    size_t written = 0, more = 0;
    for (const ExchangeOccurrence& occurrence : unit.occurrences) {
        if (!Referable(occurrence.file)) continue;
        if (written == kMaxReferences) {
            ++more;
            continue;
        }
        ++written;
        po_message_add_filepos(message, occurrence.file.c_str(), occurrence.line);
        if (!occurrence.component.empty() && seenComponents.insert(occurrence.component).second) {
            components += "component: " + HeaderValue(occurrence.component) + "\n";
        }
    }
    if (more > 0) components += std::to_string(more) + " more places not listed\n";
    if (!components.empty()) po_message_set_extracted_comments(message, components.c_str());

    if (!unit.target.empty() && !unit.source.empty() &&
        (StartsWithNewline(unit.source) != StartsWithNewline(unit.target) ||
         EndsWithNewline(unit.source) != EndsWithNewline(unit.target))) {
        po_message_set_fuzzy(message, 1);
        po_message_set_comments(message,
                                "parvox: fuzzy, as the line breaks at the start or end of the "
                                "translation differ from the source text's (msgfmt --check "
                                "refuses that)\n");
    } else if (unit.state == UnitState::NeedsReview) {
        po_message_set_fuzzy(message, 1);
    }
    po_message_insert(iterator, message);
}

// ---- Reading

// Prepare(): the text that libgettextpo reads. libgettextpo 0.21 adds each "#:" reference
// after a search through the references gathered so far, which it keeps across lines that do
// not parse: a file of many references would take quadratic time. So a line starting with
// "#:" (the only place a valid file has references; a string cannot span lines) becomes an
// extracted comment whose first byte is kReferenceMark, and the references are split from it
// here. "#:" elsewhere on a line is text in a string, or a comment that libgettextpo reads as
// references but that makes the file invalid: the words after those are bounded in all.
std::string Prepare(std::string_view bytes, const std::string& file) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 32 + 16);
    std::int64_t inlineWords = 0;
    std::int64_t line = 1;
    size_t start = 0;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view text = bytes.substr(start, end - start);
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string_view::npos && text.substr(first, 2) == "#:") {
            out.append(text.substr(0, first));
            out += "#.";
            out += kReferenceMark;
            out.append(text.substr(first + 2));
        } else {
            for (size_t at = text.find("#:"); at != std::string_view::npos;
                 at = text.find("#:", at + 2)) {
                bool inWord = false;
                for (size_t i = at + 2; i < text.size(); ++i) {
                    const char c = text[i];
                    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
                    if (!blank && !inWord) ++inlineWords;
                    inWord = !blank;
                }
            }
            if (inlineWords > kMaxInlineReferenceWords) {
                Fail(FileLine(file, line),
                     "more than " + std::to_string(kMaxInlineReferenceWords) +
                         " words follow '#:' after other text on a line; such references "
                         "would take quadratic time to read, so the file is refused");
            }
            out.append(text);
        }
        if (end == bytes.size()) break;
        out += '\n';
        start = end + 1;
        ++line;
    }
    return out;
}

// The references of a message: the words of its marked extracted comment lines, each
// "FILE:LINE" or "FILE".
std::vector<ExchangeOccurrence> References(const char* comments) {
    std::vector<ExchangeOccurrence> out;
    std::string_view rest = comments != nullptr ? comments : "";
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line[0] != kReferenceMark) continue;
        line.remove_prefix(1);
        while (!line.empty()) {
            const size_t begin = line.find_first_not_of(" \t\r\f\v");
            if (begin == std::string_view::npos) break;
            line.remove_prefix(begin);
            const size_t stop = std::min(line.find_first_of(" \t\r\f\v"), line.size());
            const std::string_view word = line.substr(0, stop);
            line.remove_prefix(stop);
            ExchangeOccurrence occurrence{std::string(word), 0, {}};
            const size_t colon = word.rfind(':');
            if (colon != std::string_view::npos && colon + 1 < word.size() &&
                word.size() - colon - 1 <= 9 &&
                word.find_first_not_of("0123456789", colon + 1) == std::string_view::npos) {
                occurrence.file = std::string(word.substr(0, colon));
                occurrence.line =
                    static_cast<std::uint32_t>(std::stoul(std::string(word.substr(colon + 1))));
            }
            out.push_back(std::move(occurrence));
        }
    }
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = parvox::LowerAscii(c);
    return out;
}

// The charset the header's Content-Type names; empty when it names none.
std::string Charset(const char* header) {
    CString type(po_header_field(header, "Content-Type"));
    if (!type) return {};
    const std::string value = LowerAscii(type.get());
    const size_t at = value.find("charset=");
    if (at == std::string::npos) return {};
    const size_t begin = at + 8;
    const size_t end = value.find_first_of("; \t", begin);
    return value.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// The header's Language and Project-Id-Version; `where` names the file and the header's line.
void ReadHeader(const char* header, std::int64_t line, ExchangeCatalogue& catalogue) {
    if (catalogue.targetLanguage.empty()) {
        if (CString language{po_header_field(header, "Language")}) {
            catalogue.targetLanguage = language.get();
            catalogue.languageLine = line;
        }
    }
    if (catalogue.projectName.empty()) {
        if (CString name{po_header_field(header, "Project-Id-Version")}) {
            catalogue.projectName = name.get();
        }
    }
}

// The decoder of the charset that `header` names: UTF-8 when it names none, ASCII (a part of
// UTF-8) or the template's placeholder "CHARSET". Raises Exception naming `where` for a
// charset that ICU does not know.
CharsetDecoder HeaderCharset(const char* header, const std::string& where) {
    std::string charset = Charset(header);
    if (charset.empty() || charset == "charset" || charset == "ascii" || charset == "us-ascii" ||
        charset == "ansi_x3.4-1968") {
        charset = "UTF-8";
    }
    try {
        return CharsetDecoder(charset);
    } catch (const Exception& e) {
        Fail(where, std::string(e.what()) + " (the header's Content-Type names it)");
    }
}

// The header is the message without a context whose msgid is empty; an obsolete one is not
// read (as po_file_domain_header() does not).
bool IsHeader(po_message_t message) {
    return !po_message_is_obsolete(message) && po_message_msgctxt(message) == nullptr &&
           *po_message_msgid(message) == '\0';
}

const char* Nonnull(const char* text) {
    return text != nullptr ? text : "";
}

// Decode(): `text` from the file's charset into UTF-8, in place. Raises Exception naming
// `where` when it is not text in that charset.
void Decode(CharsetDecoder& decoder, std::string& text, const std::string& where,
            const std::string& source);

void Decode(CharsetDecoder& decoder, std::string& text, const std::string& where,
            const std::string& source) {
    CharsetDecoder::Decoded decoded = decoder.Decode(text);
    if (!decoded.complete) {
        Fail(where, "message " + ExcerptUtf8(source) + " is not " + decoder.Name() +
                        " text, the charset the header names");
    }
    text = std::move(decoded.text);
}

}  // namespace

std::string WritePo(const ExchangeCatalogue& catalogue) {
    GettextSession session;
    PoFile file(po_file_create());
    {
        PoIterator iterator(po_message_iterator(file.get(), nullptr));
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        const std::string fields = "Project-Id-Version: " + HeaderValue(catalogue.projectName) +
                                   "\n"
                                   "Report-Msgid-Bugs-To: \n"
                                   "PO-Revision-Date: \n"
                                   "Last-Translator: \n"
                                   "Language-Team: \n"
                                   "Language: " +
                                   HeaderValue(catalogue.targetLanguage) +
                                   "\n"
                                   "MIME-Version: 1.0\n"
                                   "Content-Type: text/plain; charset=UTF-8\n"
                                   "Content-Transfer-Encoding: 8bit\n"
                                   "X-Generator: parvox\n";
        po_message_set_msgstr(header, fields.c_str());
        po_message_insert(iterator.get(), header);
        for (const ExchangeUnit& unit : catalogue.units) AddMessage(iterator.get(), unit);
    }
    std::string text = session.Write(file.get());
    if (session.Errors().count > 0) {
        Fail("parvox", "libgettextpo cannot write the PO text: " + session.Errors().text);
    }
    return text;
}

ExchangeCatalogue ReadPo(std::string_view bytes, const std::string& file) {
    CheckExchangeSize(bytes, file);
    const std::string text = Prepare(bytes, file);
    ExchangeCatalogue catalogue;
    GettextSession session;
    // Each message's line, from where the messages of its domain start in the text; none
    // for a domain whose messages were not all found as libgettextpo lists them.
    const PoMessageLines starts(text);
    if (starts.NulLine() > 0) {
        Fail(FileLine(file, starts.NulLine()),
             "a string holds U+0000, which ends a text for libgettextpo and which a project "
             "cannot hold");
    }
    PoFile po = session.Read(text);
    if (!po) Fail(file, "libgettextpo cannot open it");
    if (const GettextErrors& errors = session.Errors(); errors.count > 0) {
        const std::string where = FileLine(file, errors.line);
        std::string message = errors.text;
        if (errors.count > 1)
            message += " (and " + std::to_string(errors.count - 1) + " more errors)";
        Fail(where, message);
    }
    std::optional<CharsetDecoder> decoder;
    const char* const* domains = po_file_domains(po.get());
    for (; domains != nullptr && *domains != nullptr; ++domains) {
        std::vector<po_message_t> messages;
        PoIterator iterator(po_message_iterator(po.get(), *domains));
        while (po_message_t message = po_next_message(iterator.get())) messages.push_back(message);
        const std::vector<std::int64_t>* lines = starts.Lines(*domains);
        if (lines != nullptr && lines->size() != messages.size()) lines = nullptr;
        auto lineOf = [&](size_t m) { return lines != nullptr ? (*lines)[m] : std::int64_t{0}; };
        // The header first: its charset decodes the texts.
        for (size_t m = 0; m < messages.size(); ++m) {
            if (IsHeader(messages[m])) {
                const char* header = po_message_msgstr(messages[m]);
                if (!decoder) decoder.emplace(HeaderCharset(header, FileLine(file, lineOf(m))));
                ReadHeader(header, lineOf(m), catalogue);
                break;
            }
        }
        if (!decoder) decoder.emplace("UTF-8");
        if (catalogue.notice.empty()) catalogue.notice = DoubtfulCharset(*decoder, bytes);
        for (size_t m = 0; m < messages.size(); ++m) {
            const po_message_t message = messages[m];
            const std::int64_t line = lineOf(m);
            if (po_message_is_obsolete(message)) {
                ++catalogue.ignored;
                continue;
            }
            if (IsHeader(message)) continue;
            const char* context = po_message_msgctxt(message);
            const char* msgid = po_message_msgid(message);
            ExchangeUnit unit;
            unit.line = line;
            if (context != nullptr) unit.context = context;
            unit.source = msgid;
            unit.target = po_message_msgstr(message);
            const char* pluralSource = po_message_msgid_plural(message);
            unit.plural = pluralSource != nullptr;
            if (unit.plural) unit.pluralSource = pluralSource;
            if (unit.plural) unit.target.clear();
            if (unit.target.empty()) {
                unit.state = UnitState::Untranslated;
            } else {
                unit.state =
                    po_message_is_fuzzy(message) ? UnitState::NeedsReview : UnitState::Translated;
            }
            std::string comments = Nonnull(po_message_extracted_comments(message));
            for (std::string* text : {&unit.source, &unit.pluralSource, &unit.target, &comments}) {
                Decode(*decoder, *text, FileLine(file, line), unit.source);
            }
            if (unit.context) Decode(*decoder, *unit.context, FileLine(file, line), unit.source);
            unit.occurrences = References(comments.c_str());
            catalogue.units.push_back(std::move(unit));
        }
    }
    return catalogue;
}

}  // namespace parvox::tool
