// The walk over a QObject tree and the marker step of each property.
#include "parvox/qtbridge/TreeTranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBox>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ClassInfo.h"
#include "ItemTexts.h"
#include "TextMemory.h"
#include "VisitedSet.h"
#include "parvox/LanguageManager.h"

namespace parvox::qtbridge {

using detail::Bit;
using detail::ClassInfo;
using detail::ItemKind;
using detail::ObjectMemory;
using detail::Prop;
using detail::TextSlot;

class TQtTreeTranslator::Impl {
public:
    explicit Impl(TLanguageManager* manager) : manager_(manager) {}

    void Pass(const QObjectList& roots);

    detail::ClassTable classes;

    std::size_t TrackedObjects() const { return memories_.size(); }
    std::size_t TrackedTexts() const {
        std::size_t n = 0;
        for (const auto& [obj, memory] : memories_) n += memory.TextCount();
        return n;
    }

private:
    // Walk(): one pass, with current_ set.
    void Walk(const QObjectList& roots);
    void TranslateObject(QObject* obj, const ClassInfo& info);
    // TranslateProperty(): the marker step of one property; makes `memory` when it needs it.
    void TranslateProperty(QObject* obj, const ClassInfo& info, const QMetaProperty& mp, Prop p,
                           ObjectMemory*& memory);
    void PushSuccessors(QObject* obj, const ClassInfo& info);
    // Skipped(): the properties of `obj` that another object's texts stand for.
    std::uint32_t Skipped(QObject* obj, const ClassInfo& info);
    // Derived(): the value Qt derives for `p` (IconText or ToolTip) of `action` from its other
    // texts, as if it had never been set.
    QString Derived(QAction* action, Prop p);
    ObjectMemory& Remember(QObject* obj);
    ObjectMemory* Find(QObject* obj) {
        auto it = memories_.find(obj);
        return it == memories_.end() ? nullptr : &it->second;
    }

    TLanguageManager* manager_;
    const TLanguageManager* current_ = nullptr;  // the manager of the pass under way
    QObjectList deferred_;                       // roots of passes asked for during one
    // References into the map stay valid while other objects are added and removed (a write
    // may destroy objects in the middle of a pass).
    std::unordered_map<const QObject*, ObjectMemory> memories_;
    detail::VisitedSet visited_;
    std::size_t lastVisited_ = 0;
    // Pointers that turn null if an object goes while it waits: a write may delete objects.
    std::vector<QPointer<QObject>> stack_;
    std::vector<detail::ItemSlot> itemScratch_;
    std::unique_ptr<QAction> probe_;  // computes Qt's derived action texts
    // Receives the destroyed() signals; declared last, so that it goes first and no signal
    // reaches a half-destroyed walker.
    QObject context_;
};

void TQtTreeTranslator::Impl::Pass(const QObjectList& roots) {
    if (current_ != nullptr) {
        // Called from code that a write of the pass under way ran (a signal handler): these
        // roots get a pass of their own when this one is done.
        deferred_.append(roots);
        return;
    }
    TLanguageManager* manager = manager_ != nullptr ? manager_ : LanguageManager;
    if (manager == nullptr) return;
    current_ = manager;
    Walk(roots);
    while (!deferred_.isEmpty()) Walk(std::exchange(deferred_, {}));
    current_ = nullptr;
}

void TQtTreeTranslator::Impl::Walk(const QObjectList& roots) {
    visited_.Reset(lastVisited_);
    stack_.clear();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (*it != nullptr) stack_.emplace_back(*it);
    }
    static const QByteArray kIgnore(kIgnoreProperty);
    while (!stack_.empty()) {
        QObject* obj = stack_.back().data();
        stack_.pop_back();
        if (obj == nullptr || !visited_.Insert(obj)) continue;
        const ClassInfo& info = classes.Of(obj->metaObject());
        if (info.ignored) continue;
        // Most objects have no dynamic property at all, and the list costs nothing then.
        const QList<QByteArray> dynamic = obj->dynamicPropertyNames();
        if (!dynamic.isEmpty() && dynamic.contains(kIgnore) &&
            obj->property(kIgnoreProperty).toBool()) {
            continue;
        }
        TranslateObject(obj, info);
        PushSuccessors(obj, info);
    }
    lastVisited_ = visited_.Size();
}

void TQtTreeTranslator::Impl::PushSuccessors(QObject* obj, const ClassInfo& info) {
    // Pushed in reverse, so that children come off the stack first and in order, then the
    // widget's actions, then the menus.
    if (info.action) {
        if (QMenu* menu = static_cast<QAction*>(obj)->menu()) stack_.emplace_back(menu);
    }
    if (info.toolButton) {
        auto* button = static_cast<QToolButton*>(obj);
        if (QAction* action = button->defaultAction()) stack_.emplace_back(action);
        if (QMenu* menu = button->menu()) stack_.emplace_back(menu);
    }
    if (info.widget) {
        const QList<QAction*> actions = static_cast<QWidget*>(obj)->actions();
        for (auto it = actions.rbegin(); it != actions.rend(); ++it) stack_.emplace_back(*it);
    }
    const QObjectList& children = obj->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack_.emplace_back(*it);
}

