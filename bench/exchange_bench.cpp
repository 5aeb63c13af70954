// The parvox tool's PO export and import against GNU gettext's own tools on the same data, in
// the same run: generated projects of 1,000 and 10,000 entries with a German translation, and
// the PO file that our export writes of them.
//
// Peers, each run as a process as ours is, so that both sides pay for start-up, reading a file
// and writing one:
// - export: `parvox export --po de -o OUT project.lng` reads a project and writes the PO text
//   of its entries; `msgcat -o OUT de.po` reads that PO text and writes it again, the same
//   messages in the same format through the same library, libgettextpo. Our side also parses
//   the project's UTF-16 text; msgcat's input parse is the PO parser, which is slower per
//   message.
// - import: `parvox import --po de.po de project.lng` reads the PO file, sets every entry's
//   German translation and writes the project; `msgfmt -o de.mo de.po` reads the same PO file,
//   checks it and writes the compiled catalogue that a program loads: both read the same file
//   and write what the runtime reads. Each import starts from the project without German (the
//   copy is not timed), so it always has everything to set and to write.
// Ours writes through a temporary file with fsync and a rename; gettext's tools do not sync.
// Start-up alone (`parvox --version`, `msgfmt --version`) is measured too, to tell how much of
// the small files' time it is.
//
// Wall time of the child process, from spawn to exit. After the benchmarks a summary gives the
// ratios ours / peer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// The files of one size: the project with German, the same without, and the PO text that our
// export writes of the first.
struct Data {
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    std::filesystem::path translated;  // project.lng
    std::string untranslated;          // bytes of the project without German
    std::filesystem::path po;          // de.po
};

// A project of `entries` texts as an application has them: labels and sentences of varied
// length, each found in one place of a source file.
std::string ProjectBytes(int entries, bool german) {
    String text =
        u"[settings]\r\nversion=1\r\nname=Bench\r\nprimarylanguage=en\r\n\r\n"
        u"[languages]\r\nid=en\r\nid=de\r\n\r\n[entries]\r\n";
    static const char* const kWords[] = {"Open",    "the",    "file", "Save", "changes", "before",
                                         "closing", "window", "of",   "all",  "recent",  "items"};
    for (int i = 0; i < entries; ++i) {
        std::string source = "Text " + std::to_string(i);
        for (int w = 0; w < 1 + i % 9; ++w) source += std::string(" ") + kWords[(i + w) % 12];
        text += FromUtf8("text_id=" + source + "\r\noccurence=src/view" + std::to_string(i % 40) +
                         ".cpp:" + std::to_string(10 + i % 500) + "\r\ntext_en=\r\ntext_de=");
        if (german) text += FromUtf8("DE " + source + " \xC3\xBC");
        text += u"\r\n\r\n";
    }
    return parvox::testing::Utf16Le(text);
}

const Data& DataFor(int entries) {
    static std::map<int, Data> all;
    auto [it, added] = all.try_emplace(entries);
    Data& data = it->second;
    if (added) {
        data.translated = data.dir->Write("project.lng", ProjectBytes(entries, true));
        data.untranslated = ProjectBytes(entries, false);
        data.po = *data.dir / "de.po";
        if (RunSeconds({PARVOX_TOOL, "export", "--po", "de", "-o", data.po.string(),
                        data.translated.string()},
                       *data.dir / "run.out") < 0) {
            std::fprintf(stderr, "exchange_bench: parvox export failed\n");
            std::exit(1);
        }
    }
    return data;
}

// Where the programs' output goes: a file of a directory removed at exit.
const std::filesystem::path& ScratchOutput() {
    static const TempDir dir;
    static const std::filesystem::path output = dir / "run.out";
    return output;
}

