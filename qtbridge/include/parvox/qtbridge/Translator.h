// A QTranslator that answers tr() from the language manager's projects.
#pragma once

#include <QTranslator>
#include <memory>

namespace parvox {

class TLanguageManager;

namespace qtbridge {

// Installed with QCoreApplication::installTranslator, it makes every tr() and
// QCoreApplication::translate() call, and so uic's retranslateUi(), take its texts from the
// Parvox projects in the manager's current language:
//
//   parvox::qtbridge::Translator translator;
//   QCoreApplication::installTranslator(&translator);
//
// Qt's class and disambiguation name an entry's context as Qt's tools write them into PO:
// "Class|disambiguation" ("Class|" without one; '|' inside either part written "~|", '~'
// written "~~"). A call tries the entry of that context, then of the disambiguation alone,
// of "Class|", the class's first translated text under any disambiguation (as Qt's own
// translator does), and last the source's entry without a context: a project without class
// contexts answers tr() in every class. A count `n` (not -1) picks the entry's plural form
// for n's CLDR category in the current language; Qt replaces %n in the result. A source
// without a translation gives a null QString, so that Qt tries the next translator and falls
// back to the source text.
//
// After each change of the current language or of the projects (whichever thread made it),
// it sends QEvent::LanguageChange to the application on the GUI thread, as installing a
// translator does, so widgets that call retranslateUi() from changeEvent() update themselves.
// It does so from the event loop, once for any number of changes made in between.
//
// translate() may be called from any thread, as tr() may. Create and destroy the translator
// on the GUI thread, after the QCoreApplication and before it goes (remove it first).
class Translator : public QTranslator {
    Q_OBJECT
public:
    // `manager`: the manager to answer from; nullptr uses the process-wide LanguageManager.
    explicit Translator(QObject* parent = nullptr, TLanguageManager* manager = nullptr);
    ~Translator() override;

    // translate(): the translation of `sourceText` (UTF-8) into the current language, found
    // as above, or a null QString when the projects have none (or it reads as the source).
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    // isEmpty(): false: the translator always answers from whatever the manager holds.
    bool isEmpty() const override;

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

// The class's first name, kept for code written against it until the next release.
using TQtTranslator [[deprecated("renamed parvox::qtbridge::Translator")]] = Translator;

}  // namespace qtbridge
}  // namespace parvox
