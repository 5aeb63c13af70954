// Hostile input: files shaped to make the reader, the lookup indexes, the tool's commands (check,
// merge, extract, import --xliff and --po, run as the built tool) and the icon decoder do work or
// hold memory growing faster than the file. Each shape is measured at three sizes next to an
// ordinary file of the same size, every measurement in a child process of its own with a time
// and memory limit, so a faulty build is reported instead of stalling.
//
// Reported per case: cost per MB (or per lookup), the same for the ordinary file, their ratio,
// and the peak heap against the budget: 3x the text plus 80 bytes per (entry, distinct
// language) pair, or, where the ordinary input of the same size is over that already, 1.25x
// the ordinary input's heap: the model's own cost per entry is not the shape's doing. A summary of
// the targets follows the benchmarks: per shape, the cost per MB at the largest size at most 1.5x
// that at the smallest, at most 3x the ordinary file's at every size, and the peak heap within the
// budget.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "HeapCounter.h"
#include "HostilePo.h"
#include "HostileShapes.h"
#include "HostileTool.h"
#include "HostileXliff.h"
#include "Isolated.h"
#include "parvox/LanguageManager.h"
#include "parvox/LanguageObjects.h"
#include "parvox/Project.h"
#include "support/TempDir.h"

#if PARVOX_BENCH_ICONS
#include "HostileIcons.h"
#endif

