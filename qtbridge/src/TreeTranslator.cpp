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
#include <unordered_map>
#include <utility>
#include <vector>

#include "ClassInfo.h"
#include "ItemTexts.h"
#include "TextMemory.h"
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

namespace {

String ClassName(const QObject* obj) {
    return QString::fromLatin1(obj->metaObject()->className()).toStdU16String();
}

}  // namespace

class TQtTreeTranslator::Impl {
public:
    explicit Impl(TLanguageManager* manager) : manager_(manager) {}

    void Pass(const QObjectList& roots);
    void Collect(QObject* root, TProject& project);

    detail::ClassTable classes;

    std::size_t TrackedObjects() const { return memories_.size(); }
    std::size_t TrackedTexts() const {
        std::size_t n = 0;
        for (const auto& [obj, memory] : memories_) n += memory.TextCount();
        return n;
    }

private:
    // The walk's own stack: an object to visit (next < 0), or one whose children are being
    // visited (next: the index of the next). The pointers turn null if the object goes while
    // it waits, as a write may delete objects.
    struct Frame {
        QPointer<QObject> obj;
        qsizetype next;
    };
    // What one walk works with. A collection has its own, so that it may run while a pass is
    // under way (from a signal handler that a write ran).
    struct WalkState {
        parvox::detail::PointerSet visited;
        std::size_t lastVisited = 0;  // the last walk's count: the next one's guess
        std::vector<Frame> stack;
    };
    // The two uses of the walk. Each receives every text that a pass looks up, in the same
    // order: Property() for a property that is not empty, Emptied() for one that is, Items()
    // for an object with items.
    class Translating;
    class Collecting;

    // Walk(): one walk over `roots` and everything under them.
    template <class Mode>
    void Walk(const QObjectList& roots, WalkState& state, Mode& mode);
    // Outermost(): the roots, without duplicates and without those under another root.
    static QObjectList Outermost(const QObjectList& roots);
    // Visit(): hands the texts of `obj` to `mode` and pushes what it reaches besides its
    // children; false when it is excluded or was visited already.
    template <class Mode>
    bool Visit(QObject* obj, WalkState& state, Mode& mode);
    static void PushReached(QObject* obj, const ClassInfo& info, std::vector<Frame>& stack);
    template <class Mode>
    void VisitTexts(QObject* obj, const ClassInfo& info, Mode& mode);
    template <class Mode>
    void VisitProperty(QObject* obj, const ClassInfo& info, const PropAccess& access,
                       ObjectMemory*& memory, Mode& mode);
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
    WalkState passState_;
    std::vector<detail::ItemSlot> itemScratch_;
    std::unique_ptr<QAction> probe_;  // computes Qt's derived action texts
    // Receives the destroyed() signals; declared last, so that it goes first and no signal
    // reaches a half-destroyed walker.
    QObject context_;
};

// Translating: looks each text's source up and writes the translation, remembering the source
// behind each value it wrote.
class TQtTreeTranslator::Impl::Translating {
public:
    Translating(Impl& walker, const TLanguageManager& manager)
        : walker_(walker), manager_(manager) {}

    void Emptied(TextSlot* slot) {
        if (slot != nullptr) *slot = TextSlot{};
    }
    void Property(QObject* obj, const PropAccess& access, const QString& current,
                  const QString& source, TextSlot* slot, ObjectMemory*& memory);
    void Items(QObject* obj, ItemKind kind, ObjectMemory* memory);

private:
    Impl& walker_;
    const TLanguageManager& manager_;
};

// Collecting: adds each text's source to a project, with the object that shows it; writes
// nothing, in the objects or in the walker's memory.
class TQtTreeTranslator::Impl::Collecting {
public:
    Collecting(TProject& project, String file) : collector_(project, std::move(file)) {}

    void Emptied(const TextSlot*) {}
    void Property(QObject* obj, const PropAccess&, const QString&, const QString& source,
                  const TextSlot*, const ObjectMemory*) {
        Add(obj, source);
    }
    void Items(QObject* obj, ItemKind kind, const ObjectMemory* memory);

private:
    void Add(QObject* obj, const QString& source);
    // Component(): the name that stands for `obj` in an occurrence; see CollectTexts().
    String Component(QObject* obj);

    TTextCollector collector_;
    // Per object met: the name of the nearest named object from it up through its parents,
    // or an empty string when there is none. Filled for every object on each way up, so that
    // each parent is looked at once however deep the tree.
    std::unordered_map<const QObject*, String> named_;
    std::vector<const QObject*> way_;
    std::vector<QString> found_;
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
    Translating translating(*this, *manager);
    Walk(roots, passState_, translating);
    while (!deferred_.isEmpty()) Walk(std::exchange(deferred_, {}), passState_, translating);
    current_ = nullptr;
}

void TQtTreeTranslator::Impl::Collect(QObject* root, TProject& project) {
    const QString name = root->objectName();
    Collecting collecting(project, name.isEmpty() ? ClassName(root) : name.toStdU16String());
    WalkState state;
    state.lastVisited = passState_.lastVisited;
    Walk(QObjectList{root}, state, collecting);
}

