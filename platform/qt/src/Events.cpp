/*
 * Routes exceptions from event handlers to one reporting path. CallHandler catches anything a
 * handler throws and passes it to HandleException. That uses the running application's handler if
 * there is one; otherwise it shows an error box, or writes to stderr when no widget application
 * exists.
 */
#include "parvox/qt/Events.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "QtText.h"
#include "parvox/qt/Forms.h"

namespace parvox {

void CallHandler(const TNotifyEvent& handler, TObject* sender) {
    if (!handler) return;
    try {
        handler(sender);
    } catch (...) {
        HandleException(sender);
    }
}

void HandleException(TObject* sender) {
    if (TApplication* app = Application()) {
        app->HandleException(sender);
        return;
    }
    detail::ShowErrorBox(u"Error", detail::CurrentException());
}

namespace detail {

Exception CurrentException() {
    try {
        // Rethrows the exception being handled, so this works only inside a catch block.
        throw;
    } catch (const Exception& e) {
        return e;
    } catch (const std::exception& e) {
        return Exception(std::string_view(e.what()));
    } catch (...) {
        return Exception(u"Unknown exception");
    }
}

void ShowErrorBox(const String& title, const Exception& e) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s\n", e.what());
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), ToQ(title), ToQ(e.Message()));
}

}  // namespace detail
}  // namespace parvox
