#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>

// Baseline: what starting a trivial process costs on this machine; the other
// benchmarks' round trips are read against it.
static void BM_StartTrivialProcess(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pelix::test::runCommand("true"));
}
BENCHMARK(BM_StartTrivialProcess)->Unit(benchmark::kMillisecond);
