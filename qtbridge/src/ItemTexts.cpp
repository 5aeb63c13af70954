#include "ItemTexts.h"

#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeWidget>
#include <vector>

namespace parvox::qtbridge::detail {

namespace {

// An item text's role: which text of the item (Qt's role), in which part of the widget, in
// which column.
enum Part : std::uint32_t { kCell = 0, kHorizontalHeader = 1, kVerticalHeader = 2 };
std::uint32_t Role(int qtRole, Part part = kCell, int column = 0) {
    return static_cast<std::uint32_t>(qtRole) | (part << 8) |
           (static_cast<std::uint32_t>(column) << 10);
}

constexpr int kRoles[] = {Qt::DisplayRole, Qt::ToolTipRole, Qt::StatusTipRole, Qt::WhatsThisRole};

// The display, tool tip, status tip and what's-this texts of one item of a list, tree or table
// widget. Stops when a write destroyed the widget (m.Gone()), which the caller checks too.
template <class Item, class M, class Write>
void ItemRoles(Item& item, M& m, Part part, int column, const Write& write) {
    for (int qtRole : kRoles) {
        const QVariant value = item.data(column, qtRole);
        if (value.typeId() != QMetaType::QString) continue;  // numbers and the like are data
        QString text = m.Step(Role(qtRole, part, column), value.toString());
        if (text.isNull()) continue;
        write(qtRole, text);
        if (m.Gone()) return;
    }
}

// Adapters: list and table items have no column.
struct ListItem {
    QListWidgetItem* item;
    QVariant data(int, int role) const { return item->data(role); }
};
struct TableItem {
    QTableWidgetItem* item;
    QVariant data(int, int role) const { return item->data(role); }
};

// A sorted tree or table is switched to unsorted while its texts change, so that no item
// moves during the pass, and back at the end, which sorts once (unless a write destroyed it).
template <class View>
class SortingPaused {
public:
    explicit SortingPaused(View* view) : view_(view) {}
    ~SortingPaused() {
        if (!paused_.isNull()) paused_->setSortingEnabled(true);
    }
    void BeforeWrite() {
        if (paused_.isNull() && view_->isSortingEnabled()) {
            view_->setSortingEnabled(false);
            paused_ = view_;
        }
    }

private:
    View* view_;
    QPointer<View> paused_;  // the view while its sorting is paused
};

template <class M>
void ComboItems(QComboBox* combo, M& m) {
    const int current = combo->currentIndex();
    // An editable combo box shows the current item's text unless the user typed another.
    const bool typed =
        combo->isEditable() && (current < 0 || combo->currentText() != combo->itemText(current));
    const QString edit = typed ? combo->currentText() : QString();
    for (int i = 0; i < combo->count(); ++i) {
        QString text = m.Step(Role(Qt::DisplayRole), combo->itemText(i));
        if (text.isNull()) continue;
        combo->setItemText(i, text);
        if (m.Gone()) return;
    }
    if (combo->currentIndex() != current) combo->setCurrentIndex(current);
    if (typed && combo->currentText() != edit) combo->setEditText(edit);
}

template <class M>
void ListItems(QListWidget* list, M& m) {
    // A sorted list widget moves each changed item to its place at once (switching sorting
    // off and on again would not sort it), so the items are listed before any moves.
    std::vector<QListWidgetItem*> items;
    items.reserve(static_cast<std::size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i));
    for (QListWidgetItem* item : items) {
        ListItem adapter{item};
        ItemRoles(adapter, m, kCell, 0,
                  [&](int role, const QString& text) { item->setData(role, text); });
        if (m.Gone()) return;
    }
}

template <class M>
void TreeItems(QTreeWidget* tree, M& m) {
    SortingPaused<QTreeWidget> sorting(tree);
    auto columns = [&](QTreeWidgetItem* item, Part part) {
        for (int c = 0; c < item->columnCount() && !m.Gone(); ++c) {
            ItemRoles(*item, m, part, c, [&](int role, const QString& text) {
                sorting.BeforeWrite();
                item->setData(c, role, text);
            });
        }
    };
    if (QTreeWidgetItem* header = tree->headerItem()) columns(header, kHorizontalHeader);
    if (m.Gone()) return;
    // Depth first in display order, on a stack of our own.
    std::vector<QTreeWidgetItem*> stack;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) stack.push_back(tree->topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        columns(item, kCell);
        if (m.Gone()) return;
        for (int i = item->childCount() - 1; i >= 0; --i) stack.push_back(item->child(i));
    }
}

