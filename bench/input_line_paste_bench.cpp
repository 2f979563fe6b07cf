// Pasting into an input line whose room grows (Run > Arguments): one paste of n bytes of
// lines costs time linear in n, so a megabyte goes in well under a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tvision/event.h"
#include "tvision/input_line.h"

namespace {

// Seconds for one paste of `bytes` bytes of short lines into an empty growing line.
double timePaste(size_t bytes)
{
    std::string pasted, expected;
    for (int i = 0; pasted.size() < bytes; ++i) {
        pasted += "word" + std::to_string(i) + "\r\n";
        expected += (i ? " word" : "word") + std::to_string(i);
    }
    TInputLine line(TRect(0, 0, 60, 1), 1024);
    line.setRoomGrows(true);
    line.setState(sfSelected, true);
    TEvent event = pasteEvent(pasted);
    auto start = std::chrono::steady_clock::now();
    line.handleEvent(event);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (line.data != expected)
        std::printf("the paste was not taken as it came\n");
    return seconds;
}

void BM_PasteIntoAnInputLine(benchmark::State &state)
{
    const size_t bytes = size_t(state.range(0));
    double best = 1e9;
    for (auto _ : state) {
        best = std::min(best, timePaste(bytes));
        state.SetIterationTime(best);
    }
    state.counters["ms"] = best * 1000;
    std::printf("a paste of %zu KB into an input line: %.2f ms\n", bytes / 1024, best * 1000);
}

} // namespace

BENCHMARK(BM_PasteIntoAnInputLine)
    ->Arg(100 << 10)
    ->Arg(300 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
