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

namespace {

// KeyFromUtf8(): `utf8` as UTF-16 in `key`. Sources are mostly ASCII, which widens byte by
// byte; any other text goes through Qt's decoder, as tr() decodes it.
void KeyFromUtf8(const char* utf8, String& key) {
    const std::size_t length = std::strlen(utf8);
    key.resize(length);
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80) {
            const QString decoded = QString::fromUtf8(utf8, static_cast<qsizetype>(length));
            key.assign(reinterpret_cast<const char16_t*>(decoded.utf16()),
                       static_cast<std::size_t>(decoded.size()));
            return;
        }
        key[i] = static_cast<char16_t>(byte);
    }
}

}  // namespace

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
    // Kept per thread, so that a lookup allocates no key.
    thread_local String key;
    KeyFromUtf8(sourceText, key);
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
