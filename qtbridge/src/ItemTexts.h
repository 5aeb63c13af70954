// The texts that widgets keep in items rather than in properties.
#pragma once

#include <QObject>

#include "ClassInfo.h"
#include "TextMemory.h"

namespace parvox::qtbridge::detail {

// TranslateItems(): puts every item text of `obj` (a widget of `kind`) through `m`, and writes
// what it gives back. A combo box keeps its current index and the text the user typed; a
// sorted view is sorted again once, at the end.
void TranslateItems(QObject* obj, ItemKind kind, ItemMatcher& m);

}  // namespace parvox::qtbridge::detail
