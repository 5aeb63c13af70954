/*
 * Exposes a QPushButton as a control whose Caption is the button text and whose OnClick fires both
 * for a real click and for Click() called from code. In both cases the handler runs through
 * CallHandler, so an exception it throws is reported instead of escaping.
 */
#include "parvox/qt/StdCtrls.h"

#include <QPushButton>

#include "QtText.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

PARVOX_CLASS_INFO(TBitBtn, TWinControl,
                  .String("Caption", &TBitBtn::Caption, &TBitBtn::SetCaption)
                      .Integer("DoubleBuffered", &TBitBtn::DoubleBuffered,
                               &TBitBtn::SetDoubleBuffered, tkEnumeration))

TBitBtn::TBitBtn(TComponent* owner) : TWinControl(owner, new QPushButton) {
    QObject::connect(WidgetAs<QPushButton>(), &QPushButton::clicked, Receiver(),
                     [this] { CallHandler(OnClick, this); });
}

TBitBtn::~TBitBtn() {
    ReleaseSignals();
}

String TBitBtn::Caption() const {
    const QPushButton* button = WidgetAs<QPushButton>();
    // With no widget left, the caption reads as empty.
    return button != nullptr ? FromQ(button->text()) : String();
}

void TBitBtn::SetCaption(const String& caption) {
    if (QPushButton* button = WidgetAs<QPushButton>()) button->setText(ToQ(caption));
}

void TBitBtn::Click() {
    CallHandler(OnClick, this);
}

}  // namespace parvox
