// PO files and GNU gettext's own tools: files that xgettext, msginit and msgmerge make import
// as they should; every PO file that export writes passes msgfmt --check; and msgfmt's
// compiled catalogue, looked up with dgettext, gives what the manager's lookup gives but for
// the messages export marks fuzzy.
#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "ExchangeTesting.h"
#include "PoFormat.h"
#include "parvox/LanguageManager.h"

namespace parvox::testing {
namespace {

TEST(GettextTools, TheirFilesImport) {
    TempDir dir;
    // Sources before and after a change: one text edited, one removed, one added.
    dir.Write("old.cpp",
              "void f() {\n"
              "    Show(parvox::TranslateString(u\"Open\"));\n"
              "    Show(TranslateString(u\"Save as\u2026\"));\n"
              "    Show(TranslateString(u\"Gone\"));\n"
              "    Show(TranslateString(u8\"Quit after %d seconds\"));\n"
              "}\n");
    dir.Write("new.cpp",
              "void f() {\n"
              "    Show(parvox::TranslateString(u\"Open\"));\n"
              "    Show(TranslateString(u\"Save as\u2026 \"));\n"
              "    Show(TranslateString(u8\"Quit after %d seconds\"));\n"
              "    Show(TranslateString(u\"Brand new\"));\n"
              "}\n");
    const std::string xgettext = "xgettext -C --keyword=TranslateString --from-code=UTF-8 ";
    ASSERT_EQ(Shell(dir, xgettext + "-o old.pot old.cpp"), 0);
    ASSERT_EQ(Shell(dir, "msginit -i old.pot -l de_DE.UTF-8 --no-translator -o de.po 2>/dev/null"),
              0);
    // A translator's work: every message translated.
    ASSERT_EQ(Shell(dir,
                    "msgen de.po | msgfilter --keep-header -o filled.po sed -e 's/^/[de] /' "
                    "2>/dev/null"),
              0);
    ASSERT_EQ(Shell(dir, xgettext + "-o new.pot new.cpp"), 0);
    ASSERT_EQ(Shell(dir, "msgmerge --quiet -o merged.po filled.po new.pot"), 0);

    // The project of the new sources, with a German translation to keep.
    auto project = BuildProject(u"App", {{u"Open", u"", u""},
                                         {u"Save as\u2026 ", u"", u""},
                                         {u"Quit after %d seconds", u"", u"Quitter"},
                                         {u"Brand new", u"Nagelneu", u""}});
    dir.Write("app.lng", Saved(*project));
    const ToolRun run = RunTool(dir, "import --po merged.po de app.lng");
    ASSERT_EQ(run.status, 0) << run.err;
    // msgmerge's guess for the edited text is fuzzy, the removed one obsolete, the new one
    // untranslated. The fuzzy message is named by the line of its msgid.
    std::istringstream merged(Slurp(dir / "merged.po"));
    int msgidLine = 0;
    int number = 0;
    for (std::string line; std::getline(merged, line);) {
        ++number;
        if (line == "msgid \"Save as\u2026 \"") msgidLine = number;
    }
    ASSERT_GT(msgidLine, 0);
    EXPECT_NE(run.out.find("merged.po:" + std::to_string(msgidLine) +
                           ": fuzzy or needs review, skipped (--fuzzy takes it): "
                           "'Save as\u2026 '"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("merged.po: 2 set, 0 unchanged, 1 untranslated, 1 not taken, 1 "
                           "obsolete ignored\n"),
              std::string::npos)
        << run.out;
    auto back = ReadProject(Slurp(dir / "app.lng"));
    const std::vector<String> german = {u"[de] Open", u"", u"[de] Quit after %d seconds",
                                        u"Nagelneu"};
    for (int i = 0; i < back->Entries()->Count(); ++i) {
        EXPECT_EQ(Translation(*(*back->Entries())[i], u"de"), german[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(Translation(*(*back->Entries())[2], u"fr"), u"Quitter");

    // The template itself (charset CHARSET, no Language) reads too: nothing to take.
    const ToolRun pot = RunTool(dir, "import --po new.pot de app.lng");
    EXPECT_EQ(pot.status, 0) << pot.err;
    EXPECT_NE(pot.out.find("new.pot: 0 set, 0 unchanged, 4 untranslated, 0 not taken\n"),
              std::string::npos)
        << pot.out;
}

// Texts of many kinds, with translations that msgfmt --check would refuse unless fuzzy.
std::vector<EntryTexts> Texts() {
    return {
        {u"Open", u"\u00D6ffnen", u"Ouvrir"},
        {u"Open", u"\u00D6ffnen (Datei)", u""},
        {u"", u"Leer", u""},
        {u"Line one\r\nline two", u"Zeile eins\r\nZeile zwei", u""},
        {u"trailing break\n", u"ohne Umbruch", u""},
        {u"\nleading", u"\nf\u00FChrend", u""},
        {u"Tab\t\"quoted\" back\\slash", u"Tab\t\u201Ezitiert\u201C", u""},
        {u"\U0001F600 astral", u"\U0001F600 de", u""},
        {u"100% %s %d", u"%d %s 100 %", u""},
        {u"Only the source", u"", u""},
        {u"bell \a esc \x1B", u"Glocke \a", u""},
        {String(200, u'w') + u" long", String(150, u'y'), u""},
    };
}

TEST(GettextTools, MsgfmtChecksEveryExport) {
    TempDir dir;
    dir.Write("texts.lng", Saved(*BuildProject(u"Texts", Texts())));
    dir.Write("demo.lng", Slurp(PARVOX_SOURCE_DIR "/demo/resources/ParvoxDemo.lng"));
    for (const char* project : {"texts.lng", "demo.lng"}) {
        for (const char* language : {"de", "fr"}) {
            const ToolRun run =
                RunTool(dir, std::string("export --po -o out.po ") + language + " " + project);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(Shell(dir, "msgfmt --check -o /dev/null out.po 2>msgfmt.err"), 0)
                << project << " " << language << ": " << Slurp(dir / "msgfmt.err");
            EXPECT_EQ(Slurp(dir / "msgfmt.err"), "") << project << " " << language;
        }
    }
}

// LANGUAGE and the locale for dgettext, put back afterwards.
class GettextLocale {
public:
    GettextLocale() {
        if (const char* language = std::getenv("LANGUAGE")) language_ = language;
        locale_ = std::setlocale(LC_ALL, nullptr);
        ::setenv("LANGUAGE", "de", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    ~GettextLocale() {
        if (language_) {
            ::setenv("LANGUAGE", language_->c_str(), 1);
        } else {
            ::unsetenv("LANGUAGE");
        }
        std::setlocale(LC_ALL, locale_.c_str());
    }

private:
    std::optional<std::string> language_;
    std::string locale_;
};

TEST(GettextTools, CompiledCatalogueLooksUpAsTheManager) {
    TempDir dir;
    const auto file = dir.Write("texts.lng", Saved(*BuildProject(u"Texts", Texts())));
    ASSERT_EQ(RunTool(dir, "export --po -o de.po de texts.lng").status, 0);
    std::filesystem::create_directories(dir / "de" / "LC_MESSAGES");
    ASSERT_EQ(Shell(dir, "msgfmt --check -o de/LC_MESSAGES/parvoxexchange.mo de.po"), 0);

    TLanguageManager manager;
    manager.LoadFromFile(FromUtf8(file.string()));
    manager.SetLanguage(u"de");
    GettextLocale locale;
    ASSERT_NE(bindtextdomain("parvoxexchange", dir.Path().c_str()), nullptr);
    bind_textdomain_codeset("parvoxexchange", "UTF-8");
    int compared = 0, fuzzy = 0;
    for (const EntryTexts& texts : Texts()) {
        if (texts.source.empty()) continue;  // gettext's empty msgid is the header
        const std::string source = ToUtf8(texts.source);
        // A translation whose line breaks at its ends differ from the source's is fuzzy in
        // the export (msgfmt would refuse it), so msgfmt leaves it out and gettext shows the
        // source text where the manager translates.
        auto starts = [](StringView s) { return !s.empty() && s.front() == u'\n'; };
        auto ends = [](StringView s) { return !s.empty() && s.back() == u'\n'; };
        const bool leftOut = !texts.de.empty() && (starts(texts.source) != starts(texts.de) ||
                                                   ends(texts.source) != ends(texts.de));
        const String expected = leftOut ? texts.source : manager.Get(texts.source);
        EXPECT_EQ(dgettext("parvoxexchange", source.c_str()), ToUtf8(expected)) << source;
        ++compared;
        fuzzy += leftOut ? 1 : 0;
    }
    EXPECT_EQ(compared, 11);
    EXPECT_EQ(fuzzy, 1);
    // Something was translated, by both.
    EXPECT_STREQ(dgettext("parvoxexchange", "Open"), "\u00D6ffnen");
}

}  // namespace
}  // namespace parvox::testing
