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
#include <QStyleOptionHeader>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QToolButton>

#include "Findings.h"

namespace parvox::qtbridge::detail {

namespace {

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
    option.initFrom(box);
    option.text = title;
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.textAlignment = box->alignment();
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

void CheckTabs(QTabBar* bar, Findings& findings) {
    const QFontMetrics metrics = bar->fontMetrics();
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i);
        if (text.isEmpty() || !bar->isTabVisible(i)) continue;
        const QRect tab = bar->tabRect(i);
        const bool vertical =
            bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast ||
            bar->shape() == QTabBar::TriangularWest || bar->shape() == QTabBar::TriangularEast;
        const int end = vertical ? tab.bottom() + 1 : tab.right() + 1;
        const int room = vertical ? bar->height() : bar->width();
        if (end > room) {
            // Behind the scroll buttons: the user sees it only after scrolling the bar.
            findings.Cut(bar, Numbered("tab", i), text, end, room, tab);
            continue;
        }
        // As the tab bar lays out the text: the style's text rectangle of the tab.
        QStyleOptionTab option;
        option.initFrom(bar);
        option.rect = tab;
        option.text = text;
        option.shape = bar->shape();
        option.icon = bar->tabIcon(i);
        option.iconSize = bar->iconSize();
        option.documentMode = bar->documentMode();
        if (QWidget* left = bar->tabButton(i, QTabBar::LeftSide))
            option.leftButtonSize = left->size();
        if (QWidget* right = bar->tabButton(i, QTabBar::RightSide)) {
            option.rightButtonSize = right->size();
        }
        const QRect textRect = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
        const int needed = TextWidth(metrics, text);
        const int available = vertical ? textRect.height() : textRect.width();
        if (needed > available) {
            findings.Cut(bar, Numbered("tab", i), text, needed + tab.width() - textRect.width(),
                         tab.width(), tab);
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
        // As the header measures a section for its contents.
        QStyleOptionHeader option;
        option.initFrom(header);
        option.section = section;
        option.orientation = orientation;
        option.text = text;
        const QVariant font = model->headerData(section, orientation, Qt::FontRole);
        if (font.canConvert<QFont>()) option.fontMetrics = QFontMetrics(font.value<QFont>());
        option.icon = model->headerData(section, orientation, Qt::DecorationRole).value<QIcon>();
        QSize needed =
            header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section) {
            needed.rwidth() +=
                header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, &option, header) +
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
        }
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
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text.isEmpty()) continue;
        // The combo box's size with this item chosen, as Qt sizes one for its contents.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.currentText = text;
        QSize contents(metrics.horizontalAdvance(text), metrics.height());
        if (!combo->itemIcon(i).isNull()) {
            contents.rwidth() += combo->iconSize().width() + 4;
            option.currentIcon = combo->itemIcon(i);
            option.iconSize = combo->iconSize();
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