namespace parvox::bench {
namespace {

using testing::TempDir;

constexpr double kMiB = 1 << 20;
// Counted heap a case may hold (the address space limit sits above it, for memory that the
// counter does not see). A case over either is stopped and reported, never run to the end.
constexpr std::int64_t kHeapCap = std::int64_t{2} << 30;
const Limits kLimits{std::chrono::seconds(20), std::int64_t{5} << 29};

// Processor time of the process (each case runs alone in its own): other work on this shared
// machine disturbs it much less than wall time.
double CpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Measure(): runs `run` once counting the heap (within the cap), then twice more without
// counting, and more (20 runs at most) while the runs so far took less than half a second.
// The time is that of the fastest uncounted run: those find the heap's pages touched already,
// where the first run pays the host's first touch of fresh pages, which on this kind of
// virtual machine is slow and varies widely. A run that would likely end past 14 s (far over
// any target, and near the time limit) is left out, so a slow first run may stand alone.
// What `run` returns is freed outside the timing.
template <class Run>
Measurement Measure(Run run) {
    Measurement m;
    ResetHeapCount(kHeapCap);
    double start = CpuSeconds();
    {
        [[maybe_unused]] auto kept = run();
        m.seconds = CpuSeconds() - start;
        StopHeapCount();
    }
    m.heap = PeakHeap();
    double total = m.seconds;
    double last = m.seconds;
    for (int i = 0; i < 19 && total + last <= 14 && (i < 2 || total < 0.5); ++i) {
        start = CpuSeconds();
        [[maybe_unused]] auto kept = run();
        last = CpuSeconds() - start;
        total += last;
        m.seconds = i == 0 ? last : std::min(m.seconds, last);
    }
    return m;
}

// --- The operations measured -------------------------------------------------------------

Measurement ReadFromStream(const std::string& bytes) {
    return Measure([&] {
        TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return std::make_unique<TProject>(stream);
    });
}

// A new manager per run, freed outside the timing: every run loads into the same state.
std::unique_ptr<TLanguageManager> LoadedManager(const std::string& path) {
    auto manager = std::make_unique<TLanguageManager>();
    manager->LoadFromFile(FromUtf8(path));
    return manager;
}

Measurement LoadIntoManager(const std::string& path) {
    return Measure([&] { return LoadedManager(path); });
}

// LoadAndFindGroups(): the load as LoadIntoManager, then a Find of each of `lookups` (group,
// source) by its group in German, timed together. Without lookups (the ordinary file) a
// group the file lacks is looked up as often.
Measurement LoadAndFindGroups(const std::string& path,
                              std::vector<std::pair<std::string, std::string>> lookups) {
    const bool hits = !lookups.empty();
    if (!hits) lookups.assign(4096, {"Dialog|", "Open"});
    std::vector<TContextStep> steps;
    std::vector<String> sources;
    for (const auto& [group, source] : lookups) {
        steps.push_back({FromUtf8(group), true});
        sources.push_back(FromUtf8(source));
    }
    auto findAll = [&] {
        auto manager = LoadedManager(path);
        manager->SetLanguage(u"de");
        std::size_t found = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            found += manager->Find(std::span(&steps[i], 1), sources[i]).has_value() ? 1 : 0;
        }
        if (hits && found != steps.size()) throw Exception(u"a group lookup found nothing");
        return manager;
    };
    return Measure(findAll);
}

// The seconds per call of `get` over `texts`: the fastest of at least five passes over them,
// repeated for a fifth of a second at least.
template <class Get>
double PerLookup(const std::vector<String>& texts, Get get) {
    const double start = CpuSeconds();
    double best = 0;
    for (int pass = 0; pass < 5 || CpuSeconds() - start < 0.2; ++pass) {
        const double passStart = CpuSeconds();
        for (const String& text : texts) benchmark::DoNotOptimize(get(text));
        const double seconds = CpuSeconds() - passStart;
        best = pass == 0 ? seconds : std::min(best, seconds);
    }
    return best / static_cast<double>(texts.size());
}

// LoadAndLookUp(): the load as LoadIntoManager, then the time per Get of 4,096 hits drawn
// uniformly from the entries (extra[0]) and of 4,096 misses (extra[1]).
Measurement LoadAndLookUp(const std::string& path, std::int64_t entries,
                          std::string (*text)(std::uint32_t)) {
    Measurement m = LoadIntoManager(path);
    const std::unique_ptr<TLanguageManager> loaded = LoadedManager(path);
    TLanguageManager& manager = *loaded;
    manager.SetLanguage(u"de");
    std::mt19937 random(42);
    std::uniform_int_distribution<std::uint32_t> pick(0, static_cast<std::uint32_t>(entries - 1));
    std::vector<String> hits, misses;
    for (std::uint32_t k = 0; k < kMissTexts; ++k) {
        hits.push_back(FromUtf8(text(pick(random))));
        misses.push_back(FromUtf8(text(kTextIndices - kMissTexts + k)));
    }
    if (manager.Get(hits[0]) == hits[0]) throw Exception(u"the loaded project translates nothing");
    m.extra[0] = PerLookup(hits, [&](const String& s) { return manager.Get(s); });
    m.extra[1] = PerLookup(misses, [&](const String& s) { return manager.Get(s); });
    return m;
}

#if PARVOX_BENCH_ICONS
// DecodeIcons(): the decoder's time on `bytes`; heap is the growth of the peak resident set
// (Qt's image buffers bypass operator new), extra[0] is 1 when the icon was decoded, 0 when
// it was refused.
Measurement DecodeIcons(const std::string& bytes, const std::string& warmUp) {
    DecodeIcon(warmUp);  // loads the image plugins
    if (!ResetPeakResidentSet()) throw Exception(u"cannot reset the peak resident set");
    const std::int64_t before = StatusBytes("self", "VmRSS");
    bool decoded = false;
    Measurement m = Measure([&] {
        decoded = DecodeIcon(bytes);
        return 0;
    });
    m.heap = StatusBytes("self", "VmHWM") - before;
    m.extra[0] = decoded ? 1 : 0;
    return m;
}
#endif

// --- Cases and their results ---------------------------------------------------------------

// One measured figure of a case: the hostile file's and the ordinary file's.
struct Row {
    std::string shape;
    std::string size;
    std::string unit;        // of the cost: "ms/MB" or "ns/lookup"
    double megabytes = 0;    // hostile file
    std::int64_t pairs = 0;  // (entry, distinct language) pairs of the hostile file
    ChildResult hostile, ordinary;
    double cost = 0, ordinaryCost = 0;
    double budget = 0;  // bytes of heap allowed; 0: no heap figure
    std::string note;
};

std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

std::string Describe(const ChildResult& r) {
    switch (r.outcome) {
        case Outcome::Ok:
            return "ok";
        case Outcome::OverTime:
            return "stopped after " + std::to_string(kLimits.time.count()) + " s";
        case Outcome::OverMemory:
            return "stopped at the " + std::to_string(kHeapCap >> 30) + " GiB heap cap";
        case Outcome::Failed:
            return "failed: " + r.message;
    }
    return "?";
}

// Shapes of which a smaller size went over a limit: their larger sizes are not run.
std::set<std::string>& Stopped() {
    static std::set<std::string> stopped;
    return stopped;
}

double Ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// Report(): the row into the benchmark's counters and the summary; false (the benchmark
// skipped with the reason) when the hostile or ordinary file did not complete.
// How much more heap than an ordinary input of the same size a shape may take, where the
// ordinary input itself is over the budget.
constexpr double kOrdinaryHeapMargin = 1.25;

bool Report(benchmark::State& state, Row row) {
    for (const ChildResult* r : {&row.hostile, &row.ordinary}) {
        if (r->outcome != Outcome::Ok) {
            Stopped().insert(row.shape);
            row.note = (r == &row.hostile ? "" : "ordinary file: ") + Describe(*r);
            state.SkipWithError(row.note.c_str());
            Rows().push_back(std::move(row));
            return false;
        }
    }
    // The model's and the output's own cost per entry is the ordinary input's too: where that
    // input is over the budget already, the shape may hold up to a quarter more than it, and
    // not more. What is judged is what the shape adds.
    const double ordinaryHeap = static_cast<double>(row.ordinary.measurement.heap);
    if (row.budget > 0 && kOrdinaryHeapMargin * ordinaryHeap > row.budget) {
        row.budget = kOrdinaryHeapMargin * ordinaryHeap;
        row.note = "budget: 1.25x the ordinary input's heap";
    }
    state.counters["MB"] = row.megabytes;
    state.counters[row.unit] = row.cost;
    state.counters["ordinary"] = row.ordinaryCost;
    state.counters["x_ordinary"] = Ratio(row.cost, row.ordinaryCost);
    if (row.budget > 0) {
        const double heap = static_cast<double>(row.hostile.measurement.heap);
        state.counters["heap_MB_per_MB"] = heap / kMiB / row.megabytes;
        state.counters["x_budget"] = heap / row.budget;
        state.counters["pairs"] = static_cast<double>(row.pairs);
    }
    Rows().push_back(std::move(row));
    return true;
}

double MsPerMb(const ChildResult& r, std::size_t bytes) {
    return r.measurement.seconds * 1e3 / (static_cast<double>(bytes) / kMiB);
}

double Budget(const Shape& shape) {
    return 3.0 * static_cast<double>(shape.bytes.size()) +
           80.0 * static_cast<double>(shape.Pairs());
}

std::string SizeLabel(std::size_t bytes) {
    if (bytes < (std::size_t{1} << 20)) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes >> 20) + " MB";
}

