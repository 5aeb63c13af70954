/*
 * Builds, once per meta-object, the ClassInfo record the walk reads. Make() tests the class with
 * QMetaObject::inherits for its kind flags, its item API and a tool bar's or dock widget's toggle
 * action. It looks up each name of kPropNames and keeps the readable, writable QString properties.
 * Access() gives each kept property direct accessor pointers from kDirect when Qt's own class
 * declares it; otherwise reads and writes go through QMetaProperty. Records are cached in infos_
 * with a one-entry shortcut, and both Ignore() and ClearIgnored() drop them all, since the ignored
 * flag is fixed when a record is made.
 */
#include "ClassInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace parvox::qtbridge::detail {

namespace {

// The accessors of the properties that Qt's own classes declare, called directly: a pass reads
// every one of them on every widget, and a QVariant each time would cost more than the rest.
struct Direct {
    const QMetaObject* cls;  // the class that declares the property
    Prop prop;
    QString (*get)(QObject*);
    void (*set)(QObject*, const QString&);
};

// Get and Set are template arguments, so both lambdas capture nothing and turn into plain function
// pointers; the static_cast holds only because Access() picks an entry just for objects whose
// property is declared by C.
template <class C, QString (C::*Get)() const, void (C::*Set)(const QString&)>
constexpr Direct Accessors(Prop prop) {
    return {&C::staticMetaObject, prop, [](QObject* o) { return (static_cast<C*>(o)->*Get)(); },
            [](QObject* o, const QString& v) { (static_cast<C*>(o)->*Set)(v); }};
}

// The Prop alone can match several entries (Text for buttons, labels and actions), so the
// declaring class decides: a QPushButton's "text" is declared by QAbstractButton, whose entry is
// the one taken.
const Direct kDirect[] = {
    Accessors<QWidget, &QWidget::windowTitle, &QWidget::setWindowTitle>(Prop::WindowTitle),
    Accessors<QWidget, &QWidget::windowIconText, &QWidget::setWindowIconText>(Prop::WindowIconText),
    Accessors<QWidget, &QWidget::toolTip, &QWidget::setToolTip>(Prop::ToolTip),
    Accessors<QWidget, &QWidget::statusTip, &QWidget::setStatusTip>(Prop::StatusTip),
    Accessors<QWidget, &QWidget::whatsThis, &QWidget::setWhatsThis>(Prop::WhatsThis),
    Accessors<QWidget, &QWidget::accessibleName, &QWidget::setAccessibleName>(Prop::AccessibleName),
    Accessors<QWidget, &QWidget::accessibleDescription, &QWidget::setAccessibleDescription>(
        Prop::AccessibleDescription),
    Accessors<QAbstractButton, &QAbstractButton::text, &QAbstractButton::setText>(Prop::Text),
    Accessors<QLabel, &QLabel::text, &QLabel::setText>(Prop::Text),
    Accessors<QGroupBox, &QGroupBox::title, &QGroupBox::setTitle>(Prop::Title),
    Accessors<QMenu, &QMenu::title, &QMenu::setTitle>(Prop::Title),
    Accessors<QLineEdit, &QLineEdit::placeholderText, &QLineEdit::setPlaceholderText>(
        Prop::PlaceholderText),
    Accessors<QTextEdit, &QTextEdit::placeholderText, &QTextEdit::setPlaceholderText>(
        Prop::PlaceholderText),
    Accessors<QPlainTextEdit, &QPlainTextEdit::placeholderText,
              &QPlainTextEdit::setPlaceholderText>(Prop::PlaceholderText),
    Accessors<QComboBox, &QComboBox::placeholderText, &QComboBox::setPlaceholderText>(
        Prop::PlaceholderText),
    Accessors<QSpinBox, &QSpinBox::prefix, &QSpinBox::setPrefix>(Prop::Prefix),
    Accessors<QSpinBox, &QSpinBox::suffix, &QSpinBox::setSuffix>(Prop::Suffix),
    Accessors<QDoubleSpinBox, &QDoubleSpinBox::prefix, &QDoubleSpinBox::setPrefix>(Prop::Prefix),
    Accessors<QDoubleSpinBox, &QDoubleSpinBox::suffix, &QDoubleSpinBox::setSuffix>(Prop::Suffix),
    Accessors<QAction, &QAction::text, &QAction::setText>(Prop::Text),
    Accessors<QAction, &QAction::iconText, &QAction::setIconText>(Prop::IconText),
    Accessors<QAction, &QAction::toolTip, &QAction::setToolTip>(Prop::ToolTip),
    Accessors<QAction, &QAction::statusTip, &QAction::setStatusTip>(Prop::StatusTip),
    Accessors<QAction, &QAction::whatsThis, &QAction::setWhatsThis>(Prop::WhatsThis),
};

// Access(): how to read and write `mp`, which stands for `p`.
PropAccess Access(Prop p, const QMetaProperty& mp) {
    // get and set start as nullptr, so a property with no entry here falls back to QMetaProperty
    // in Read() and Write().
    PropAccess access{p, mp};
    // Only where Qt's class declares the property itself: a subclass that declares it again
    // has accessors of its own.
    for (const Direct& d : kDirect) {
        // enclosingMetaObject() is the class that declares the property, compared by pointer with
        // the entry's staticMetaObject.
        if (d.prop == p && d.cls == mp.enclosingMetaObject()) {
            access.get = d.get;
            access.set = d.set;
            break;
        }
    }
    return access;
}

// QFontComboBox inherits QComboBox, so its test must come before the combo box test or it would
// get ComboBox.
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
    // True when `meta` is, or derives from, any class given to Ignore().
    info->ignored = std::any_of(ignored_.begin(), ignored_.end(),
                                [&](const QMetaObject* cls) { return meta.inherits(cls); });
    info->widget = meta.inherits(&QWidget::staticMetaObject);
    info->action = meta.inherits(&QAction::staticMetaObject);
    info->shared = info->action || meta.inherits(&QMenu::staticMetaObject);
    info->toolButton = meta.inherits(&QToolButton::staticMetaObject);
    info->abstractButton = meta.inherits(&QAbstractButton::staticMetaObject);
    info->toolBox = meta.inherits(&QToolBox::staticMetaObject);
    // The stored function casts without checking, which is sound only because it is set just for
    // classes inheriting QToolBar or QDockWidget.
    if (meta.inherits(&QToolBar::staticMetaObject)) {
        info->toggleAction = [](QObject* o) {
            return static_cast<QToolBar*>(o)->toggleViewAction();
        };
    } else if (meta.inherits(&QDockWidget::staticMetaObject)) {
        info->toggleAction = [](QObject* o) {
            return static_cast<QDockWidget*>(o)->toggleViewAction();
        };
    }
    info->items = ItemsOf(meta);
    // What the user types into a line edit is data, not a text of the program.
    const bool userText = meta.inherits(&QLineEdit::staticMetaObject);
    // The i-th name is taken as the Prop of value i, which is what keeps props in Prop order.
    for (std::size_t i = 0; i < std::size(kPropNames); ++i) {
        const Prop p = static_cast<Prop>(i);
        if (p == Prop::Text && userText) continue;
        // indexOfProperty() also finds properties declared by base classes, and is negative when
        // the class has none of that name.
        const int index = meta.indexOfProperty(kPropNames[i]);
        if (index < 0) continue;
        const QMetaProperty mp = meta.property(index);
        // A property of that name with another type, or without a setter, is left out, so the walk
        // never writes a string into it.
        if (mp.isReadable() && mp.isWritable() && mp.metaType() == QMetaType::fromType<QString>()) {
            info->props.push_back(Access(p, mp));
        }
    }
    return info;
}

// lastInfo_ points into a record that clear() frees, so the shortcut must be reset too or Of()
// would return freed memory.
void ClassTable::Forget() {
    infos_.clear();
    lastMeta_ = nullptr;
    lastInfo_ = nullptr;
}

// A class already listed changes nothing and keeps the cache; a new one drops every record, since
// records made earlier carry an ignored flag that may now be wrong.
void ClassTable::Ignore(const QMetaObject& cls) {
    if (std::find(ignored_.begin(), ignored_.end(), &cls) != ignored_.end()) return;
    ignored_.push_back(&cls);
    Forget();
}

// Drops the cache even when the list was already empty.
void ClassTable::ClearIgnored() {
    ignored_.clear();
    Forget();
}

}  // namespace parvox::qtbridge::detail
