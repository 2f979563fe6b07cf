// Cursor motion in a 100 MB text: the same moves near the start and near the end
// must cost the same, whatever the distance from the text's start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_editor.h"
#include "mainsrc/view/editor_commands.h"

namespace {

constexpr size_t textSize = 100u * 1000u * 1000u;

// An 80x25 editor over about 100 MB of C-like lines, outside any window.
TCEditor &largeEditor()
{
    static BenchEditor editor = benchEditorHolding(cLikeText(textSize));
    return *editor;
}

// Seconds for `rounds` rounds of line, character, word and page moves around `line`.
double timeMovesAround(TCEditor &editor, int line, int rounds)
{
    static const ushort moves[] = {cmcLineDown, cmcCharRight, cmcWordRight, cmcPageDown, cmcLineEnd,
                                   cmcPageUp,   cmcWordLeft,  cmcLineUp,    cmcLineStart};
    editor.gotoLine(line, false);
    editor.trackCursor(true);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        for (ushort command : moves)
            editor.handleCommand(command);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MotionNearStartAndEnd(benchmark::State &state)
{
    TCEditor &editor = largeEditor();
    const int lines = int(editor.lastLine) + 1;
    const int rounds = 2000;
    double nearStart = 1e9, nearEnd = 1e9;
    for (auto _ : state) {
        nearStart = std::min(nearStart, timeMovesAround(editor, 1000, rounds));
        nearEnd = std::min(nearEnd, timeMovesAround(editor, lines - 1000, rounds));
        state.SetIterationTime(nearStart + nearEnd);
    }
    state.counters["start_ms"] = nearStart * 1000;
    state.counters["end_ms"] = nearEnd * 1000;
    state.counters["ratio"] = nearEnd / nearStart;
    std::printf("%d rounds of moves: near the start %.2f ms, near the end %.2f ms (line %d of %d), ratio %.2f\n",
                rounds, nearStart * 1000, nearEnd * 1000, lines - 1000, lines, nearEnd / nearStart);
}

} // namespace

BENCHMARK(BM_MotionNearStartAndEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
