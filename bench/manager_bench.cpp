// TLanguageManager::Get against GNU gettext's dgettext and Qt's QTranslator on the same texts,
// lookups by context and by count against pgettext and ngettext, and start-up.
//
// The texts vary in length as an application's labels and messages do; the 4,096 hits are
// drawn uniformly from the whole catalogue and the 4,096 misses are texts of the same kind
// that the catalogue lacks. After the benchmarks a summary gives the ratios of the same run:
// hit against dgettext's hit (target at most 0.4x), miss against dgettext's miss (at most
// 0.15x) and miss against QTranslator's miss (below 1x).
#include <benchmark/benchmark.h>
#include <libintl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RunSummary.h"
#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

#if PARVOX_BENCH_QT
#include <QString>
#include <QTranslator>
#endif

namespace parvox::testing {
namespace {

// Text() indexes this table with i % 64 and with 6-bit windows of a hash, so it must hold exactly
// 64 words; ContextOf also draws its contexts from it.
constexpr const char* kWords[64] = {
    "file",    "open",    "save",    "recent",   "window",  "cannot",  "be",       "found",
    "the",     "project", "close",   "all",      "changes", "will",    "lost",     "print",
    "preview", "page",    "setup",   "edit",     "undo",    "redo",    "cut",      "copy",
    "paste",   "delete",  "select",  "find",     "replace", "next",    "view",     "toolbar",
    "status",  "bar",     "zoom",    "in",       "out",     "options", "language", "help",
    "about",   "version", "update",  "check",    "for",     "new",     "name",     "folder",
    "export",  "import",  "format",  "settings", "user",    "account", "password", "login",
    "error",   "warning", "message", "network",  "server",  "connect", "retry",    "cancel"};
// Parallel to kWords position by position: Text() picks the same positions for GermanText(i) as
// for SourceText(i), because the hash depends only on i. The German text therefore has the same
// word count and the same ending as its source.
constexpr const char* kWoerter[64] = {
    "Datei",         "oeffnen",        "speichern",    "zuletzt",       "Fenster",      "kann",
    "nicht",         "gefunden",       "das",          "Projekt",       "schliessen",   "alle",
    "Aenderungen",   "werden",         "verloren",     "drucken",       "Vorschau",     "Seite",
    "einrichten",    "bearbeiten",     "rueckgaengig", "wiederholen",   "ausschneiden", "kopieren",
    "einfuegen",     "loeschen",       "auswaehlen",   "suchen",        "ersetzen",     "weiter",
    "Ansicht",       "Werkzeugleiste", "Status",       "Leiste",        "vergroessern", "hinein",
    "hinaus",        "Optionen",       "Sprache",      "Hilfe",         "ueber",        "Version",
    "aktualisieren", "pruefen",        "fuer",         "neu",           "Name",         "Ordner",
    "exportieren",   "importieren",    "Format",       "Einstellungen", "Benutzer",     "Konto",
    "Kennwort",      "Anmeldung",      "Fehler",       "Warnung",       "Nachricht",    "Netzwerk",
    "Server",        "verbinden",      "erneut",       "abbrechen"};

// Text(): the i-th text (i < 64^3) in a vocabulary: three words that tell i apart, then none
// to eight more, mostly few, and sometimes a full stop or a colon; about 12 to 90 characters.
std::string Text(std::uint32_t i, const char* const (&words)[64]) {
    // The mixed hash depends only on i, so both vocabularies get the same number of extra words
    // and the same ending. Starting from i + 1 keeps i = 0 from hashing to zero.
    std::uint32_t h = (i + 1) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    std::string text = words[i % 64];
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // The three leading words are the base-64 digits of i, lowest first. For example, i = 4097
    // gives positions 1, 0, 1, so "Open file open". Any two indices below 64^3 = 262,144 therefore
    // differ in this prefix, whatever words follow.
    text = text + " " + words[i / 64 % 64] + " " + words[i / 4096 % 64];
    const std::uint32_t r = h % 16;
    // r covers 0..15. Sixteenths 6/4/3/2/1 give none, one, three, five and eight extra words, so
    // most texts stay short.
    const int extra = r < 6 ? 0 : r < 10 ? 1 : r < 13 ? 3 : r < 15 ? 5 : 8;
    // The e-th extra word reads the 6 bits starting at bit 4 + 3e. The windows overlap by three
    // bits and skip the four low bits already spent on r. With e up to 7, the last window ends at
    // bit 30.
    for (int e = 0; e < extra; ++e) text += std::string(" ") + words[(h >> (4 + 3 * e)) % 64];
    // Bits 28 to 31 pick from 0..3. Only 1 and 2 add punctuation, so about half of the texts end
    // on a bare word.
    const std::uint32_t end = (h >> 28) % 4;
    if (end == 1) text += ".";
    if (end == 2) text += ":";
    return text;
}
std::string SourceText(std::uint32_t i) {
    return Text(i, kWords);
}
std::string GermanText(std::uint32_t i) {
    return Text(i, kWoerter);
}
// Misses: texts of the same kind with indices no catalogue reaches.
constexpr std::uint32_t kFirstMiss = 200'000;
// Each sample ring holds this many texts. The accessors wrap their index modulo this value, so a
// timing loop may run for any number of iterations.
constexpr int kSamples = 4096;

// Escapes only the three characters that matter in XML element content, because the result goes
// only between <source> and <translation> tags. Quotes pass through unchanged.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// One catalogue of n entries, loaded into a manager, compiled for gettext and for Qt.
class Catalogue {
public:
    // Builds one set of n entries in three forms: the manager's .lng text with a German text_de
    // for each source, a PO file for msgfmt, and a TS file for lrelease. Entry i is SourceText(i)
    // mapped to GermanText(i) in all three.
    explicit Catalogue(int n) {
        String text =
            u"[settings]\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\nid=de\r\n"
            u"[entries]\r\n";
        // The empty msgid entry is the PO header; declaring UTF-8 here makes msgfmt accept the
        // texts.
        std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        std::string ts =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
            "<TS version=\"2.1\" language=\"de_DE\">\n<context>\n<name>Bench</name>\n";
        for (int i = 0; i < n; ++i) {
            const std::string source = SourceText(static_cast<std::uint32_t>(i));
            const std::string german = GermanText(static_cast<std::uint32_t>(i));
            text += u"text_id=" + FromUtf8(source) + u"\r\ntext_en=\r\ntext_de=" +
                    FromUtf8(german) + u"\r\n";
            po += "msgid \"" + source + "\"\nmsgstr \"" + german + "\"\n\n";
            ts += "<message><source>" + XmlEscaped(source) + "</source><translation>" +
                  XmlEscaped(german) + "</translation></message>\n";
        }
        ts += "</context>\n</TS>\n";
        manager_ = std::make_unique<TLanguageManager>();
        // The .lng text is written as UTF-16LE into the temporary directory, and its path is
        // handed to LoadFromFile. Only after SetLanguage(u"de") does Get return the German texts
        // that the hit checks expect.
        manager_->LoadFromFile(FromUtf8(dir_.Write("bench.lng", Utf16Le(text)).string()));
        manager_->SetLanguage(u"de");

        // The fixed seed gives the same hit sample on every run. The distribution's upper bound n
        // - 1 requires n >= 1.
        std::mt19937 random(12345);
        std::uniform_int_distribution<std::uint32_t> pick(0, static_cast<std::uint32_t>(n - 1));
        for (int k = 0; k < kSamples; ++k) {
            hits8_.push_back(SourceText(pick(random)));
            // Misses are consecutive indices from kFirstMiss rather than random picks. By the
            // prefix rule in Text(), none of them is in the catalogue.
            misses8_.push_back(SourceText(kFirstMiss + static_cast<std::uint32_t>(k)));
            // The UTF-16 copies are made once here, so the timed loops measure lookups and not
            // conversions.
            hits16_.push_back(FromUtf8(hits8_.back()));
            misses16_.push_back(FromUtf8(misses8_.back()));
        }
        CompileForGettext(po, n);
        CompileForQt(ts);
    }

