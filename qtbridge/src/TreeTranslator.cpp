// The walk over a QObject tree, and its two uses: translating each text (the marker step of
// each property) and collecting each text's source into a project.
#include "parvox/qtbridge/TreeTranslator.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolBox>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ClassInfo.h"
#include "ItemTexts.h"
#include "TextMemory.h"
#include "WriteGuard.h"
#include "parvox/LanguageManager.h"
#include "parvox/TextCollector.h"
#include "parvox/internal/PointerSet.h"

namespace parvox::qtbridge {

using detail::Bit;
using detail::ClassInfo;
using detail::ItemKind;
using detail::ObjectMemory;
using detail::Prop;
using detail::PropAccess;
using detail::TextSlot;
using detail::WriteGuard;

namespace {

String ClassName(const QObject* obj) {
    return QString::fromLatin1(obj->metaObject()->className()).toStdU16String();
}

}  // namespace

class TreeTranslator::Impl {
public:
    explicit Impl(TLanguageManager* manager) : manager_(manager) {}

    void Pass(const QObjectList& roots);
    void Collect(QObject* root, TProject& project);
    void List(QObject* root, const std::function<void(const ShownText&)>& visit);

    detail::ClassTable classes;

    std::size_t TrackedObjects() const {
        std::size_t n = 0;
        for (const auto& [obj, remembered] : memories_) n += remembered.owner.isNull() ? 0 : 1;
        return n;
    }
    std::size_t TrackedTexts() const {
        std::size_t n = 0;
        for (const auto& [obj, remembered] : memories_) {
            if (!remembered.owner.isNull()) n += remembered.memory.TextCount();
        }
        return n;
    }

private:
    using Roots = QList<QPointer<QObject>>;
    // The walk's own stack: an object to visit (next < 0), or one whose children are being
    // visited (next: the index of the next; last: the child visited last, whose address is
    // only compared, as it may have gone). A write may delete objects: the pointer turns null
    // if the object goes while it waits.
    struct Frame {
        QPointer<QObject> obj;
        qsizetype next;
        QObject* last = nullptr;
    };
    // What one walk works with. A collection has its own, so that it may run while a pass is
    // under way (from a signal handler that a write ran).
    struct WalkState {
        parvox::detail::PointerSet visited;
        std::size_t lastVisited = 0;  // the last walk's count: the next one's guess
        std::vector<Frame> stack;
        // A write changed what the walk goes through: deleted an object, or changed the
        // children of one before the next child to visit.
        bool disturbed = false;
    };
    // What is remembered of one object, and the object while it lives: a new object may take
    // the address of one that went.
    struct Remembered {
        QPointer<QObject> owner;
        ObjectMemory memory;
    };
    // Visit()'s outcome.
    enum class Visited : std::uint8_t { No, Yes, Gone };
    // The two uses of the walk. Each receives every text that a pass looks up, in the same
    // order: Property() for a property that is not empty, Emptied() for one that is, Items()
    // for an object with items.
    class Translating;
    class Collecting;
    class Listing;

    // WalkAgainIfDisturbed(): a walk over the roots that still exist, and one more when a
    // write changed the tree under way: the walk may have passed over objects then (one made
    // in place of a deleted one may have been taken for it).
    template <class Mode>
    void WalkAgainIfDisturbed(const Roots& roots, WalkState& state, Mode& mode);
    // Walk(): one walk over `roots` and everything under them.
    template <class Mode>
    void Walk(const QObjectList& roots, WalkState& state, Mode& mode);
    // Outermost(): the roots, without duplicates and without those under another root.
    static QObjectList Outermost(const QObjectList& roots);
    // Visit(): hands the texts of `obj` to `mode` and pushes what it reaches besides its
    // children; No when it is excluded or was visited already, Gone when a write destroyed
    // it.
    template <class Mode>
    Visited Visit(QObject* obj, WalkState& state, Mode& mode);
    static void PushReached(QObject* obj, const ClassInfo& info, std::vector<Frame>& stack);
    // VisitTexts(): false when a write destroyed `obj`.
    template <class Mode>
    bool VisitTexts(QObject* obj, const ClassInfo& info, Mode& mode);
    template <class Mode>
    void VisitProperty(QObject* obj, const ClassInfo& info, const PropAccess& access,
                       ObjectMemory*& memory, WriteGuard& guard, Mode& mode);
    // Skipped(): the properties of `obj` that another object's texts stand for.
    std::uint32_t Skipped(QObject* obj, const ClassInfo& info);
    // Derived(): the value Qt derives for `p` (IconText or ToolTip) of `action` from its other
    // texts, as if it had never been set.
    QString Derived(QAction* action, Prop p);
    ObjectMemory& Remember(QObject* obj);
    void Forget(QObject* obj) { memories_.erase(obj); }
    ObjectMemory* Find(QObject* obj) {
        auto it = memories_.find(obj);
        if (it == memories_.end() || it->second.owner.data() != obj) return nullptr;
        return &it->second.memory;
    }

