/*
 * Loads translation projects, either from embedded resources whose names begin with the prefix
 * below (in the constructor) or from one file (LoadFromFile), chooses a current language and
 * answers lookups against the loaded projects. Readers (Get, GetPlural, Find, SourceOf,
 * CurrentLanguage) hold FSync shared and walk FProjects in order, so a later project's answer
 * replaces an earlier one's. Writers first take the FWriters mutex, then FSync exclusively to swap
 * projects or the language and recompute each project's column through SelectColumns. They post a
 * change to the listener registry before releasing FWriters and deliver it after, so listeners run
 * without either lock. Pseudo-translation skips the columns and transforms any source text that
 * some project knows.
 */
#include "parvox/LanguageManager.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "IgnoredObjects.h"
#include "ListenerRegistry.h"
#include "ProjectIndex.h"
#include "ReaderSlots.h"
#include "TextOrigins.h"
#include "parvox/LocaleService.h"
#include "parvox/Project.h"
#include "parvox/PseudoTranslation.h"
#include "parvox/ResourceService.h"
#include "parvox/UiLanguage.h"

namespace parvox {

PARVOX_CLASS_INFO(TLanguageManager, TObject)

using Projects = std::vector<std::unique_ptr<detail::LoadedProject>>;

namespace {

const String kResourcePrefix = u"PARVOXLANG";

// The catalogue language that a language identifier names, or nullptr.
TLanguage* CatalogueLanguageOf(std::uint16_t id) {
    // Only names of up to two characters fit, as for the catalogue itself.
    char buffer[3] = {0, 0, 0};
    // A zero or negative result is the host's failure, including a name too long for the buffer.
    if (HostLocales().GetLocaleInfo(id, TLocaleInfoKind::Iso639LanguageName, buffer,
                                    sizeof buffer) <= 0) {
        return nullptr;
    }
    // The buffer starts zeroed and holds at most two letters, so the std::string stops at the
    // first zero.
    return LanguageList->FindLanguage(LowerCaseAscii(From8Bit(std::string(buffer))));
}

// The catalogue languages the user reads, most wanted first.
std::vector<TLanguage*> UserInterfaceLanguages() {
    std::vector<TLanguage*> out;
    // Without a catalogue no user language can be matched, and DetermineLanguage relies on its
    // other rules.
    if (LanguageList == nullptr) return out;
    // The host's order is kept; identifiers with no catalogue language are dropped without leaving
    // a gap.
    for (std::uint16_t id : HostUiLanguage().UserUiLanguages()) {
        if (TLanguage* language = CatalogueLanguageOf(id)) out.push_back(language);
    }
    return out;
}

// The languages `projects` provide, in project and language order.
std::vector<TLanguage*> ProvidedLanguages(const Projects& projects) {
    std::vector<TLanguage*> out;
    for (const auto& loaded : projects) {
        // A language provided by two projects is listed twice.
        out.insert(out.end(), loaded->Languages().begin(), loaded->Languages().end());
    }
    return out;
}

String MessageOf(const std::exception& e) {
    // The library's exceptions give their own message; any other gives what(), read as UTF-8.
    if (const auto* ours = dynamic_cast<const Exception*>(&e)) return ours->Message();
    return FromUtf8(e.what());
}

// Projects are read against the catalogue the manager chooses from, so that their languages
// are its objects: the manager, its index and every switch use them as they are.
std::unique_ptr<TProject> ReadAgainstCatalogue(TCustomMemoryStream& stream) {
    if (LanguageList == nullptr) return std::make_unique<TProject>(stream);
    return std::make_unique<TProject>(stream, *LanguageList);
}

std::unique_ptr<detail::LoadedProject> ReadProject(TCustomMemoryStream& stream) {
    return std::make_unique<detail::LoadedProject>(ReadAgainstCatalogue(stream));
}

// The file's bytes are freed before the project is indexed, so that the text, the model and
// the index are never all held at once.
std::unique_ptr<detail::LoadedProject> ReadProjectFile(const String& path) {
    std::unique_ptr<TProject> project;
    {
        TMemoryStream stream;
        stream.LoadFromFile(ToUtf8(path));
        project = ReadAgainstCatalogue(stream);
    }
    return std::make_unique<detail::LoadedProject>(std::move(project));
}

}  // namespace

// The later rule that applies overrides an earlier one: the first language of the first
// project with languages, then English, then the first of the user's interface languages
// that a project provides (already marked, or about to be marked as `provided`).
TLanguage* TLanguageManager::DetermineLanguage(const Projects& projects, TLanguage* previous,
                                               const std::vector<TLanguage*>& provided) const {
    // Example: provided {de, en}, user languages {fr, en}, fr neither available nor provided. The
    // first project gives de, the English rule gives en, fr is skipped and en is taken, so en is
    // returned.
    if (projects.empty()) throw Exception("No translations could be found");
    TLanguage* current = previous;
    // If no project has languages, `current` stays `previous`, which is null at start-up.
    for (const auto& loaded : projects) {
        if (!loaded->Languages().empty()) {
            current = loaded->Languages().front();
            break;
        }
    }
    for (TLanguage* lang : provided) {
        if (lang->ID() == u"en") current = lang;
    }
    for (TLanguage* user : UserInterfaceLanguages()) {
        // Available() is set by earlier commits, so a user language from replaced projects still
        // wins here.
        bool available = user->Available();
        for (TLanguage* p : provided) available = available || p == user;
        if (available) {
            current = user;
            break;
        }
    }
    if (current == nullptr) throw Exception("No Language could be determined");
    return current;
}

TLanguageManager::TLanguageManager()
    : FIgnoredObjects(std::make_unique<detail::IgnoredObjects>()),
      FSync(std::make_unique<detail::ReaderSlots>()),
      FWriters(std::make_unique<std::mutex>()),
      FListeners(std::make_shared<detail::ListenerRegistry>()) {
    // Read once: a pseudo-translated run is chosen when the program starts, as the language is.
    const char* pseudo = std::getenv("PARVOX_PSEUDO");
    // Only the exact value "1" turns it on; "true" or "yes" leave it off.
    FPseudo.store(pseudo != nullptr && std::string_view(pseudo) == "1");
    try {
        IResourceService& resources = HostResources();
        std::vector<String> names;
        for (const TResourceName& name : resources.RawDataNames()) {
            // Integer identifiers never match; the prefix is compared exactly.
            if (name.IsInteger()) continue;
            if (name.Text().compare(0, kResourcePrefix.size(), kResourcePrefix) == 0) {
                names.push_back(name.Text());
            }
        }
        // Every project is read, so that all broken ones are reported; one failure still
        // drops them all, as the application must not run half translated.
        Projects projects;
        for (const String& name : names) {
            try {
                std::unique_ptr<TCustomMemoryStream> stream =
                    resources.OpenRawData(TResourceName(name));
                projects.push_back(ReadProject(*stream));
            } catch (const std::exception& e) {
                FStartupErrors.push_back(name + u": " + MessageOf(e));
            }
        }
        // Nothing is committed: FProjects stays empty and FCurrentLanguage null, so every lookup
        // returns its source text.
        if (!FStartupErrors.empty()) return;
        std::vector<TLanguage*> provided = ProvidedLanguages(projects);
        TLanguage* current = DetermineLanguage(projects, nullptr, provided);
        Commit(std::move(projects), current, provided);
    } catch (const std::exception& e) {
        // The application then starts with every text untranslated.
        FStartupErrors.push_back(MessageOf(e));
    } catch (...) {
        FStartupErrors.push_back(u"Unknown error while loading the embedded projects");
    }
}

// Takes FSync exclusively before freeing the projects, so that no reader holding the shared lock
// is left with freed indexes.
TLanguageManager::~TLanguageManager() {
    std::unique_lock lock(*FSync);
    FProjects.clear();
}

void TLanguageManager::Commit(Projects projects, TLanguage* current,
                              const std::vector<TLanguage*>& provided) {
    // The replaced projects move here and are destroyed at the end of the function, after the
    // exclusive lock is released.
    Projects old;
    {
        std::unique_lock lock(*FSync);
        old.swap(FProjects);
        FProjects = std::move(projects);
        FCurrentLanguage = current;
        bool extended = false;
        for (const auto& loaded : FProjects) {
            // True as soon as one project has any extended or group entry.
            extended = extended || !loaded->Extended().Empty() || !loaded->Groups().Empty();
        }
        FHasContextsOrPlurals.store(extended, std::memory_order_relaxed);
        // Must run before the lock is released: readers use each project's column, which is only
        // valid for the new projects and language once this has run.
        SelectColumns();
    }
    // Marks are never taken back: languages of replaced projects stay available.
    for (TLanguage* lang : provided) lang->SetAvailable(true);
}

template <class Known>
String TLanguageManager::PseudoAnswer(const String& shown, Known known) const {
    detail::ReaderSlots::ReadLock lock(*FSync);
    for (const auto& loaded : FProjects) {
        if (known(*loaded)) return PseudoTranslate(shown);
    }
    return shown;
}

void TLanguageManager::SetPseudoTranslation(bool on) {
    {
        std::lock_guard writer(*FWriters);
        // exchange returns the old value; setting the state it already has posts nothing.
        if (FPseudo.exchange(on) == on) return;
        FListeners->Post({CurrentLanguage(), true});
    }
    // Outside FWriters, so a listener may itself switch the language or pseudo mode; a Deliver
    // already running on the stack returns at once and the outer one delivers the new change.
    FListeners->Deliver();
}

String TLanguageManager::Get(const String& s) const {
    // Hashed before any lock is taken.
    const std::uint64_t hash = detail::IndexHash(s);
    if (PseudoTranslation()) {
        return PseudoAnswer(
            s, [&](const detail::LoadedProject& p) { return p.Index().Holds(hash, s); });
    }
    detail::ReaderSlots::ReadLock lock(*FSync);
    if (FCurrentLanguage == nullptr) return s;
    std::optional<StringView> result;
    for (const auto& loaded : FProjects) {
        // A later project's translation replaces an earlier one's, also with an empty text.
        if (auto found = loaded->Index().Lookup(hash, s, loaded->column)) result = found;
    }
    // Example: project A maps "Hello" to "Hallo" and project B maps it to "". B's empty text
    // replaces A's, and the empty result returns "Hello".
    return !result || result->empty() ? s : String(*result);
}

String TLanguageManager::Get(const String& context, const String& s,
                             TContextFallback fallback) const {
    // The fallback does not apply to an empty context: the call is a plain Get.
    if (context.empty()) return Get(s);
    const detail::ExtendedKey key{context, s};
    const std::uint64_t hash = key.Hash();
    const bool retry = fallback == TContextFallback::ContextFree;
    // The plain hash is computed only when the context-free retry is allowed.
    const std::uint64_t plainHash = retry ? detail::IndexHash(s) : 0;
    if (PseudoTranslation()) {
        return PseudoAnswer(s, [&](const detail::LoadedProject& p) {
            return p.Extended().Form(key, hash, -1, TPluralCategory::Other).entry ||
                   (retry && p.Index().Holds(plainHash, s));
        });
    }
    detail::ReaderSlots::ReadLock lock(*FSync);
    if (FCurrentLanguage == nullptr) return s;
    std::optional<StringView> result;
    for (const auto& loaded : FProjects) {
        // The entry of the context answers, also without a translation; only a project
        // without it retries.
        const auto found =
            loaded->Extended().Form(key, hash, loaded->column, TPluralCategory::Other);
        // An entry without text leaves `result` as it was and keeps this project from retrying
        // without context.
        if (found.entry) {
            if (found.text) result = found.text;
        } else if (retry) {
            if (auto plain = loaded->Index().Lookup(plainHash, s, loaded->column)) result = plain;
        }
    }
    return !result || result->empty() ? s : String(*result);
}

String TLanguageManager::GetPlural(const String& context, const String& s,
                                   const String& pluralSource, std::int64_t n,
                                   TContextFallback fallback) const {
    const detail::ExtendedKey key{context, s};
    const detail::ExtendedKey contextFree{StringView(), s};
    const std::uint64_t hash = key.Hash();
    // With an empty context the retry is always allowed, whatever `fallback` says.
    const bool retry = context.empty() || fallback == TContextFallback::ContextFree;
    // With an empty context both keys are equal, so the hash is reused.
    const std::uint64_t freeHash = context.empty() ? hash : contextFree.Hash();
    const std::uint64_t plainHash = retry ? detail::IndexHash(s) : 0;
    // Example: n = 0 or n = 2 selects pluralSource; only n = 1 selects s.
    const String& untranslated = n == 1 ? s : pluralSource;
    if (PseudoTranslation()) {
        return PseudoAnswer(untranslated, [&](const detail::LoadedProject& p) {
            const auto other = TPluralCategory::Other;
            return p.Extended().Form(key, hash, -1, other).entry ||
                   (retry && !context.empty() &&
                    p.Extended().Form(contextFree, freeHash, -1, other).entry) ||
                   (retry && p.Index().Holds(plainHash, s));
        });
    }
    detail::ReaderSlots::ReadLock lock(*FSync);
    if (FCurrentLanguage == nullptr) return untranslated;
    std::optional<StringView> result;
    for (const auto& loaded : FProjects) {
        const int column = loaded->column;
        const TPluralCategory category =
            column < 0 ? TPluralCategory::Other : loaded->Rules(column).Select(n);
        const detail::ProjectIndex& extended = loaded->Extended();
        auto found = extended.Form(key, hash, column, category);
        // The context-free extended entry is tried before falling back to the plain index.
        if (!found.entry && retry && !context.empty()) {
            found = extended.Form(contextFree, freeHash, column, category);
        }
        if (found.entry) {
            if (found.text) result = found.text;
        } else if (retry) {
            if (auto plain = loaded->Index().Lookup(plainHash, s, column)) result = plain;
        }
    }
    return !result || result->empty() ? untranslated : String(*result);
}

std::optional<TTextSource> TLanguageManager::SourceOf(const String& text) const {
    if (text.empty()) return std::nullopt;
    const std::uint64_t hash = detail::IndexHash(text);
    detail::ReaderSlots::ReadLock lock(*FSync);
    for (const auto& loaded : FProjects) {
        // A text that is itself a source in any project has no source to report.
        if (loaded->Index().Holds(hash, text)) return std::nullopt;
    }
    // Searched from the last project back, so the project whose translations win in Get also wins
    // here.
    for (auto it = FProjects.rbegin(); it != FProjects.rend(); ++it) {
        if (auto key = (*it)->Origins().Find(hash, text)) {
            return TTextSource{String(key->context), String(key->source)};
        }
    }
    return std::nullopt;
}

std::optional<String> TLanguageManager::Find(std::span<const TContextStep> steps, const String& s,
                                             std::optional<std::int64_t> n) const {
    // Hashed once per call, and only when some project could use them.
    std::optional<std::uint64_t> plainHash;
    std::vector<std::uint64_t> keyHashes;
    if (PseudoTranslation()) {
        const std::uint64_t sourceHash = detail::IndexHash(s);
        String answer = PseudoAnswer(s, [&](const detail::LoadedProject& p) {
            for (const TContextStep& step : steps) {
                const detail::ExtendedKey key{step.context, s};
                const auto other = TPluralCategory::Other;
                if (step.group) {
                    if (p.Groups().Form(key, key.Hash(), -1, other).entry) return true;
                } else if (!step.context.empty()) {
                    if (p.Extended().Form(key, key.Hash(), -1, other).entry) return true;
                } else if (p.Index().Holds(sourceHash, s)) {
                    return true;
                }
            }
            return false;
        });
        // An unchanged answer means no project knew the text.
        if (answer == s) return std::nullopt;
        return answer;
    }
    detail::ReaderSlots::ReadLock lock(*FSync);
    if (FCurrentLanguage == nullptr) return std::nullopt;
    std::optional<StringView> result;
    for (const auto& loaded : FProjects) {
        const int column = loaded->column;
        // Projects without the current language are skipped entirely, unlike in Get.
        if (column < 0) continue;
        const bool anyExtended = !loaded->Extended().Empty();
        // Computed once, at the first project with extended entries, and indexed like `steps`.
        if (anyExtended && keyHashes.empty()) {
            for (const TContextStep& step : steps) {
                keyHashes.push_back(detail::ExtendedKey{step.context, s}.Hash());
            }
        }
        const TPluralCategory category =
            n && anyExtended ? loaded->Rules(column).Select(*n) : TPluralCategory::Other;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const String& context = steps[i].context;
            // A context-free entry without a count is in the plain index, plural or not.
            if (anyExtended && (!context.empty() || n)) {
                const detail::ProjectIndex& index =
                    steps[i].group ? loaded->Groups() : loaded->Extended();
                const auto found =
                    index.Form(detail::ExtendedKey{context, s}, keyHashes[i], column, category);
                // A step with a context or with an entry found ends here: an empty or missing text
                // moves on to the next step without consulting the plain index.
                if (found.entry || !context.empty()) {
                    if (found.text && !found.text->empty()) {
                        result = found.text;
                        break;
                    }
                    continue;
                }
            }
            // Group steps and steps with a context never reach the plain index.
            if (!context.empty() || steps[i].group) continue;
            if (!plainHash) plainHash = detail::IndexHash(s);
            if (auto plain = loaded->Index().Lookup(*plainHash, s, column);
                plain && !plain->empty()) {
                result = plain;
                break;
            }
        }
    }
    if (!result) return std::nullopt;
    return String(*result);
}

