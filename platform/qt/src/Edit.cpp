/*
 * Wraps a QLineEdit: Text is the typed text and TextHint is the placeholder shown while it is
 * empty. Every accessor goes straight to the widget; with no widget, the getters return an empty
 * string and the setters do nothing.
 */
#include "parvox/qt/StdCtrls.h"

#include <QLineEdit>

#include "QtText.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

PARVOX_CLASS_INFO(TEdit, TWinControl,
                  .String("Text", &TEdit::Text, &TEdit::SetText)
                      .String("TextHint", &TEdit::TextHint, &TEdit::SetTextHint))

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QLineEdit) {}

String TEdit::Text() const {
    const QLineEdit* edit = WidgetAs<QLineEdit>();
    return edit != nullptr ? FromQ(edit->text()) : String();
}

void TEdit::SetText(const String& text) {
    if (QLineEdit* edit = WidgetAs<QLineEdit>()) edit->setText(ToQ(text));
}

String TEdit::TextHint() const {
    const QLineEdit* edit = WidgetAs<QLineEdit>();
    return edit != nullptr ? FromQ(edit->placeholderText()) : String();
}

void TEdit::SetTextHint(const String& hint) {
    if (QLineEdit* edit = WidgetAs<QLineEdit>()) edit->setPlaceholderText(ToQ(hint));
}

}  // namespace parvox
