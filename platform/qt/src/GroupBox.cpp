/*
 * Binds TGroupBox's Caption to its QGroupBox title. The caption reads as empty and writes are
 * dropped when the widget is absent.
 */
#include "parvox/qt/StdCtrls.h"

#include <QGroupBox>

#include "QtText.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

PARVOX_CLASS_INFO(TGroupBox, TWinControl,
                  .String("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption))

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new QGroupBox) {}

String TGroupBox::Caption() const {
    const QGroupBox* box = WidgetAs<QGroupBox>();
    return box != nullptr ? FromQ(box->title()) : String();
}

void TGroupBox::SetCaption(const String& caption) {
    if (QGroupBox* box = WidgetAs<QGroupBox>()) box->setTitle(ToQ(caption));
}

}  // namespace parvox
