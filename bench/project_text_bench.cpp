// The project text reader and writer on a synthetic project of about 10 MB (100,000 entries,
// two languages, an occurrence on every tenth entry), and building the host's catalogue.
//
// Reported: bytes_per_second (MB/s of project text) and, for reading, the peak heap that one
// read holds as a multiple of the text's size (peak_heap_per_text_byte).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "parvox/LanguageObjects.h"
#include "parvox/LocaleService.h"

namespace {

// Heap accounting for the peak-memory counter: bytes live now and the most since the last
// reset. Only counted while `gCounting` is set.
std::atomic<bool> gCounting{false};
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void Count(long long delta) {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    long long live = gLive.fetch_add(delta, std::memory_order_relaxed) + delta;
    long long peak = gPeak.load(std::memory_order_relaxed);
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
}

}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    if (gCounting.load(std::memory_order_relaxed)) {
        Count(static_cast<long long>(malloc_usable_size(p)));
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    if (gCounting.load(std::memory_order_relaxed)) {
        Count(-static_cast<long long>(malloc_usable_size(p)));
    }
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace parvox {
namespace {

// The synthetic project text, built once.
const std::string& SyntheticText() {
    static const std::string bytes = [] {
        String text =
            u"[settings]\r\nversion=1\r\nname=Synthetic\r\nprimarylanguage=en\r\n\r\n"
            u"[options]\r\nimportopts=0\r\n\r\n[languages]\r\nid=en\r\nid=de\r\n\r\n[entries]\r\n";
        for (int i = 0; i < 100000; ++i) {
            const String n = IntToStr(i);
            text += u"text_id=Item " + n + u"\r\n";
            if (i % 10 == 0) text += u"occurence=main.src:" + n + u":lbl\r\n";
            text += u"text_en=Item " + n + u"\r\ntext_de=Teil " + n + u"\r\n\r\n";
        }
        std::string out(text.size() * 2, '\0');
        for (size_t i = 0; i < text.size(); ++i) {
            out[2 * i] = static_cast<char>(text[i] & 0xFF);
            out[2 * i + 1] = static_cast<char>(text[i] >> 8);
        }
        return out;
    }();
    return bytes;
}

void BM_ReadProject(benchmark::State& state) {
    const std::string& bytes = SyntheticText();
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    for (auto _ : state) {
        auto project = std::make_unique<TProject>(stream);
        benchmark::DoNotOptimize(project->Entries()->Count());
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
    state.counters["text_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The most heap one read holds at once, as a multiple of the text's size.
void BM_ReadPeakHeap(benchmark::State& state) {
    const std::string& bytes = SyntheticText();
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    long long peak = 0;
    for (auto _ : state) {
        gLive = 0;
        gPeak = 0;
        gCounting = true;
        auto project = std::make_unique<TProject>(stream);
        gCounting = false;
        peak = std::max(peak, gPeak.load());
        benchmark::DoNotOptimize(project->Entries()->Count());
    }
    state.counters["peak_heap_per_text_byte"] =
        static_cast<double>(peak) / static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadPeakHeap)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteProject(benchmark::State& state) {
    const std::string& bytes = SyntheticText();
    TReadOnlyMemoryStream source(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    TProject project(source);
    TMemoryStream out;
    out.SetSize(static_cast<std::int64_t>(bytes.size()) * 2);  // touch the memory once
    std::int64_t written = 0;
    for (auto _ : state) {
        out.SetPosition(0);
        project.Save(out, true);
        written = out.Position();
        benchmark::DoNotOptimize(out.Memory());
    }
    state.SetBytesProcessed(state.iterations() * written);
    state.counters["same_bytes"] =
        written == static_cast<std::int64_t>(bytes.size()) &&
                std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(out.Memory()))
            ? 1
            : 0;
}
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A bare split of the same text into lines: the floor for the reader.
void BM_SplitLinesOnly(benchmark::State& state) {
    const std::string& bytes = SyntheticText();
    const auto* text = reinterpret_cast<const char16_t*>(bytes.data());
    const size_t n = bytes.size() / 2;
    for (auto _ : state) {
        size_t lines = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (text[i] == u'\r' && text[i + 1] == u'\n') ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_SplitLinesOnly)->Unit(benchmark::kMillisecond);

// Building the catalogue from ICU's locales, as the library's start-up does once.
void BM_PopulateCatalogue(benchmark::State& state) {
    int count = 0;
    for (auto _ : state) {
        TLanguageList list(true);
        count = list.Count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["languages"] = count;
}
BENCHMARK(BM_PopulateCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace parvox

// Steady state: freed memory stays with the process, so repetitions do not pay the host's
// slow first touch of fresh pages again and again.
int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