    const TLanguageManager& Manager() const { return *manager_; }
    // The k % kSamples wrap lets callers pass an ever-growing counter.
    const String& Hit16(size_t k) const { return hits16_[k % kSamples]; }
    const String& Miss16(size_t k) const { return misses16_[k % kSamples]; }
    const char* Hit8(size_t k) const { return hits8_[k % kSamples].c_str(); }
    const char* Miss8(size_t k) const { return misses8_[k % kSamples].c_str(); }
    const std::string& Domain() const { return domain_; }
#if PARVOX_BENCH_QT
    // Translator(): nullptr when lrelease is missing or failed.
    const QTranslator* Translator() const {
        return translator_.get();
    }
#endif

private:
    // bindtextdomain looks for <dir>/<lang>/LC_MESSAGES/<domain>.mo, hence this layout. The size
    // in the domain name gives each catalogue its own binding, so lookups at one size never hit
    // another size's .mo. A failed msgfmt aborts the whole run.
    void CompileForGettext(const std::string& po, int n) {
        std::filesystem::create_directories(dir_ / "de" / "LC_MESSAGES");
        domain_ = "parvoxbench" + std::to_string(n);
        dir_.Write("catalogue.po", po);
        std::string cmd = "msgfmt -o '" +
                          (dir_ / "de" / "LC_MESSAGES" / (domain_ + ".mo")).string() + "' '" +
                          (dir_ / "catalogue.po").string() + "'";
        if (std::system(cmd.c_str()) != 0) std::abort();
        ::setenv("LANGUAGE", "de", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        bindtextdomain(domain_.c_str(), dir_.Path().c_str());
        bind_textdomain_codeset(domain_.c_str(), "UTF-8");
    }

    // If lrelease fails or the .qm does not load, translator_ stays null and the Qt benchmarks
    // skip themselves.
    void CompileForQt([[maybe_unused]] const std::string& ts) {
#if PARVOX_BENCH_QT
        const std::string qm = (dir_ / "catalogue.qm").string();
        const std::string cmd = std::string("'") + PARVOX_LRELEASE + "' -silent '" +
                                dir_.Write("catalogue.ts", ts).string() + "' -qm '" + qm + "'";
        if (std::system(cmd.c_str()) != 0) return;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QString::fromStdString(qm))) translator_ = std::move(translator);
#endif
    }

