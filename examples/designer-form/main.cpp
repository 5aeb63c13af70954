// A Qt application as Qt developers write it: a main window made in Qt Designer, compiled by
// uic, with no translation code in its widgets. Parvox translates it from the project
// embedded in the executable, and again after each choice in its Language menu.
//
//   designer_form                          shows the window
//   designer_form --language de            starts in German (else: the user's language)
//   designer_form --screenshot FILE        saves the window with its Language menu open as
//                                          PNG and exits
//   designer_form --check                  switches en → de → fr → en twenty times through
//                                          the Language menu and checks every text it shows
//   designer_form --collect FILE           writes every text the window shows, as the walk
//                                          finds it, as a translation project and exits
//   designer_form --layout DIR             shows each tab in each language, checks that every
//                                          text fits, writes the reports (text, JSON, outlined
//                                          PNG) into DIR and exits with 1 on any finding
//
// QT_QPA_PLATFORM=offscreen runs the last three without a display. Without a display and
// without it, the program says so and exits with 69 (EX_UNAVAILABLE), where Qt would abort.
#include <QApplication>
#include <QCommandLineParser>
#include <QTabWidget>
#include <cstdio>
#include <exception>
#include <string>

#include "MainWindow.h"
#include "TextCheck.h"
#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "parvox/qt/Display.h"
#include "parvox/qtbridge/LayoutCheck.h"

namespace {

// WriteTexts(): the window's texts as a project in English (the language of the form) and the
// languages the embedded project provides, each text with the objects that show it.
int WriteTexts(MainWindow& window, const QString& file) {
    try {
        parvox::TLanguage* english = parvox::LanguageList->FindLanguage(u"en");
        parvox::TLanguageList languages(false);
        languages.Add(english);
        for (parvox::TLanguage* language : *parvox::LanguageList) {
            if (language->Available() && language != english) languages.Add(language);
        }
        parvox::TProject project(u"DesignerForm", &languages);
        project.SetPrimaryLanguage(english);
        window.CollectTexts(project);
        parvox::TMemoryStream text;
        project.Save(text, true);
        text.SaveToFile(file.toStdString());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "designer_form: %s\n", e.what());
        return 1;
    }
}

// CheckLayout(): every tab of the window in each language of the project, as a user sees it.
int CheckLayout(MainWindow& window, const QString& dir) {
    window.show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabs"));
    if (tabs == nullptr) {
        std::fprintf(stderr, "designer_form: no tab widget\n");
        return 1;
    }
    const parvox::qtbridge::LayoutCheck check;
    bool clean = true;
    // Each language, then English pseudo-translated: its texts a good deal longer than most
    // translations, so that a text that would be cut shows before a translator starts.
    struct Pass {
        const char16_t* language;
        bool pseudo;
        const char* name;
    };
    for (const Pass& pass : {Pass{u"en", false, "en"}, Pass{u"de", false, "de"},
                             Pass{u"fr", false, "fr"}, Pass{u"en", true, "pseudo"}}) {
        parvox::LanguageManager->SetLanguage(pass.language);
        parvox::LanguageManager->SetPseudoTranslation(pass.pseudo);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            QApplication::processEvents();
            const auto findings = check.Check(&window);
            const QString stem =
                QStringLiteral("designer-form-%1-%2")
                    .arg(QString::fromLatin1(pass.name), tabs->widget(tab)->objectName());
            QString error;
            if (!parvox::qtbridge::LayoutCheck::WriteReport(dir, stem, &window, findings, &error)) {
                std::fprintf(stderr, "designer_form: %s\n", qPrintable(error));
                return 1;
            }
            if (!findings.empty()) {
                clean = false;
                std::fputs(qPrintable(parvox::qtbridge::LayoutCheck::Text(findings)), stderr);
            }
        }
    }
    parvox::LanguageManager->SetPseudoTranslation(false);
    tabs->setCurrentIndex(0);
    if (clean) std::printf("designer_form: every text fits in en, de, fr and pseudo-translated\n");
    return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::string reason = parvox::NoDisplayReason(argc, argv); !reason.empty()) {
        std::fprintf(stderr, "designer_form: %s\n", reason.c_str());
        return parvox::kNoDisplayExitCode;
    }
    QApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("A Qt Designer form translated by Parvox."));
    options.addHelpOption();
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Start in this language (en, de, fr)."),
                                      QStringLiteral("ID"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Save the window with its Language menu open as PNG, and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Switch languages and check every text."));
    const QCommandLineOption collect(
        QStringLiteral("collect"),
        QStringLiteral("Write the window's texts as a translation project, and exit."),
        QStringLiteral("FILE"));
    const QCommandLineOption layout(
        QStringLiteral("layout"),
        QStringLiteral("Check that every text fits in each language, write the reports into "
                       "DIR, and exit."),
        QStringLiteral("DIR"));
    options.addOptions({language, screenshot, check, collect, layout});
    options.process(application);

    // The embedded project was loaded before main(). Loading never throws: when it fails,
    // the window stays in English and the manager keeps the reasons.
    for (const parvox::String& error : parvox::LanguageManager->StartupErrors()) {
        std::fprintf(stderr, "designer_form: %s\n", parvox::ToUtf8(error).c_str());
    }
    if (options.isSet(language)) {
        const QString id = options.value(language);
        parvox::LanguageManager->SetLanguage(id.toStdU16String());
        const parvox::TLanguage* current = parvox::LanguageManager->CurrentLanguage();
        if (current == nullptr || !current->Available() ||
            QString::fromStdU16String(current->ID()) != id.toLower()) {
            std::fprintf(stderr, "designer_form: no translation into %s\n", qPrintable(id));
            return 2;
        }
    }

    MainWindow window;
    if (options.isSet(check)) return RunTextCheck(window, 20);
    if (options.isSet(collect)) return WriteTexts(window, options.value(collect));
    if (options.isSet(layout)) return CheckLayout(window, options.value(layout));
    if (options.isSet(screenshot)) {
        window.show();
        QApplication::processEvents();
        const QString file = options.value(screenshot);
        if (!window.Screenshot().save(file, "PNG")) {
            std::fprintf(stderr, "designer_form: cannot write %s\n", qPrintable(file));
            return 1;
        }
        return 0;
    }
    window.show();
    return QApplication::exec();
}
