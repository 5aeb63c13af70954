// Loading Qt's own catalogue for a language, in place of the previous one.
#include "parvox/qtbridge/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>
#include <set>

namespace parvox::qtbridge {

namespace {

constexpr char kPrefix[] = "qtbase_";

// Candidates(): the catalogue files that may hold Qt's texts in `language`, best first.
QStringList Candidates(const QDir& dir, QString language) {
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList names{kPrefix + language + QStringLiteral(".qm")};
    const QString base = language.section(QLatin1Char('_'), 0, 0);
    if (base != language) names << kPrefix + base + QStringLiteral(".qm");
    // A language that Qt translates for one region only (Portuguese: Brazil) takes that one;
    // with several regions (Chinese) there is no telling which the user reads.
    const QStringList regional =
        dir.entryList({kPrefix + base + QStringLiteral("_*.qm")}, QDir::Files, QDir::Name);
    if (regional.size() == 1) names << regional.front();
    QStringList found;
    for (const QString& name : names) {
        if (dir.exists(name)) found << dir.filePath(name);
    }
    return found;
}

bool IsEnglish(const QString& language) {
    return language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0) ==
           QLatin1String("en");
}

}  // namespace

QtTranslations::QtTranslations(QString directory)
    : directory_(directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                     : std::move(directory)) {}

QtTranslations::~QtTranslations() {
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_.get());
}

bool QtTranslations::Use(const QString& language) {
    if (language == language_ && !language_.isNull()) return translator_ != nullptr;
    language_ = language;
    auto next = std::make_unique<QTranslator>();
    bool loaded = false;
    for (const QString& file : Candidates(QDir(directory_), language)) {
        if (next->load(file)) {
            loaded = true;
            break;
        }
    }
    // The new one first, then the old one out: Qt's texts never show in English in between.
    if (loaded) QCoreApplication::installTranslator(next.get());
    if (translator_ != nullptr) QCoreApplication::removeTranslator(translator_.get());
    translator_ = loaded ? std::move(next) : nullptr;
    if (!loaded && !IsEnglish(language)) {
        static std::set<QString> told;  // once per language and process, not on every switch
        if (told.insert(directory_ + QLatin1Char('/') + language).second) {
            qWarning().noquote() << "Parvox: no catalogue of Qt's own texts for language"
                                 << language << "in" << directory_
                                 << "(install Qt's translations, e.g. Debian's "
                                    "qt6-translations-l10n); Qt's own texts show in English";
        }
    }
    return loaded;
}

QString QtTranslations::Catalogue() const {
    return translator_ != nullptr ? translator_->filePath() : QString();
}

}  // namespace parvox::qtbridge
