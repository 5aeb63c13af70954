/*
 * Passes every report on, unchanged, to the default display reporter. Along the way it keeps one
 * figure per function and argument string, which the lookup methods read after the run.
 */
#include "RunSummary.h"

#include <cstdio>

namespace parvox::bench {
namespace {

// For example, 12.5 in kMillisecond is 12.5e6 ns. A unit outside the four cases is returned as it
// is.
double ToNanoseconds(double time, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return time;
        case benchmark::kMicrosecond:
            return time * 1e3;
        case benchmark::kMillisecond:
            return time * 1e6;
        case benchmark::kSecond:
            return time * 1e9;
    }
    return time;
}

}  // namespace

RunSummary::RunSummary() : display_(benchmark::CreateDefaultDisplayReporter()) {}

RunSummary::~RunSummary() = default;

bool RunSummary::ReportContext(const Context& context) {
    return display_->ReportContext(context);
}

void RunSummary::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) Keep(run);
    display_->ReportRuns(runs);
}

void RunSummary::Finalize() {
    display_->Finalize();
}

void RunSummary::Keep(const Run& run) {
    // Runs with errors and runs whose name has a threads part are not kept. Of the aggregates,
    // only the median is kept.
    if (run.error_occurred || !run.run_name.threads.empty()) return;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Aggregate && !median) return;
    const double cpu = ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
    const double real = ToNanoseconds(run.GetAdjustedRealTime(), run.time_unit);
    // A new key gets a zeroed Kept with `first` true, so its first run is kept even though zero
    // times would never be beaten.
    auto [at, first] = kept_.try_emplace({run.run_name.function_name, run.run_name.args});
    Kept& kept = at->second;
    // A median replaces the repetitions it sums up; without one the fastest repetition stays,
    // by wall time where the benchmark is timed so (a child process, say), else by CPU time.
    const bool byWallTime = !run.run_name.time_type.empty();
    const bool faster = byWallTime ? real < kept.realNs : cpu < kept.cpuNs;
    // For example, repetitions of 10.2 and 9.8 ms keep 9.8. A median of 10.0 then replaces it, and
    // later repetitions no longer do.
    if (first || median || (!kept.median && faster)) {
        kept = Kept{cpu, real, run.counters, median};
    }
}

const RunSummary::Kept* RunSummary::Find(const std::string& function,
                                         const std::string& args) const {
    auto it = kept_.find({function, args});
    return it == kept_.end() ? nullptr : &it->second;
}

double RunSummary::CpuNs(const std::string& function, const std::string& args) const {
    const Kept* kept = Find(function, args);
    return kept != nullptr ? kept->cpuNs : 0;
}

double RunSummary::RealNs(const std::string& function, const std::string& args) const {
    const Kept* kept = Find(function, args);
    return kept != nullptr ? kept->realNs : 0;
}

double RunSummary::Counter(const std::string& function, const std::string& args,
                           const std::string& name) const {
    const Kept* kept = Find(function, args);
    if (kept == nullptr) return 0;
    auto it = kept->counters.find(name);
    return it == kept->counters.end() ? 0 : static_cast<double>(it->second);
}

double Ratio(double a, double b) {
    // Zero or negative on either side counts as missing: Ratio(5, 0) is 0.
    return a > 0 && b > 0 ? a / b : 0;
}

std::string RatioText(double ours, double peer) {
    const double ratio = Ratio(ours, peer);
    if (ratio <= 0) return "-";
    char text[16];
    // For example, 12.3 and 4.1 give "3.00x".
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
}

std::string Verdict(double ratio, double target, bool strict) {
    if (ratio <= 0) return "-";
    // At a ratio equal to the target, strict gives OVER and the default gives ok. %.3g keeps three
    // significant digits, so 1.2345 against 1.5 prints "1.23x ok".
    const bool ok = strict ? ratio < target : ratio <= target;
    char text[32];
    std::snprintf(text, sizeof text, "%.3gx %s", ratio, ok ? "ok" : "OVER");
    return text;
}

int RunWithSummary(int argc, char** argv, const std::function<void(const RunSummary&)>& print) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows. Anything left over is reported, and the program ends
    // with 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    print(summary);
    return 0;
}

}  // namespace parvox::bench