template <class Mode>
void TQtTreeTranslator::Impl::Walk(const QObjectList& roots, WalkState& state, Mode& mode) {
    std::vector<Frame>& stack = state.stack;
    state.visited.Reset(state.lastVisited);
    stack.clear();
    const QObjectList outermost = Outermost(roots);
    for (auto it = outermost.rbegin(); it != outermost.rend(); ++it) stack.push_back({*it, -1});
    while (!stack.empty()) {
        Frame& f = stack.back();
        QObject* obj = f.obj.data();
        if (obj == nullptr) {
            stack.pop_back();
            continue;
        }
        if (f.next < 0) {
            f.next = 0;
            // Visit() pushes only when it visited the object: then its children follow the
            // frames it pushed.
            if (!Visit(obj, state, mode)) stack.pop_back();
            continue;
        }
        const QObjectList& children = obj->children();
        if (f.next >= children.size()) {
            stack.pop_back();
            continue;
        }
        QObject* child = children[f.next++];  // `f` may move from here on
        // A child is visited at once, while its parent's list vouches for it; it gets a
        // frame of its own only when it has children to go through.
        if (Visit(child, state, mode) && !child->children().isEmpty()) stack.push_back({child, 0});
    }
    state.lastVisited = state.visited.Size();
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

template <class Mode>
bool TQtTreeTranslator::Impl::Visit(QObject* obj, WalkState& state, Mode& mode) {
    const ClassInfo& info = classes.Of(obj->metaObject());
    if (info.ignored) return false;
    // Actions and menus can be met on more than one path; every other object only as the
    // child of its parent.
    if (info.shared && !state.visited.Insert(obj)) return false;
    // Most objects have no dynamic property at all, and the list costs nothing then.
    static const QByteArray kIgnore(kIgnoreProperty);
    const QList<QByteArray> dynamic = obj->dynamicPropertyNames();
    if (!dynamic.isEmpty() && dynamic.contains(kIgnore) &&
        obj->property(kIgnoreProperty).toBool()) {
        return false;
    }
    VisitTexts(obj, info, mode);
    PushReached(obj, info, state.stack);
    return true;
}

void TQtTreeTranslator::Impl::PushReached(QObject* obj, const ClassInfo& info,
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
void TQtTreeTranslator::Impl::VisitTexts(QObject* obj, const ClassInfo& info, Mode& mode) {
    ObjectMemory* memory = Find(obj);
    const std::uint32_t skipped = Skipped(obj, info);
    for (const PropAccess& access : info.props) {
        if ((skipped & Bit(access.prop)) == 0) VisitProperty(obj, info, access, memory, mode);
    }
    if (info.items != ItemKind::None) mode.Items(obj, info.items, memory);
}

template <class Mode>
void TQtTreeTranslator::Impl::VisitProperty(QObject* obj, const ClassInfo& info,
                                            const PropAccess& access, ObjectMemory*& memory,
                                            Mode& mode) {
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
    const QString source = detail::SourceOf(slot, current);
    mode.Property(obj, access, current, source, slot, memory);
}

void TQtTreeTranslator::Impl::Translating::Property(QObject* obj, const PropAccess& access,
                                                    const QString& current, const QString& source,
                                                    TextSlot* slot, ObjectMemory*& memory) {
    const QString translated = detail::Lookup(manager_, source);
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
        if (memory == nullptr) memory = &walker_.Remember(obj);
        slot = &memory->props.emplace_back(detail::PropSlot{access.prop, {}}).text;
    }
    *slot = TextSlot{source, now};
}

void TQtTreeTranslator::Impl::Translating::Items(QObject* obj, ItemKind kind,
                                                 ObjectMemory* memory) {
    std::vector<detail::ItemSlot>& scratch = walker_.itemScratch_;
    detail::ItemMatcher matcher(manager_, detail::LastItems(memory), scratch);
    detail::WalkItems(obj, kind, matcher);
    if (scratch.empty() && (memory == nullptr || memory->items.empty())) return;
    ObjectMemory& m = memory != nullptr ? *memory : walker_.Remember(obj);
    m.items.assign(std::make_move_iterator(scratch.begin()),
                   std::make_move_iterator(scratch.end()));
    if (m.items.capacity() > 2 * m.items.size() + 8) m.items.shrink_to_fit();
    scratch.clear();
}

void TQtTreeTranslator::Impl::Collecting::Items(QObject* obj, ItemKind kind,
                                                const ObjectMemory* memory) {
    detail::ItemCollector reader(detail::LastItems(memory), found_);
    detail::WalkItems(obj, kind, reader);
    for (const QString& source : found_) Add(obj, source);
}

void TQtTreeTranslator::Impl::Collecting::Add(QObject* obj, const QString& source) {
    collector_.Add(source.toStdU16String(), Component(obj));
}

String TQtTreeTranslator::Impl::Collecting::Component(QObject* obj) {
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

void TQtTreeTranslator::CollectTexts(QObject* root, TProject& project) const {
    if (root != nullptr) d_->Collect(root, project);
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
