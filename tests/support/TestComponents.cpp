/*
 * Describes each test component to the class-info system: its base class, and each published
 * property with its kind (String, AnsiString, WideString or Object), the getter and, where one is
 * given, the setter. Entries with no setter, such as TFixedCaption's Caption and TTestControl's
 * Lines, Font and Items, are listed read-only. TLowerCaption publishes its property under the
 * lower-case name "caption". The last five classes list no properties of their own beyond their
 * base's.
 */
#include "support/TestComponents.h"

namespace parvox::testing {

// The properties are chained as one expression passed as the macro's third argument, so each one
// begins with a dot.
PARVOX_CLASS_INFO(TNested, TPersistent,
                  .String("Caption", &TNested::Caption, &TNested::SetCaption)
                      .String("Hint", &TNested::Hint, &TNested::SetHint)
                      .Object("Next", &TNested::Next, &TNested::SetNext))

PARVOX_CLASS_INFO(TCaptionItem, TCollectionItem,
                  .String("Caption", &TCaptionItem::Caption, &TCaptionItem::SetCaption))

PARVOX_CLASS_INFO(TTestControl, TComponent,
                  .String("Caption", &TTestControl::Caption, &TTestControl::SetCaption)
                      .String("Hint", &TTestControl::Hint, &TTestControl::SetHint)
                      .String("TextHint", &TTestControl::TextHint, &TTestControl::SetTextHint)
                      .String("Text", &TTestControl::Text, &TTestControl::SetText)
                      .Object("Lines", &TTestControl::Lines)
                      .Object("Font", &TTestControl::Font)
                      .Object("Items", &TTestControl::Items)
                      .Object("Ref", &TTestControl::Ref, &TTestControl::SetRef))

PARVOX_CLASS_INFO(TFixedCaption, TComponent,
                  .String("Caption", &TFixedCaption::Caption)
                      .String("Hint", &TFixedCaption::Hint, &TFixedCaption::SetHint))

PARVOX_CLASS_INFO(TLowerCaption, TComponent,
                  .String("caption", &TLowerCaption::caption, &TLowerCaption::Setcaption))

PARVOX_CLASS_INFO(TNarrowCaption, TComponent,
                  .AnsiString("Caption", &TNarrowCaption::Caption, &TNarrowCaption::SetCaption)
                      .WideString("Hint", &TNarrowCaption::Hint, &TNarrowCaption::SetHint))

PARVOX_CLASS_INFO(TMenuItem, TTestControl)
PARVOX_CLASS_INFO(TMyMenuItem, TMenuItem)
PARVOX_CLASS_INFO(TAction, TTestControl)
PARVOX_CLASS_INFO(TMyAction, TAction)
PARVOX_CLASS_INFO(TTestGroup, TTestControl)

}  // namespace parvox::testing