// Times `command` once per iteration, after `prepare` (not timed).
template <class Prepare>
void Measure(benchmark::State& state, const std::vector<std::string>& command, Prepare prepare) {
    for (auto _ : state) {
        prepare();
        const double seconds = RunSeconds(command, ScratchOutput());
        if (seconds < 0) {
            state.SkipWithError((command[0] + " failed").c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    if (state.range(0) > 0) state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OurExport(benchmark::State& state) {
    const Data& data = DataFor(static_cast<int>(state.range(0)));
    const std::string out = (*data.dir / "export.po").string();
    Measure(state, {PARVOX_TOOL, "export", "--po", "de", "-o", out, data.translated.string()},
            [] {});
}

void BM_MsgcatExport(benchmark::State& state) {
    const Data& data = DataFor(static_cast<int>(state.range(0)));
    const std::string out = (*data.dir / "msgcat.po").string();
    Measure(state, {"msgcat", "-o", out, data.po.string()}, [] {});
}

void BM_OurImport(benchmark::State& state) {
    const Data& data = DataFor(static_cast<int>(state.range(0)));
    const std::filesystem::path project = *data.dir / "import.lng";
    Measure(state, {PARVOX_TOOL, "import", "--po", data.po.string(), "de", project.string()},
            [&] { data.dir->Write("import.lng", data.untranslated); });
}

void BM_MsgfmtImport(benchmark::State& state) {
    const Data& data = DataFor(static_cast<int>(state.range(0)));
    const std::string out = (*data.dir / "de.mo").string();
    Measure(state, {"msgfmt", "-o", out, data.po.string()}, [] {});
}

void BM_OurStartUp(benchmark::State& state) {
    Measure(state, {PARVOX_TOOL, "--version"}, [] {});
}

void BM_MsgfmtStartUp(benchmark::State& state) {
    Measure(state, {"msgfmt", "--version"}, [] {});
}

#define EXCHANGE_BENCH(name)            \
    BENCHMARK(name)                     \
        ->Arg(1'000)                    \
        ->Arg(10'000)                   \
        ->UseManualTime()               \
        ->Unit(benchmark::kMillisecond) \
        ->MinTime(1.0)
EXCHANGE_BENCH(BM_OurExport);
EXCHANGE_BENCH(BM_MsgcatExport);
EXCHANGE_BENCH(BM_OurImport);
EXCHANGE_BENCH(BM_MsgfmtImport);
BENCHMARK(BM_OurStartUp)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgfmtStartUp)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

// Milliseconds(): the wall time of one run of `function` at `n`; 0 when not measured.
double Milliseconds(const RunSummary& r, const char* function, int n) {
    return r.RealNs(function, std::to_string(n)) / 1e6;
}

void PrintSummary(const RunSummary& r) {
    std::printf("\nPO export and import, wall time per run of the process (ours / peer)\n\n");
    std::printf("%8s  %11s %11s %7s   %11s %11s %7s\n", "entries", "our export", "msgcat", "ratio",
                "our import", "msgfmt", "ratio");
    for (int n : {1'000, 10'000}) {
        const double exportMs = Milliseconds(r, "BM_OurExport", n);
        const double msgcat = Milliseconds(r, "BM_MsgcatExport", n);
        const double importMs = Milliseconds(r, "BM_OurImport", n);
        const double msgfmt = Milliseconds(r, "BM_MsgfmtImport", n);
        std::printf("%8d  %8.1f ms %8.1f ms %7s   %8.1f ms %8.1f ms %7s\n", n, exportMs, msgcat,
                    RatioText(exportMs, msgcat).c_str(), importMs, msgfmt,
                    RatioText(importMs, msgfmt).c_str());
    }
    const double ourStart = Milliseconds(r, "BM_OurStartUp", 0);
    const double msgfmtStart = Milliseconds(r, "BM_MsgfmtStartUp", 0);
    std::printf("%8s  %8.1f ms %8.1f ms %7s   (parvox --version / msgfmt --version)\n", "start-up",
                ourStart, msgfmtStart, RatioText(ourStart, msgfmtStart).c_str());
}

}  // namespace
}  // namespace parvox::bench

int main(int argc, char** argv) {
    return parvox::bench::RunWithSummary(argc, argv, parvox::bench::PrintSummary);
}
