// tr() with classes, disambiguations and counts, answered by the bridge and by Qt's own
// translator from the same messages: lrelease compiles them for Qt, a project holds them for
// Parvox, and every question must get the same text from both.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "BridgeTesting.h"
#include "parvox/LanguageManager.h"
#include "parvox/qtbridge/Translator.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"

namespace parvox::qtbridge::testing {
namespace {

using parvox::testing::CaseName;
using parvox::testing::TempDir;

// One message as Qt's tools hold it. `forms` per language, in the order of Qt's numerus forms
// for that language (one text for a message without a count).
struct Message {
    // The tr() context, written as the TS <name> and as the first half of the project's context.
    const char* qtClass;
    // Empty means none: TsFile then writes no <comment>, and the project's context ends in a bare
    // '|'.
    const char* disambiguation;
    const char* source;
    // True when tr() gets a count: the message then has one form per CLDR category of the
    // language.
    bool numerus;
};

// Three "Open" and two "Size" entries share a source but not their class or disambiguation, so a
// lookup that ignored either would answer with another entry's text; "Odd~Class" and
// "files|folders" hold the characters Escaped() doubles.
const Message kMessages[] = {
    {"MainWindow", "", "Open", false},
    {"MainWindow", "state of a door", "Open", false},
    {"Dialog", "", "Open", false},
    {"MainWindow", "", "%n file(s) selected", true},
    {"Dialog", "files|folders", "%n item(s)", true},
    {"Odd~Class", "", "Size", false},
    {"MainWindow", "tooltip", "Size", false},
    {"Dialog", "", "OK", false},
};

struct Case {
    const char* name;
    const char* language;
    // The CLDR category of each of Qt's numerus forms, in Qt's order.
    std::vector<const char*> categories;
};

// Categories follow Qt's form order; Polish and Russian have no "other" form, and Arabic has all
// six.
std::vector<Case> Cases() {
    return {
        {"German", "de", {"one", "other"}},
        {"French", "fr", {"one", "other"}},
        {"Polish", "pl", {"one", "few", "many"}},
        {"Russian", "ru", {"one", "few", "many"}},
        {"Czech", "cs", {"one", "few", "other"}},
        {"Arabic", "ar", {"zero", "one", "two", "few", "many", "other"}},
    };
}

// The translation of message `m` in form `form`: made up, but different for every message,
// form and language, so that any wrong choice shows.
std::string TextOf(const Case& c, std::size_t m, std::size_t form) {
    if (std::string(kMessages[m].source) == "OK") return "OK";  // translated as itself
    // For example, Polish, message 4 ("%n item(s)"), form 1 gives "pl 4/1 %n"; the trailing %n
    // lets the count show in both translators' answers.
    return std::string(c.language) + " " + std::to_string(m) + "/" + std::to_string(form) +
           (kMessages[m].numerus ? " %n" : "");
}

std::size_t FormCount(const Case& c, const Message& m) {
    return m.numerus ? c.categories.size() : 1;
}

// Only '<' and '&' are escaped, because every string passed here lands in element text, never in
// an attribute.
std::string Xml(std::string_view text) {
    std::string out;
    for (char ch : text) {
        if (ch == '<')
            out += "&lt;";
        else if (ch == '&')
            out += "&amp;";
        else
            out += ch;
    }
    return out;
}

// Each message gets its own <context> element, even when its class repeats, so the two "Open"
// entries of MainWindow differ only by <comment>.
std::string TsFile(const Case& c) {
    std::string ts =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
        "<TS version=\"2.1\" language=\"" +
        std::string(c.language) + "\">\n";
    for (std::size_t m = 0; m < std::size(kMessages); ++m) {
        const Message& msg = kMessages[m];
        ts += "<context><name>" + Xml(msg.qtClass) + "</name><message";
        if (msg.numerus) ts += " numerus=\"yes\"";
        ts += "><source>" + Xml(msg.source) + "</source>";
        if (*msg.disambiguation != '\0') ts += "<comment>" + Xml(msg.disambiguation) + "</comment>";
        ts += "<translation>";
        for (std::size_t f = 0; f < FormCount(c, msg); ++f) {
            const std::string text = Xml(TextOf(c, m, f));
            // Counted messages wrap each form in <numerusform>; the others put their single text
            // straight into <translation>.
            ts += msg.numerus ? "<numerusform>" + text + "</numerusform>" : text;
        }
        ts += "</translation></message></context>\n";
    }
    return ts + "</TS>\n";
}

// The pair as Qt's tools write it into a PO msgctxt.
std::string Escaped(std::string_view part) {
    std::string out;
    for (char ch : part) {
        // Each '~' and '|' is preceded by '~': "Odd~Class" becomes "Odd~~Class" and
        // "files|folders" becomes "files~|folders", so the separator ProjectFile puts between
        // class and disambiguation is the only bare '|'.
        if (ch == '~' || ch == '|') out += '~';
        out += ch;
    }
    return out;
}

std::string ProjectFile(const Case& c) {
    std::vector<std::string> lines = {
        "[settings]", "version=1",   "name=Oracle", "primarylanguage=en",
        "",           "[languages]", "id=en",       std::string("id=") + c.language,
        "",           "[entries]"};
    for (std::size_t m = 0; m < std::size(kMessages); ++m) {
        const Message& msg = kMessages[m];
        lines.push_back(std::string("text_id=") + msg.source);
        // The form for "other" (for a language whose forms lack it, the last one).
        std::size_t other = FormCount(c, msg) - 1;
        lines.push_back(std::string("text_") + c.language + "=" + TextOf(c, m, other));
        if (msg.numerus) {
            lines.push_back(std::string("plural=") + msg.source);
            for (std::size_t f = 0; f < c.categories.size(); ++f) {
                // Only the category already written as text_<language> is skipped, so Polish still
                // gets plural_pl_many alongside its text.
                if (std::string(c.categories[f]) == "other") continue;
                lines.push_back(std::string("plural_") + c.language + "_" + c.categories[f] + "=" +
                                TextOf(c, m, f));
            }
        }
        // For example, "context=Dialog|files~|folders", or "context=MainWindow|" for a message
        // without a disambiguation.
        lines.push_back("context=" + Escaped(msg.qtClass) + "|" + Escaped(msg.disambiguation));
        lines.push_back("");
    }
    String text;
    for (const std::string& line : lines) text += FromUtf8(line) + u"\r\n";
    return parvox::testing::Utf16Le(text);
}

struct Question {
    std::string qtClass, disambiguation, source;
    int n;
};

std::vector<Question> Questions() {
    // Some count hits every category of the six languages: Arabic's few by 3 and 5, its many by 11
    // to 25, Polish's few by 22 and its many by 25.
    const int counts[] = {0, 1, 2, 3, 5, 11, 21, 22, 25, 101};
    std::vector<Question> out;
    for (const Message& m : kMessages) {
        // Each message is asked in its own class, in two known ones and in an unknown one, each
        // with its own, an empty and an unknown disambiguation, so both translators' fallbacks are
        // exercised: the 6 plain messages give 72 questions with n = -1, and the 2 counted ones
        // give 240, 312 in all.
        for (const char* qtClass : {m.qtClass, "MainWindow", "Dialog", "Unknown"}) {
            for (const char* dis : {m.disambiguation, "", "unknown"}) {
                if (!m.numerus) out.push_back({qtClass, dis, m.source, -1});
                for (int n : counts) {
                    if (m.numerus) out.push_back({qtClass, dis, m.source, n});
                }
            }
        }
    }
    return out;
}

// What tr() shows with only `translator` installed: Qt's fallbacks and %n included.
std::vector<std::string> Answers(QTranslator& translator) {
    // Installing, asking and removing within one call means only this translator answers, and on a
    // miss Qt returns the source text.
    EXPECT_TRUE(QCoreApplication::installTranslator(&translator));
    std::vector<std::string> out;
    for (const Question& q : Questions()) {
        out.push_back(QCoreApplication::translate(q.qtClass.c_str(), q.source.c_str(),
                                                  q.disambiguation.c_str(), q.n)
                          .toStdString());
    }
    QCoreApplication::removeTranslator(&translator);
    return out;
}

class TranslatorOracleTest : public ::testing::TestWithParam<Case> {};

TEST_P(TranslatorOracleTest, AnswersAsQtsOwnTranslator) {
    const Case& c = GetParam();
    TempDir dir;
    const std::string qm = (dir / "oracle.qm").string();
    // The lrelease path comes from the PARVOX_LRELEASE macro; each path is single-quoted for the
    // shell, and any nonzero exit fails the case.
    const std::string command = std::string("'") + PARVOX_LRELEASE + "' -silent '" +
                                dir.Write("oracle.ts", TsFile(c)).string() + "' -qm '" + qm + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    QTranslator qt;
    ASSERT_TRUE(qt.load(QString::fromStdString(qm)));

    TLanguageManager manager;
    ASSERT_NO_FATAL_FAILURE(Load(manager, dir.Write("oracle.lng", ProjectFile(c))));
    manager.SetLanguage(FromUtf8(c.language));
    // If the language had not actually switched, both translators would answer with the sources
    // and match trivially.
    ASSERT_NE(manager.CurrentLanguage(), nullptr);
    ASSERT_EQ(ToUtf8(manager.CurrentLanguage()->ID()), c.language);
    Translator parvox(nullptr, &manager);

    const std::vector<std::string> expected = Answers(qt);
    // Translator goes through the same Answers(), so it must be a QTranslator answering Qt's
    // translate() call.
    const std::vector<std::string> got = Answers(parvox);
    const std::vector<Question> questions = Questions();
    ASSERT_EQ(got.size(), expected.size());
    int translated = 0;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        EXPECT_EQ(got[i], expected[i])
            << q.qtClass << " / " << q.disambiguation << " / " << q.source << " n=" << q.n;
        // Every made-up translation except "OK" starts with the language code, and no source does,
        // so this counts the answers that came from a catalogue.
        if (expected[i].rfind(c.language, 0) == 0) ++translated;
    }
    // The questions reach translations, not only the sources Qt falls back to.
    EXPECT_GT(translated, static_cast<int>(questions.size()) / 4);
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatorOracleTest, ::testing::ValuesIn(Cases()), CaseName());

// Beyond what Qt's catalogues hold: a project made by extraction knows a tr(s, disambiguation)
// call by its disambiguation alone, and one without contexts answers in every class.
struct FallbackCase {
    const char* name;
    const char* qtClass;
    const char* disambiguation;
    const char* expected;  // nullptr: no answer (a null QString)
};

// Against the project in the test, "Door|state" beats "state", which beats "Door|", which beats
// the context-free entry. "Box|a" has an empty German text, so an unmatched Box call takes "box
// b", the first Box entry that has one, and "Bo" matches no Box entry. Class "A|B" with "c~d"
// reaches "A~|B|c~~d" only because each part is escaped, while class "A" with "B|c~d" escapes to
// "A|B~|c~~d", another pair.
std::vector<FallbackCase> FallbackCases() {
    return {
        {"pair_wins", "Door", "state", "class and state"},
        {"disambiguation_before_class", "Window", "state", "state alone"},
        {"class_without_disambiguation_after", "Door", "verb", "class alone"},
        {"context_free_last", "Window", "verb", "free"},
        {"context_free_without_disambiguation", "Window", "", "free"},
        {"class_alone_without_disambiguation", "Door", "", "class alone"},
        {"escaped_pair", "A|B", "c~d", "escaped pair"},
        {"class_group_first_translated", "Box", "", "box b"},
        {"class_group_after_unknown_disambiguation", "Box", "zz", "box b"},
        {"class_group_exact_still_wins", "Box", "c", "box c"},
        {"class_group_only_its_own_class", "Bo", "", "free"},
        {"unescaped_spelling_is_another_pair", "A", "B|c~d", "free"},
    };
}

class TranslatorFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(TranslatorFallbackTest, TriesPairDisambiguationClassThenNoContext) {
    const FallbackCase& c = GetParam();
    TempDir dir;
    const std::string project = parvox::testing::ProjectText({
        "[settings]",
        "version=1",
        "name=Fallbacks",
        "primarylanguage=en",
        "",
        "[languages]",
        "id=en",
        "id=de",
        "",
        "[entries]",
        "text_id=Open",
        "text_de=free",
        "",
        "text_id=Open",
        "text_de=class and state",
        "context=Door|state",
        "",
        "text_id=Open",
        "text_de=state alone",
        "context=state",
        "",
        "text_id=Open",
        "text_de=class alone",
        "context=Door|",
        "",
        "text_id=Open",
        "text_de=escaped pair",
        "context=A~|B|c~~d",
        "",
        "text_id=Open",
        "text_de=",
        "context=Box|a",
        "",
        "text_id=Open",
        "text_de=box b",
        "context=Box|b",
        "",
        "text_id=Open",
        "text_de=box c",
        "context=Box|c",
        "",
    });
    TLanguageManager manager;
    ASSERT_NO_FATAL_FAILURE(Load(manager, dir.Write("fallbacks.lng", project)));
    manager.SetLanguage(u"de");
    Translator translator(nullptr, &manager);
    // Only the class and the disambiguation vary between cases; the source is always "Open".
    const QString got = translator.translate(c.qtClass, "Open", c.disambiguation);
    // isNull() tells "no answer" apart from an empty one.
    if (c.expected == nullptr) {
        EXPECT_TRUE(got.isNull()) << got.toStdString();
    } else {
        EXPECT_EQ(got.toStdString(), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, TranslatorFallbackTest, ::testing::ValuesIn(FallbackCases()),
                         CaseName());

}  // namespace
}  // namespace parvox::qtbridge::testing
