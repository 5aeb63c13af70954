#include "LayoutReporter.h"

#include <QEvent>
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
            Schedule(window);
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

void LayoutReporter::Schedule(QWidget* window) {
    if (std::find(due_.begin(), due_.end(), window) == due_.end()) due_.emplace_back(window);
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] { Report(); });
}

void LayoutReporter::Report() {
    scheduled_ = false;
    for (const QPointer<QWidget>& window : std::exchange(due_, {})) {
        if (window.isNull() || !window->isVisible()) continue;
        const std::vector<LayoutFinding> findings = check_.Check(window, &walker_);
        const QString name = window->objectName().isEmpty()
                                 ? QString::fromLatin1(window->metaObject()->className())
                                 : window->objectName();
        const TLanguageManager* manager = manager_ != nullptr ? manager_ : LanguageManager;
        const TLanguage* current = manager != nullptr ? manager->CurrentLanguage() : nullptr;
        const QString id =
            current != nullptr ? QString::fromStdU16String(current->ID()) : QStringLiteral("none");
        QString error;
        if (!LayoutCheck::WriteReport(dir_, name + QLatin1Char('-') + id, window, findings,
                                      &error)) {
            std::fprintf(stderr, "parvox: layout report: %s\n", qPrintable(error));
        }
    }
}

}  // namespace parvox::qtbridge::detail
