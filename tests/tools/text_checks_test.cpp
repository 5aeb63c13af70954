// The checks of a translation against its source text, on texts as applications have them:
// each case names the checks that must find something, and no other may (a check that cries
// wolf on "100%" or on French spacing is as bad as one that misses a lost "%1").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextChecks.h"
#include "support/CaseName.h"

namespace {

using parvox::FromUtf8;
using parvox::String;
using namespace parvox::tool;

// One source text, its translation, and the checks that must report on them.
struct TextCheckCase {
    const char* name;
    std::string source;
    std::string translation;
    // The translation's language matters to the checks. French may put a blank or U+00A0 before
    // ":" or "?", Greek may end a question with ";", and Spanish, Arabic, Japanese and Chinese use
    // their own marks, while a ";" in German is reported.
    std::string language;
    std::string found;              // the names of the checks that find something, in order
    // A translation passes when it agrees with either source text: "%n Dateien" follows the
    // plural, while "%1 Dateien" follows neither, and markers reports it.
    std::string pluralSource = "";  // a plural entry's second source text
    // Empty by default, and every message text contains the empty string.
    std::string messageHas = "";    // what the findings' messages hold
};

// For mnemonics, "&&" is a literal ampersand, an "&" before a blank or in "&amp;" is no mnemonic,
// and a Japanese "(&F)" after the text keeps one. Qt "%L1" counts as "%1", and "100%" is no
// marker. The printf positions in "%2$s: %1$d" match "%d of %s", while "%1$s: %2$d" swaps the
// types, and a changed length or precision is found. The many-marker message sorts the markers as
// strings, with "%10" before "%2", shows ten of them, then "and 2 more".
std::vector<TextCheckCase> Cases() {
    return {
        // accelerators
        {"MnemonicLost", "&Open", "Öffnen", "de", "accelerators"},
        {"MnemonicMoved", "&Open", "Ö&ffnen", "de", ""},
        {"MnemonicAddedToPlainText", "Open", "&Öffnen", "de", "accelerators"},
        {"LiteralAmpersands", "Save && Close", "Speichern && Schließen", "de", ""},
        {"LiteralAmpersandLostMnemonic", "Save && &Close", "Speichern && Schließen", "de",
         "accelerators"},
        {"AmpersandBeforeBlankIsNoMnemonic", "Tom & Jerry", "Tom und Jerry", "de", ""},
        {"CjkMnemonicAfterText", "&File", "ファイル(&F)", "ja", ""},
        {"EntityInRichTextIsNoMnemonic", "<b>Fish &amp; Chips</b>", "<b>Fisch und Pommes</b>", "de",
         ""},

        // markers
        {"QtArgumentsReordered", "Copied %1 of %2 files", "%2 Dateien: %1 kopiert", "de", ""},
        {"QtArgumentLost", "Copied %1 of %2 files", "%1 fichiers copiés", "fr", "markers"},
        {"QtArgumentRenumbered", "Page %1", "Seite %2", "de", "markers"},
        {"QtLocalisedArgumentIsTheSame", "%1 bytes", "%L1 Bytes", "de", ""},
        {"QtCountMarker", "%n file(s)", "%n Datei(en)", "de", ""},
        {"QtCountMarkerLost", "%n file(s)", "Dateien", "de", "markers"},
        {"PercentSignIsNoMarker", "Progress: 100%", "Fortschritt: 100 %", "de", ""},
        {"PercentBeforeWordIsNoMarker", "100% sure", "100 % sûr", "fr", ""},
        {"PrintfKept", "%d of %s", "%d von %s", "de", ""},
        {"PrintfSwapped", "%d of %s", "%s von %d", "de", "markers"},
        {"PrintfPositional", "%d of %s", "%2$s: %1$d", "de", ""},
        {"PrintfPositionalWrong", "%d of %s", "%1$s: %2$d", "de", "markers"},
        {"PrintfPrecision", "%5.2f MB", "%5.2f Mo", "fr", ""},
        {"PrintfPrecisionChanged", "%5.2f MB", "%.1f Mo", "fr", "markers"},
        {"PrintfLongLong", "%lld items", "%lld Einträge", "de", ""},
        {"ManyMarkersListedInOneLine", "%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12", "Nichts", "de",
         "markers", "", "missing %1, %10, %11, %12, %2, %3, %4, %5, %6, %7 and 2 more"},
        {"PrintfLongLongShortened", "%lld items", "%d Einträge", "de", "markers"},
        {"LiteralPercentKept", "%d%% done", "%d%% erledigt", "de", ""},
        {"LiteralPercentUnescaped", "%d%% done", "%d % erledigt", "de", "markers"},
        {"BracedName", "Hello {name}", "Hallo {name}", "de", ""},
        {"BracedNameTranslated", "Hello {name}", "Hallo {Name}", "de", "markers"},
        {"DoubledBracesAreLiteral", "Use {{braces}}", "Utiliser {{accolades}}", "fr", ""},

        // whitespace
        {"LeadingBlankLost", " (optional)", "(optional)", "de", "whitespace"},
        {"TrailingBlankKept", "Name: ", "Nom : ", "fr", ""},
        {"TrailingLineBreakLost", "Done\n", "Fertig", "de", "whitespace"},
        // (blanks added where the source has none are reported apart)
        {"BlanksAddedOnly", "Save", "Speichern ", "de", ""},

        // punctuation
        {"ColonLost", "Name:", "Name", "de", "punctuation"},
        {"ColonWithFrenchSpace", "Name:", "Nom :", "fr", ""},
        {"ColonWithFrenchNoBreakSpace", "Name:", "Nom\u00A0:", "fr", ""},
        {"QuestionWithFrenchSpace", "Delete the file?", "Supprimer le fichier ?", "fr", ""},
        {"QuestionTurnedStatement", "Delete the file?", "Datei löschen.", "de", "punctuation"},
        {"SpanishQuestion", "Delete the file?", "¿Eliminar el archivo?", "es", ""},
        {"GreekQuestion", "Delete the file?", "Διαγραφή του αρχείου;", "el", ""},
        {"SemicolonIsNoQuestionOutsideGreek", "Delete the file?", "Datei löschen;", "de",
         "punctuation"},
        {"ArabicQuestion", "Delete the file?", "حذف الملف؟", "ar", ""},
        {"CjkFullStop", "File saved.", "ファイルを保存しました。", "ja", ""},
        {"CjkFullWidthQuestion", "Delete the file?", "删除文件？", "zh", ""},
        {"FullStopAdded", "File saved", "Datei gespeichert.", "de", "punctuation"},
        {"EllipsisAsThreeDots", "Save As…", "Enregistrer sous...", "fr", ""},
        {"EllipsisLost", "Save As...", "Speichern unter", "de", "punctuation"},
        {"ExclamationKept", "Done!", "Fertig!", "de", ""},
        {"PunctuationInsideTags", "<b>Note:</b>", "<b>Remarque :</b>", "fr", ""},
        {"PunctuationBeforeCjkMnemonic", "&Open...", "開く...(&O)", "ja", ""},

        // line breaks
        {"LineBreakLost", "Line one\nLine two", "Zeile eins Zeile zwei", "de", "linebreaks"},
        {"LineBreakKept", "Line one\nLine two", "Ligne un\nLigne deux", "fr", ""},
        {"BreakTagLost", "<p>One<br>Two</p>", "<p>Eins Zwei</p>", "de", "linebreaks,tags"},
        {"BreakTagSpelledOtherwise", "One<br>Two", "Eins<br/>Zwei", "de", ""},

        // tags
        {"TagsKept", "<b>Warning:</b> disk full", "<b>Warnung:</b> Festplatte voll", "de", ""},
        {"TagNotClosed", "<b>Warning:</b> disk full", "<b>Attention :<b> disque plein", "fr",
         "tags"},
        {"TagLost", "Click <a href=\"x\">here</a>", "Hier klicken", "de", "tags"},
        {"TagsCrossed", "<b><i>New</i></b>", "<b><i>Neu</b></i>", "de", "tags"},
        {"AngleBracketsInPlainText", "Usage: app <file>", "Aufruf: app <Datei>", "de", ""},
        {"AttributeWithAngleBracket", "<a title=\"a>b\">Link</a>", "<a title=\"a>b\">Lien</a>",
         "fr", ""},

        // plural forms: a form agrees with either source text
        {"FormFollowsSingular", "One file", "Eine Datei", "de", "", "%n files"},
        {"FormFollowsPlural", "One file", "%n Dateien", "de", "", "%n files"},
        {"FormFollowsNeither", "One file", "%1 Dateien", "de", "markers", "%n files"},
    };
}

class TextCheckTest : public ::testing::TestWithParam<TextCheckCase> {};

// Both source texts are shaped as English and the translation in its own language, then every
// check is run. Each finding must carry a message, and the findings' check names are joined in the
// order they come.
TEST_P(TextCheckTest, FindsWhatDiffers) {
    const TextCheckCase& c = GetParam();
    const String source = FromUtf8(c.source);
    const String plural = FromUtf8(c.pluralSource);
    const String translation = FromUtf8(c.translation);
    const String language = FromUtf8(c.language);
    const TextShape sourceShape = Shape(source, u"en");
    // The plural shape is made even when its text is empty, but it is only given to the comparison
    // for a plural entry.
    const TextShape pluralShape = Shape(plural, u"en");
    // These are pointers to the shapes above, which outlive the comparison.
    std::vector<const TextShape*> sources{&sourceShape};
    if (!c.pluralSource.empty()) sources.push_back(&pluralShape);
    std::string found, messages;
    for (const TextFinding& finding :
         CompareShapes(sources, Shape(translation, language), kAllTextChecks)) {
        if (!found.empty()) found += ",";
        found += TextCheckName(finding.check);
        EXPECT_FALSE(finding.message.empty());
        // One message per line, searched below for messageHas.
        messages += finding.message + "\n";
    }
    EXPECT_EQ(found, c.found);
    // With the default empty messageHas this check always passes.
    EXPECT_NE(messages.find(c.messageHas), std::string::npos) << messages;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextCheckTest, ::testing::ValuesIn(Cases()),
                         parvox::testing::CaseName());

}  // namespace
