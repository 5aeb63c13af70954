// What the walker remembers of one object's texts, and the step that each text goes through.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "WriteGuard.h"

namespace parvox {
class TLanguageManager;
}

namespace parvox::qtbridge::detail {

// Lookup(): the translation of `source` in `context` (empty: none; an unknown context falls
// back to the entry without one) into the manager's current language; `source` itself
// (sharing its data) when there is none.
QString Lookup(const TLanguageManager& manager, const QString& context, const QString& source);

// Same(): equal texts; at once when both share one copy, as a widget's text and the value the
// walker wrote into it do.
inline bool Same(const QString& a, const QString& b) {
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// A value a pass wrote, the source it looked up and the context of the source's entry. Kept
// only while the value and the source differ, or the entry has a context: a value equal to
// its source, without a context, leads back to itself without help.
struct TextSlot {
    QString source;
    QString written;
    QString context;
};

// The source behind a value and, for a value the walk translates, its translation now.
struct Resolved {
    QString context;
    QString source;
    QString translated;
};

// Translated(): for a value that reads `current`, at a place whose last written value the
// walk remembers in `slot` (nullptr: none): the source and its translation now. The source is
// the slot's when the last pass wrote `current`; else `current`, unless `current` has no
// translation as a source but is some entry's translation, in any language (the application
// set it already translated, through tr() or TranslateString): then that entry's.
Resolved Translated(const TLanguageManager& manager, const TextSlot* slot, const QString& current);
// SourceBehind(): the source Translated() would find, without the translation. `manager` may
// be nullptr: then only the slot is asked.
Resolved SourceBehind(const TLanguageManager* manager, const TextSlot* slot,
                      const QString& current);

// The properties a pass translates, in the order it handles them: an action's text comes
// before the iconText and toolTip that Qt may derive from it.
enum class Prop : std::uint8_t {
    Text,
    Title,
    WindowTitle,
    IconText,
    WindowIconText,
    ToolTip,
    StatusTip,
    WhatsThis,
    PlaceholderText,
    AccessibleName,
    AccessibleDescription,
    Prefix,
    Suffix,
    Count
};
inline constexpr const char* kPropNames[] = {"text",
                                             "title",
                                             "windowTitle",
                                             "iconText",
                                             "windowIconText",
                                             "toolTip",
                                             "statusTip",
                                             "whatsThis",
                                             "placeholderText",
                                             "accessibleName",
                                             "accessibleDescription",
                                             "prefix",
                                             "suffix"};
static_assert(std::size(kPropNames) == static_cast<std::size_t>(Prop::Count));

inline constexpr std::uint32_t Bit(Prop p) {
    return 1u << static_cast<unsigned>(p);
}

struct PropSlot {
    Prop prop;
    TextSlot text;
};

// An item text (a combo box entry, a tree cell's tool tip...): `role` tells the texts of one
// item apart.
struct ItemSlot {
    std::uint32_t role;
    TextSlot text;
};

// Everything remembered of one live object. Its size depends on the object's texts, never on
// the number of passes.
struct ObjectMemory {
    std::vector<PropSlot> props;
    std::vector<ItemSlot> items;  // in the order the last pass met them

    // Prop(): the slot of `p`, or nullptr.
    TextSlot* Find(Prop p) {
        for (PropSlot& s : props) {
            if (s.prop == p) return &s.text;
        }
        return nullptr;
    }
    std::size_t TextCount() const;
    // Empty(): nothing left to remember; the object costs nothing then.
    bool Empty() const;
};

// LastItems(): the item slots the last pass kept of an object; none for nullptr.
inline const std::vector<ItemSlot>& LastItems(const ObjectMemory* memory) {
    static const std::vector<ItemSlot> kNone;
    return memory != nullptr ? memory->items : kNone;
}

// The sources behind the item texts of one object, met in walk order. Each text is matched
// with what the last pass wrote at the same place in walk order; when items were added,
// removed or moved since, with what it wrote anywhere among the object's items.
class ItemSources {
public:
    // `last`: the object's slots of the last pass.
    explicit ItemSources(const std::vector<ItemSlot>& last) : last_(last) {}

    // Find(): the slot of the last pass that wrote `current`, or nullptr.
    const TextSlot* Find(std::uint32_t role, const QString& current);

private:
    const std::vector<ItemSlot>& last_;
    std::size_t pos_ = 0;
    bool indexed_ = false;
    struct Hash {
        std::size_t operator()(const QString& s) const { return qHash(s); }
    };
    std::unordered_multimap<QString, std::size_t, Hash> byWritten_;  // built on the first miss
};

// The item texts of one object during a pass: what to write for each, and the slots to keep.
class ItemMatcher {
public:
    // `last`: the object's slots of the last pass; `next` (emptied) receives this pass's;
    // `guard`: the object's, told of each write.
    ItemMatcher(const TLanguageManager& manager, const std::vector<ItemSlot>& last,
                std::vector<ItemSlot>& next, WriteGuard& guard);

    // Step(): the value to write for an item text of `role` that reads `current` now, or a
    // null QString when it stays as it is. An empty text stays.
    QString Step(std::uint32_t role, const QString& current);
    // Gone(): a write destroyed the object; its items are left alone.
    bool Gone() const { return guard_.Gone(); }

private:
    const TLanguageManager& manager_;
    ItemSources sources_;
    std::vector<ItemSlot>& next_;
    WriteGuard& guard_;
};

// The item texts of one object during a collection: the source behind each, and nothing to
// write.
class ItemCollector {
public:
    // `last`: the object's slots of the last pass; `found` (emptied) receives the sources of
    // the texts that are not empty, in walk order; `manager` (may be nullptr) finds the source
    // of a text set already translated.
    ItemCollector(const TLanguageManager* manager, const std::vector<ItemSlot>& last,
                  std::vector<QString>& found);

    // Step(): notes the source behind `current`; a null QString, as nothing is to be written.
    QString Step(std::uint32_t role, const QString& current);
    // Gone(): never, as nothing is written.
    bool Gone() const { return false; }

private:
    const TLanguageManager* manager_;
    ItemSources sources_;
    std::vector<QString>& found_;
};

}  // namespace parvox::qtbridge::detail
