// The translation walk over synthetic trees: the first pass, and the 20th pass after switching
// back and forth, per component.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "parvox/LanguageManager.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"
#include "support/TestComponents.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// Each text helper takes i modulo 500, so texts repeat once a tree passes 500 controls:
// Caption(1234) is "Caption 234", and a 10,000-control tree shows each caption 20 times while the
// project needs only 500 entries per kind.
constexpr int kDistinctTexts = 500;

String Caption(int i) {
    return u"Caption " + IntToStr(i % kDistinctTexts);
}
String Hint(int i) {
    return u"Hint " + IntToStr(i % kDistinctTexts);
}
String Lines(int i) {
    return u"Line one " + IntToStr(i % kDistinctTexts) + u"\r\nLine two\r\n";
}
String Inner(int i) {
    return u"Inner " + IntToStr(i % kDistinctTexts);
}

// A manager whose project translates every text of the trees into German.
class Translations {
public:
    Translations() {
        String text =
            u"[settings]\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\nid=de\r\n"
            u"[entries]\r\n";
        // Each entry sits on one line of the project text, so CR and LF inside a source become the
        // two-character sequences \r and \n; Lines(3) is written as "Line one 3\r\nLine two\r\n"
        // with literal backslashes.
        auto add = [&](const String& source) {
            String escaped;
            for (char16_t c : source) {
                if (c == u'\r')
                    escaped += u"\\r";
                else if (c == u'\n')
                    escaped += u"\\n";
                else
                    escaped += c;
            }
            // The English column is left empty and the German one is the source with "DE " in
            // front.
            text += u"text_id=" + escaped + u"\r\ntext_en=\r\ntext_de=DE " + escaped + u"\r\n";
        };
        // 4 kinds × 500 indices gives 2,000 entries, one for every distinct text any tree can
        // hold.
        for (int i = 0; i < kDistinctTexts; ++i) {
            add(Caption(i));
            add(Hint(i));
            add(Lines(i));
            add(Inner(i));
        }
        // The file is written and loaded while dir exists; dir ends with the constructor.
        TempDir dir;
        manager.LoadFromFile(FromUtf8(dir.Write("walk.lng", Utf16Le(text)).string()));
    }

    // Declared before manager, so host is constructed first and destroyed last.
    TestHost host;
    TLanguageManager manager;
};

// A function-local static, built once on first call and shared by both benchmarks and all their
// argument runs, so loading the project is never timed.
Translations& Shared() {
    static Translations t;
    return t;
}

// Each child gets its four texts from the same index i and is created with root as its constructor
// argument; only root is held by the caller.
std::unique_ptr<TTestControl> Tree(int n) {
    auto root = std::make_unique<TTestControl>(nullptr);
    for (int i = 0; i < n; ++i) {
        auto* c = new TTestControl(root.get());
        c->caption = Caption(i);
        c->hint = Hint(i);
        c->lines->SetText(Lines(i));
        c->font->caption = Inner(i);
    }
    return root;
}

// Building the tree, choosing German and dropping the tree run with the timer paused, so only the
// one Translate call is measured; items processed counts n controls per iteration.
void BM_FirstPass(benchmark::State& state) {
    Translations& t = Shared();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = Tree(n);
        t.manager.SetLanguage(u"de");
        state.ResumeTiming();
        t.manager.Translate(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The 19 untimed passes alternate German (passes 0, 2, …, 18, ten of them) and English (nine), so
// the timed call is the 20th pass over the same tree.
void BM_TwentiethPass(benchmark::State& state) {
    Translations& t = Shared();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = Tree(n);
        for (int pass = 0; pass < 19; ++pass) {
            t.manager.SetLanguage(pass % 2 == 0 ? u"de" : u"en");
            t.manager.Translate(tree.get());
        }
        t.manager.SetLanguage(u"de");
        state.ResumeTiming();
        t.manager.Translate(tree.get());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Each benchmark runs with trees of 100, 1,000 and 10,000 controls and reports times in
// microseconds.
BENCHMARK(BM_FirstPass)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentiethPass)->Arg(100)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace parvox::testing

BENCHMARK_MAIN();
