#pragma once
// Every heap allocation of the benchmark process is counted (AllocCounter.cpp replaces the
// global operator new), so a benchmark can report allocations per frame.
namespace bench {
long long Allocations();
}
