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
//
// QT_QPA_PLATFORM=offscreen runs the last two without a display.
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

#include "MainWindow.h"
#include "TextCheck.h"
#include "parvox/LanguageManager.h"

int main(int argc, char** argv) {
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
    options.addOptions({language, screenshot, check});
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
