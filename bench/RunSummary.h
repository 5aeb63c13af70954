// The summary of ratios that a benchmark program prints after its results: a reporter that
// shows every result as usual and keeps, per benchmark and arguments, the time of one
// iteration, so that the program can set figures of the same run side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace parvox::bench {

class RunSummary : public benchmark::BenchmarkReporter {
public:
    // One iteration of a benchmark: the median when it was repeated, else the fastest run
    // (by wall time for a benchmark timed by wall or by hand, else by CPU time).
    struct Kept {
        double cpuNs = 0;
        double realNs = 0;  // wall time, or the time the benchmark set by hand
        benchmark::UserCounters counters;
        bool median = false;
    };

    RunSummary();
    ~RunSummary() override;

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Find(): the kept iteration of `function` with the arguments `args` as the benchmark's
    // name shows them ("100/1"; "" for none); nullptr when it was not measured. Runs on
    // several threads are not kept.
    const Kept* Find(const std::string& function, const std::string& args = {}) const;
    // CpuNs(), RealNs(), Counter(): the figure of Find(), 0 when not measured.
    double CpuNs(const std::string& function, const std::string& args = {}) const;
    double RealNs(const std::string& function, const std::string& args = {}) const;
    double Counter(const std::string& function, const std::string& args,
                   const std::string& name) const;

private:
    void Keep(const Run& run);

    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::map<std::pair<std::string, std::string>, Kept> kept_;
};

// Ratio(): a / b, or 0 when either is missing.
double Ratio(double a, double b);
// RatioText(): ours / peer as "1.23x"; "-" when either is missing.
std::string RatioText(double ours, double peer);
// Verdict(): "1.23x ok" against `target` (strictly below it when `strict`), "1.23x OVER", or
// "-" when the ratio is missing.
std::string Verdict(double ratio, double target, bool strict = false);

// RunWithSummary(): runs the benchmarks that the command line selects, then `print` with what
// was measured. Returns main()'s exit code.
int RunWithSummary(int argc, char** argv, const std::function<void(const RunSummary&)>& print);

}  // namespace parvox::bench
