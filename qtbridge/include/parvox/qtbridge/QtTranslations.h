// Qt's own texts in the language the application shows.
#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace parvox::qtbridge {

// Qt's widgets bring texts of their own: the standard buttons of QDialogButtonBox and
// QMessageBox ("OK", "Cancel", "Apply"), a line edit's context menu, the file dialog. Qt
// translates them from its catalogues qtbase_XX.qm (on Debian, qt6-translations-l10n). One
// QtTranslations holds the catalogue of one language, installed in the application, and puts
// another in its place on each Use(); Qt then tells every widget (QEvent::LanguageChange), and
// its widgets show their own texts in the new language.
//
// AutoRetranslator keeps one in step with the manager's language; an application that
// translates with tr() alone can keep one itself:
//
//   parvox::qtbridge::QtTranslations qtTexts;
//   qtTexts.Use(QString::fromStdU16String(parvox::LanguageManager->CurrentLanguage()->ID()));
//
// Create, use and destroy it on the GUI thread, while a QCoreApplication exists.
class QtTranslations {
public:
    // `directory`: where the catalogues lie; empty for Qt's own translations path
    // (QLibraryInfo::TranslationsPath).
    explicit QtTranslations(QString directory = QString());
    // Takes its catalogue out of the application: Qt's texts go back to English.
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Use(): Qt's texts in `language` (an ISO 639 code such as "de", or with a region, "pt_BR")
    // from qtbase_<language>.qm, else from the language without its region, else from the one
    // regional catalogue of the language when there is exactly one (qtbase_pt_BR.qm for "pt").
    // The previous catalogue goes. When there is none, Qt's texts show in English (the language
    // Qt writes them in), and Use() says so once per language with qWarning, naming the
    // directory (not for English, which needs none), and gives false. Asking again for the
    // language in use changes nothing.
    bool Use(const QString& language);

    // Catalogue(): the file in use; empty when Qt's texts show in English.
    QString Catalogue() const;

private:
    QString directory_;
    QString language_;  // the language of the last Use()
    std::unique_ptr<QTranslator> translator_;
};

}  // namespace parvox::qtbridge