template <class M>
void TableItems(QTableWidget* table, M& m) {
    SortingPaused<QTableWidget> sorting(table);
    auto one = [&](QTableWidgetItem* item, Part part, int column) {
        if (item == nullptr) return;
        TableItem adapter{item};
        ItemRoles(adapter, m, part, column, [&](int role, const QString& text) {
            sorting.BeforeWrite();
            item->setData(role, text);
        });
    };
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    for (int c = 0; c < columns && !m.Gone(); ++c) {
        one(table->horizontalHeaderItem(c), kHorizontalHeader, c);
    }
    for (int r = 0; r < rows && !m.Gone(); ++r)
        one(table->verticalHeaderItem(r), kVerticalHeader, 0);
    for (int r = 0; r < rows && !m.Gone(); ++r) {
        for (int c = 0; c < columns && !m.Gone(); ++c) one(table->item(r, c), kCell, c);
    }
}

template <class M>
void TabItems(QTabBar* bar, M& m) {
    for (int i = 0; i < bar->count(); ++i) {
        QString text = m.Step(Role(Qt::DisplayRole), bar->tabText(i));
        if (!text.isNull()) bar->setTabText(i, text);
        if (m.Gone()) return;
        QString tip = m.Step(Role(Qt::ToolTipRole), bar->tabToolTip(i));
        if (!tip.isNull()) bar->setTabToolTip(i, tip);
        if (m.Gone()) return;
        QString help = m.Step(Role(Qt::WhatsThisRole), bar->tabWhatsThis(i));
        if (!help.isNull()) bar->setTabWhatsThis(i, help);
        if (m.Gone()) return;
    }
}

template <class M>
void ToolBoxItems(QToolBox* box, M& m) {
    for (int i = 0; i < box->count(); ++i) {
        QString text = m.Step(Role(Qt::DisplayRole), box->itemText(i));
        if (!text.isNull()) box->setItemText(i, text);
        if (m.Gone()) return;
        QString tip = m.Step(Role(Qt::ToolTipRole), box->itemToolTip(i));
        if (!tip.isNull()) box->setItemToolTip(i, tip);
        if (m.Gone()) return;
    }
}

}  // namespace

template <class M>
void WalkItems(QObject* obj, ItemKind kind, M& m) {
    // The class table vouches for the class, as qobject_cast would.
    switch (kind) {
        case ItemKind::None:
            return;
        case ItemKind::ComboBox:
            return ComboItems(static_cast<QComboBox*>(obj), m);
        case ItemKind::ListWidget:
            return ListItems(static_cast<QListWidget*>(obj), m);
        case ItemKind::TreeWidget:
            return TreeItems(static_cast<QTreeWidget*>(obj), m);
        case ItemKind::TableWidget:
            return TableItems(static_cast<QTableWidget*>(obj), m);
        case ItemKind::TabBar:
            return TabItems(static_cast<QTabBar*>(obj), m);
        case ItemKind::ToolBox:
            return ToolBoxItems(static_cast<QToolBox*>(obj), m);
    }
}

template void WalkItems(QObject*, ItemKind, ItemMatcher&);
template void WalkItems(QObject*, ItemKind, ItemCollector&);

}  // namespace parvox::qtbridge::detail
