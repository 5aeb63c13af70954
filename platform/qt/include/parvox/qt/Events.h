// Event handlers of the controls, and what happens to an exception one of them raises: it is
// reported through the application and never reaches Qt's event loop, which cannot carry it.
#pragma once

#include "parvox/Classes.h"
#include "parvox/SysUtils.h"

namespace parvox {

// CallHandler(): calls `handler` with `sender` if it is set, reporting any exception.
void CallHandler(const TNotifyEvent& handler, TObject* sender);
// HandleException(): reports the exception in flight, raised by an event handler of
// `sender`, through the application (TApplication::HandleException), or in a message box when
// there is no application object. Call only from inside a catch block.
void HandleException(TObject* sender);

namespace detail {

// CurrentException(): the exception in flight as our Exception, whatever was thrown. Call only
// from inside a catch block.
Exception CurrentException();
// ShowErrorBox(): `e` in a critical message box titled `title`; on stderr when the process
// has no QApplication to show one.
void ShowErrorBox(const String& title, const Exception& e);

}  // namespace detail
}  // namespace parvox
