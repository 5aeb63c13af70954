// Qt's own texts (standard buttons and the like) in the language the application shows, from
// Qt's catalogues. Qt's own translator, loading the same catalogue, says what they should read.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <string>
#include <vector>

#include "BridgeTesting.h"
#include "parvox/qtbridge/AutoRetranslator.h"
#include "parvox/qtbridge/QtTranslations.h"
#include "support/CaseName.h"

namespace parvox::qtbridge::testing {
namespace {

using parvox::testing::CaseName;

QString QtPath() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// Oracle(): what Qt's translator, given qtbase_<language>.qm alone, makes of a standard
// button's English text; the text itself for English.
QString Oracle(const QString& language, const QString& english) {
    if (language == QLatin1String("en")) return english;
    QTranslator t;
    EXPECT_TRUE(t.load(QStringLiteral("qtbase_") + language, QtPath()))
        << "Qt's catalogue for " << language.toStdString() << " missing from "
        << QtPath().toStdString() << " (scripts/install-deps installs qt6-translations-l10n)";
    const QString translated = t.translate("QPlatformTheme", english.toUtf8().constData());
    return translated.isEmpty() ? english : translated;
}

// What Qt shows right now for a standard button text, through every installed translator.
QString Shown(const QString& english) {
    return QCoreApplication::translate("QPlatformTheme", english.toUtf8().constData());
}

// The warnings Qt's message handler receives while a test runs.
std::vector<std::string>* gWarnings = nullptr;
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && gWarnings != nullptr) gWarnings->push_back(message.toStdString());
}

struct CatalogueCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // file in the directory <- Qt's
    std::vector<const char*> uses;                           // Use() calls before the last
    const char* language;                                    // the last Use()
    const char* catalogue;                                   // the file it takes; nullptr for none
    const char* shows;  // whose texts Qt shows then: a language of Qt's catalogues
    bool warns;         // the last Use() says that there is none
};

std::vector<CatalogueCase> CatalogueCases() {
    return {
        {"Exact", {{"qtbase_de.qm", "de"}}, {}, "de", "qtbase_de.qm", "de", false},
        {"RegionFallsBackToLanguage",
         {{"qtbase_fr.qm", "fr"}},
         {},
         "fr_CA",
         "qtbase_fr.qm",
         "fr",
         false},
        {"RegionWithHyphen", {{"qtbase_fr.qm", "fr"}}, {}, "fr-BE", "qtbase_fr.qm", "fr", false},
        {"RegionalCatalogueWins",
         {{"qtbase_pt.qm", "de"}, {"qtbase_pt_BR.qm", "fr"}},
         {},
         "pt_BR",
         "qtbase_pt_BR.qm",
         "fr",
         false},
        {"OnlyRegionOfALanguage",
         {{"qtbase_pt_BR.qm", "fr"}},
         {},
         "pt",
         "qtbase_pt_BR.qm",
         "fr",
         false},
        {"SeveralRegionsNoGuess",
         {{"qtbase_zh_CN.qm", "de"}, {"qtbase_zh_TW.qm", "fr"}},
         {},
         "zh",
         nullptr,
         "en",
         true},
        {"NoneReplacesThePrevious", {{"qtbase_de.qm", "de"}}, {"de"}, "ru", nullptr, "en", true},
        {"AnotherReplacesThePrevious",
         {{"qtbase_de.qm", "de"}, {"qtbase_fr.qm", "fr"}},
         {"fr"},
         "de",
         "qtbase_de.qm",
         "de",
         false},
        {"BackAfterNone",
         {{"qtbase_de.qm", "de"}},
         {"de", "ru"},
         "de",
         "qtbase_de.qm",
         "de",
         false},
        {"EnglishNeedsNone", {{"qtbase_de.qm", "de"}}, {"de"}, "en", nullptr, "en", false},
        {"SaidOncePerLanguage", {}, {"ru", "de", "ru"}, "ru", nullptr, "en", false},
    };
}

class QtCatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(QtCatalogueTest, TakesTheLanguagesCatalogueInPlaceOfThePrevious) {
    const CatalogueCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [name, from] : c.files) {
        const QString source = QDir(QtPath()).filePath(QStringLiteral("qtbase_%1.qm").arg(from));
        ASSERT_TRUE(QFile::copy(source, dir.filePath(QString::fromUtf8(name))))
            << source.toStdString() << " (scripts/install-deps installs qt6-translations-l10n)";
    }
    const QString cancel = QStringLiteral("Cancel");
    ASSERT_NE(Oracle(QStringLiteral("de"), cancel), cancel);
    ASSERT_NE(Oracle(QStringLiteral("fr"), cancel), cancel);

    QtTranslations qt(dir.path());
    for (const char* language : c.uses) qt.Use(QString::fromUtf8(language));
    std::vector<std::string> warnings;
    gWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    const bool used = qt.Use(QString::fromUtf8(c.language));
    qInstallMessageHandler(previous);
    gWarnings = nullptr;

    EXPECT_EQ(used, c.catalogue != nullptr);
    EXPECT_EQ(qt.Catalogue(), c.catalogue == nullptr ? QString() : dir.filePath(c.catalogue));
    EXPECT_EQ(Shown(cancel), Oracle(QString::fromUtf8(c.shows), cancel));
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
        EXPECT_NE(warnings[0].find(c.language), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(dir.path().toStdString()), std::string::npos) << warnings[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, QtCatalogueTest, ::testing::ValuesIn(CatalogueCases()),
                         CaseName());

TEST(QtCatalogueGone, QtsTextsGoBackToEnglish) {
    {
        QtTranslations qt;
        ASSERT_TRUE(qt.Use(QStringLiteral("de")));
        ASSERT_NE(Shown(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    }
    EXPECT_EQ(Shown(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
}

// The standard buttons of a button box and of a message box, neither of them watched nor
// walked: with a retranslator alive, they follow every switch of the manager's language.
using QtOwnTextsTest = BridgeTest;

TEST_F(QtOwnTextsTest, StandardButtonsFollowTheManagersLanguage) {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    QMessageBox message(QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Text"),
                        QMessageBox::Save | QMessageBox::Discard);
    struct Button {
        const char* what;
        QAbstractButton* button;
        bool differs;  // a word of its own in German and French ("OK" is theirs too)
        QString english;
    };
    std::vector<Button> buttons = {
        {"button box OK", box.button(QDialogButtonBox::Ok), false, {}},
        {"button box Cancel", box.button(QDialogButtonBox::Cancel), true, {}},
        {"button box Apply", box.button(QDialogButtonBox::Apply), true, {}},
        {"message box Save", message.button(QMessageBox::Save), true, {}},
        {"message box Discard", message.button(QMessageBox::Discard), true, {}},
    };
    for (Button& b : buttons) {
        ASSERT_NE(b.button, nullptr) << b.what;
        b.english = b.button->text();
    }
    AutoRetranslator retranslator;
    struct Step {
        const char* name;
        const char* language;
    };
    const Step steps[] = {{"to German", "de"},
                          {"to French", "fr"},
                          {"back to English", "en"},
                          {"German again", "de"}};
    for (const Step& step : steps) {
        Switch(step.language);
        Settle();
        for (const Button& b : buttons) {
            const QString expected = Oracle(QString::fromUtf8(step.language), b.english);
            EXPECT_EQ(b.button->text(), expected) << b.what << ", " << step.name;
            if (b.differs && std::string(step.language) != "en") {
                EXPECT_NE(expected, b.english) << b.what << ": the oracle knows no translation";
            }
        }
    }
}

}  // namespace
}  // namespace parvox::qtbridge::testing