enum class Operation { ReadStream, LoadFile, FindGroups, Check };

ChildResult Run(Operation op, const Shape& shape, const TempDir& dir, const std::string& name) {
    switch (op) {
        case Operation::ReadStream:
            return RunIsolated([&] { return ReadFromStream(shape.bytes); }, kLimits);
        case Operation::LoadFile: {
            const std::string path = dir.Write(name, shape.bytes).string();
            return RunIsolated([&] { return LoadIntoManager(path); }, kLimits);
        }
        case Operation::FindGroups: {
            const std::string path = dir.Write(name, shape.bytes).string();
            return RunIsolated([&] { return LoadAndFindGroups(path, shape.groupLookups); },
                               kLimits);
        }
        case Operation::Check: {
            // The tool's start-up, measured on a tiny project, is subtracted.
            const ToolInput tiny{
                {{"tiny.lng", Ordinary(1024).bytes}}, {"check", "{dir}/tiny.lng"}, {0, 1}};
            const ToolInput input{{{name, shape.bytes}}, {"check", "{dir}/" + name}, {0, 1}};
            return RunTool(input, tiny, dir.Path().string(), kLimits);
        }
    }
    return {Outcome::Failed, {}, 0, "unknown operation"};
}

// The ordinary file's result per operation and size, measured once, and its cost.
struct OrdinaryFile {
    ChildResult result;
    double cost = 0;
};
const OrdinaryFile& OrdinaryResult(Operation op, std::size_t size, const TempDir& dir) {
    static std::map<std::pair<Operation, std::size_t>, OrdinaryFile> results;
    auto it = results.find({op, size});
    if (it == results.end()) {
        const Shape ordinary = Ordinary(size);
        OrdinaryFile file;
        file.result = Run(op, ordinary, dir, "ordinary.lng");
        file.cost = MsPerMb(file.result, ordinary.bytes.size());
        it = results.emplace(std::pair{op, size}, file).first;
    }
    return it->second;
}

void ProjectCase(benchmark::State& state, const std::string& shapeName, Operation op,
                 Shape (*make)(std::size_t), std::size_t size) {
    for (auto _ : state) {
        if (Stopped().count(shapeName) != 0) {
            state.SkipWithError("not run: a smaller size of this shape went over a limit");
            Rows().push_back({shapeName,
                              SizeLabel(size),
                              "ms/MB",
                              0,
                              0,
                              {},
                              {},
                              0,
                              0,
                              0,
                              "not run (a smaller size went over a limit)"});
            return;
        }
        TempDir dir;
        const Shape shape = make(size);
        Row row;
        row.shape = shapeName;
        row.size = SizeLabel(size);
        row.unit = "ms/MB";
        row.megabytes = static_cast<double>(shape.bytes.size()) / kMiB;
        row.pairs = shape.Pairs();
        row.budget = Budget(shape);
        row.hostile = Run(op, shape, dir, "hostile.lng");
        const OrdinaryFile& ordinary = OrdinaryResult(op, size, dir);
        row.ordinary = ordinary.result;
        row.cost = MsPerMb(row.hostile, shape.bytes.size());
        row.ordinaryCost = ordinary.cost;
        state.SetIterationTime(std::max(1e-9, row.hostile.measurement.seconds));
        Report(state, std::move(row));
    }
}

// --- Shapes that a command of the tool reads ------------------------------------------------

// Files and arguments of a command at about a given size, and the (entry, distinct language)
// pairs of what it builds, for the budget.
struct ToolShape {
    ToolInput input;
    std::int64_t pairs = 0;
};
using MakeToolShape = ToolShape (*)(std::size_t size);

