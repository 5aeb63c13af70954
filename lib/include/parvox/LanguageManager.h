// The language manager: loaded projects, the current language, translation of single texts
// and of whole component trees.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "parvox/Classes.h"
#include "parvox/LanguageCatalogue.h"
#include "parvox/LanguageListeners.h"
#include "parvox/Lists.h"

namespace parvox {

class TProject;
class TLanguageManager;

namespace detail {
class LoadedProject;
class ReaderSlots;
class PointerSet;
class ListenerRegistry;
class IgnoredObjects;
}  // namespace detail

// Component classes that the translation walk skips, together with their descendants. The
// list owns nothing.
class TClassList : public TListOf<const TClassInfo> {};

// A step run directly before or after a translation pass. An empty one is skipped.
using TTranslateProc = std::function<void()>;

// How a lookup with a context answers for a source text that has no entry in that context.
enum class TContextFallback {
    // The source's entry without a context answers, as Qt's translator retries a lookup
    // without its disambiguation: a program that adds a context to a text keeps its
    // translation until the project has one for the context. The library's default.
    ContextFree,
    // Nothing answers: the source text comes back, as gettext's pgettext gives it.
    None,
};

// Where a translated text came from: an entry's context (empty for none) and source text.
struct TTextSource {
    String context;
    String source;
    friend bool operator==(const TTextSource&, const TTextSource&) = default;
};

// One step of TLanguageManager::Find.
struct TContextStep {
    // The context whose entry the step finds (empty: the source's entry without a context).
    String context;
    // Whether the step instead finds, among the entries of the group `context` names, the
    // first (in project order) translated in the current language. A context's group is its
    // text up to and including its first '|' that no '~' escapes ("~~" is an escaped '~'),
    // when more follows: the entries "Dialog|verb" and "Dialog|noun" are of group "Dialog|",
    // as Qt's tools file a class's disambiguated texts.
    bool group = false;
};

class TLanguageManager : public TObject {
    PARVOX_DECLARE_CLASS()

    // Loads every embedded project whose resource name begins with "PARVOXLANG", marks the
    // languages they provide as available and chooses the current language. Any failure
    // leaves the manager without projects and without a current language; nothing throws
    // because of missing or faulty projects, but StartupErrors() tells what went wrong.
    TLanguageManager();
    ~TLanguageManager() override;

    // Get(): the translation of `s` into the current language, or `s` itself when there is
    // none. May be called from any thread.
    String Get(const String& s) const;
    // Get(): the translation of `s` in `context` (an empty context: Get(s)). The entry of that
    // context and source wins over the source's entry without a context; when there is none,
    // `fallback` decides. May be called from any thread.
    String Get(const String& context, const String& s,
               TContextFallback fallback = TContextFallback::ContextFree) const;
    // GetPlural(): the text for the count `n` of the entry of `context` and `s` (found as Get
    // finds it): the form of the category that ICU's plural rules give `n` in the current
    // language, or, for an entry without plural forms, its translation. A missing or empty
    // form, and a text without an entry, give what gettext gives: `s` when n is 1, else
    // `pluralSource`. Any n is answered (a negative one by the category of its magnitude).
    // May be called from any thread.
    String GetPlural(const String& context, const String& s, const String& pluralSource,
                     std::int64_t n,
                     TContextFallback fallback = TContextFallback::ContextFree) const;

    // Find(): the translation of `s` by the first of `steps` (in order) that finds an entry
    // with a text that is not empty in the current language; with a count `n`, the form of the
    // category ICU's plural rules give `n` (an entry without plural forms answers with its
    // translation). nullopt when no step finds one, so that a caller with fallbacks of its own
    // can tell "translated as itself" from "not translated". Each project tries the steps in
    // order; a later project's answer replaces an earlier one's. May be called from any thread.
    std::optional<String> Find(std::span<const TContextStep> steps, const String& s,
                               std::optional<std::int64_t> n = std::nullopt) const;

    // SourceOf(): the entry behind `text` when a window shows a text that was set already
    // translated (by tr() or TranslateString in another language, say): nullopt when `text` is
    // empty or is the source text of an entry without a context (it is a source then, whatever
    // else it may be), or when no loaded project translates any entry as `text` in any
    // language; otherwise the context and source text of such an entry. A text that several
    // entries share as a translation leads to one of them: a later project's before an earlier
    // one's, within a project an entry without a context before one with, then the first in
    // project order. For an entry with plural forms only the form for "other" is known, as
    // the count's text a window shows is not. May be called from any thread; the first call
    // after a load indexes every translation of the projects, so a program that never asks
    // pays nothing.
    std::optional<TTextSource> SourceOf(const String& text) const;

