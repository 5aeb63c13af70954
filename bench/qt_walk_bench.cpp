// The Qt bridge's walk over plain Qt widget trees: a generated tree of mixed widget classes
// (first pass, and the 20th pass after switching back and forth), the heap after 1,000
// switches against after 10, and a Designer form translated by the walk against uic's
// retranslateUi() answered by the bridge's QTranslator. After the benchmarks a summary gives
// the ratios of the same run against the targets: cost per widget at 10,000 widgets at most
// 2x that at 100, the 20th pass at most 1.5x the first, the heap after 1,000 switches equal to
// that after 10, the walk at most 2x retranslateUi().
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RunSummary.h"
#include "parvox/LanguageManager.h"
#include "parvox/qtbridge/Translator.h"
#include "parvox/qtbridge/TreeTranslator.h"
#include "ui_qt_walk_form.h"

namespace parvox::qtbridge::bench {
namespace {

constexpr int kDistinctTexts = 500;
const char* const kKinds[] = {"Group", "Label", "Button", "Tip",    "Check",
                              "Hint",  "Item",  "Option", "Status", "Tool"};

QString Text(const char* kind, int i) {
    return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(i % kDistinctTexts);
}

// The source texts of the form: every <string> of the .ui file that is to be translated.
std::set<QString> FormTexts() {
    QFile file(QStringLiteral(PARVOX_BENCH_FORM));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", PARVOX_BENCH_FORM);
    std::set<QString> texts;
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == QLatin1String("string")) {
            const bool notr =
                xml.attributes().value(QLatin1String("notr")) == QLatin1String("true");
            const QString text = xml.readElementText();
            if (!notr && !text.isEmpty()) texts.insert(text);
        } else if (!xml.isStartElement()) {
            xml.readNext();
        }
    }
    return texts;
}

// Loads one project into the process-wide manager: English (the sources), German ("DE "
// before each source) and French ("FR ") for every text of the trees and of the form.
void LoadTranslations() {
    std::set<QString> sources = FormTexts();
    for (const char* kind : kKinds) {
        for (int i = 0; i < kDistinctTexts; ++i) sources.insert(Text(kind, i));
    }
    QString text = QStringLiteral(
        "[settings]\r\nprimarylanguage=en\r\n[languages]\r\nid=en\r\nid=de\r\nid=fr\r\n"
        "[entries]\r\n");
    for (const QString& source : sources) {
        text += QStringLiteral("text_id=") + source +
                QStringLiteral("\r\ntext_en=\r\ntext_de=DE ") + source +
                QStringLiteral("\r\ntext_fr=FR ") + source + QStringLiteral("\r\n");
    }
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qt_walk.lng"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    // QString holds UTF-16 in the host's order, little-endian here.
    file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    file.close();
    LanguageManager->LoadFromFile(path.toStdU16String());
}

// Switch(): the language of pass `pass` (from 0): German and French by turns, so that every
// pass replaces every text of a tree that starts in English.
void Switch(int pass) {
    LanguageManager->SetLanguage(pass % 2 == 0 ? u"de" : u"fr");
}