// The ordinary input's result per generator and size, measured once.
const OrdinaryFile& OrdinaryToolResult(MakeToolShape ordinary, std::size_t size,
                                       const TempDir& dir) {
    static std::map<std::pair<MakeToolShape, std::size_t>, OrdinaryFile> results;
    auto it = results.find({ordinary, size});
    if (it == results.end()) {
        const ToolShape shape = ordinary(size);
        OrdinaryFile file;
        file.result = RunTool(shape.input, ordinary(4096).input, dir.Path().string(), kLimits);
        file.cost = MsPerMb(file.result, static_cast<std::size_t>(shape.input.Bytes()));
        it = results.emplace(std::pair{ordinary, size}, file).first;
    }
    return it->second;
}

// ToolCase(): the built tool on `hostile(size)` against `ordinary(size)`, each less the same
// command on `ordinary` at 4 KiB (the tool's start-up). The cost is processor time per MB of
// input; the heap figure is the growth of the peak resident set, against the budget.
void ToolCase(benchmark::State& state, const std::string& shapeName, MakeToolShape hostile,
              MakeToolShape ordinary, std::size_t size) {
    for (auto _ : state) {
        if (Stopped().count(shapeName) != 0) {
            state.SkipWithError("not run: a smaller size of this shape went over a limit");
            Row skipped;
            skipped.shape = shapeName;
            skipped.size = SizeLabel(size);
            skipped.unit = "ms/MB";
            skipped.note = "not run (a smaller size went over a limit)";
            Rows().push_back(std::move(skipped));
            return;
        }
        TempDir dir;
        const ToolShape shape = hostile(size);
        const auto bytes = static_cast<std::size_t>(shape.input.Bytes());
        Row row;
        row.shape = shapeName;
        row.size = SizeLabel(size);
        row.unit = "ms/MB";
        row.megabytes = static_cast<double>(bytes) / kMiB;
        row.pairs = shape.pairs;
        row.budget = 3.0 * static_cast<double>(bytes) + 80.0 * static_cast<double>(shape.pairs);
        row.hostile = RunTool(shape.input, ordinary(4096).input, dir.Path().string(), kLimits);
        const OrdinaryFile& plain = OrdinaryToolResult(ordinary, size, dir);
        row.ordinary = plain.result;
        row.cost = MsPerMb(row.hostile, bytes);
        row.ordinaryCost = plain.cost;
        state.SetIterationTime(std::max(1e-9, row.hostile.measurement.seconds));
        Report(state, std::move(row));
    }
}

// --- merge and extract ----------------------------------------------------------------------

// A project that merge reads: `project` as in.lng, written to out.lng.
ToolShape Merged(const Shape& project) {
    ToolShape shape;
    shape.input.files = {{"in.lng", project.bytes}};
    shape.input.args = {"merge", "{dir}/in.lng", "-o", "{dir}/out.lng"};
    shape.pairs = project.Pairs();
    return shape;
}
ToolShape MergeOrdinary(std::size_t size) {
    return Merged(Ordinary(size));
}
ToolShape MergeRepeatedEnglish(std::size_t size) {
    return Merged(RepeatedEnglish(size));
}
ToolShape MergeOneTextManyOccurrences(std::size_t size) {
    return Merged(OneTextManyOccurrences(size));
}

// Lines of a source, each of which calls the translation function once.
std::int64_t Calls(const std::string& source) {
    return static_cast<std::int64_t>(std::count(source.begin(), source.end(), '\n'));
}

// A project and a source that extract reads (xgettext's time is the tool's: it is waited for).
// The pairs are the project's and those of the `newTexts` entries that extract adds to it.
ToolShape Extracted(const Shape& project, std::string source, std::int64_t newTexts) {
    ToolShape shape;
    shape.input.files = {{"app.lng", project.bytes}, {"a.cpp", std::move(source)}};
    shape.input.args = {"extract", "{dir}/app.lng", "{dir}/a.cpp"};
    shape.pairs = project.Pairs() + newTexts * project.languages;
    return shape;
}
// Half project, half source of new texts, one on each line.
ToolShape ExtractOrdinary(std::size_t size) {
    std::string source = OrdinarySource(size / 2);
    const std::int64_t calls = Calls(source);
    return Extracted(Ordinary(size / 2), std::move(source), calls);
}
// The project lists English again and again; the source's texts become new entries.
ToolShape ExtractRepeatedEnglish(std::size_t size) {
    std::string source = OrdinarySource(size / 2);
    const std::int64_t calls = Calls(source);
    return Extracted(RepeatedEnglish(size / 2), std::move(source), calls);
}
// One new text; empty texts, none.
ToolShape ExtractOneTextManyOccurrences(std::size_t size) {
    return Extracted(Ordinary(size / 2), SourceOfOneText(size / 2), 1);
}
ToolShape ExtractWarnings(std::size_t size) {
    return Extracted(Ordinary(size / 2), SourceOfWarnings(size / 2), 0);
}

// --- import --xliff -------------------------------------------------------------------------