    TLanguageManager* manager_;
    const TLanguageManager* current_ = nullptr;  // the manager of the pass under way
    Roots deferred_;                             // roots of passes asked for during one
    // References into the map stay valid while other objects are added and removed (a write
    // may destroy objects in the middle of a pass). The entries of objects that went are
    // skipped, and dropped when the map has grown to `sweepAt_`: so the map holds at most
    // about twice the objects that live.
    std::unordered_map<const QObject*, Remembered> memories_;
    std::size_t sweepAt_ = 64;
    WalkState passState_;
    std::vector<detail::ItemSlot> itemScratch_;
    std::unique_ptr<QAction> probe_;  // computes Qt's derived action texts
};

// Translating: looks each text's source up and writes the translation, remembering the source
// behind each value it wrote.
class TreeTranslator::Impl::Translating {
public:
    Translating(Impl& walker, const TLanguageManager& manager)
        : walker_(walker), manager_(manager) {}

    void Emptied(TextSlot* slot) {
        if (slot != nullptr) *slot = TextSlot{};
    }
    void Property(QObject* obj, const PropAccess& access, const QString& current, TextSlot* slot,
                  ObjectMemory*& memory, WriteGuard& guard);
    void Items(QObject* obj, ItemKind kind, ObjectMemory*& memory, WriteGuard& guard);
    // Done(): after the texts of `obj`, which lives: nothing is kept of an object whose every
    // text is its own source.
    void Done(QObject* obj, ObjectMemory* memory) {
        if (memory != nullptr && memory->Empty()) walker_.Forget(obj);
    }

private:
    Impl& walker_;
    const TLanguageManager& manager_;
};

// Collecting: adds each text's source to a project, with the object that shows it; writes
// nothing, in the objects or in the walker's memory.
class TreeTranslator::Impl::Collecting {
public:
    Collecting(const TLanguageManager* manager, TProject& project, String file)
        : manager_(manager), collector_(project, std::move(file)) {}

    void Emptied(const TextSlot*) {}
    void Property(QObject* obj, const PropAccess&, const QString& current, const TextSlot* slot,
                  const ObjectMemory*, const WriteGuard&) {
        Add(obj, detail::SourceBehind(manager_, slot, current).source);
    }
    void Items(QObject* obj, ItemKind kind, const ObjectMemory* memory, const WriteGuard&);
    void Done(const QObject*, const ObjectMemory*) {}

private:
    void Add(QObject* obj, const QString& source);
    // Component(): the name that stands for `obj` in an occurrence; see CollectTexts().
    String Component(QObject* obj);

    const TLanguageManager* manager_;  // may be nullptr
    TTextCollector collector_;
    // Per object met: the name of the nearest named object from it up through its parents,
    // or an empty string when there is none. Filled for every object on each way up, so that
    // each parent is looked at once however deep the tree.
    std::unordered_map<const QObject*, String> named_;
    std::vector<const QObject*> way_;
    std::vector<QString> found_;
};

// Listing: tells each text with the object that shows it and the source behind it; writes
// nothing, as Collecting.
class TreeTranslator::Impl::Listing {
public:
    Listing(const TLanguageManager* manager, const std::function<void(const ShownText&)>& visit)
        : manager_(manager), visit_(visit) {}

