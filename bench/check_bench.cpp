// `parvox check` on a project of 10,000 and of 100,000 entries, against translate-toolkit's
// `pofilter` running the same kinds of test (accelerators, printf, end punctuation, blanks at
// either end, line breaks, XML tags) on the same texts, exported as PO by `parvox export`.
//
// Both run as processes and pay for start-up and for reading their file; ours also reads the
// project's UTF-16 text and makes its other checks (missing translations, plural forms,
// duplicates, a trial save). Texts are as an application has them: labels with mnemonics,
// messages with Qt and printf markers, rich text and line breaks, one in five with a fault that
// some check finds. pofilter is Python: it is run once per size.
//
// After the benchmarks a summary gives our time against pofilter's, and ours at 100,000 entries
// against ours at 10,000 (10x the entries: a linear check takes about 10x the time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "RunSummary.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"

namespace parvox::bench {
namespace {

using parvox::testing::TempDir;

struct Data {
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    std::filesystem::path project;  // project.lng
    std::filesystem::path po;       // de.po
};

// One text in English and German; "\n" is written escaped, as project text holds it.
struct Pair {
    const char* source;
    const char* translation;
};

// Ten kinds of text, two of them with a fault (a lost mnemonic, a lost full stop).
constexpr Pair kPairs[] = {
    {"&Open file %1",
     "Datei %1 \xC3\xB6&"
     "ffnen"},
    {"Copied %1 of %2 files.", "%2 Dateien: %1 kopiert."},
    {"Delete %s?", "%s l\xC3\xB6schen?"},
    {"<b>Warning:</b> disk %d is full", "<b>Warnung:</b> Festplatte %d ist voll"},
    {"Line one\\nLine two", "Zeile eins\\nZeile zwei"},
    {"Name:", "Name:"},
    {"Loading {name}...", "{name} wird geladen..."},
    {"Save the changes before closing the window",
     "\xC3\x84nderungen vor dem Schlie\xC3\x9F"
     "en speichern"},
    {"&Save all", "Alle speichern"},
    {"Done.", "Fertig"},
};

std::string ProjectBytes(int entries) {
    String text =
        u"[settings]\r\nversion=1\r\nname=Bench\r\nprimarylanguage=en\r\n\r\n"
        u"[languages]\r\nid=en\r\nid=de\r\n\r\n[entries]\r\n";
    for (int i = 0; i < entries; ++i) {
        const Pair& pair = kPairs[i % 10];
        const std::string n = std::to_string(i);
        text += FromUtf8("text_id=Item " + n + ": " + pair.source + "\r\noccurence=src/view.cpp:" +
                         std::to_string(10 + i % 500) + "\r\ntext_en=\r\ntext_de=Eintrag " + n +
                         ": " + pair.translation + "\r\n\r\n");
    }
    return parvox::testing::Utf16Le(text);
}

const std::filesystem::path& ScratchOutput() {
    static const TempDir dir;
    static const std::filesystem::path output = dir / "run.out";
    return output;
}

const Data& DataFor(int entries) {
    static std::map<int, Data> all;
    auto [it, added] = all.try_emplace(entries);
    Data& data = it->second;
    if (added) {
        data.project = data.dir->Write("project.lng", ProjectBytes(entries));
        data.po = *data.dir / "de.po";
        if (RunSeconds({PARVOX_TOOL, "export", "--po", "de", "-o", data.po.string(),
                        data.project.string()},
                       ScratchOutput()) < 0) {
            std::fprintf(stderr, "check_bench: parvox export failed\n");
            std::exit(1);
        }
    }
    return data;
}

// Times `command` once per iteration; a checker exits with 1 when it found something.
void Measure(benchmark::State& state, const std::vector<std::string>& command) {
    for (auto _ : state) {
        const double seconds = RunSeconds(command, ScratchOutput(), 1);
        if (seconds < 0) {
            state.SkipWithError((command[0] + " failed").c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OurCheck(benchmark::State& state) {
    const Data& data = DataFor(static_cast<int>(state.range(0)));
    Measure(state, {PARVOX_TOOL, "check", data.project.string()});
}

void BM_Pofilter(benchmark::State& state) {
    const Data& data = DataFor(static_cast<int>(state.range(0)));
    const std::string out = (*data.dir / "pofilter.po").string();
    Measure(state, {"pofilter", "--progress=none", "--kde", "-t", "accelerators", "-t", "printf",
                    "-t", "endpunc", "-t", "startwhitespace", "-t", "endwhitespace", "-t",
                    "newlines", "-t", "xmltags", data.po.string(), out});
}

BENCHMARK(BM_OurCheck)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_Pofilter)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void PrintSummary(const RunSummary& r) {
    std::printf("\nparvox check against pofilter, wall time per run of the process\n\n");
    std::printf("%8s  %12s %12s %8s\n", "entries", "parvox check", "pofilter", "ratio");
    for (int n : {10'000, 100'000}) {
        const double ours = r.RealNs("BM_OurCheck", std::to_string(n)) / 1e6;
        const double peer = r.RealNs("BM_Pofilter", std::to_string(n)) / 1e6;
        std::printf("%8d  %9.1f ms %9.1f ms %8s\n", n, ours, peer, RatioText(ours, peer).c_str());
    }
    const double growth =
        Ratio(r.RealNs("BM_OurCheck", "100000"), r.RealNs("BM_OurCheck", "10000"));
    std::printf("\nparvox check, 100,000 entries / 10,000: %.2fx (linear: about 10x)\n", growth);
}

}  // namespace
}  // namespace parvox::bench

int main(int argc, char** argv) {
    return parvox::bench::RunWithSummary(argc, argv, parvox::bench::PrintSummary);
}