// Tree(): `n` widgets under one root: group boxes, each holding the next nine of labels,
// buttons with tool tips, check boxes, line edits with placeholders, combo boxes of three
// items, radio buttons with status tips and tool buttons. With `german`, also the calls that
// set every text of the tree to its German translation directly, as generated code would.
using Setters = std::vector<std::function<void()>>;
std::unique_ptr<QWidget> Tree(int n, Setters* german = nullptr) {
    auto root = std::make_unique<QWidget>();
    QWidget* group = root.get();
    auto text = [&](const char* kind, int i, auto set) {
        const QString en = Text(kind, i);
        set(en);
        if (german != nullptr)
            german->push_back([set, de = QStringLiteral("DE ") + en] { set(de); });
    };
    for (int i = 0; i < n; ++i) {
        switch (i % 10) {
            case 0: {
                auto* g = new QGroupBox(root.get());
                text("Group", i, [g](const QString& t) { g->setTitle(t); });
                group = g;
                break;
            }
            case 1:
            case 8: {
                auto* l = new QLabel(group);
                text("Label", i, [l](const QString& t) { l->setText(t); });
                break;
            }
            case 2: {
                auto* b = new QPushButton(group);
                text("Button", i, [b](const QString& t) { b->setText(t); });
                text("Tip", i, [b](const QString& t) { b->setToolTip(t); });
                break;
            }
            case 3: {
                auto* c = new QCheckBox(group);
                text("Check", i, [c](const QString& t) { c->setText(t); });
                break;
            }
            case 4: {
                auto* e = new QLineEdit(group);
                text("Hint", i, [e](const QString& t) { e->setPlaceholderText(t); });
                break;
            }
            case 5: {
                auto* c = new QComboBox(group);
                c->addItems({QString(), QString(), QString()});
                for (int k = 0; k < 3; ++k) {
                    text("Item", i + k, [c, k](const QString& t) { c->setItemText(k, t); });
                }
                break;
            }
            case 6: {
                auto* r = new QRadioButton(group);
                text("Option", i, [r](const QString& t) { r->setText(t); });
                text("Status", i, [r](const QString& t) { r->setStatusTip(t); });
                break;
            }
            case 7: {
                auto* t = new QToolButton(group);
                text("Tool", i, [t](const QString& s) { t->setText(s); });
                text("Tip", i + 1, [t](const QString& s) { t->setToolTip(s); });
                break;
            }
            case 9: {
                auto* b = new QPushButton(group);
                text("Button", i, [b](const QString& t) { b->setText(t); });
                break;
            }
        }
    }
    return root;
}

// Cache(): whether a pass runs in warm caches, right after the tree was built or walked, or
// in cold ones, as after the user worked elsewhere before switching. Cold runs show how the
// walk's own cost grows with the tree, apart from the processor's cache size.
enum Cache { kWarm, kCold };

// EvictCaches(): writes a buffer larger than any processor cache, so that the next pass finds
// none of the tree, the walker or the project in cache.
void EvictCaches() {
    static std::vector<char> buffer(256u << 20);
    static char value = 0;
    ++value;
    for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = value;
    benchmark::DoNotOptimize(buffer.data());
}

// TimeOnFreshTrees(): per iteration, `prepare(n)` builds a tree of n = state.range(0)
// widgets and what goes with it, untimed, and returns the step to time; state.range(1) tells
// whether the caches are evicted before it. The step is destroyed with its tree, untimed.
template <class Prepare>
void TimeOnFreshTrees(benchmark::State& state, Prepare prepare) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto step = prepare(n);
            if (state.range(1) == kCold) EvictCaches();
            state.ResumeTiming();
            step();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Qt's own share of a pass: the same texts set to the same German values by direct calls,
// without looking anything up. The peer of the walk's first pass.
void BM_TreeSettersOnly(benchmark::State& state) {
    TimeOnFreshTrees(state, [](int n) {
        auto german = std::make_shared<Setters>();
        std::shared_ptr<QWidget> tree = Tree(n, german.get());
        return [german, tree] {
            for (const auto& set : *german) set();
        };
    });
}

// Both pass benchmarks build a new tree (in English) and walker each iteration; the first
// pass translates it into German, the 20th from German into French.
void BM_TreeFirstPass(benchmark::State& state) {
    TimeOnFreshTrees(state, [](int n) {
        std::shared_ptr<QWidget> tree = Tree(n);
        auto walker = std::make_shared<TreeTranslator>();
        Switch(0);
        return [tree, walker] { walker->Translate(tree.get()); };
    });
}

void BM_TreeTwentiethPass(benchmark::State& state) {
    TimeOnFreshTrees(state, [](int n) {
        std::shared_ptr<QWidget> tree = Tree(n);
        auto walker = std::make_shared<TreeTranslator>();
        for (int pass = 0; pass < 19; ++pass) {
            Switch(pass);
            walker->Translate(tree.get());
        }
        Switch(19);
        return [tree, walker] { walker->Translate(tree.get()); };
    });
}

