// Mnemonic clashes: two items that answer the same Alt+letter where the user presses it.
#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <unordered_map>

#include "Findings.h"

namespace parvox::qtbridge::detail {

int MnemonicOf(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return 0;
    const QKeySequence key = QKeySequence::mnemonic(text);
    return key.isEmpty() ? 0 : key[0].key();
}

namespace {

// The items of one place that a mnemonic reaches: a window's controls shown together, or the
// entries of one menu. The first item with a letter keeps it; each later one clashes.
class Place {
public:
    explicit Place(Findings& findings) : findings_(findings) {}

    void Item(const QObject* holder, QWidget* widget, const QString& property, const QString& text,
              QRect part = {}) {
        const int key = MnemonicOf(text);
        if (key == 0) return;
        const QString where = PathOf(holder, findings_.Window()) + QLatin1Char(' ') + property +
                              QStringLiteral(" \"") + text + QLatin1Char('"');
        auto [first, fresh] = first_.emplace(key, where);
        if (fresh) return;
        findings_.Add(LayoutFinding::Kind::MnemonicClash, holder, widget, property, text, part)
            .other = first->second;
    }

private:
    Findings& findings_;
    std::unordered_map<int, QString> first_;
};

void MenuEntries(QMenu* menu, Findings& findings) {
    Place place(findings);
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        place.Item(action, nullptr, QStringLiteral("text"), action->text());
    }
}

}  // namespace

void CheckMnemonics(Findings& findings) {
    QWidget* window = findings.Window();
    Place controls(findings);
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            MenuEntries(menu, findings);
            continue;
        }
        if (w->window() != window || !w->isVisibleTo(window)) continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            controls.Item(button, button, QStringLiteral("text"), button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // A label's mnemonic moves the focus to its buddy; without one it does nothing.
            if (label->buddy() != nullptr) {
                controls.Item(label, label, QStringLiteral("text"), label->text());
            }
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            controls.Item(box, box, QStringLiteral("title"), box->title());
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i)) continue;
                controls.Item(bar, bar, QStringLiteral("tab %1").arg(i + 1), bar->tabText(i),
                              bar->tabRect(i));
            }
        } else if (auto* menuBar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* action : menuBar->actions()) {
                if (!action->isVisible() || action->isSeparator()) continue;
                // A menu's entry is named by the menu.
                const QObject* holder = action;
                if (QMenu* menu = action->menu()) holder = menu;
                controls.Item(holder, menuBar, QStringLiteral("menu"), action->text(),
                              menuBar->actionGeometry(action));
            }
        }
    }
}

}  // namespace parvox::qtbridge::detail
