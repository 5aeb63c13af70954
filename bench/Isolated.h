// Running one benchmark case in a child process of its own, with a time limit and an address
// space limit, so that a case that takes minutes or gigabytes on a faulty build is stopped and
// reported instead of stalling or exhausting the machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace parvox::bench {

struct Limits {
    std::chrono::seconds time{20};
    std::int64_t addressSpace = std::int64_t{3} << 30;  // bytes
};

// What a child reports: free-form numbers the case fills in.
struct Measurement {
    double seconds = 0;     // the measured operation, best of its runs
    std::int64_t heap = 0;  // peak bytes, as the case counts them
    double extra[4] = {};   // case-specific figures
};

enum class Outcome { Ok, Failed, OverMemory, OverTime };

struct ChildResult {
    Outcome outcome = Outcome::Failed;
    Measurement measurement;
    std::int64_t maxRss = 0;  // the child's peak resident set, bytes (RunCommand only)
    std::string message;      // why it failed
};

// RunIsolated(): runs `work` in a forked child. std::bad_alloc in the child means OverMemory,
// any other exception Failed with its message. The child never returns into the caller.
ChildResult RunIsolated(const std::function<Measurement()>& work, const Limits& limits);

// RunCommand(): runs `argv` with standard output and error discarded; `seconds` is the
// processor time it used. Outcome Failed when it exits with a status outside `okStatuses`.
ChildResult RunCommand(const std::vector<std::string>& argv, const Limits& limits,
                       const std::vector<int>& okStatuses);

// StatusBytes(): a figure of /proc/<process>/status given in kB ("VmHWM", "VmRSS"), in bytes;
// `process` is a process ID or "self". 0 when unknown.
std::int64_t StatusBytes(const std::string& process, std::string_view field);
// ResetPeakResidentSet(): lowers this process's VmHWM to its current VmRSS, so that a later
// VmHWM tells the peak of what runs in between; false when the system refused.
bool ResetPeakResidentSet();

}  // namespace parvox::bench
