// tr() from the manager's projects, and QEvent::LanguageChange after each switch.
#include "parvox/qtbridge/Translator.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstring>
#include <optional>

#include "ChangeRelay.h"
#include "QtContexts.h"
#include "parvox/LanguageManager.h"

namespace parvox::qtbridge {

class Translator::Impl {
public:
    Impl(Translator* owner, TLanguageManager* manager)
        : manager(manager), relay(owner, manager, [] {
              // What installing a translator does: the application tells every window.
              if (QCoreApplication* app = QCoreApplication::instance()) {
                  QEvent change(QEvent::LanguageChange);
                  QCoreApplication::sendEvent(app, &change);
              }
          }) {}

    const TLanguageManager* Manager() const {
        return manager != nullptr ? manager : LanguageManager;
    }

    TLanguageManager* manager;
    detail::ChangeRelay relay;
};

Translator::Translator(QObject* parent, TLanguageManager* manager)
    : QTranslator(parent), d_(std::make_unique<Impl>(this, manager)) {}

Translator::~Translator() = default;

QString Translator::translate(const char* context, const char* sourceText,
                              const char* disambiguation, int n) const {
    const TLanguageManager* manager = d_->Manager();
    if (manager == nullptr || sourceText == nullptr || *sourceText == '\0') return QString();
    const QString source =
        QString::fromUtf8(sourceText, static_cast<qsizetype>(std::strlen(sourceText)));
    const String key(reinterpret_cast<const char16_t*>(source.utf16()),
                     static_cast<std::size_t>(source.size()));
    if (!manager->HasContextsOrPlurals()) {
        // Only context-free entries without forms: the steps would all end at the source's.
        const String result = manager->Get(key);
        if (result == key) return QString();
        return QString(reinterpret_cast<const QChar*>(result.data()),
                       static_cast<qsizetype>(result.size()));
    }
    // Kept per thread: tr() runs on any thread, and a lookup then allocates no steps.
    thread_local std::vector<TContextStep> steps;
    detail::QtLookupSteps(context, disambiguation, steps);
    // Qt passes -1 for a text without a count.
    const std::optional<String> result =
        manager->Find(steps, key, n >= 0 ? std::optional<std::int64_t>(n) : std::nullopt);
    // Translated as itself: Qt shows the source either way, and a later translator may answer.
    if (!result || *result == key) return QString();
    return QString(reinterpret_cast<const QChar*>(result->data()),
                   static_cast<qsizetype>(result->size()));
}

bool Translator::isEmpty() const {
    return false;
}

}  // namespace parvox::qtbridge
