#include "LayoutReporter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "parvox/LanguageManager.h"

namespace parvox::qtbridge::detail {

LayoutReporter::LayoutReporter(QString dir, const TreeTranslator& walker, TLanguageManager* manager)
    : dir_(std::move(dir)), walker_(walker), manager_(manager), check_(manager) {}

QString LayoutReporter::FromEnvironment() {
    return qEnvironmentVariable(LayoutCheck::kReportVariable);
}

void LayoutReporter::After(const QList<QWidget*>& windows) {
    for (QWidget* window : windows) {
        if (window == nullptr) continue;
        if (window->isVisible()) {
            // At once: the check lays out what the pass changed, and the language may change
            // again before the event loop turns.
            Write(window);
        } else {
            // Never laid out yet, or hidden: measured when it is shown.
            window->removeEventFilter(this);
            window->installEventFilter(this);
        }
    }
}

bool LayoutReporter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        watched->removeEventFilter(this);
        Schedule(static_cast<QWidget*>(watched));
    }
    return false;
}

QString LayoutReporter::Language() const {
    const TLanguageManager* manager = manager_ != nullptr ? manager_ : LanguageManager;
    const TLanguage* current = manager != nullptr ? manager->CurrentLanguage() : nullptr;
    return current != nullptr ? QString::fromStdU16String(current->ID()) : QStringLiteral("none");
}

void LayoutReporter::Schedule(QWidget* window) {
    if (std::find(due_.begin(), due_.end(), window) == due_.end()) due_.emplace_back(window);
    language_ = Language();
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] { Report(); });
}

void LayoutReporter::Report() {
    scheduled_ = false;
    const std::vector<QPointer<QWidget>> due = std::exchange(due_, {});
    // The language changed since the window was shown: it shows the old one's texts until the
    // pass for the new one, which reports it.
    if (Language() != language_) return;
    for (const QPointer<QWidget>& window : due) {
        if (!window.isNull() && window->isVisible()) Write(window);
    }
}

void LayoutReporter::Write(QWidget* window) {
    // A window that must grow for its new texts is resized by the window system: measured
    // before it answers, its widgets would still have the old room.
    QPointer<QWidget> alive(window);
    QGuiApplication::sync();
    if (alive.isNull() || !window->isVisible()) return;
    const std::vector<LayoutFinding> findings = check_.Check(window, &walker_);
    const QString name = window->objectName().isEmpty()
                             ? QString::fromLatin1(window->metaObject()->className())
                             : window->objectName();
    QString error;
    if (!LayoutCheck::WriteReport(dir_, name + QLatin1Char('-') + Language(), window, findings,
                                  &error)) {
        std::fprintf(stderr, "parvox: layout report: %s\n", qPrintable(error));
    }
}

}  // namespace parvox::qtbridge::detail
