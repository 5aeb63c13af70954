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
#include "parvox/internal/PointerSet.h"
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
    // Outermost(): the roots, without duplicates and without those under another root.
    static QObjectList Outermost(const QObjectList& roots);
    // Visit(): translates `obj` and pushes what it reaches besides its children; false when
    // it is excluded or was visited already.
    bool Visit(QObject* obj);
    void PushReached(QObject* obj, const ClassInfo& info);
    void TranslateObject(QObject* obj, const ClassInfo& info);
    // TranslateProperty(): the marker step of one property; makes `memory` when it needs it.
    void TranslateProperty(QObject* obj, const ClassInfo& info, const detail::PropAccess& access,
                           ObjectMemory*& memory);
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
    parvox::detail::PointerSet visited_;
    std::size_t lastVisited_ = 0;
    // The walk's own stack: an object to visit (next < 0), or one whose children are being
    // visited (next: the index of the next). The pointers turn null if the object goes while
    // it waits, as a write may delete objects.
    struct Frame {
        QPointer<QObject> obj;
        qsizetype next;
    };
    std::vector<Frame> stack_;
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
    const QObjectList outermost = Outermost(roots);
    for (auto it = outermost.rbegin(); it != outermost.rend(); ++it) stack_.push_back({*it, -1});
    while (!stack_.empty()) {
        Frame& f = stack_.back();
        QObject* obj = f.obj.data();
        if (obj == nullptr) {
            stack_.pop_back();
            continue;
        }
        if (f.next < 0) {
            f.next = 0;
            // Visit() pushes only when it translated the object: then its children follow the
            // frames it pushed.
            if (!Visit(obj)) stack_.pop_back();
            continue;
        }
        const QObjectList& children = obj->children();
        if (f.next >= children.size()) {
            stack_.pop_back();
            continue;
        }
        QObject* child = children[f.next++];  // `f` may move from here on
        // A child is visited at once, while its parent's list vouches for it; it gets a
        // frame of its own only when it has children to go through.
        if (Visit(child) && !child->children().isEmpty()) stack_.push_back({child, 0});
    }
    lastVisited_ = visited_.Size();
}

QObjectList TQtTreeTranslator::Impl::Outermost(const QObjectList& roots) {
    // The children form a tree: a root under another root is walked as part of it.
    QObjectList out;
    for (QObject* root : roots) {
        if (root == nullptr || out.contains(root)) continue;
        bool inner = false;
        for (QObject* up = root->parent(); up != nullptr && !inner; up = up->parent()) {
            inner = roots.contains(up);
        }
        if (!inner) out.append(root);
    }
    return out;
}

bool TQtTreeTranslator::Impl::Visit(QObject* obj) {
    const ClassInfo& info = classes.Of(obj->metaObject());
    if (info.ignored) return false;
    // Actions and menus can be met on more than one path; every other object only as the
    // child of its parent.
    if (info.shared && !visited_.Insert(obj)) return false;
    // Most objects have no dynamic property at all, and the list costs nothing then.
    static const QByteArray kIgnore(kIgnoreProperty);
    const QList<QByteArray> dynamic = obj->dynamicPropertyNames();
    if (!dynamic.isEmpty() && dynamic.contains(kIgnore) &&
        obj->property(kIgnoreProperty).toBool()) {
        return false;
    }
    TranslateObject(obj, info);
    PushReached(obj, info);
    return true;
}

void TQtTreeTranslator::Impl::PushReached(QObject* obj, const ClassInfo& info) {
    // Pushed in reverse, so that the widget's actions come off the stack first and in order,
    // then the menus.
    if (info.action) {
        if (QMenu* menu = static_cast<QAction*>(obj)->menu()) stack_.push_back({menu, -1});
    }
    if (info.toolButton) {
        auto* button = static_cast<QToolButton*>(obj);
        if (QAction* action = button->defaultAction()) stack_.push_back({action, -1});
        if (QMenu* menu = button->menu()) stack_.push_back({menu, -1});
    }
    if (info.widget) {
        const QList<QAction*> actions = static_cast<QWidget*>(obj)->actions();
        for (auto it = actions.rbegin(); it != actions.rend(); ++it) stack_.push_back({*it, -1});
    }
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
    for (const detail::PropAccess& access : info.props) {
        if ((skipped & Bit(access.prop)) == 0) TranslateProperty(obj, info, access, memory);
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
                                                const detail::PropAccess& access,
                                                ObjectMemory*& memory) {
    const Prop p = access.prop;
    const QString current = access.Read(obj);
    TextSlot* slot = memory != nullptr ? memory->Find(p) : nullptr;
    if (current.isEmpty()) {
        if (slot != nullptr) *slot = TextSlot{};
        return;
    }
    if (info.action && (p == Prop::IconText || p == Prop::ToolTip)) {
        // Never set: Qt derives it from the text, which is translated already.
        if (current == Derived(static_cast<QAction*>(obj), p)) return;
    }
    const QString source =
        slot != nullptr && detail::Same(slot->written, current) ? slot->source : current;
    const QString translated = detail::Lookup(*current_, source);
    QString now = current;
    if (!detail::Same(translated, current)) {
        access.Write(obj, translated);
        now = access.Read(obj);  // what the object keeps, should its setter change it
    }
    if (detail::Same(now, source)) {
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
