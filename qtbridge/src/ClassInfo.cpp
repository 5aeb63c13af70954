#include "ClassInfo.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace parvox::qtbridge::detail {

namespace {

ItemKind ItemsOf(const QMetaObject& meta) {
    // A font combo box lists font family names, which are data.
    if (meta.inherits(&QFontComboBox::staticMetaObject)) return ItemKind::None;
    if (meta.inherits(&QComboBox::staticMetaObject)) return ItemKind::ComboBox;
    if (meta.inherits(&QListWidget::staticMetaObject)) return ItemKind::ListWidget;
    if (meta.inherits(&QTreeWidget::staticMetaObject)) return ItemKind::TreeWidget;
    if (meta.inherits(&QTableWidget::staticMetaObject)) return ItemKind::TableWidget;
    if (meta.inherits(&QTabBar::staticMetaObject)) return ItemKind::TabBar;
    if (meta.inherits(&QToolBox::staticMetaObject)) return ItemKind::ToolBox;
    return ItemKind::None;
}

}  // namespace

std::unique_ptr<ClassInfo> ClassTable::Make(const QMetaObject& meta) const {
    auto info = std::make_unique<ClassInfo>();
    info->ignored = std::any_of(ignored_.begin(), ignored_.end(),
                                [&](const QMetaObject* cls) { return meta.inherits(cls); });
    info->widget = meta.inherits(&QWidget::staticMetaObject);
    info->action = meta.inherits(&QAction::staticMetaObject);
    info->toolButton = meta.inherits(&QToolButton::staticMetaObject);
    info->abstractButton = meta.inherits(&QAbstractButton::staticMetaObject);
    info->toolBox = meta.inherits(&QToolBox::staticMetaObject);
    info->items = ItemsOf(meta);
    // What the user types into a line edit is data, not a text of the program.
    const bool userText = meta.inherits(&QLineEdit::staticMetaObject);
    for (std::size_t i = 0; i < std::size(kPropNames); ++i) {
        const Prop p = static_cast<Prop>(i);
        if (p == Prop::Text && userText) continue;
        const int index = meta.indexOfProperty(kPropNames[i]);
        if (index < 0) continue;
        const QMetaProperty mp = meta.property(index);
        if (mp.isReadable() && mp.isWritable() && mp.metaType() == QMetaType::fromType<QString>()) {
            info->props.emplace_back(p, mp);
        }
    }
    return info;
}

void ClassTable::Forget() {
    infos_.clear();
    lastMeta_ = nullptr;
    lastInfo_ = nullptr;
}

void ClassTable::Ignore(const QMetaObject& cls) {
    if (std::find(ignored_.begin(), ignored_.end(), &cls) != ignored_.end()) return;
    ignored_.push_back(&cls);
    Forget();
}

void ClassTable::ClearIgnored() {
    ignored_.clear();
    Forget();
}

}  // namespace parvox::qtbridge::detail
