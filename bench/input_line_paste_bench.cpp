// Pasting into an input line whose room grows (Run > Arguments): one paste of n bytes of
// lines costs time linear in n, so a megabyte goes in well under a second. And typing
// at the end of a long line (a paste from a terminal without paste markers comes as
// keys): what a key costs there, against a short line.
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

// Seconds for typing 4000 characters at the end of a line of `length`.
double timeTyping(size_t length)
{
    TInputLine line(TRect(0, 0, 60, 1), 1024);
    line.setRoomGrows(true);
    line.setState(sfSelected, true);
    line.insertText(std::string(length, 'w'));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4000; ++i) {
        TEvent event = keyDownEvent(kbX, 'x');
        line.handleEvent(event);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TypeAtTheEndOfAShortAndALongLine(benchmark::State &state)
{
    double shortLine = 1e9, longLine = 1e9;
    for (auto _ : state) {
        shortLine = std::min(shortLine, timeTyping(10));
        longLine = std::min(longLine, timeTyping(1 << 20));
        state.SetIterationTime(shortLine + longLine);
    }
    state.counters["ratio"] = longLine / shortLine;
    std::printf("typing 4000 characters at the end of a short line %.2f ms, of a 1 MB line %.2f ms\n",
                shortLine * 1000, longLine * 1000);
}

} // namespace

BENCHMARK(BM_TypeAtTheEndOfAShortAndALongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteIntoAnInputLine)
    ->Arg(100 << 10)
    ->Arg(300 << 10)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
