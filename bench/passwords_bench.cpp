// What a login costs: the typed password compared with the master's and 20 users' stored hashes.
// Judged by its processor time (main.cpp), so that other work on a busy machine does not count.
#include <benchmark/benchmark.h>

#include "platform/passwords.h"

namespace {
void BM_TwentyUsersAndTheMaster(benchmark::State &state) {
    const QString stored = passwords::hash("abc");
    for (auto _ : state)
        for (int i = 0; i < 21; ++i) benchmark::DoNotOptimize(passwords::matches("xyz", stored));
}
BENCHMARK(BM_TwentyUsersAndTheMaster)->Unit(benchmark::kMillisecond);
}  // namespace
