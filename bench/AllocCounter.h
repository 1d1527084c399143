#pragma once
// Every heap allocation of the benchmark process is counted (AllocCounter.cpp replaces the
// global operator new), so a benchmark can report allocations per frame.
#include <benchmark/benchmark.h>

namespace bench {
long long Allocations();

// The two figures every frame benchmark reports: frames per second over the timed loop and
// the allocations it made per frame.
inline void ReportFrames(benchmark::State& state, long long allocations) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
}  // namespace bench
