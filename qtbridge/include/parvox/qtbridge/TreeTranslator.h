// Translation of any Qt object tree: widgets, actions and menus made in code or by uic, with no
// per-widget code in the application.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

namespace parvox {

class TLanguageManager;
class TProject;

namespace qtbridge {

// Translates a QObject and everything under it into the language manager's current language,
// and remembers, for every text it handles, the source text behind the value it wrote. So it
// can be run again after each switch of language, as often as you like, and every text comes
// back right:
//
//   parvox::qtbridge::TreeTranslator walker;
//   walker.Translate(&mainWindow);          // after building the window
//   parvox::LanguageManager->SetLanguage(u"de");
//   walker.Translate(&mainWindow);          // after each switch
//
// What a pass translates:
// - the string properties windowTitle, text, title, iconText, toolTip, statusTip, whatsThis,
//   placeholderText, windowIconText, accessibleName and accessibleDescription of any object
//   whose meta-object declares them readable and writable;
// - the items of QComboBox (the current index is kept), QListWidget, QTreeWidget (every
//   column, and the header), QTableWidget (and both headers), QTabBar (so QTabWidget) and
//   QToolBox: their texts, tool tips and status tips;
// - actions reached through QWidget::actions() and the menus of actions and tool buttons.
//
// What it reaches: the object's children, recursively (on a stack of its own, so any depth is
// safe), each widget's actions, each action's menu, each tool button's menu and default
// action. Each object is translated once per pass.
//
// How each text is treated:
// - a value that the last pass wrote leads back to its source (and its entry's context),
//   which is looked up again;
// - any other value was set by the application since (or is new): it is a source of its own,
//   unless it is no entry's source text but some entry's translation, in any language of the
//   loaded projects (a text set already translated, by tr() in a constructor, uic's
//   setupUi() or TranslateString): then it stands for that entry, context included, and
//   follows each switch like the rest (see TLanguageManager::SourceOf for which entry answers
//   when several share a translation). What the walk cannot take back to an entry stays as
//   set: a text with a count or arguments filled in (tr("%n files", nullptr, n),
//   tr("Saved %1").arg(name)), which the application updates itself (after
//   AutoRetranslator::Retranslated, say), and a text with a disambiguation set while the
//   source language shows, which is taken as the source's entry without a context;
// - an empty value is left alone;
// - texts with '&' mnemonics and rich text are looked up exactly as they are.
// Memory per text is the same after any number of passes (the source and the last written
// value, shared with the widget's own copy), and nothing is kept of an object whose texts are
// all their own sources (none, or all in the language they were set in). What is remembered of
// an object is forgotten when the object is destroyed (and its memory released by a later
// pass); items are matched to what the last pass saw of the same widget.
//
// A write may run the application's code (the slots of a change signal such as
// QAction::changed, event filters, change events), and that code may delete the object
// written, its parents, its siblings or the whole window: the walk touches nothing that went,
// goes on with what is left, and walks the roots once more when the tree changed under it, so
// that objects made in the meantime are translated too. Deleting the items of an item view
// from such code is not supported.
//
// Left alone:
// - the text of a QLineEdit (also inside an editable combo box or a spin box): it is what the
//   user types; its placeholderText is translated;
// - the edit text of an editable QComboBox that the user changed from the current item's text;
// - the texts of a tool button that shows a default action (Qt copies them from the action,
//   which is translated), the text of an action that stands for a menu (the menu's title
//   is that text), and the text of the action that shows and hides a tool bar or dock widget
//   (Qt copies the window title into it);
// - an action's iconText and toolTip while Qt derives them from its text (they were never
//   set): the derived value follows the translated text by itself;
// - objects of the classes passed to IgnoreClass() and their subclasses, and objects whose
//   dynamic property kIgnoreProperty is true, each together with everything reached through
//   it.
//
// Use on the GUI thread only, like the widgets themselves. Not copyable.
class TreeTranslator {
public:
    // The name of the dynamic property that opts an object out of the walk, with everything
    // under it: obj->setProperty(kIgnoreProperty, true), or SetIgnored(obj).
    static constexpr const char* kIgnoreProperty = "parvoxIgnore";

    // `manager`: the manager to translate with; nullptr uses the process-wide LanguageManager
    // at each pass (and a pass without one does nothing).
    explicit TreeTranslator(TLanguageManager* manager = nullptr);
    ~TreeTranslator();
    TreeTranslator(const TreeTranslator&) = delete;
    TreeTranslator& operator=(const TreeTranslator&) = delete;

    // Translate(): one pass over `root` and everything under it; nullptr does nothing.
    void Translate(QObject* root);
    // Translate(): one pass over several roots; an object under more than one is translated
    // once.
    void Translate(const QObjectList& roots);

    // CollectTexts(): adds to `project` every text that Translate(root) would look up, by the
    // same walk (the same objects, properties, items and exclusions), as its source text:
    // the source this walker remembers for a value its last pass wrote there, else the value
    // itself; so the texts come out as the application set them, whatever language shows.
    // A text the project lacks becomes an entry at the end with one empty translation per
    // project language; each place adds an occurrence, unless the entry has it already:
    // - file: root's objectName, its class name when it has none;
    // - line: 0;
    // - component: the objectName of the object that holds the text (for an item, the widget
    //   that holds the item); when it has none, that of its nearest parent that has one,
    //   passing over the names Qt gives the parts of its own widgets ("qt_tabwidget_tabbar":
    //   a tab's text comes out with the tab widget's name); the holder's class name when no
    //   object up to the top has a name.
    // Changes no object and nothing the walker remembers; nullptr adds nothing. May run while
    // a pass is under way (from a signal handler).
    void CollectTexts(QObject* root, TProject& project) const;

    // A text the walk handles, as the last pass left it.
    struct ShownText {
        QObject* holder;       // the object that shows it (for an item, the widget)
        const char* property;  // the property's name, or "item" for an item text
        QString shown;         // the text shown; empty for an item text
        QString source;        // the source behind it (see CollectTexts())
        QString context;       // the context of the source's entry; empty for an item text
    };
    // ListTexts(): calls `visit` for every text that is not empty and that Translate(root)
    // would look up, by the same walk, in walk order. Changes no object and nothing the walker
    // remembers; `visit` must not change the tree either. nullptr visits nothing.
    void ListTexts(QObject* root, const std::function<void(const ShownText&)>& visit) const;

    // IgnoreClass(): skips objects of class `cls` and of its subclasses (by
    // QMetaObject::inherits) from the next pass on, e.g. IgnoreClass(QTextEdit::staticMetaObject).
    void IgnoreClass(const QMetaObject& cls);
    template <class T>
    void IgnoreClass() {
        IgnoreClass(T::staticMetaObject);
    }
    // ClearIgnoredClasses(): forgets every class passed to IgnoreClass().
    void ClearIgnoredClasses();

    // SetIgnored(): sets or clears the opt-out property on `obj`.
    static void SetIgnored(QObject* obj, bool ignored = true);

    // TrackedObjects(): how many live objects the walker remembers texts of.
    std::size_t TrackedObjects() const;
    // TrackedTexts(): how many texts (properties and items) it remembers in all.
    std::size_t TrackedTexts() const;

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

// The class's first name, kept for code written against it until the next release.
using TQtTreeTranslator [[deprecated("renamed parvox::qtbridge::TreeTranslator")]] = TreeTranslator;

}  // namespace qtbridge
}  // namespace parvox
