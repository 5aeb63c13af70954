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
// time. It translates its windows with a TreeTranslator of its own, now and after every
// change of the current language or of the projects, whichever thread made the change:
//
//   parvox::qtbridge::AutoRetranslator retranslator;
//   retranslator.Watch(&mainWindow);                 // translated now and after each switch
//   ...
//   parvox::LanguageManager->SetLanguage(u"fr");     // from a menu, or from any thread
//
// The pass after a change runs on the GUI thread from the event loop, once for any number of
// changes made in between; RetranslateNow() runs one at once.
//
// Qt's own texts (standard buttons, a line edit's context menu, the file dialog) follow too:
// from its first pass on, it keeps Qt's catalogue for the manager's language installed (see
// QtTranslations), and changes it before each pass after a switch. It goes with the
// retranslator.
//
// Widgets created later under a watched window are translated by the next pass; to show one
// translated at once, pass it to Translate(). A dialog created later is a window of its own:
// Watch() it (or use Scope::AllTopLevelWidgets).
//
// Texts that a window got already translated, from tr() in its constructor or from uic's
// setupUi() with the bridge's Translator installed, follow each switch too: the walk takes a
// text that some project entry translates to back to that entry (see TreeTranslator). Texts
// that the application builds with a count or arguments are its own to update, after
// Retranslated().
//
// One mechanism per window is still best: a window whose texts other code rewrites after each
// switch from elsewhere (uic's retranslateUi() from a changeEvent() with Qt's .qm files, say)
// shows texts that no project knows, and the walk keeps them as that code left them. Leave
// such a window to its own code, or take it out of the walk with TreeTranslator::SetIgnored().
//
// With the environment variable PARVOX_LAYOUT_REPORT naming a directory when it is created, it
// runs the layout check (LayoutCheck) on each window after each pass and the Retranslated()
// signal (a hidden window once it is shown and laid out), and writes the reports there as
// WINDOW-LANGUAGE.txt, .json and .png, WINDOW being the window's objectName (else its class).
//
// Create, use and destroy it on the GUI thread, while a QApplication exists.
class AutoRetranslator : public QObject {
    Q_OBJECT
public:
    enum class Scope {
        WatchedWindows,      // the windows passed to Watch()
        AllTopLevelWidgets,  // every top-level widget of the application at each pass
    };

    // `manager`: the manager to listen to and translate with; nullptr uses the process-wide
    // LanguageManager.
    explicit AutoRetranslator(Scope scope = Scope::WatchedWindows, QObject* parent = nullptr,
                              TLanguageManager* manager = nullptr);
    // The same with the parent first, as Qt's own classes take it: new AutoRetranslator(this).
    explicit AutoRetranslator(QObject* parent, Scope scope = Scope::WatchedWindows,
                              TLanguageManager* manager = nullptr);
    ~AutoRetranslator() override;

    // Watch(): translates `window` (and everything under it) now, emitting Retranslated(), and
    // again after every change until it is destroyed or unwatched. Watching a window twice
    // changes nothing but that pass.
    void Watch(QWidget* window);
    // Unwatch(): stops translating `window`; its texts stay as they are.
    void Unwatch(QWidget* window);

    // Translate(): translates `obj` and everything under it now, with the walker of the passes,
    // and emits Retranslated(); for widgets added to a window after its last pass. Whether it
    // is watched changes nothing. nullptr does nothing.
    void Translate(QObject* obj);

    // RetranslateNow(): one pass over the windows of the scope, at once.
    void RetranslateNow();

    // Walker(): the walker of the passes, to exclude classes (IgnoreClass) before the first.
    TreeTranslator& Walker();

signals:
    // Retranslated(): after each pass (of RetranslateNow(), Watch() and Translate()), e.g. to
    // update texts the walk cannot know (a status bar message shown by the application).
    void Retranslated();

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

// The class's first name, kept for code written against it until the next release.
using TQtAutoRetranslator [[deprecated("renamed parvox::qtbridge::AutoRetranslator")]] =
    AutoRetranslator;

}  // namespace qtbridge
}  // namespace parvox
