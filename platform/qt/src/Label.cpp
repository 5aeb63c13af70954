/*
 * TLabel wraps a QLabel and maps Caption to its text. While AutoSize is on, each caption change or
 * AutoSize assignment resizes the control to the label's size hint.
 */
#include "parvox/qt/StdCtrls.h"

#include <QLabel>

#include "QtText.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

PARVOX_CLASS_INFO(TLabel, TControl,
                  .Integer("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, tkEnumeration)
                      .String("Caption", &TLabel::Caption, &TLabel::SetCaption))

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel) {}

String TLabel::Caption() const {
    const QLabel* label = WidgetAs<QLabel>();
    return label != nullptr ? FromQ(label->text()) : String();
}

void TLabel::SetCaption(const String& caption) {
    if (QLabel* label = WidgetAs<QLabel>()) label->setText(ToQ(caption));
    // Resizing after every caption change keeps the bounds following the new text.
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    // Turning AutoSize on resizes at once; turning it off keeps the current bounds.
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::AdjustSize() {
    const QLabel* label = WidgetAs<QLabel>();
    if (!autoSize_ || label == nullptr) return;
    // Keep the top-left corner; only the size follows the text.
    const QSize size = label->sizeHint();
    SetBounds(Left(), Top(), size.width(), size.height());
}

}  // namespace parvox