    // HasContextsOrPlurals(): whether some loaded project has an entry with a context or plural
    // forms, so that a caller can skip building lookup steps that only such entries use. May be
    // called from any thread; a load running meanwhile may or may not be seen yet.
    bool HasContextsOrPlurals() const {
        return FHasContextsOrPlurals.load(std::memory_order_relaxed);
    }

    // SetPseudoTranslation(): while on, every lookup (Get, GetPlural, Find) of a text that some
    // loaded project has an entry for answers with PseudoTranslate() of the text that shows
    // untranslated (for a count, the source for 1, else the plural source), whatever the
    // current language; a text no project knows stays as it is, so that texts that never go
    // through the projects stand out, and clipped texts show before any translator started.
    // It changes no project, no language and nothing of a lookup while off. Turning it on or
    // off tells the listeners (projectsChanged set), so that retranslation follows. Start-up
    // turns it on when the environment variable PARVOX_PSEUDO is "1". Any thread.
    void SetPseudoTranslation(bool on);
    bool PseudoTranslation() const { return FPseudo.load(std::memory_order_relaxed); }

    // SetLanguage(): makes the catalogue language with this ID (ASCII case ignored) current,
    // available or not; an ID the catalogue lacks changes nothing.
    void SetLanguage(const String& language);

    // StartupErrors(): why the start-up load left the manager without projects, one message
    // per failure (a broken project names its resource); empty when it succeeded. Start-up
    // must not throw, so this is how an application learns that it runs untranslated.
    std::vector<String> StartupErrors() const;

    // CurrentLanguage: a catalogue language or nullptr; any assignment is accepted and
    // translates nothing by itself. Both may be called from any thread. Assigning another
    // language than the current one tells the listeners; assigning the same one does not.
    TLanguage* CurrentLanguage() const;
    void SetCurrentLanguage(TLanguage* language);

    // LoadFromFile(): replaces all projects by the one project in the file and chooses the
    // current language again. All or nothing: on any failure raises Exception("Error
    // loading languagefile"), with the cause nested in it (std::rethrow_if_nested), and
    // leaves projects, available marks and current language as they were. The path is
    // UTF-8 on this host; one that contains U+0000 is refused. A successful load tells the
    // listeners (projectsChanged set), a failed one does not.
    void LoadFromFile(const String& languageFile);

    // Subscribe(): calls `listener` after every change of the current language
    // (SetCurrentLanguage, SetLanguage, LoadFromFile) and after every successful
    // LoadFromFile, until the returned handle is reset or destroyed. Any thread may subscribe
    // and end a subscription, also from inside a notification (see TLanguageSubscription).
    //
    // How listeners are called:
    // - after the change is made and with none of the manager's locks held, so that a
    //   listener may call Get, CurrentLanguage, Translate (on the GUI thread), and even switch
    //   language or load a file;
    // - once per change, in the order the changes were made, in the order of subscription,
    //   one call at a time: never two listeners at once, never one twice at once;
    // - by the thread that made the change. But when that thread finds a notification
    //   already running (on another thread, or further up its own stack: a listener
    //   switching language), the change is only queued, and the running delivery tells it
    //   after the change it is telling now, to every listener. So a switch from inside a
    //   listener returns at once, with the new language already current, and its own
    //   notification follows the current one: no recursion, whatever the depth of switches.
    //   (A listener that switches on every notification therefore never lets the delivery
    //   end.)
    // A listener subscribed during a delivery hears of the changes made after it subscribed.
    // The start-up load, made before anyone can subscribe, tells nobody.
    TLanguageSubscription Subscribe(TLanguageListener listener);

    // IgnoreClassList: classes whose objects (and their descendants') the walk skips.
    TClassList& IgnoreClassList() { return FIgnoreClassList; }

    // IgnoreObject(): the walk (Translate, CollectTexts) skips `c` itself, as it skips objects
    // of an ignored class: its texts, what it owns and what is reached only through it; for
    // a control whose caption shows data rather than a text of the application. `c` is
    // forgotten when it is destroyed, so it may be freed at any time, before or after the
    // manager. nullptr, or a component already ignored, changes nothing. The GUI thread only,
    // as the walk.
    void IgnoreObject(TComponent* c);
    // UnignoreObject(): the walk visits `c` again; nullptr or a component not ignored changes
    // nothing.
    void UnignoreObject(TComponent* c);
    // IsIgnoredObject(): whether IgnoreObject(c) is in force.
    bool IsIgnoredObject(const TComponent* c) const;