void TLanguageManager::SetLanguage(const String& language) {
    if (LanguageList == nullptr) return;
    // A name not in the catalogue leaves the language unchanged and posts nothing.
    if (TLanguage* found = LanguageList->FindLanguage(language)) SetCurrentLanguage(found);
}

std::vector<String> TLanguageManager::StartupErrors() const {
    return FStartupErrors;
}

TLanguage* TLanguageManager::CurrentLanguage() const {
    detail::ReaderSlots::ReadLock lock(*FSync);
    return FCurrentLanguage;
}

void TLanguageManager::SetCurrentLanguage(TLanguage* language) {
    {
        std::lock_guard writer(*FWriters);
        // CurrentLanguage takes the shared lock; FWriters keeps other writers from changing the
        // language between this check and the write below.
        if (language == CurrentLanguage()) return;
        {
            std::unique_lock lock(*FSync);
            FCurrentLanguage = language;
            SelectColumns();
        }
        FListeners->Post({language, false});
    }
    FListeners->Deliver();
}

TLanguageSubscription TLanguageManager::Subscribe(TLanguageListener listener) {
    return FListeners->Add(std::move(listener));
}

void TLanguageManager::SelectColumns() {
    for (const auto& loaded : FProjects) loaded->column = loaded->Index().Column(FCurrentLanguage);
}

void TLanguageManager::LoadFromFile(const String& languageFile) {
    {
        std::lock_guard writer(*FWriters);
        Projects projects;
        TLanguage* current = nullptr;
        std::vector<TLanguage*> provided;
        // Any failure, including DetermineLanguage's, is rethrown wrapped before Commit, so the
        // loaded projects and language stay as they were.
        try {
            projects.push_back(ReadProjectFile(languageFile));
            provided = ProvidedLanguages(projects);
            // The current language is kept only when no project has languages and neither English
            // nor a provided user language applies.
            current = DetermineLanguage(projects, CurrentLanguage(), provided);
        } catch (...) {
            // Callers compare the message; the cause stays reachable through the nested
            // exception.
            std::throw_with_nested(Exception("Error loading languagefile"));
        }
        // Replaces every loaded project, the embedded ones included.
        Commit(std::move(projects), current, provided);
        // Posted while FWriters is still held, so changes queue in the order they were committed.
        FListeners->Post({current, true});
    }
    FListeners->Deliver();
}

TLanguageManager* LanguageManager = nullptr;

String TranslateString(const String& s) {
    // Without a manager the text is returned unchanged.
    return LanguageManager != nullptr ? LanguageManager->Get(s) : s;
}

}  // namespace parvox