    std::unique_ptr<TLanguageManager> manager_;
    std::vector<String> hits16_, misses16_;
    std::vector<std::string> hits8_, misses8_;
    // Holds the .lng, .po, .mo, .ts and .qm files that the manager, gettext and Qt read.
    TempDir dir_;
    std::string domain_;
#if PARVOX_BENCH_QT
    std::unique_ptr<QTranslator> translator_;
#endif
};

// The same texts as entries with a context, and as plural entries, loaded into a manager and
// compiled for gettext, which looks them up with pgettext and ngettext. Half the plural
// lookups ask for the singular, half for the plural.
class ContextCatalogue {
public:
    // Each i yields two manager entries. The first pairs SourceText(i) under ContextOf(i) with its
    // German text. The second is a plural entry, "%n <source>" with plural "%n <source>s", whose
    // default German form is "%n <german>en" and whose one-form is "%n <german>". The PO holds the
    // matching msgctxt and msgid_plural entries.
    explicit ContextCatalogue(int n) {
        String text =
            u"[settings]\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\nid=de\r\n"
            u"[entries]\r\n";
        std::string po =
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
            "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
        for (int i = 0; i < n; ++i) {
            const std::string source = SourceText(static_cast<std::uint32_t>(i));
            const std::string german = GermanText(static_cast<std::uint32_t>(i));
            const std::string context = ContextOf(static_cast<std::uint32_t>(i));
            text += u"text_id=" + FromUtf8(source) + u"\r\ntext_en=\r\ntext_de=" +
                    FromUtf8(german) + u"\r\ncontext=" + FromUtf8(context) + u"\r\n";
            text += u"text_id=%n " + FromUtf8(source) + u"\r\ntext_en=\r\ntext_de=%n " +
                    FromUtf8(german) + u"en\r\nplural=%n " + FromUtf8(source) +
                    u"s\r\nplural_de_one=%n " + FromUtf8(german) + u"\r\n";
            po += "msgctxt \"" + context + "\"\nmsgid \"" + source + "\"\nmsgstr \"" + german +
                  "\"\n\n";
            po += "msgid \"%n " + source + "\"\nmsgid_plural \"%n " + source +
                  "s\"\nmsgstr[0] \"%n " + german + "\"\nmsgstr[1] \"%n " + german + "en\"\n\n";
        }
        manager_ = std::make_unique<TLanguageManager>();
        manager_->LoadFromFile(FromUtf8(dir_.Write("bench.lng", Utf16Le(text)).string()));
        manager_->SetLanguage(u"de");

        std::mt19937 random(54321);
        std::uniform_int_distribution<std::uint32_t> pick(0, static_cast<std::uint32_t>(n - 1));
        for (int k = 0; k < kSamples; ++k) {
            // One index feeds every field of a Lookup, so the manager and gettext lookups at the
            // same k ask for the same entry.
            const std::uint32_t i = pick(random);
            const std::string source = SourceText(i);
            lookups_.push_back({FromUtf8(ContextOf(i)), FromUtf8(source), u"%n " + FromUtf8(source),
                                u"%n " + FromUtf8(source) + u"s", ContextOf(i) + '\004' + source,
                                "%n " + source, "%n " + source + "s", k % 2 == 0 ? 1 : 5});
        }
        std::filesystem::create_directories(dir_ / "de" / "LC_MESSAGES");
        domain_ = "parvoxcontexts" + std::to_string(n);
        dir_.Write("contexts.po", po);
        const std::string cmd = "msgfmt -o '" +
                                (dir_ / "de" / "LC_MESSAGES" / (domain_ + ".mo")).string() + "' '" +
                                (dir_ / "contexts.po").string() + "'";
        // This is the same compile-and-bind sequence as Catalogue::CompileForGettext, with its own
        // domain name. Catalogue domains and context domains therefore never collide.
        if (std::system(cmd.c_str()) != 0) std::abort();
        ::setenv("LANGUAGE", "de", 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        bindtextdomain(domain_.c_str(), dir_.Path().c_str());
        bind_textdomain_codeset(domain_.c_str(), "UTF-8");
    }

    // One lookup's arguments, for the manager and for gettext (pgettext's key is the context,
    // U+0004 and the source, as its macro builds it).
    struct Lookup {
        String context, source, singular, plural;
        std::string contextKey8, singular8, plural8;
        // The count for the plural lookups: 1 on even samples, 5 on odd ones.
        std::int64_t n;
    };
    const TLanguageManager& Manager() const { return *manager_; }
    const Lookup& At(size_t k) const { return lookups_[k % kSamples]; }
    const std::string& Domain() const { return domain_; }

private:
    // For example, i = 9 gives kWords[2] and kWords[1], so "Dialogrecent|open". Contexts repeat
    // every 7 * 64 = 448 indices, so many entries share a context and only the source tells them
    // apart.
    static std::string ContextOf(std::uint32_t i) {
        return std::string("Dialog") + kWords[i % 7] + "|" + kWords[i / 7 % 64];
    }

    std::unique_ptr<TLanguageManager> manager_;
    std::vector<Lookup> lookups_;
    TempDir dir_;
    std::string domain_;
};

// English, German and French, whatever the machine's ICU data holds.
TestHost& Host() {
    // A function-local static, built on first call and destroyed only at program exit, after the
    // catalogues' static maps.
    static TestHost host;
    return host;
}

// Each size is built once, on first use, and kept for the rest of the process. The hit, miss,
// gettext and Qt benchmarks of one size therefore share the same texts, and construction,
// including msgfmt and lrelease, stays outside every timed loop.
const Catalogue& CatalogueOf(int n) {
    Host();  // outlives the catalogues' managers
    static std::map<int, std::unique_ptr<Catalogue>> catalogues;
    auto& c = catalogues[n];
    if (!c) c = std::make_unique<Catalogue>(n);
    return *c;
}

void BM_GetHit(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    // Get returning its argument unchanged means no German was loaded. Skipping then keeps
    // untranslated lookups out of the summary's hit ratios.
    if (c.Manager().Get(c.Hit16(0)) == c.Hit16(0)) {
        state.SkipWithError("the manager does not translate");
    }
    // With two threads, thread 1 starts 997 samples further along, so the threads do not walk the
    // ring in step.
    size_t k = static_cast<size_t>(state.thread_index()) * 997;
    for (auto _ : state) benchmark::DoNotOptimize(c.Manager().Get(c.Hit16(k++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_GetMiss(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    size_t k = 0;
    // No sanity check here: a miss is expected to return the text unchanged.
    for (auto _ : state) benchmark::DoNotOptimize(c.Manager().Get(c.Miss16(k++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_DgettextHit(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    // The comparison is by content, since the hit should come back as German text from the .mo
    // rather than as the msgid.
    if (std::string(dgettext(c.Domain().c_str(), c.Hit8(0))) == c.Hit8(0)) {
        state.SkipWithError("gettext does not translate: catalogue not found");
    }
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dgettext(c.Domain().c_str(), c.Hit8(k++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_DgettextMiss(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(dgettext(c.Domain().c_str(), c.Miss8(k++)));
    state.SetItemsProcessed(state.iterations());
}

const ContextCatalogue& ContextCatalogueOf(int n) {
    Host();
    static std::map<int, std::unique_ptr<ContextCatalogue>> catalogues;
    auto& c = catalogues[n];
    if (!c) c = std::make_unique<ContextCatalogue>(n);
    return *c;
}

void BM_GetContextHit(benchmark::State& state) {
    const ContextCatalogue& c = ContextCatalogueOf(static_cast<int>(state.range(0)));
    if (c.Manager().Get(c.At(0).context, c.At(0).source, TContextFallback::None) ==
        c.At(0).source) {
        state.SkipWithError("the manager does not translate");
    }
    size_t k = 0;
    for (auto _ : state) {
        const auto& l = c.At(k++);
        benchmark::DoNotOptimize(c.Manager().Get(l.context, l.source, TContextFallback::None));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PgettextHit(benchmark::State& state) {
    const ContextCatalogue& c = ContextCatalogueOf(static_cast<int>(state.range(0)));
    const char* key = c.At(0).contextKey8.c_str();
    // dgettext returns its msgid pointer when it finds no translation, so a pointer comparison
    // detects the miss.
    if (dgettext(c.Domain().c_str(), key) == key) {
        state.SkipWithError("gettext does not translate: catalogue not found");
    }
    size_t k = 0;
    for (auto _ : state) {
        // dgettext is called directly with the context key, which is the lookup pgettext performs.
        benchmark::DoNotOptimize(dgettext(c.Domain().c_str(), c.At(k++).contextKey8.c_str()));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetPluralHit(benchmark::State& state) {
    const ContextCatalogue& c = ContextCatalogueOf(static_cast<int>(state.range(0)));
    // The check uses n = 5, so a loaded catalogue must return a German plural rather than the
    // English plural argument.
    if (c.Manager().GetPlural(u"", c.At(0).singular, c.At(0).plural, 5) == c.At(0).plural) {
        state.SkipWithError("the manager does not translate");
    }
    size_t k = 0;
    for (auto _ : state) {
        const auto& l = c.At(k++);
        benchmark::DoNotOptimize(c.Manager().GetPlural(u"", l.singular, l.plural, l.n));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NgettextHit(benchmark::State& state) {
    const ContextCatalogue& c = ContextCatalogueOf(static_cast<int>(state.range(0)));
    const auto& first = c.At(0);
    // As with dgettext, dngettext hands back its own plural8 pointer when untranslated, hence the
    // pointer comparison.
    if (dngettext(c.Domain().c_str(), first.singular8.c_str(), first.plural8.c_str(), 5) ==
        first.plural8.c_str()) {
        state.SkipWithError("gettext does not translate: catalogue not found");
    }
    size_t k = 0;
    for (auto _ : state) {
        const auto& l = c.At(k++);
        benchmark::DoNotOptimize(dngettext(c.Domain().c_str(), l.singular8.c_str(),
                                           l.plural8.c_str(), static_cast<unsigned long>(l.n)));
    }
    state.SetItemsProcessed(state.iterations());
}

#if PARVOX_BENCH_QT
// QTranslator::translate as QCoreApplication::translate calls it: context and UTF-8 source in,
// a QString out (null on a miss).
void QtLookups(benchmark::State& state, bool hits) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    const QTranslator* translator = c.Translator();
    // translate() returns a null QString when it finds nothing, so an empty result for a known
    // source means the catalogue is unusable. The explicit return skips the timing loop.
    if (translator == nullptr || translator->translate("Bench", c.Hit8(0)).isEmpty()) {
        state.SkipWithError("no Qt catalogue: lrelease (qt6-l10n-tools) missing or failed");
        return;
    }
    size_t k = 0;
    for (auto _ : state) {
        // "Bench" matches the <name> of the single context written into the TS file. A different
        // context would make every lookup miss.
        benchmark::DoNotOptimize(translator->translate("Bench", hits ? c.Hit8(k) : c.Miss8(k)));
        ++k;
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_QtHit(benchmark::State& state) {
    QtLookups(state, true);
}
void BM_QtMiss(benchmark::State& state) {
    QtLookups(state, false);
}
#endif

// These sizes must match the ones the summary loops over, or its rows find no results.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 10'000, 100'000}) b->Arg(n);
}

BENCHMARK(BM_GetHit)->Apply(Sizes);
BENCHMARK(BM_GetMiss)->Apply(Sizes);
BENCHMARK(BM_DgettextHit)->Apply(Sizes);
BENCHMARK(BM_DgettextMiss)->Apply(Sizes);
BENCHMARK(BM_GetContextHit)->Apply(Sizes);
BENCHMARK(BM_PgettextHit)->Apply(Sizes);
BENCHMARK(BM_GetPluralHit)->Apply(Sizes);
BENCHMARK(BM_NgettextHit)->Apply(Sizes);
#if PARVOX_BENCH_QT
BENCHMARK(BM_QtHit)->Apply(Sizes);
BENCHMARK(BM_QtMiss)->Apply(Sizes);
#endif
// Throughput of one and two threads calling Get at once (items per second, wall clock).
BENCHMARK(BM_GetHit)->Arg(100'000)->Threads(1)->Threads(2)->UseRealTime();

// Start-up as the library does it: the catalogue from ICU, then a manager with the demo's
// project. Measured a few times, not in a hot loop.
void BM_StartUp(benchmark::State& state) {
    // Reads the whole demo project file as raw bytes into a string.
    std::ifstream in(PARVOX_DEMO_PROJECT, std::ios::binary);
    std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FakeResourceService resources;
    // The fake resource service serves the demo project under this resource name for as long as
    // the guard lives.
    resources.AddRawData(TResourceName(u"PARVOXLANGPARVOXDEMO"), demo);
    ScopedResourceService guard(resources);
    IcuLocaleService icu;  // the real host, also when the other benchmarks installed a fake
    ScopedLocaleService realLocales(icu);
    for (auto _ : state) {
        // The language list and the manager are built and torn down in every iteration, so each of
        // the five timings covers a complete start-up.
        auto list = std::make_unique<TLanguageList>(true);
        ScopedLanguageList scoped(std::move(list));
        TLanguageManager manager;
        benchmark::DoNotOptimize(manager.CurrentLanguage());
    }
}
// A fixed five iterations replaces the usual calibration, with results reported in milliseconds.
BENCHMARK(BM_StartUp)->Iterations(5)->Unit(benchmark::kMillisecond);

// --- The summary of ratios -----------------------------------------------------------------

using bench::Ratio;
using bench::RunSummary;
using bench::Verdict;

// The single-threaded lookups only: the thread-throughput variants are not kept.
void PrintSummary(const RunSummary& r) {
    // Each cell is the CPU nanoseconds per lookup that RunSummary holds for a benchmark name and
    // size. A zero is treated as not measured, and a row is dropped only when both Get results are
    // zero. Verdict's last argument is true only for the QTranslator miss, the one target stated
    // as strictly below.
    std::printf(
        "\nGet against dgettext and QTranslator on the same texts, ns per lookup (targets: hit "
        "<= 0.4x dgettext's,\nmiss <= 0.15x dgettext's, miss < 1x QTranslator's)\n\n");
    std::printf("%8s %8s %8s %8s %13s %8s %8s %8s %13s %13s\n", "entries", "Get hit", "dgt hit",
                "Qt hit", "hit/dgettext", "Get miss", "dgt miss", "Qt miss", "miss/dgettext",
                "miss/Qt");
    for (int n : {100, 10'000, 100'000}) {
        const double getHit = r.CpuNs("BM_GetHit", std::to_string(n));
        const double getMiss = r.CpuNs("BM_GetMiss", std::to_string(n));
        const double dgtHit = r.CpuNs("BM_DgettextHit", std::to_string(n));
        const double dgtMiss = r.CpuNs("BM_DgettextMiss", std::to_string(n));
        const double qtHit = r.CpuNs("BM_QtHit", std::to_string(n));
        const double qtMiss = r.CpuNs("BM_QtMiss", std::to_string(n));
        // A size filtered out of the run yields zero for both Get results and gets no row.
        if (getHit == 0 && getMiss == 0) continue;
        std::printf("%8d %8.1f %8.1f %8.1f %13s %8.1f %8.1f %8.1f %13s %13s\n", n, getHit, dgtHit,
                    qtHit, Verdict(Ratio(getHit, dgtHit), 0.4, false).c_str(), getMiss, dgtMiss,
                    qtMiss, Verdict(Ratio(getMiss, dgtMiss), 0.15, false).c_str(),
                    Verdict(Ratio(getMiss, qtMiss), 1.0, true).c_str());
    }
    std::printf(
        "\nLookups by context and by count against pgettext and ngettext, ns per lookup "
        "(target: <= 1x gettext's)\n\n");
    std::printf("%8s %10s %10s %12s %10s %10s %12s\n", "entries", "context", "pgettext",
                "ctx/pgettext", "plural", "ngettext", "pl/ngettext");
    for (int n : {100, 10'000, 100'000}) {
        const double context = r.CpuNs("BM_GetContextHit", std::to_string(n));
        const double pgettext = r.CpuNs("BM_PgettextHit", std::to_string(n));
        const double plural = r.CpuNs("BM_GetPluralHit", std::to_string(n));
        const double ngettext = r.CpuNs("BM_NgettextHit", std::to_string(n));
        // Rows are skipped as above, keyed on the manager's context and plural results.
        if (context == 0 && plural == 0) continue;
        std::printf("%8d %10.1f %10.1f %12s %10.1f %10.1f %12s\n", n, context, pgettext,
                    Verdict(Ratio(context, pgettext), 1.0, false).c_str(), plural, ngettext,
                    Verdict(Ratio(plural, ngettext), 1.0, false).c_str());
    }
}

}  // namespace
}  // namespace parvox::testing

int main(int argc, char** argv) {
    // RunWithSummary runs the registered benchmarks and then passes their results to PrintSummary.
    return parvox::bench::RunWithSummary(argc, argv, parvox::testing::PrintSummary);
}
