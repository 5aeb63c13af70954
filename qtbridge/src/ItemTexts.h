// The texts that widgets keep in items rather than in properties.
#pragma once

#include <QObject>

#include "ClassInfo.h"
#include "TextMemory.h"

namespace parvox::qtbridge::detail {

// WalkItems(): puts every item text of `obj` (a widget of `kind`) through m.Step(role, text),
// and writes what it gives back: an ItemMatcher translates the items, an ItemCollector gives
// nothing back and so changes nothing. When a text is written, a combo box keeps its current
// index and the text the user typed, and a sorted view is sorted again once, at the end. When
// a write destroys `obj` (m.Gone()), nothing of it is touched any more.
// Defined for ItemMatcher and ItemCollector.
template <class M>
void WalkItems(QObject* obj, ItemKind kind, M& m);

}  // namespace parvox::qtbridge::detail