// An XLIFF file that import reads into its project (the ordinary units change nothing, the
// hostile ones are refused or not taken, so the project is not written). The budget counts
// both files.
ToolShape Imported(const XliffShape& xliff) {
    ToolShape shape;
    shape.input.files = {{"in.xlf", xliff.xliff}, {"app.lng", xliff.project.bytes}};
    shape.input.args = {"import", "--xliff", "{dir}/in.xlf", "de", "{dir}/app.lng"};
    shape.input.okStatuses = {0, 1};  // 1: the file refused as a whole, as a hostile one may be
    shape.pairs = xliff.project.Pairs();
    return shape;
}
ToolShape ImportOrdinaryXliff(std::size_t size) {
    return Imported(OrdinaryXliff(size));
}
ToolShape ImportSharedSourceXliff(std::size_t size) {
    return Imported(SharedSourceXliff(size));
}
ToolShape ImportNamespacesInScopeXliff(std::size_t size) {
    return Imported(NamespacesInScopeXliff(size));
}

// --- import --po, plural forms ---------------------------------------------------------------

// A PO file that import reads into its project; hostile ones are refused in whole or by message
// (status 1). The budget counts both files.
ToolShape ImportedPo(const PoShape& po) {
    ToolShape shape;
    shape.input.files = {{"in.po", po.po}, {"app.lng", po.project.bytes}};
    shape.input.args = {"import", "--po", "{dir}/in.po", po.language, "{dir}/app.lng"};
    shape.input.okStatuses = {0, 1};
    shape.pairs = po.project.Pairs();
    return shape;
}
ToolShape ImportOrdinaryPo(std::size_t size) {
    return ImportedPo(OrdinaryPo(size));
}
// Plural-Forms values that no count can be trusted to: each must be refused, and so every
// plural message, without more than a look at the value.
const char* const kDividingByZero = "nplurals=2; plural=n / (n - n);";
const char* const kHugeNumber = "nplurals=2; plural=n % 184467440737095516160000 != 1;";
const char* const kManyForms = "nplurals=100000000000000000000; plural=n;";
ToolShape ImportPoDividingByZero(std::size_t size) {
    return ImportedPo(PluralPo(size, kDividingByZero));
}
ToolShape ImportPoHugeNumber(std::size_t size) {
    return ImportedPo(PluralPo(size, kHugeNumber));
}
ToolShape ImportPoManyForms(std::size_t size) {
    return ImportedPo(PluralPo(size, kManyForms));
}
// Nested as deep as the parser takes, then deeper: the first is evaluated, the second refused.
std::string Nested(int depth) {
    return "nplurals=2; plural=" + std::string(static_cast<std::size_t>(depth), '(') + "n != 1" +
           std::string(static_cast<std::size_t>(depth), ')') + ";";
}
ToolShape ImportPoNestedDeep(std::size_t size) {
    return ImportedPo(PluralPo(size, Nested(60)));
}
ToolShape ImportPoNestedTooDeep(std::size_t size) {
    return ImportedPo(PluralPo(size, Nested(300)));
}
ToolShape ImportPoHugePluralForms(std::size_t size) {
    return ImportedPo(HugePluralFormsPo(size));
}
ToolShape ImportPoArabic(std::size_t size) {
    return ImportedPo(ArabicPo(size, 0));
}
ToolShape ImportPoArabicExtraForms(std::size_t size) {
    return ImportedPo(ArabicPo(size, 58));
}

// --- import --add ---------------------------------------------------------------------------

// A PO file of about `size` bytes in German whose every message is a text the project lacks;
// how many messages it holds goes to `messages`.
std::string NewTextsPo(std::size_t size, std::int64_t& messages) {
    std::string po =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Language: de\\n\"\n\n";
    messages = 0;
    for (std::size_t i = 0; po.size() < size; ++i, ++messages) {
        const std::string number = std::to_string(i);
        po += "msgid \"New text " + number + " of the import\"\nmsgstr \"Neuer Text " + number +
              " des Imports\"\n\n";
    }
    return po;
}
// Half project, half PO file whose texts import --add makes new entries of: the pairs are the
// project's and the new entries'.
ToolShape ImportAdded(const Shape& project, std::size_t size) {
    ToolShape shape;
    std::int64_t messages = 0;
    shape.input.files = {{"in.po", NewTextsPo(size / 2, messages)}, {"app.lng", project.bytes}};
    shape.input.args = {"import", "--po", "--add", "{dir}/in.po", "de", "{dir}/app.lng"};
    shape.pairs = project.Pairs() + messages * project.languages;
    return shape;
}
ToolShape ImportAddOrdinary(std::size_t size) {
    return ImportAdded(Ordinary(size / 2), size);
}
ToolShape ImportAddRepeatedEnglish(std::size_t size) {
    return ImportAdded(RepeatedEnglish(size / 2), size);
}

// The catalogue's language IDs, as the host has them.
std::vector<std::string> CatalogueIds() {
    std::vector<std::string> ids;
    for (const TLanguage* language : *LanguageList) ids.push_back(ToUtf8(language->ID()));
    return ids;
}

