// The text expander on hostile settings: 50,000 nested tokens (stopped at the nesting
// bound after one pass that pairs the parentheses), 50,000 unclosed tokens (copied as
// text), and eight nested loops over ten words (stopped at the work bound).
#include <benchmark/benchmark.h>

#include <string>

#include "debugsupport/expander.h"
#include "debugsupport/heap_string.h"

namespace {

std::string repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

void expandEachIteration(benchmark::State &state, const std::string &text)
{
    for (auto _ : state) {
        char *expanded = ExpandTextWithoutShell(text.c_str());
        benchmark::DoNotOptimize(expanded);
        FreeString(&expanded);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ExpandNestedTokens(benchmark::State &state)
{
    const int levels = int(state.range(0));
    expandEachIteration(state, repeated("$(strip ", levels) + "x" + repeated(")", levels));
}
BENCHMARK(BM_ExpandNestedTokens)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ExpandUnclosedTokens(benchmark::State &state)
{
    expandEachIteration(state, repeated("$(strip ", int(state.range(0))));
}
BENCHMARK(BM_ExpandUnclosedTokens)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_ExpandLoopBomb(benchmark::State &state)
{
    std::string loops = "$(v7)";
    for (int i = 7; i >= 0; --i)
        loops = "$(foreach v" + std::to_string(i) + ",0 1 2 3 4 5 6 7 8 9," + loops + ")";
    expandEachIteration(state, loops);
}
BENCHMARK(BM_ExpandLoopBomb)->Unit(benchmark::kMillisecond);

} // namespace
