// Typing and inserting at the end of one growing line: the same number of characters
// added to a line already 60000 bytes long must cost about what it costs on a short
// line, the cursor's byte being found without measuring the line again each time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_editor.h"
#include "tvision/event.h"

namespace {

constexpr int added = 4000;

// Seconds for typing (or inserting) `added` characters at the end of a line of `length`.
double timeAppending(uint32_t length, bool typing)
{
    BenchEditor editor = benchEditorHolding(std::string(length, 'w') + "\n");
    editor->gotoPosition(int32_t(length), 0, true);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < added; ++i) {
        if (typing) {
            TEvent event = keyDownEvent(0, 'x');
            editor->handleEvent(event);
        } else {
            editor->insertText("x", 0, 1, true, false, true);
        }
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AppendToShortAndLongLine(benchmark::State &state)
{
    const bool typing = state.range(0) != 0;
    double shortLine = 1e9, longLine = 1e9;
    for (auto _ : state) {
        shortLine = std::min(shortLine, timeAppending(10, typing));
        longLine = std::min(longLine, timeAppending(60000, typing));
        state.SetIterationTime(shortLine + longLine);
    }
    state.counters["short_ms"] = shortLine * 1000;
    state.counters["long_ms"] = longLine * 1000;
    state.counters["ratio"] = longLine / shortLine;
    std::printf("%s %d characters: at the end of a short line %.2f ms, of a 60000-byte line %.2f ms, ratio %.2f\n",
                typing ? "typing" : "inserting", added, shortLine * 1000, longLine * 1000, longLine / shortLine);
}

} // namespace

BENCHMARK(BM_AppendToShortAndLongLine)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
