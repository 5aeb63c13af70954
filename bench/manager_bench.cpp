// TLanguageManager::Get against GNU gettext's dgettext on the same texts, and start-up.
#include <benchmark/benchmark.h>
#include <libintl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// Numbers of six digits, so that texts are equally long at every catalogue size.
std::string Number(int i) {
    std::string digits = std::to_string(i);
    return std::string(6 - std::min<size_t>(6, digits.size()), '0') + digits;
}
std::string SourceText(int i) {
    return "Message number " + Number(i) + " of the app";
}
std::string GermanText(int i) {
    return "Nachricht Nummer " + Number(i);
}
std::string MissingText(int i) {
    return "Missing text " + Number(i) + " of the app";
}

// The texts an application looks up while it runs: a working set of this many texts, spread
// over the whole catalogue, the same number at every catalogue size, so that the sizes
// compare the lookup and not the cache's capacity. BM_GetHitSpread looks at a working set
// as large as the sample table.
constexpr int kWorkingSet = 64;
constexpr int kSamples = 4096;

// One catalogue of n entries, loaded into a manager and compiled for gettext.
class Catalogue {
public:
    explicit Catalogue(int n) {
        String text =
            u"[settings]\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\nid=de\r\n"
            u"[entries]\r\n";
        std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        for (int i = 0; i < n; ++i) {
            text += u"text_id=" + FromUtf8(SourceText(i)) + u"\r\ntext_en=\r\ntext_de=" +
                    FromUtf8(GermanText(i)) + u"\r\n";
            po += "msgid \"" + SourceText(i) + "\"\nmsgstr \"" + GermanText(i) + "\"\n\n";
        }
        manager_ = std::make_unique<TLanguageManager>();
        manager_->LoadFromFile(FromUtf8(dir_.Write("bench.lng", Utf16Le(text)).string()));
        manager_->SetLanguage(u"de");

        // Samples spread over the whole catalogue, so lookups do not stay in one cache line.
        for (int k = 0; k < kSamples; ++k) {
            int i = static_cast<int>((static_cast<long>(k % kWorkingSet) * 7919) % n);
            hits16_.push_back(FromUtf8(SourceText(i)));
            spread16_.push_back(
                FromUtf8(SourceText(static_cast<int>((static_cast<long>(k) * 7919) % n))));
            misses16_.push_back(FromUtf8(MissingText(i)));
            hits8_.push_back(SourceText(i));
            misses8_.push_back(MissingText(i));
        }
        CompileForGettext(po, n);
    }

    const TLanguageManager& Manager() const { return *manager_; }
    const String& Hit16(size_t k) const { return hits16_[k % kSamples]; }
    const String& Spread16(size_t k) const { return spread16_[k % kSamples]; }
    const String& Miss16(size_t k) const { return misses16_[k % kSamples]; }
    const char* Hit8(size_t k) const { return hits8_[k % kSamples].c_str(); }
    const char* Miss8(size_t k) const { return misses8_[k % kSamples].c_str(); }
    const std::string& Domain() const { return domain_; }

private:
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

    std::unique_ptr<TLanguageManager> manager_;
    std::vector<String> hits16_, misses16_, spread16_;
    std::vector<std::string> hits8_, misses8_;
    TempDir dir_;
    std::string domain_;
};

// English, German and French, whatever the machine's ICU data holds.
TestHost& Host() {
    static TestHost host;
    return host;
}

const Catalogue& CatalogueOf(int n) {
    Host();  // outlives the catalogues' managers
    static std::map<int, std::unique_ptr<Catalogue>> catalogues;
    auto& c = catalogues[n];
    if (!c) c = std::make_unique<Catalogue>(n);
    return *c;
}

void BM_GetHit(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    size_t k = static_cast<size_t>(state.thread_index()) * 997;
    for (auto _ : state) benchmark::DoNotOptimize(c.Manager().Get(c.Hit16(k++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_GetHitSpread(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(c.Manager().Get(c.Spread16(k++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_GetMiss(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(c.Manager().Get(c.Miss16(k++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_DgettextHit(benchmark::State& state) {
    const Catalogue& c = CatalogueOf(static_cast<int>(state.range(0)));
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

void BM_TextHash27(benchmark::State& state) {
    const String text = u"Message number 000042 of the app";
    for (auto _ : state) benchmark::DoNotOptimize(TextHash(text));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : {100, 10'000, 100'000}) b->Arg(n);
}

BENCHMARK(BM_GetHit)->Apply(Sizes);
BENCHMARK(BM_GetHitSpread)->Apply(Sizes);
BENCHMARK(BM_GetMiss)->Apply(Sizes);
BENCHMARK(BM_DgettextHit)->Apply(Sizes);
BENCHMARK(BM_DgettextMiss)->Apply(Sizes);
BENCHMARK(BM_TextHash27);
// Throughput of one and two threads calling Get at once (items per second, wall clock).
BENCHMARK(BM_GetHit)->Arg(100'000)->Threads(1)->Threads(2)->UseRealTime();

// Start-up as the library does it: the catalogue from ICU, then a manager with the demo's
// project. Measured a few times, not in a hot loop.
void BM_StartUp(benchmark::State& state) {
    std::ifstream in(PARVOX_DEMO_PROJECT, std::ios::binary);
    std::string demo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FakeResourceService resources;
    resources.AddRawData(TResourceName(u"PARVOXLANGPARVOXDEMO"), demo);
    ScopedResourceService guard(resources);
    IcuLocaleService icu;  // the real host, also when the other benchmarks installed a fake
    ScopedLocaleService realLocales(icu);
    for (auto _ : state) {
        auto list = std::make_unique<TLanguageList>(true);
        ScopedLanguageList scoped(std::move(list));
        TLanguageManager manager;
        benchmark::DoNotOptimize(manager.CurrentLanguage());
    }
}
BENCHMARK(BM_StartUp)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvox::testing

BENCHMARK_MAIN();