Shape EveryCatalogueLanguage(std::size_t size) {
    static const std::vector<std::string> ids = CatalogueIds();
    return EveryLanguage(size, ids);
}

// Shape 3: texts with one TextHash, loaded and looked up, against texts of the same length.
void CollidingCase(benchmark::State& state, std::int64_t entries) {
    const std::string shapeName = "3 texts with one hash";
    for (auto _ : state) {
        if (Stopped().count(shapeName + ": load") != 0) {
            state.SkipWithError("not run: a smaller size of this shape went over a limit");
            return;
        }
        if (TextHash(FromUtf8(CollidingText(0))) !=
            TextHash(FromUtf8(CollidingText(kTextIndices - 1)))) {
            state.SkipWithError("the colliding texts do not share their hash");
            return;
        }
        TempDir dir;
        const Shape colliding = TextEntries(entries, CollidingText);
        const Shape plain = TextEntries(entries, PlainText);
        const std::string hostilePath = dir.Write("colliding.lng", colliding.bytes).string();
        const std::string plainPath = dir.Write("plain.lng", plain.bytes).string();
        const ChildResult hostile = RunIsolated(
            [&] { return LoadAndLookUp(hostilePath, entries, CollidingText); }, kLimits);
        const ChildResult ordinary =
            RunIsolated([&] { return LoadAndLookUp(plainPath, entries, PlainText); }, kLimits);

        const std::string size = std::to_string(entries / 1000) + "k entries";
        Row load;
        load.shape = shapeName + ": load";
        load.size = size;
        load.unit = "ms/MB";
        load.megabytes = static_cast<double>(colliding.bytes.size()) / kMiB;
        load.pairs = colliding.Pairs();
        load.budget = Budget(colliding);
        load.hostile = hostile;
        load.ordinary = ordinary;
        load.cost = MsPerMb(hostile, colliding.bytes.size());
        load.ordinaryCost = MsPerMb(ordinary, plain.bytes.size());
        state.SetIterationTime(std::max(1e-9, hostile.measurement.seconds));
        const bool loaded = Report(state, load);
        for (int miss = 0; miss < 2; ++miss) {
            Row lookup = Rows().back();  // as reported, with the reason when it failed
            lookup.shape = shapeName + (miss ? ": Get miss" : ": Get hit");
            lookup.unit = "ns/lookup";
            lookup.budget = 0;
            lookup.cost = hostile.measurement.extra[miss] * 1e9;
            lookup.ordinaryCost = ordinary.measurement.extra[miss] * 1e9;
            Rows().push_back(lookup);
            if (!loaded) continue;
            state.counters[miss ? "miss_ns" : "hit_ns"] = lookup.cost;
            state.counters[miss ? "x_ordinary_miss" : "x_ordinary_hit"] =
                Ratio(lookup.cost, lookup.ordinaryCost);
        }
    }
}

#if PARVOX_BENCH_ICONS
// Shape 5: an icon whose 32 directory entries all point at one side x side PNG, against an
// ordinary icon. The budget: 3x the file plus 1 MiB, room for one 256x256 image (the
// format's own limit) decoded and converted.
void IconCase(benchmark::State& state, int side) {
    const std::string shapeName = "5 icon: 32 entries, one huge PNG";
    for (auto _ : state) {
        if (Stopped().count(shapeName) != 0) {
            state.SkipWithError("not run: a smaller size of this shape went over a limit");
            Rows().push_back({shapeName,
                              std::to_string(side) + " px",
                              "ms/MB",
                              0,
                              0,
                              {},
                              {},
                              0,
                              0,
                              0,
                              "not run (a smaller size went over a limit)"});
            return;
        }
        const std::string hostileIco = IcoOfOneHugePng(side, 32);
        const std::string ordinaryIco = OrdinaryIco();
        Row row;
        row.shape = shapeName;
        row.size = std::to_string(side) + " px";
        row.unit = "ms/MB";
        row.megabytes = static_cast<double>(hostileIco.size()) / kMiB;
        row.budget = 3.0 * static_cast<double>(hostileIco.size()) + kMiB;
        row.hostile = RunIsolated([&] { return DecodeIcons(hostileIco, ordinaryIco); }, kLimits);
        row.ordinary = RunIsolated([&] { return DecodeIcons(ordinaryIco, ordinaryIco); }, kLimits);
        row.cost = MsPerMb(row.hostile, hostileIco.size());
        row.ordinaryCost = MsPerMb(row.ordinary, ordinaryIco.size());
        row.note = row.hostile.measurement.extra[0] > 0 ? "decoded" : "refused";
        state.SetIterationTime(std::max(1e-9, row.hostile.measurement.seconds));
        if (Report(state, row)) state.SetLabel(Rows().back().note);
    }
}
#endif

