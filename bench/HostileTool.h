// Running the built `parvox` tool on generated files, for the hostile-input benchmark's shapes
// that reach the library through a command (check, merge, extract, import): the files are
// written into a directory of the case's before every run, so a command that changes them
// starts from the same input each time.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Isolated.h"

namespace parvox::bench {

// What one run of the tool reads, and how it is called.
struct ToolInput {
    // Files written into the run's directory before every run: name, bytes.
    std::vector<std::pair<std::string, std::string>> files;
    // The tool's arguments, in which "{dir}" stands for the run's directory.
    std::vector<std::string> args;
    // Exit statuses that count as a completed run (1: the command reported findings).
    std::vector<int> okStatuses{0};
    // What the case counts as the input's size, for the cost per MB (the files' sum when 0).
    std::int64_t bytes = 0;
    std::int64_t Bytes() const;
};

// ToolBuilt(): whether the benchmark was built with the tool (RunTool fails otherwise).
bool ToolBuilt();

// RunTool(): runs the tool on `input` in `dir` (existing, the case's own) within `limits`, again
// up to twice while a run takes under a second, and keeps the fastest run's processor time.
// The figures of `baseline` (the same command on a tiny input, measured once per distinct
// argument list and kept) are subtracted: measurement.seconds is the time beyond the tool's
// start-up, measurement.heap the peak resident set beyond the baseline's.
ChildResult RunTool(const ToolInput& input, const ToolInput& baseline, const std::string& dir,
                    const Limits& limits);

}  // namespace parvox::bench
