// Programs that the benchmarks run as processes, ours and the peers alike, so that both sides
// pay for start-up, reading a file and writing one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace parvox::bench {

// RunSeconds(): runs `argv` (found on PATH) with standard input empty and standard output and
// error written to `output` (a file of the benchmark's own, replaced); the wall time from
// spawn to exit, or a negative number when it cannot run or exits with a status above
// `highestStatus` (a checker that found something exits with 1).
double RunSeconds(const std::vector<std::string>& argv, const std::filesystem::path& output,
                  int highestStatus = 0);

}  // namespace parvox::bench
