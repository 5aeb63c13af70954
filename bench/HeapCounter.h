// Heap accounting for the benchmarks that report peak memory: the global operator new and
// delete of the program count the bytes live and the most live since the last reset, and
// refuse (std::bad_alloc) to go past a cap, so that a runaway case fails instead of taking the
// machine's memory. Memory that bypasses operator new (malloc in C libraries, Qt's image
// buffers) is not counted.
#pragma once

#include <cstdint>

namespace parvox::bench {

// ResetHeapCount(): counts from zero from now on, with `cap` bytes live at most (0: no cap).
void ResetHeapCount(std::int64_t cap = 0);
// StopHeapCount(): stops counting and lifts the cap; PeakHeap() keeps its value.
void StopHeapCount();
// PeakHeap(): the most bytes live at once since the last reset.
std::int64_t PeakHeap();

}  // namespace parvox::bench