// RegisterCase(): one case, run once and timed by hand, named "BM_Hostile/NAME".
template <class Function, class... Args>
void RegisterCase(const std::string& name, Function function, Args&&... args) {
    benchmark::RegisterBenchmark(("BM_Hostile/" + name).c_str(), function,
                                 std::forward<Args>(args)...)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void Register() {
    const std::vector<std::size_t> sizes{std::size_t{1} << 20, std::size_t{4} << 20,
                                         std::size_t{16} << 20};
    struct ProjectShape {
        const char* name;
        Operation op;
        Shape (*make)(std::size_t);
    };
    const ProjectShape shapes[] = {
        {"1 repeated id=en", Operation::ReadStream, RepeatedEnglish},
        {"1 repeated id=en, text_de lines", Operation::ReadStream, RepeatedEnglishGermanLines},
        {"2 every language: read", Operation::ReadStream, EveryCatalogueLanguage},
        {"2 every language: LoadFromFile", Operation::LoadFile, EveryCatalogueLanguage},
        {"4 unknown IDs: parvox check", Operation::Check, UnknownLanguages},
        {"11 plural lines: read", Operation::ReadStream, ManyPluralLines},
        {"11 plural lines: parvox check", Operation::Check, ManyPluralLines},
        {"12 huge contexts: read", Operation::ReadStream, HugeContexts},
        {"12 huge contexts: parvox check", Operation::Check, HugeContexts},
        {"13 one class group: load, Find", Operation::FindGroups, OneClassGroup},
        {"13 many class groups: load, Find", Operation::FindGroups, ManyClassGroups},
        {"16 texts against every check: parvox check", Operation::Check, TextsAgainstEveryCheck},
    };
    for (const ProjectShape& shape : shapes) {
        if (shape.op == Operation::Check && !ToolBuilt()) continue;
        for (std::size_t size : sizes) {
            RegisterCase(std::string(shape.name) + "/" + SizeLabel(size), ProjectCase,
                         std::string(shape.name), shape.op, shape.make, size);
        }
    }
    // xgettext's own time grows faster than its input (80,000 texts: 2.7 s), so extract's
    // shapes are smaller.
    const std::vector<std::size_t> extractSizes{std::size_t{256} << 10, std::size_t{1} << 20,
                                                std::size_t{4} << 20};
    struct CommandShape {
        const char* name;
        MakeToolShape hostile, ordinary;
        const std::vector<std::size_t>& sizes;
    };
    const CommandShape commands[] = {
        {"6 repeated id=en: parvox merge", MergeRepeatedEnglish, MergeOrdinary, sizes},
        {"6 repeated id=en: parvox extract", ExtractRepeatedEnglish, ExtractOrdinary, extractSizes},
        {"6 repeated id=en: parvox import --add", ImportAddRepeatedEnglish, ImportAddOrdinary,
         sizes},
        {"7 one text everywhere: parvox merge", MergeOneTextManyOccurrences, MergeOrdinary, sizes},
        {"7 one text everywhere: parvox extract", ExtractOneTextManyOccurrences, ExtractOrdinary,
         extractSizes},
        {"8 xgettext warnings: parvox extract", ExtractWarnings, ExtractOrdinary, extractSizes},
        {"9 XLIFF units sharing a source: parvox import", ImportSharedSourceXliff,
         ImportOrdinaryXliff, sizes},
        {"10 XLIFF namespaces in scope: parvox import", ImportNamespacesInScopeXliff,
         ImportOrdinaryXliff, sizes},
        {"14 Plural-Forms n/0: import --po", ImportPoDividingByZero, ImportOrdinaryPo, sizes},
        {"14 Plural-Forms huge number: import", ImportPoHugeNumber, ImportOrdinaryPo, sizes},
        {"14 nplurals=1e20: import --po", ImportPoManyForms, ImportOrdinaryPo, sizes},
        {"14 Plural-Forms 60 deep: import", ImportPoNestedDeep, ImportOrdinaryPo, sizes},
        {"14 Plural-Forms 300 deep: import", ImportPoNestedTooDeep, ImportOrdinaryPo, sizes},
        {"14 Plural-Forms half file: import", ImportPoHugePluralForms, ImportOrdinaryPo, sizes},
        {"15 Arabic plurals: import --po", ImportPoArabic, ImportOrdinaryPo, sizes},
        {"15 6 or 64 msgstr[N]: import --po", ImportPoArabicExtraForms, ImportOrdinaryPo, sizes},
    };
    for (const CommandShape& shape : commands) {
        if (!ToolBuilt()) break;
        for (std::size_t size : shape.sizes) {
            RegisterCase(std::string(shape.name) + "/" + SizeLabel(size), ToolCase,
                         std::string(shape.name), shape.hostile, shape.ordinary, size);
        }
    }
    for (std::int64_t entries : {8'000, 32'000, 64'000}) {
        RegisterCase("3 texts with one hash/" + std::to_string(entries / 1000) + "k entries",
                     CollidingCase, entries);
    }
#if PARVOX_BENCH_ICONS
    for (int side : {1024, 2048, 4096}) {
        RegisterCase("5 icon/" + std::to_string(side) + " px", IconCase, side);
    }
#endif
}

// --- The summary -----------------------------------------------------------------------------

const char* Mark(bool ok) {
    return ok ? "ok" : "OVER";
}

void PrintSummary() {
    const std::vector<Row>& rows = Rows();
    if (rows.empty()) return;
    std::printf(
        "\nEvery case (cost: the hostile file's, then the ordinary file's of the same size; "
        "heap: peak\nagainst the budget of 3x the text plus 80 bytes per (entry, language) "
        "pair)\n\n");
    std::printf("%-36s %-11s %6s %9s %9s %9s %7s %8s %8s %8s %7s  %s\n", "shape", "size", "MB",
                "pairs", "cost", "ordinary", "x ord", "heap MB", "ord MB", "budget", "x budg",
                "unit, note");
    for (const Row& r : rows) {
        std::printf("%-36s %-11s %6.2f %9lld ", r.shape.c_str(), r.size.c_str(), r.megabytes,
                    static_cast<long long>(r.pairs));
        if (r.hostile.outcome != Outcome::Ok || r.ordinary.outcome != Outcome::Ok) {
            std::printf("%9s %9s %7s %8s %8s %8s %7s  %s\n", "-", "-", "-", "-", "-", "-", "-",
                        r.note.c_str());
            continue;
        }
        std::printf("%9.2f %9.2f %7.2f ", r.cost, r.ordinaryCost, Ratio(r.cost, r.ordinaryCost));
        if (r.budget > 0) {
            const double heap = static_cast<double>(r.hostile.measurement.heap);
            std::printf("%8.1f %8.1f %8.1f %7.2f  ", heap / kMiB,
                        static_cast<double>(r.ordinary.measurement.heap) / kMiB, r.budget / kMiB,
                        heap / r.budget);
        } else {
            std::printf("%8s %8s %8s %7s  ", "-", "-", "-", "-");
        }
        std::printf("%s %s\n", r.unit.c_str(), r.note.c_str());
    }

    std::printf(
        "\nTargets per shape: the cost per MB (per lookup) at the largest size <= 1.5x the "
        "smallest's (growth;\nalso shown against the ordinary file's own growth, which the "
        "machine's caches cause); <= 3x the\nordinary file's at every size (worst shown); "
        "peak heap <= budget at every size (worst shown;\nwhere the ordinary input is over the "
        "budget, 1.25x that input's heap)\n\n");
    std::printf("%-36s %-10s %9s %9s %11s %9s %12s %11s %11s\n", "shape", "unit", "smallest",
                "largest", "growth", "ord grow", "growth/ord", "worst x ord", "worst x bud");
    std::vector<std::string> order;
    for (const Row& r : rows) {
        if (std::find(order.begin(), order.end(), r.shape) == order.end()) order.push_back(r.shape);
    }
    for (const std::string& shape : order) {
        std::vector<const Row*> of;
        for (const Row& r : rows) {
            if (r.shape == shape) of.push_back(&r);
        }
        const Row* failed = nullptr;
        double worstOrdinary = 0, worstBudget = 0;
        for (const Row* r : of) {
            if (r->hostile.outcome != Outcome::Ok || r->ordinary.outcome != Outcome::Ok) {
                failed = r;
                break;
            }
            worstOrdinary = std::max(worstOrdinary, Ratio(r->cost, r->ordinaryCost));
            if (r->budget > 0) {
                worstBudget = std::max(
                    worstBudget, static_cast<double>(r->hostile.measurement.heap) / r->budget);
            }
        }
        if (failed != nullptr) {
            std::printf("%-36s OVER: at %s %s\n", shape.c_str(), failed->size.c_str(),
                        failed->note.c_str());
            continue;
        }
        const double growth = Ratio(of.back()->cost, of.front()->cost);
        const double ordinaryGrowth = Ratio(of.back()->ordinaryCost, of.front()->ordinaryCost);
        const double relative = Ratio(growth, ordinaryGrowth);
        char budget[32] = "-";
        if (of.front()->budget > 0) {
            std::snprintf(budget, sizeof budget, "%.2f %s", worstBudget, Mark(worstBudget <= 1));
        }
        std::printf("%-36s %-10s %9.2f %9.2f %6.2f %-4s %9.2f %7.2f %-4s %6.2f %-4s %11s\n",
                    shape.c_str(), of.front()->unit.c_str(), of.front()->cost, of.back()->cost,
                    growth, Mark(growth <= 1.5), ordinaryGrowth, relative, Mark(relative <= 1.5),
                    worstOrdinary, Mark(worstOrdinary <= 3), budget);
    }
}

}  // namespace
}  // namespace parvox::bench

int main(int argc, char** argv) {
    // Freed memory, large blocks included, stays with the process, so that the repeated runs
    // of a case do not pay the host's slow first touch of fresh pages again.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_MAX, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    parvox::bench::Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    parvox::bench::PrintSummary();
    return 0;
}
