/*
 * Runs the parvox command-line tool on generated inputs and reports what an input costs beyond a
 * baseline input. CommandLine puts the work directory in place of "{dir}" in the arguments, and
 * WriteFiles writes the input's files there before every run. Fastest keeps the shortest of up to
 * three runs. RunTool measures each distinct baseline once per process, caches it in a static map,
 * and subtracts its time and peak resident set from the input's.
 */
#include "HostileTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace parvox::bench {

namespace {

std::vector<std::string> CommandLine(const ToolInput& input, const std::string& dir) {
#ifdef PARVOX_TOOL
    std::vector<std::string> argv{PARVOX_TOOL};
#else
    std::vector<std::string> argv{"parvox"};
#endif
    for (std::string arg : input.args) {
        // Every "{dir}" in an argument is replaced, 5 being its length; the search starts again
        // from the front after each replacement.
        for (size_t at; (at = arg.find("{dir}")) != std::string::npos;) arg.replace(at, 5, dir);
        argv.push_back(std::move(arg));
    }
    return argv;
}

void WriteFiles(const ToolInput& input, const std::string& dir) {
    for (const auto& [name, bytes] : input.files) {
        const std::filesystem::path path = std::filesystem::path(dir) / name;
        std::filesystem::remove(path);  // a command may have left it read-only or as a link
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        // A failed write throws, so no run measures a file that was only partly written.
        if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    }
}

// The fastest of up to three runs (one when it takes a second or more), with its peak resident
// set.
ChildResult Fastest(const ToolInput& input, const std::string& dir, const Limits& limits) {
    const std::vector<std::string> argv = CommandLine(input, dir);
    WriteFiles(input, dir);
    ChildResult best = RunCommand(argv, limits, input.okStatuses);
    // Further runs happen only while every run has succeeded and the best is under a second, so a
    // 0.4 s command runs three times and a 2 s one once.
    for (int i = 0; i < 2 && best.outcome == Outcome::Ok && best.measurement.seconds < 1; ++i) {
        WriteFiles(input, dir);
        const ChildResult again = RunCommand(argv, limits, input.okStatuses);
        // A failing rerun is returned as it is, and the earlier success is dropped.
        if (again.outcome != Outcome::Ok) return again;
        best.measurement.seconds = std::min(best.measurement.seconds, again.measurement.seconds);
        // Time takes the minimum of the runs, but the resident set takes the maximum.
        best.maxRss = std::max(best.maxRss, again.maxRss);
    }
    return best;
}

}  // namespace

std::int64_t ToolInput::Bytes() const {
    if (bytes > 0) return bytes;
    std::int64_t sum = 0;
    for (const auto& file : files) sum += static_cast<std::int64_t>(file.second.size());
    return sum;
}

bool ToolBuilt() {
#ifdef PARVOX_TOOL
    return true;
#else
    return false;
#endif
}

ChildResult RunTool(const ToolInput& input, const ToolInput& baseline, const std::string& dir,
                    const Limits& limits) {
    if (!ToolBuilt()) return {Outcome::Failed, {}, 0, "not built with the parvox tool"};
    // Keyed by everything the baseline run is: its arguments, then its files' names and bytes.
    std::vector<std::string> key = baseline.args;
    // Names and bytes are appended in pairs, so two baselines with the same arguments but
    // different files get separate cache entries.
    for (const auto& [name, bytes] : baseline.files) key.insert(key.end(), {name, bytes});
    static std::map<std::vector<std::string>, ChildResult> baselines;
    auto known = baselines.find(key);
    if (known == baselines.end()) {
        ChildResult best = Fastest(baseline, dir, limits);
        // The baseline gets up to three Fastest calls, so up to nine runs, to settle its time;
        // only the first call's outcome and resident set are kept.
        for (int i = 0; i < 2 && best.outcome == Outcome::Ok; ++i) {
            const ChildResult again = Fastest(baseline, dir, limits);
            best.measurement.seconds =
                std::min(best.measurement.seconds, again.measurement.seconds);
        }
        known = baselines.emplace(std::move(key), best).first;
    }
    const ChildResult& base = known->second;
    ChildResult result = Fastest(input, dir, limits);
    result.measurement.seconds =
        std::max(1e-6, result.measurement.seconds - base.measurement.seconds);
    // Heap here is the growth in peak resident set over the baseline, clamped at 0.
    result.measurement.heap = std::max<std::int64_t>(0, result.maxRss - base.maxRss);
    return result;
}

}  // namespace parvox::bench