    void Emptied(const TextSlot*) {}
    void Property(QObject* obj, const PropAccess& access, const QString& current,
                  const TextSlot* slot, const ObjectMemory*, const WriteGuard&) {
        detail::Resolved r = detail::SourceBehind(manager_, slot, current);
        visit_(ShownText{obj, detail::kPropNames[static_cast<std::size_t>(access.prop)], current,
                         std::move(r.source), std::move(r.context)});
    }
    void Items(QObject* obj, ItemKind kind, const ObjectMemory* memory, const WriteGuard&) {
        detail::ItemCollector reader(manager_, detail::LastItems(memory), found_);
        detail::WalkItems(obj, kind, reader);
        for (const QString& source : found_) visit_(ShownText{obj, "item", {}, source, {}});
    }
    void Done(const QObject*, const ObjectMemory*) {}

private:
    const TLanguageManager* manager_;  // may be nullptr
    const std::function<void(const ShownText&)>& visit_;
    std::vector<QString> found_;
};

void TreeTranslator::Impl::Pass(const QObjectList& roots) {
    if (current_ != nullptr) {
        // Called from code that a write of the pass under way ran (a signal handler): these
        // roots get a pass of their own when this one is done, if they still exist then.
        for (QObject* root : roots) deferred_.append(root);
        return;
    }
    TLanguageManager* manager = manager_ != nullptr ? manager_ : LanguageManager;
    if (manager == nullptr) return;
    current_ = manager;
    Translating translating(*this, *manager);
    Roots next;
    for (QObject* root : roots) next.append(root);
    while (!next.isEmpty()) {
        WalkAgainIfDisturbed(next, passState_, translating);
        next = std::exchange(deferred_, {});
    }
    current_ = nullptr;
}

template <class Mode>
void TreeTranslator::Impl::WalkAgainIfDisturbed(const Roots& roots, WalkState& state, Mode& mode) {
    auto live = [&roots] {
        QObjectList out;
        for (const QPointer<QObject>& root : roots) {
            if (!root.isNull()) out.append(root.data());
        }
        return out;
    };
    state.disturbed = false;
    Walk(live(), state, mode);
    // Once only: a slot that rebuilds something on every change would disturb every walk.
    if (state.disturbed) Walk(live(), state, mode);
}

void TreeTranslator::Impl::Collect(QObject* root, TProject& project) {
    const QString name = root->objectName();
    Collecting collecting(manager_ != nullptr ? manager_ : LanguageManager, project,
                          name.isEmpty() ? ClassName(root) : name.toStdU16String());
    WalkState state;
    state.lastVisited = passState_.lastVisited;
    Walk(QObjectList{root}, state, collecting);
}

void TreeTranslator::Impl::List(QObject* root, const std::function<void(const ShownText&)>& visit) {
    Listing listing(manager_ != nullptr ? manager_ : LanguageManager, visit);
    WalkState state;
    state.lastVisited = passState_.lastVisited;
    Walk(QObjectList{root}, state, listing);
}

template <class Mode>
void TreeTranslator::Impl::Walk(const QObjectList& roots, WalkState& state, Mode& mode) {
    std::vector<Frame>& stack = state.stack;
    state.visited.Reset(state.lastVisited);
    stack.clear();
    const QObjectList outermost = Outermost(roots);
    for (auto it = outermost.rbegin(); it != outermost.rend(); ++it) {
        stack.push_back({*it, -1});
    }
    while (!stack.empty()) {
        Frame& f = stack.back();
        QObject* obj = f.obj.data();
        if (obj == nullptr) {
            state.disturbed = true;
            stack.pop_back();
            continue;
        }
        if (f.next < 0) {
            f.next = 0;
            // Visit() pushes only when it visited the object and the object lives: then its
            // children follow the frames it pushed.
            if (Visit(obj, state, mode) != Visited::Yes) stack.pop_back();
            continue;
        }
        const QObjectList& children = obj->children();
        if (f.next > 0 && (f.next > children.size() || children[f.next - 1] != f.last)) {
            // A write deleted or moved children before the next one: the walk goes on
            // after the last one visited, else from its place, and is repeated for what that
            // passes over.
            state.disturbed = true;
            const qsizetype at = children.indexOf(f.last);
            f.next = at >= 0 ? at + 1 : std::min(f.next - 1, children.size());
        }
        if (f.next >= children.size()) {
            stack.pop_back();
            continue;
        }
        QObject* child = children[f.next++];
        f.last = child;  // `f` may move from here on
        // A child is visited at once, while its parent's list vouches for it; it gets a
        // frame of its own only when it has children to go through.
        if (Visit(child, state, mode) == Visited::Yes && !child->children().isEmpty()) {
            stack.push_back({child, 0});
        }
    }
    state.lastVisited = state.visited.Size();
}

QObjectList TreeTranslator::Impl::Outermost(const QObjectList& roots) {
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

template <class Mode>
TreeTranslator::Impl::Visited TreeTranslator::Impl::Visit(QObject* obj, WalkState& state,
                                                          Mode& mode) {
    const ClassInfo& info = classes.Of(obj->metaObject());
    if (info.ignored) return Visited::No;
    // Actions and menus can be met on more than one path; every other object only as the
    // child of its parent.
    if (info.shared && !state.visited.Insert(obj)) return Visited::No;
    // Most objects have no dynamic property at all, and the list costs nothing then.
    static const QByteArray kIgnore(kIgnoreProperty);
    const QList<QByteArray> dynamic = obj->dynamicPropertyNames();
    if (!dynamic.isEmpty() && dynamic.contains(kIgnore) &&
        obj->property(kIgnoreProperty).toBool()) {
        return Visited::No;
    }
    if (!VisitTexts(obj, info, mode)) {
        state.disturbed = true;
        return Visited::Gone;
    }
    PushReached(obj, info, state.stack);
    return Visited::Yes;
}

void TreeTranslator::Impl::PushReached(QObject* obj, const ClassInfo& info,
                                       std::vector<Frame>& stack) {
    // Pushed in reverse, so that the widget's actions come off the stack first and in order,
    // then the menus.
    if (info.action) {
        if (QMenu* menu = static_cast<QAction*>(obj)->menu()) stack.push_back({menu, -1});
    }
    if (info.toolButton) {
        auto* button = static_cast<QToolButton*>(obj);
        if (QAction* action = button->defaultAction()) stack.push_back({action, -1});
        if (QMenu* menu = button->menu()) stack.push_back({menu, -1});
    }
    if (info.widget) {
        const QList<QAction*> actions = static_cast<QWidget*>(obj)->actions();
        for (auto it = actions.rbegin(); it != actions.rend(); ++it) stack.push_back({*it, -1});
    }
}

std::uint32_t TreeTranslator::Impl::Skipped(QObject* obj, const ClassInfo& info) {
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
        // Qt copies a tool bar's or dock widget's title into the action that shows and hides
        // it.
        if (QObject* parent = action->parent()) {
            const ClassInfo& owner = classes.Of(parent->metaObject());
            if (owner.toggleAction != nullptr && owner.toggleAction(parent) == action) {
                skipped |= Bit(Prop::Text);
            }
        }
    }
    // A tool box's item texts live in buttons of its own, translated as its items.
    if (info.abstractButton && obj->parent() != nullptr &&
        classes.Of(obj->parent()->metaObject()).toolBox) {
        skipped |= Bit(Prop::Text) | Bit(Prop::ToolTip);
    }
    return skipped;
}

template <class Mode>
bool TreeTranslator::Impl::VisitTexts(QObject* obj, const ClassInfo& info, Mode& mode) {
    ObjectMemory* memory = Find(obj);
    WriteGuard guard(obj);
    const std::uint32_t skipped = Skipped(obj, info);
    for (const PropAccess& access : info.props) {
        if ((skipped & Bit(access.prop)) != 0) continue;
        VisitProperty(obj, info, access, memory, guard, mode);
        if (guard.Gone()) return false;
    }
    if (info.items != ItemKind::None) {
        mode.Items(obj, info.items, memory, guard);
        if (guard.Gone()) return false;
    }
    mode.Done(obj, memory);
    return true;
}

template <class Mode>
void TreeTranslator::Impl::VisitProperty(QObject* obj, const ClassInfo& info,
                                         const PropAccess& access, ObjectMemory*& memory,
                                         WriteGuard& guard, Mode& mode) {
    const Prop p = access.prop;
    const QString current = access.Read(obj);
    TextSlot* slot = memory != nullptr ? memory->Find(p) : nullptr;
    if (current.isEmpty()) {
        mode.Emptied(slot);
        return;
    }
    if (info.action && (p == Prop::IconText || p == Prop::ToolTip)) {
        // Never set: Qt derives it from the text, which the walk has handled already (a pass
        // has translated it), so the value is no text of its own.
        if (current == Derived(static_cast<QAction*>(obj), p)) return;
    }
    mode.Property(obj, access, current, slot, memory, guard);
}

void TreeTranslator::Impl::Translating::Property(QObject* obj, const PropAccess& access,
                                                 const QString& current, TextSlot* slot,
                                                 ObjectMemory*& memory, WriteGuard& guard) {
    detail::Resolved r = detail::Translated(manager_, slot, current);
    QString now = current;
    if (!detail::Same(r.translated, current)) {
        guard.BeforeWrite();
        access.Write(obj, r.translated);
        if (guard.Gone()) return;  // and `memory` with it
        now = access.Read(obj);    // what the object keeps, should its setter change it
    }
    // A context is kept also while the source shows: the source alone would lose it.
    if (detail::Same(now, r.source) && r.context.isEmpty()) {
        if (slot != nullptr) *slot = TextSlot{};
        return;
    }
    if (slot == nullptr) {
        if (memory == nullptr) memory = &walker_.Remember(obj);
        slot = &memory->props.emplace_back(detail::PropSlot{access.prop, {}}).text;
    }
    *slot = TextSlot{std::move(r.source), std::move(now), std::move(r.context)};
}

void TreeTranslator::Impl::Translating::Items(QObject* obj, ItemKind kind, ObjectMemory*& memory,
                                              WriteGuard& guard) {
    std::vector<detail::ItemSlot>& scratch = walker_.itemScratch_;
    detail::ItemMatcher matcher(manager_, detail::LastItems(memory), scratch, guard);
    detail::WalkItems(obj, kind, matcher);
    if (guard.Gone() || (scratch.empty() && (memory == nullptr || memory->items.empty()))) {
        scratch.clear();
        return;
    }
    if (memory == nullptr) memory = &walker_.Remember(obj);
    memory->items.assign(std::make_move_iterator(scratch.begin()),
                         std::make_move_iterator(scratch.end()));
    if (memory->items.capacity() > 2 * memory->items.size() + 8) memory->items.shrink_to_fit();
    scratch.clear();
}

void TreeTranslator::Impl::Collecting::Items(QObject* obj, ItemKind kind,
                                             const ObjectMemory* memory, const WriteGuard&) {
    detail::ItemCollector reader(manager_, detail::LastItems(memory), found_);
    detail::WalkItems(obj, kind, reader);
    for (const QString& source : found_) Add(obj, source);
}

void TreeTranslator::Impl::Collecting::Add(QObject* obj, const QString& source) {
    collector_.Add(source.toStdU16String(), Component(obj));
}

String TreeTranslator::Impl::Collecting::Component(QObject* obj) {
    // Qt names the parts it makes inside its own widgets "qt_..." (a tab widget's tab bar, a
    // scroll area's viewport): the widget the application made stands for them.
    auto own = [](const QObject* o) {
        const QString name = o->objectName();
        return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
    };
    auto it = named_.find(obj);
    if (it == named_.end()) {
        String name;
        way_.clear();
        for (const QObject* o = obj; o != nullptr; o = o->parent()) {
            if (auto known = named_.find(o); known != named_.end()) {
                name = known->second;
                break;
            }
            if (own(o)) {
                name = o->objectName().toStdU16String();
                named_.emplace(o, name);
                break;
            }
            way_.push_back(o);
        }
        for (const QObject* o : way_) named_.emplace(o, name);
        it = named_.find(obj);
    }
    return it->second.empty() ? ClassName(obj) : it->second;
}

QString TreeTranslator::Impl::Derived(QAction* action, Prop p) {
    if (!probe_) probe_ = std::make_unique<QAction>();
    probe_->setText(action->text());
    probe_->setIconText(p == Prop::IconText ? QString() : action->iconText());
    return p == Prop::IconText ? probe_->iconText() : probe_->toolTip();
}

ObjectMemory& TreeTranslator::Impl::Remember(QObject* obj) {
    if (memories_.size() >= sweepAt_) {
        std::erase_if(memories_, [](const auto& entry) { return entry.second.owner.isNull(); });
        sweepAt_ = std::max<std::size_t>(64, 2 * memories_.size());
    }
    Remembered& remembered = memories_[obj];
    if (remembered.owner.data() != obj) remembered = Remembered{obj, {}};  // new, or one that went
    return remembered.memory;
}

TreeTranslator::TreeTranslator(TLanguageManager* manager) : d_(std::make_unique<Impl>(manager)) {}

TreeTranslator::~TreeTranslator() = default;

void TreeTranslator::Translate(QObject* root) {
    if (root != nullptr) d_->Pass(QObjectList{root});
}

void TreeTranslator::Translate(const QObjectList& roots) {
    d_->Pass(roots);
}

void TreeTranslator::CollectTexts(QObject* root, TProject& project) const {
    if (root != nullptr) d_->Collect(root, project);
}

void TreeTranslator::ListTexts(QObject* root,
                               const std::function<void(const ShownText&)>& visit) const {
    if (root != nullptr && visit) d_->List(root, visit);
}

void TreeTranslator::IgnoreClass(const QMetaObject& cls) {
    d_->classes.Ignore(cls);
}

void TreeTranslator::ClearIgnoredClasses() {
    d_->classes.ClearIgnored();
}

void TreeTranslator::SetIgnored(QObject* obj, bool ignored) {
    if (obj != nullptr) obj->setProperty(kIgnoreProperty, ignored);
}

std::size_t TreeTranslator::TrackedObjects() const {
    return d_->TrackedObjects();
}

std::size_t TreeTranslator::TrackedTexts() const {
    return d_->TrackedTexts();
}

}  // namespace parvox::qtbridge
