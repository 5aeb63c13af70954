// Whether each text shown has the room Qt's own measures say it needs.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>
#include <QtMath>
#include <algorithm>

#include "Findings.h"

namespace parvox::qtbridge::detail {

namespace {

// Qt's own measures that its classes keep protected, reached through pointers to their members
// (named through a subclass, as the language allows; no object is cast to it).
struct TabBarAccess : QTabBar {
    static constexpr auto kInitStyleOption = &TabBarAccess::initStyleOption;
    static constexpr auto kTabSizeHint = &TabBarAccess::tabSizeHint;
};
struct HeaderAccess : QHeaderView {
    static constexpr auto kSectionSizeFromContents = &HeaderAccess::sectionSizeFromContents;
};
struct ComboAccess : QComboBox {
    static constexpr auto kInitStyleOption = &ComboAccess::initStyleOption;
};
struct GroupBoxAccess : QGroupBox {
    static constexpr auto kInitStyleOption = &GroupBoxAccess::initStyleOption;
};

QString Numbered(const char* what, int index) {
    return QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(index + 1);
}

// The text drawn for `text`, with its mnemonic marker taken out.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    return metrics.size(Qt::TextShowMnemonic, text).width();
}

void CheckLabel(QLabel* label, Findings& findings) {
    const QString text = label->text();
    if (text.isEmpty()) return;
    if (label->wordWrap()) {
        // It wraps to its width: the lines must fit its height.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height()) {
            findings.Cut(label, QStringLiteral("text"), text, needed, label->height());
        }
        return;
    }
    const QSize hint = label->sizeHint();
    if (hint.width() > label->width()) {
        findings.Cut(label, QStringLiteral("text"), text, hint.width(), label->width());
    } else if (hint.height() > label->height()) {
        findings.Cut(label, QStringLiteral("text"), text, hint.height(), label->height());
    }
}

void CheckButton(QAbstractButton* button, Findings& findings) {
    const QString text = button->text();
    if (text.isEmpty()) return;
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly) return;  // the text is not shown
    }
    const QSize hint = button->sizeHint();
    if (hint.width() > button->width()) {
        findings.Cut(button, QStringLiteral("text"), text, hint.width(), button->width());
    } else if (hint.height() > button->height()) {
        findings.Cut(button, QStringLiteral("text"), text, hint.height(), button->height());
    }
}

void CheckGroupBox(QGroupBox* box, Findings& findings) {
    const QString title = box->title();
    if (title.isEmpty()) return;
    QStyleOptionGroupBox option;
    (box->*GroupBoxAccess::kInitStyleOption)(&option);
    QStyle* style = box->style();
    QRect label =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    if (box->isCheckable()) {
        label |=
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    }
    // The title starts after a margin, and needs the same margin after it.
    const int needed = label.width() + 2 * std::max(0, label.left());
    if (needed > box->width()) {
        findings.Cut(box, QStringLiteral("title"), title, needed, box->width());
    }
}

bool Vertical(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast ||
           shape == QTabBar::TriangularWest || shape == QTabBar::TriangularEast;
}

void CheckTabs(QTabBar* bar, Findings& findings) {
    const QFontMetrics metrics = bar->fontMetrics();
    const bool vertical = Vertical(bar->shape());
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i);
        if (text.isEmpty() || !bar->isTabVisible(i)) continue;
        const QRect tab = bar->tabRect(i);
        // The tab bar elides a text that the tab's text rectangle cannot hold when it makes
        // the tab's style option; without elision the text is clipped there.
        QStyleOptionTab option;
        (bar->*TabBarAccess::kInitStyleOption)(&option, i);
        const QRect textRect = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        const int room = vertical ? textRect.height() : textRect.width();
        // A text beyond the end of the bar shows only after scrolling it, or not at all.
        const int textEnd = vertical ? textRect.bottom() + 1 : textRect.right() + 1;
        const int length = vertical ? bar->height() : bar->width();
        if (textEnd > length) {
            findings.Cut(bar, Numbered("tab", i), text, textEnd, length, tab);
        } else if (option.text != text || TextWidth(metrics, text) > room) {
            const QSize hint = (bar->*TabBarAccess::kTabSizeHint)(i);
            findings.Cut(bar, Numbered("tab", i), text, vertical ? hint.height() : hint.width(),
                         vertical ? tab.height() : tab.width(), tab);
        }
    }
}

