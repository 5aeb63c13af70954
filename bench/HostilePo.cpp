/*
 * Generates PO files and the projects they should import to. Head writes the empty-msgid header
 * with charset, language and an optional Plural-Forms line. Messages are then appended until the
 * text reaches the requested size, and the number of messages reached builds a matching project
 * with TranslatedProject or PluralProject. One, Many and Form supply the texts to both sides, so
 * the PO file and the project spell each entry identically.
 */
#include "HostilePo.h"

#include <vector>

namespace parvox::bench {
namespace {

std::string Head(const std::string& language, const std::string& pluralForms) {
    // An empty pluralForms leaves out the Plural-Forms line altogether; the final blank line ends
    // the header entry.
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
           "\"Language: " +
           language + "\\n\"\n" +
           (pluralForms.empty() ? "" : "\"Plural-Forms: " + pluralForms + "\\n\"\n") + "\n";
}

std::string Number(std::int64_t i) {
    return std::to_string(i);
}

std::string One(std::int64_t i) {
    return "%n file " + Number(i) + " of the app";
}
std::string Many(std::int64_t i) {
    return "%n files " + Number(i) + " of the app";
}
// The text of form `f` of message `i`.
std::string Form(std::int64_t i, int f) {
    return "%n Form " + Number(f) + " Datei " + Number(i);
}

// A project of `entries` plural entries of One(i) and Many(i) in English and `language`,
// whose forms in `language` are Form(i, 0), ... for `categories` in order, "other" last.
Shape PluralProject(std::int64_t entries, const std::string& language,
                    const std::vector<std::string>& categories) {
    ProjectBytes text;
    for (const std::string& line :
         std::vector<std::string>{"[settings]", "version=1", "name=Benchmark", "primarylanguage=en",
                                  "", "[languages]", "id=en", "id=" + language, "", "[entries]"}) {
        text.Line(line);
    }
    for (std::int64_t i = 0; i < entries; ++i) {
        text.Line("text_id=" + One(i));
        text.Line("text_en=");
        // The last form index goes on the text_ line, so with {"one", "other"} entry 5 gets "%n
        // Form 1 Datei 5" there and Form(5, 0) under plural_de_one.
        text.Line("text_" + language + "=" + Form(i, static_cast<int>(categories.size()) - 1));
        text.Line("plural=" + Many(i));
        // The last category, other, is the translation line's.
        for (std::size_t c = 0; c + 1 < categories.size(); ++c) {
            text.Line("plural_" + language + "_" + categories[c] + "=" +
                      Form(i, static_cast<int>(c)));
        }
        text.Line("");
    }
    // Two languages, English and the one given, and no group lookups.
    return {text.Take(), entries, 2, {}};
}

// Message `i` with `forms` forms.
std::string PluralMessage(std::int64_t i, int forms) {
    std::string message = "msgid \"" + One(i) + "\"\nmsgid_plural \"" + Many(i) + "\"\n";
    for (int f = 0; f < forms; ++f) {
        message += "msgstr[" + Number(f) + "] \"" + Form(i, f) + "\"\n";
    }
    return message + "\n";
}

}  // namespace

PoShape OrdinaryPo(std::size_t size) {
    PoShape shape{Head("de", "nplurals=2; plural=(n != 1);"), "de", {}};
    auto source = [](std::int64_t i) { return "Ordinary text " + Number(i) + " of the app"; };
    auto target = [](std::int64_t i) { return "Gewoehnlicher Text " + Number(i); };
    std::int64_t n = 0;
    // The size is checked before each message, so the file ends at or past size, and n, the number
    // of messages written, sizes the project.
    for (; shape.po.size() < size; ++n) {
        shape.po += "msgid \"" + source(n) + "\"\nmsgstr \"" + target(n) + "\"\n\n";
    }
    shape.project = TranslatedProject(n, source, target);
    return shape;
}

PoShape PluralPo(std::size_t size, const std::string& pluralForms) {
    PoShape shape{Head("de", pluralForms), "de", {}};
    std::int64_t n = 0;
    for (; shape.po.size() < size; ++n) shape.po += PluralMessage(n, 2);
    shape.project = PluralProject(n, "de", {"one", "other"});
    return shape;
}

PoShape HugePluralFormsPo(std::size_t size) {
    std::string expression = "nplurals=2; plural=n";
    while (expression.size() < size / 2) expression += "+n";
    return PluralPo(size, expression + ";");
}

PoShape ArabicPo(std::size_t size, int extraForms) {
    PoShape shape{Head("ar",
                       "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && "
                       "n%100<=10 ? 3 : n%100>=11 ? 4 : 5);"),
                  "ar",
                  {}};
    std::int64_t n = 0;
    // Odd-numbered messages get 6 + extraForms forms and even ones 6, so with extraForms 3 message
    // 1 has nine msgstr lines.
    for (; shape.po.size() < size; ++n) shape.po += PluralMessage(n, 6 + (n % 2) * extraForms);
    // The project lists the six Arabic categories, so Form(i, 5) lands on the translation line as
    // "other" and Form(i, 0) to Form(i, 4) on the category lines.
    shape.project = PluralProject(n, "ar", {"zero", "one", "two", "few", "many", "other"});
    return shape;
}

}  // namespace parvox::bench
