// Passes over the application's windows after each change of language or projects.
#include "parvox/qtbridge/AutoRetranslator.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "ChangeRelay.h"
#include "LayoutReporter.h"
#include "parvox/LanguageManager.h"
#include "parvox/qtbridge/QtTranslations.h"

namespace parvox::qtbridge {

class AutoRetranslator::Impl {
public:
    Impl(AutoRetranslator* owner, Scope scope, TLanguageManager* manager)
        : scope(scope),
          manager(manager != nullptr ? manager : LanguageManager),
          walker(manager),
          relay(owner, manager, [owner] { owner->RetranslateNow(); }) {
        if (const QString dir = detail::LayoutReporter::FromEnvironment(); !dir.isEmpty()) {
            reporter = std::make_unique<detail::LayoutReporter>(dir, walker, manager);
        }
    }

    // Qt's own texts in the manager's language, before each pass: Qt's LanguageChange reaches
    // the widgets first, and the walk then sees the texts they show in the new language.
    // Nothing happens while the language stays the same.
    void FollowQtTexts() {
        if (this->manager == nullptr) return;
        if (const TLanguage* language = this->manager->CurrentLanguage()) {
            qtTexts.Use(QString::fromStdU16String(language->ID()));
        }
    }

    Scope scope;
    TLanguageManager* manager;
    TreeTranslator walker;
    QtTranslations qtTexts;
    std::vector<QPointer<QWidget>> windows;
    // Checks the windows after each pass when the environment asks for layout reports.
    std::unique_ptr<detail::LayoutReporter> reporter;
    detail::ChangeRelay relay;  // last: its subscription ends before the rest goes
};

AutoRetranslator::AutoRetranslator(Scope scope, QObject* parent, TLanguageManager* manager)
    : QObject(parent), d_(std::make_unique<Impl>(this, scope, manager)) {}

AutoRetranslator::AutoRetranslator(QObject* parent, Scope scope, TLanguageManager* manager)
    : AutoRetranslator(scope, parent, manager) {}

AutoRetranslator::~AutoRetranslator() = default;

void AutoRetranslator::Watch(QWidget* window) {
    if (window == nullptr) return;
    std::erase_if(d_->windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
    if (std::find(d_->windows.begin(), d_->windows.end(), window) == d_->windows.end()) {
        d_->windows.emplace_back(window);
    }
    Translate(window);
}

void AutoRetranslator::Translate(QObject* obj) {
    if (obj == nullptr) return;
    d_->FollowQtTexts();
    d_->walker.Translate(obj);
    emit Retranslated();
    // After the application's own updates to the new language.
    if (d_->reporter) {
        if (auto* widget = qobject_cast<QWidget*>(obj)) d_->reporter->After({widget->window()});
    }
}

void AutoRetranslator::Unwatch(QWidget* window) {
    std::erase_if(d_->windows,
                  [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
}

void AutoRetranslator::RetranslateNow() {
    d_->FollowQtTexts();
    QObjectList roots;
    if (d_->scope == Scope::AllTopLevelWidgets) {
        const QWidgetList all = QApplication::topLevelWidgets();
        roots.reserve(all.size());
        for (QWidget* w : all) roots.append(w);
    } else {
        std::erase_if(d_->windows, [](const QPointer<QWidget>& w) { return w.isNull(); });
        roots.reserve(static_cast<qsizetype>(d_->windows.size()));
        for (const QPointer<QWidget>& w : d_->windows) roots.append(w.data());
    }
    d_->walker.Translate(roots);
    emit Retranslated();
    // After the application's own updates to the new language.
    if (d_->reporter) {
        QList<QWidget*> windows;
        for (QObject* root : roots) {
            if (auto* widget = qobject_cast<QWidget*>(root)) windows.append(widget);
        }
        d_->reporter->After(windows);
    }
}

TreeTranslator& AutoRetranslator::Walker() {
    return d_->walker;
}

}  // namespace parvox::qtbridge