void CheckHeader(QHeaderView* header, Findings& findings) {
    QAbstractItemModel* model = header->model();
    if (model == nullptr) return;
    const Qt::Orientation orientation = header->orientation();
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString text = model->headerData(section, orientation, Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        // The header's own measure, as it sizes a section to its contents.
        const QSize needed = (header->*HeaderAccess::kSectionSizeFromContents)(section);
        const int at = header->sectionViewportPosition(section);
        const int size = header->sectionSize(section);
        if (orientation == Qt::Horizontal && needed.width() > size) {
            findings.Cut(header, Numbered("section", section), text, needed.width(), size,
                         QRect(at, 0, size, header->height()));
        } else if (orientation == Qt::Vertical && needed.width() > header->width()) {
            findings.Cut(header, Numbered("section", section), text, needed.width(),
                         header->width(), QRect(0, at, header->width(), size));
        }
    }
}

void CheckComboItems(QComboBox* combo, Findings& findings) {
    if (qobject_cast<QFontComboBox*>(combo) != nullptr) return;  // font names are data
    const QFontMetrics metrics = combo->fontMetrics();
    QStyleOptionComboBox option;
    (combo->*ComboAccess::kInitStyleOption)(&option);
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text.isEmpty()) continue;
        // The combo box's width for this item, as Qt sizes one to its contents: the text's
        // bounding width (and icon), the font's height, the style's frame and arrow.
        QSize contents(metrics.boundingRect(text).width(),
                       std::max(qCeil(QFontMetricsF(combo->font()).height()), 14) + 2);
        if (!combo->itemIcon(i).isNull()) {
            contents.rwidth() += combo->iconSize().width() + 4;
            contents.setHeight(std::max(contents.height(), combo->iconSize().height() + 2));
        }
        const int needed =
            combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width();
        if (needed > combo->width()) {
            findings.Cut(combo, Numbered("item", i), text, needed, combo->width());
        }
    }
}

void CheckMenuBar(QMenuBar* bar, Findings& findings) {
    for (QAction* action : bar->actions()) {
        if (!action->isVisible() || action->isSeparator() || action->text().isEmpty()) continue;
        const QRect place = bar->actionGeometry(action);
        // An entry that does not fit goes into the bar's extension menu.
        if (place.isEmpty() || place.right() >= bar->width()) {
            findings.Cut(bar, QStringLiteral("menu"), action->text(),
                         place.isEmpty() ? -1 : place.right() + 1, bar->width());
        }
    }
}

void CheckMenu(QMenu* menu, Findings& findings) {
    const QScreen* screen =
        menu->screen() != nullptr ? menu->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const int room = screen->availableGeometry().width();
    const int width = menu->sizeHint().width();
    if (width <= room) return;
    // Qt makes the menu as wide as its widest entry, which is the one cut most.
    QAction* widest = nullptr;
    int widestText = -1;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        const int w = TextWidth(menu->fontMetrics(), action->text());
        if (w > widestText) {
            widest = action;
            widestText = w;
        }
    }
    if (widest == nullptr) return;
    LayoutFinding& f = findings.Add(LayoutFinding::Kind::Cut, widest, nullptr,
                                    QStringLiteral("action"), widest->text());
    f.needed = width;
    f.available = room;
}

}  // namespace

void CheckRoom(Findings& findings) {
    QWidget* window = findings.Window();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            CheckMenu(menu, findings);
            continue;
        }
        if (w != window && (w->window() != window || !w->isVisibleTo(window))) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            CheckLabel(label, findings);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            CheckButton(button, findings);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            CheckGroupBox(box, findings);
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            CheckTabs(bar, findings);
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            CheckHeader(header, findings);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            CheckComboItems(combo, findings);
        } else if (auto* menuBar = qobject_cast<QMenuBar*>(w)) {
            CheckMenuBar(menuBar, findings);
        }
    }
}

}  // namespace parvox::qtbridge::detail