// RegisterTreeBenchmarks(): each pass benchmark at 100, 1,000 and 10,000 widgets, in warm and
// in cold caches. The iterations are fixed per size (a family shares one count, hence one
// registration per size): each iteration builds its tree, which costs more than the pass.
void RegisterTreeBenchmarks() {
    struct Sized {
        long widgets;
        benchmark::IterationCount iterations;  // of the setters and the first pass
    };
    const Sized sizes[] = {{100, 300}, {1'000, 60}, {10'000, 8}};
    const struct {
        const char* name;
        void (*function)(benchmark::State&);
        int divisor;  // the 20th pass walks 20 times per iteration
    } families[] = {{"BM_TreeSettersOnly", BM_TreeSettersOnly, 1},
                    {"BM_TreeFirstPass", BM_TreeFirstPass, 1},
                    {"BM_TreeTwentiethPass", BM_TreeTwentiethPass, 3}};
    for (const auto& family : families) {
        for (const Cache cache : {kWarm, kCold}) {
            for (const Sized& size : sizes) {
                benchmark::RegisterBenchmark(family.name, family.function)
                    ->Args({size.widgets, cache})
                    ->Iterations(
                        std::max<benchmark::IterationCount>(size.iterations / family.divisor, 4))
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
}

// HeapInUse(): bytes the C allocator has handed out and not taken back (Qt's strings and
// objects included, which a counting operator new would miss).
double HeapInUse() {
    QCoreApplication::sendPostedEvents();
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The heap of a tree of 1,000 widgets and its walker, after 10 and after 1,000 switches with
// a pass after each, both times ending in French.
void BM_HeapOverSwitches(benchmark::State& state) {
    for (auto _ : state) {
        malloc_trim(0);
        const double before = HeapInUse();
        auto tree = Tree(1'000);
        TreeTranslator walker;
        int pass = 0;
        auto passes = [&](int until) {
            for (; pass < until; ++pass) {
                Switch(pass);
                walker.Translate(tree.get());
            }
        };
        passes(10);
        const double after10 = HeapInUse() - before;
        passes(1'000);
        const double after1000 = HeapInUse() - before;
        state.counters["after10"] = after10;
        state.counters["after1000"] = after1000;
    }
}
BENCHMARK(BM_HeapOverSwitches)->Iterations(1)->Unit(benchmark::kMillisecond);

// The heap that a walker's passes add per widget, for widgets it has nothing to remember of:
// 10,000 widgets without any text, and 10,000 labels translated into German and French and
// then switched back to English, where each text is its own source again.
void BM_HeapPerWidgetWithoutText(benchmark::State& state) {
    constexpr int kWidgets = 10'000;
    for (auto _ : state) {
        auto measure = [&](auto make, int passes) {
            QWidget root;
            for (int i = 0; i < kWidgets; ++i) make(&root, i);
            TreeTranslator walker;
            LanguageManager->SetLanguage(u"en");
            walker.Translate(&root);  // the walker's own tables, which do not grow per object
            malloc_trim(0);
            const double before = HeapInUse();
            for (int pass = 0; pass < passes; ++pass) {
                Switch(pass);
                walker.Translate(&root);
            }
            LanguageManager->SetLanguage(u"en");
            walker.Translate(&root);
            return (HeapInUse() - before) / kWidgets;
        };
        state.counters["noText"] = measure([](QWidget* root, int) { new QWidget(root); }, 2);
        state.counters["backInEnglish"] =
            measure([](QWidget* root, int i) { new QLabel(Text("Label", i), root); }, 2);
    }
}
BENCHMARK(BM_HeapPerWidgetWithoutText)->Iterations(1)->Unit(benchmark::kMillisecond);

// The form: made by uic's setupUi() in English, then switched back and forth, each pass timed.
struct Form {
    Form() { ui.setupUi(&window); }
    QMainWindow window;
    Ui::QtWalkForm ui;
};

void BM_FormRetranslateUi(benchmark::State& state) {
    Form form;
    Translator translator;
    QCoreApplication::installTranslator(&translator);
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Switch(pass++);
        state.ResumeTiming();
        form.ui.retranslateUi(&form.window);
    }
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::sendPostedEvents();
    state.SetItemsProcessed(state.iterations());
}

void BM_FormWalk(benchmark::State& state) {
    Form form;
    TreeTranslator walker;
    walker.Translate(&form.window);
    int pass = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Switch(pass++);
        state.ResumeTiming();
        walker.Translate(&form.window);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FormRetranslateUi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormWalk)->Unit(benchmark::kMicrosecond);

// --- The summary of ratios -----------------------------------------------------------------

using parvox::bench::Ratio;
using parvox::bench::RunSummary;
using parvox::bench::Verdict;

// PerWidget(): nanoseconds per widget of `function` at `n` widgets in `cache`.
double PerWidget(const RunSummary& r, const char* function, int n, Cache cache) {
    return r.CpuNs(function, std::to_string(n) + "/" + std::to_string(cache)) / n;
}

void PrintTreeTable(const RunSummary& r, Cache cache) {
    std::printf(
        "\n%s caches:\n%8s %12s %12s %14s %18s\n",
        cache == kWarm ? "Warm (the tree just built or walked)" : "Cold (evicted before each pass)",
        "widgets", "first pass", "20th pass", "20th/first", "Qt's setters alone");
    for (int n : {100, 1'000, 10'000}) {
        const double first = PerWidget(r, "BM_TreeFirstPass", n, cache);
        const double twentieth = PerWidget(r, "BM_TreeTwentiethPass", n, cache);
        const double setters = PerWidget(r, "BM_TreeSettersOnly", n, cache);
        std::printf("%8d %9.0f ns %9.0f ns %14s %15.0f ns\n", n, first, twentieth,
                    Verdict(Ratio(twentieth, first), 1.5).c_str(), setters);
    }
    // Per widget at 10,000 against per widget at 100.
    const auto growth = [&](const char* f) {
        return Ratio(PerWidget(r, f, 10'000, cache), PerWidget(r, f, 100, cache));
    };
    std::printf(
        "%8s %12s %12s %14s %17.2fx\n", "10k/100", Verdict(growth("BM_TreeFirstPass"), 2.0).c_str(),
        Verdict(growth("BM_TreeTwentiethPass"), 2.0).c_str(), "", growth("BM_TreeSettersOnly"));
}

void PrintSummary(const RunSummary& r) {
    std::printf(
        "\nThe walk over generated trees, CPU time per widget (targets: 10,000 widgets <= "
        "2x 100, 20th pass <= 1.5x first)\n");
    PrintTreeTable(r, kWarm);
    PrintTreeTable(r, kCold);
    const double after10 = r.Counter("BM_HeapOverSwitches", "", "after10");
    const double after1000 = r.Counter("BM_HeapOverSwitches", "", "after1000");
    std::printf(
        "\nHeap of a 1,000-widget tree and its walker: %.0f bytes after 10 switches, %.0f "
        "after 1,000 (%+.0f, %.4fx; target: equal within allocator noise)\n",
        after10, after1000, after1000 - after10, Ratio(after1000, after10));
    std::printf(
        "Heap a walker keeps per widget it has nothing to remember of: %.0f bytes for a "
        "widget without text, %.0f for a label switched back to English (target: 0 within "
        "allocator noise)\n",
        r.Counter("BM_HeapPerWidgetWithoutText", "", "noText"),
        r.Counter("BM_HeapPerWidgetWithoutText", "", "backInEnglish"));

    const double uic = r.CpuNs("BM_FormRetranslateUi") / 1e3;
    const double walk = r.CpuNs("BM_FormWalk") / 1e3;
    std::printf(
        "\nThe form, one switch: uic's retranslateUi() with the bridge's QTranslator %.1f "
        "us, the walk %.1f us: %s (target <= 2x)\n",
        uic, walk, Verdict(Ratio(walk, uic), 2.0).c_str());
}

}  // namespace
}  // namespace parvox::qtbridge::bench

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    parvox::qtbridge::bench::LoadTranslations();
    parvox::qtbridge::bench::RegisterTreeBenchmarks();
    return parvox::bench::RunWithSummary(argc, argv, parvox::qtbridge::bench::PrintSummary);
}
