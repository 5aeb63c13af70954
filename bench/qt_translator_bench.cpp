// tr() answered by the Qt bridge's translator from a project of 1,000 texts without contexts
// or plurals: the translator as it is (class, disambiguation and count taking part) against
// the lookup by source text alone that it made before, in the same run; and the same
// translator on a project whose texts are filed under Qt's class contexts, with and without a
// count. The summary gives the ratio of the plain tr() to the lookup by source alone (target:
// at most 1.3x).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RunSummary.h"
#include "parvox/LanguageManager.h"
#include "parvox/qtbridge/Translator.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"

namespace parvox::qtbridge::bench {
namespace {

constexpr int kTexts = 1000;

std::string Source(int i) {
    return "Source text number " + std::to_string(i);
}

// A manager with one project of kTexts entries in German; `qtContexts` files each under the
// context "Bench|" and makes every tenth a plural entry.
std::unique_ptr<TLanguageManager> Loaded(const parvox::testing::TempDir& dir, bool qtContexts) {
    String text =
        u"[settings]\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\nid=de\r\n"
        u"[entries]\r\n";
    for (int i = 0; i < kTexts; ++i) {
        text += u"text_id=" + FromUtf8(Source(i)) + u"\r\ntext_de=Quelltext " +
                FromUtf8(std::to_string(i)) + u"\r\n";
        if (qtContexts && i % 10 == 0) {
            text += u"plural=" + FromUtf8(Source(i)) + u"\r\nplural_de_one=Ein Quelltext\r\n";
        }
        if (qtContexts) text += u"context=Bench|\r\n";
    }
    auto manager = std::make_unique<TLanguageManager>();
    const std::string name = qtContexts ? "contexts.lng" : "plain.lng";
    manager->LoadFromFile(FromUtf8(dir.Write(name, parvox::testing::Utf16Le(text)).string()));
    manager->SetLanguage(u"de");
    return manager;
}

struct Fixture {
    parvox::testing::TempDir dir;
    std::unique_ptr<TLanguageManager> plain = Loaded(dir, false);
    std::unique_ptr<TLanguageManager> contexts = Loaded(dir, true);
    std::vector<std::string> sources;
    Fixture() {
        for (int i = 0; i < kTexts; ++i) sources.push_back(Source((i * 7919) % kTexts));
    }
};

Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

// The lookup by source text alone, as the translator made it before contexts took part.
QString BySourceAlone(const TLanguageManager& manager, const char* sourceText) {
    const QString source =
        QString::fromUtf8(sourceText, static_cast<qsizetype>(std::strlen(sourceText)));
    const String key(reinterpret_cast<const char16_t*>(source.utf16()),
                     static_cast<std::size_t>(source.size()));
    const String result = manager.Get(key);
    if (result == key) return QString();
    return QString(reinterpret_cast<const QChar*>(result.data()),
                   static_cast<qsizetype>(result.size()));
}

void BM_BySourceAlone(benchmark::State& state) {
    Fixture& f = Data();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BySourceAlone(*f.plain, f.sources[k++ % kTexts].c_str()));
    }
}
BENCHMARK(BM_BySourceAlone);

void BM_TrPlain(benchmark::State& state) {
    Fixture& f = Data();
    const Translator translator(nullptr, f.plain.get());
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(translator.translate("Bench", f.sources[k++ % kTexts].c_str()));
    }
}
BENCHMARK(BM_TrPlain);

void BM_TrClassContext(benchmark::State& state) {
    Fixture& f = Data();
    const Translator translator(nullptr, f.contexts.get());
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(translator.translate("Bench", f.sources[k++ % kTexts].c_str()));
    }
}
BENCHMARK(BM_TrClassContext);

void BM_TrClassContextCount(benchmark::State& state) {
    Fixture& f = Data();
    const Translator translator(nullptr, f.contexts.get());
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(translator.translate("Bench", f.sources[k % kTexts].c_str(),
                                                      nullptr, static_cast<int>(k % 30)));
        ++k;
    }
}
BENCHMARK(BM_TrClassContextCount);

void PrintSummary(const parvox::bench::RunSummary& r) {
    const double alone = r.CpuNs("BM_BySourceAlone");
    const double plain = r.CpuNs("BM_TrPlain");
    std::printf("\ntr() without contexts: %.0f ns, by source alone: %.0f ns: %s (target 1.3x)\n",
                plain, alone,
                parvox::bench::Verdict(parvox::bench::Ratio(plain, alone), 1.3).c_str());
}

}  // namespace
}  // namespace parvox::qtbridge::bench

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return parvox::bench::RunWithSummary(argc, argv, parvox::qtbridge::bench::PrintSummary);
}
