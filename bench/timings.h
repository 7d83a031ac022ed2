#pragma once
// Median and p99 of the times one benchmark measured itself, as counters of its row.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void reportTimes(benchmark::State &state, std::vector<double> &us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}
