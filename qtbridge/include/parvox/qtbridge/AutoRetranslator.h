// Retranslates windows whenever the language manager's language or projects change.
#pragma once

#include <QObject>
#include <memory>

#include "parvox/qtbridge/TreeTranslator.h"

class QWidget;

namespace parvox {

class TLanguageManager;

namespace qtbridge {

// Opt-in: an application that creates one needs no per-widget code to switch language at run
// time. It translates its windows with a TQtTreeTranslator of its own, now and after every
// change of the current language or of the projects, whichever thread made the change:
//
//   parvox::qtbridge::TQtAutoRetranslator retranslator;
//   retranslator.Watch(&mainWindow);                 // translated now and after each switch
//   ...
//   parvox::LanguageManager->SetLanguage(u"fr");     // from a menu, or from any thread
//
// The pass after a change runs on the GUI thread from the event loop, once for any number of
// changes made in between; RetranslateNow() runs one at once.
//
// Create, use and destroy it on the GUI thread, while a QApplication exists.
class TQtAutoRetranslator : public QObject {
    Q_OBJECT
public:
    enum class Scope {
        WatchedWindows,      // the windows passed to Watch()
        AllTopLevelWidgets,  // every top-level widget of the application at each pass
    };

    // `manager`: the manager to listen to and translate with; nullptr uses the process-wide
    // LanguageManager.
    explicit TQtAutoRetranslator(Scope scope = Scope::WatchedWindows, QObject* parent = nullptr,
                                 TLanguageManager* manager = nullptr);
    ~TQtAutoRetranslator() override;

    // Watch(): translates `window` (and everything under it) now, and again after every change
    // until it is destroyed or unwatched. Watching a window twice changes nothing.
    void Watch(QWidget* window);
    // Unwatch(): stops translating `window`; its texts stay as they are.
    void Unwatch(QWidget* window);

    // RetranslateNow(): one pass over the windows of the scope, at once.
    void RetranslateNow();

    // Walker(): the walker of the passes, to exclude classes (IgnoreClass) before the first.
    TQtTreeTranslator& Walker();

signals:
    // Retranslated(): after each pass, e.g. to update texts the walk cannot know (a status
    // bar message shown by the application).
    void Retranslated();

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace qtbridge
}  // namespace parvox