    // Translate(): translates `c`, its owned components and everything reachable through its
    // object-valued published properties into the current language. nullptr does nothing.
    void Translate(TComponent* c);
    // Translate(): runs `preTranslate`, the pass, then `postTranslate`, which runs also when
    // either of the first two fails (the failure then reaches the caller).
    void Translate(TComponent* c, const TTranslateProc& preTranslate,
                   const TTranslateProc& postTranslate);

    // CollectTexts(): adds to `project` every text that Translate(c) would look up, by the
    // same walk: a writable Caption's or Hint's source text (the text an earlier pass put
    // there was translated from; else its value) and a string list's whole text. A text the
    // project lacks becomes an entry with one empty translation per project language; each
    // place adds an occurrence whose file is `c`'s name (its class name when it has none), line
    // 0, and whose component is the name of the component through which the walk reached the
    // text. Reads the tree only: no text changes and no marker is made. nullptr adds nothing.
    void CollectTexts(TComponent* c, TProject& project) const;

private:
    using TVisited = detail::PointerSet;

    using Projects = std::vector<std::unique_ptr<detail::LoadedProject>>;

    // DetermineLanguage(): the current language for `projects`, starting from `previous`;
    // `provided` are the languages about to be marked available. Raises "No translations
    // could be found" or "No Language could be determined".
    TLanguage* DetermineLanguage(const Projects& projects, TLanguage* previous,
                                 const std::vector<TLanguage*>& provided) const;
    // TranslateObject(): `root` and everything below it, depth first, on a stack of its own.
    void TranslateObject(TObject* root, TComponent* rootOwner, TVisited& visited);
    // WalkTexts(): the walk of TranslateObject and CollectTexts. Calls
    // visit.Property(obj, markerOwner, prop) for each writable Caption and Hint, and
    // visit.Strings(strings, markerOwner) for each string list, in the order of the walk.
    // Defined (and only used) in TranslationWalk.cpp.
    template <class Visitor>
    void WalkTexts(TObject* root, TComponent* rootOwner, TVisited& visited, Visitor& visit) const;
    void TranslateProperty(TObject* obj, TComponent* markerOwner, const TPropInfo& prop);
    String TranslateText(TObject* obj, TComponent* markerOwner, const String& propName,
                         const String& text);

    // Swaps in a new set of projects and current language, and marks the languages they
    // provide, while no Get is running.
    void Commit(Projects projects, TLanguage* current, const std::vector<TLanguage*>& provided);
    // PseudoAnswer(): for a lookup in pseudo-translation: PseudoTranslate(`shown`) when
    // `known(project)` says some project has the entry, else `shown`. Takes the read lock.
    template <class Known>
    String PseudoAnswer(const String& shown, Known known) const;

    // SelectColumns(): points every project at the current language's translations. Called
    // with FSync held exclusively.
    void SelectColumns();

    // Both guarded by FSync, and changed only with FWriters held as well.
    Projects FProjects;
    TLanguage* FCurrentLanguage = nullptr;
    // Whether some project of FProjects has entries with a context or plural forms; read
    // without FSync by HasContextsOrPlurals().
    std::atomic<bool> FHasContextsOrPlurals{false};
    // Whether lookups answer with pseudo-translations; read without FSync.
    std::atomic<bool> FPseudo{false};
    std::vector<String> FStartupErrors;  // written once, in the constructor
    TClassList FIgnoreClassList;
    std::unique_ptr<detail::IgnoredObjects> FIgnoredObjects;
    std::size_t FLastWalkSize = 0;  // objects the last walk visited: the next one's guess
    // Readers (Get) lock one slot of their own, writers lock every slot, so that readers on
    // different threads never write to a shared cache line.
    std::unique_ptr<detail::ReaderSlots> FSync;
    // Serialises the operations that change the state, so that a reload reads the current
    // language and commits its choice as one step, while Get goes on under FSync.
    std::unique_ptr<std::mutex> FWriters;
    // Changes are posted under FWriters (so in the order they are made) and delivered after
    // it is released. Shared with the subscriptions, which may outlive the manager.
    std::shared_ptr<detail::ListenerRegistry> FListeners;
};

// The process-wide manager, created at the library's start-up right after LanguageList and
// freed before it; nullptr outside that time.
extern TLanguageManager* LanguageManager;

// TranslateString(): LanguageManager->Get(s) while the manager exists, else `s`.
String TranslateString(const String& s);

// ReadStringProperty(): the current value of a string-kind property as UTF-16; empty for any
// other kind.
String ReadStringProperty(const TObject& obj, const TPropInfo& prop);

}  // namespace parvox
