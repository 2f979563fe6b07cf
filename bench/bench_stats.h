#pragma once
// Small helpers for benchmarks that compare a PELIX path with its floor in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace pelix::bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The counters scripts/bench prints: PELIX's figure, the floor's and their ratio.
inline void reportAgainstFloor(benchmark::State &state, const std::vector<double> &pelix,
                               const std::vector<double> &floor)
{
    double ours = median(pelix), theirs = median(floor);
    state.counters["pelix"] = ours;
    state.counters["floor"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

} // namespace pelix::bench
