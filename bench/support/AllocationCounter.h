#pragma once
// Counts heap allocations in a benchmark program. Linking the library
// replaces the global operator new, so every allocation of the process counts.

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// Allocations made by the process so far.
long long AllocationCount();

// Reports the allocations made between construction and Report, per iteration,
// as the counter `name`.
class AllocationCounter {
public:
    explicit AllocationCounter(std::string name = "allocs_per_iter")
        : _name(std::move(name)), _start(AllocationCount()) {}
    void Report(benchmark::State &state) const {
        const double made = static_cast<double>(AllocationCount() - _start);
        state.counters[_name] = made / static_cast<double>(state.iterations());
    }

private:
    std::string _name;
    long long _start;
};

} // namespace bench