std::uint32_t TQtTreeTranslator::Impl::Skipped(QObject* obj, const ClassInfo& info) {
    std::uint32_t skipped = 0;
    // Qt copies a default action's texts into its tool button on every change of the action.
    if (info.toolButton && static_cast<QToolButton*>(obj)->defaultAction() != nullptr) {
        skipped |=
            Bit(Prop::Text) | Bit(Prop::ToolTip) | Bit(Prop::StatusTip) | Bit(Prop::WhatsThis);
    }
    // A menu's title is the text of its action.
    if (info.action) {
        auto* action = static_cast<QAction*>(obj);
        QMenu* menu = action->menu();
        if (menu != nullptr && menu->menuAction() == action) {
            skipped |= Bit(Prop::Text) | Bit(Prop::IconText);
        }
    }
    // A tool box's item texts live in buttons of its own, translated as its items.
    if (info.abstractButton && obj->parent() != nullptr &&
        classes.Of(obj->parent()->metaObject()).toolBox) {
        skipped |= Bit(Prop::Text) | Bit(Prop::ToolTip);
    }
    return skipped;
}

void TQtTreeTranslator::Impl::TranslateObject(QObject* obj, const ClassInfo& info) {
    ObjectMemory* memory = Find(obj);
    const std::uint32_t skipped = Skipped(obj, info);
    for (const auto& [p, mp] : info.props) {
        if ((skipped & Bit(p)) == 0) TranslateProperty(obj, info, mp, p, memory);
    }
    if (info.items == ItemKind::None) return;
    static const std::vector<detail::ItemSlot> kNone;
    detail::ItemMatcher matcher(*current_, memory != nullptr ? memory->items : kNone, itemScratch_);
    detail::TranslateItems(obj, info.items, matcher);
    if (itemScratch_.empty() && (memory == nullptr || memory->items.empty())) return;
    ObjectMemory& m = memory != nullptr ? *memory : Remember(obj);
    m.items.assign(std::make_move_iterator(itemScratch_.begin()),
                   std::make_move_iterator(itemScratch_.end()));
    if (m.items.capacity() > 2 * m.items.size() + 8) m.items.shrink_to_fit();
    itemScratch_.clear();
}

void TQtTreeTranslator::Impl::TranslateProperty(QObject* obj, const ClassInfo& info,
                                                const QMetaProperty& mp, Prop p,
                                                ObjectMemory*& memory) {
    const QString current = mp.read(obj).toString();
    TextSlot* slot = memory != nullptr ? memory->Find(p) : nullptr;
    if (current.isEmpty()) {
        if (slot != nullptr) *slot = TextSlot{};
        return;
    }
    if (info.action && (p == Prop::IconText || p == Prop::ToolTip)) {
        // Never set: Qt derives it from the text, which is translated already.
        if (current == Derived(static_cast<QAction*>(obj), p)) return;
    }
    const QString source = slot != nullptr && slot->written == current ? slot->source : current;
    const QString translated = detail::Lookup(*current_, source);
    QString now = current;
    if (translated != current) {
        mp.write(obj, translated);
        now = mp.read(obj).toString();  // what the object keeps, should its setter change it
    }
    if (now == source) {
        if (slot != nullptr) *slot = TextSlot{};
        return;
    }
    if (slot == nullptr) {
        if (memory == nullptr) memory = &Remember(obj);
        slot = &memory->props.emplace_back(detail::PropSlot{p, {}}).text;
    }
    *slot = TextSlot{source, now};
}

QString TQtTreeTranslator::Impl::Derived(QAction* action, Prop p) {
    if (!probe_) probe_ = std::make_unique<QAction>();
    probe_->setText(action->text());
    probe_->setIconText(p == Prop::IconText ? QString() : action->iconText());
    return p == Prop::IconText ? probe_->iconText() : probe_->toolTip();
}

ObjectMemory& TQtTreeTranslator::Impl::Remember(QObject* obj) {
    auto [it, added] = memories_.try_emplace(obj);
    if (added) {
        QObject::connect(
            obj, &QObject::destroyed, &context_, [this](QObject* gone) { memories_.erase(gone); },
            Qt::DirectConnection);
    }
    return it->second;
}

TQtTreeTranslator::TQtTreeTranslator(TLanguageManager* manager)
    : d_(std::make_unique<Impl>(manager)) {}

TQtTreeTranslator::~TQtTreeTranslator() = default;

void TQtTreeTranslator::Translate(QObject* root) {
    if (root != nullptr) d_->Pass(QObjectList{root});
}

void TQtTreeTranslator::Translate(const QObjectList& roots) {
    d_->Pass(roots);
}

void TQtTreeTranslator::IgnoreClass(const QMetaObject& cls) {
    d_->classes.Ignore(cls);
}

void TQtTreeTranslator::ClearIgnoredClasses() {
    d_->classes.ClearIgnored();
}

void TQtTreeTranslator::SetIgnored(QObject* obj, bool ignored) {
    if (obj != nullptr) obj->setProperty(kIgnoreProperty, ignored);
}

std::size_t TQtTreeTranslator::TrackedObjects() const {
    return d_->TrackedObjects();
}

std::size_t TQtTreeTranslator::TrackedTexts() const {
    return d_->TrackedTexts();
}

}  // namespace parvox::qtbridge
