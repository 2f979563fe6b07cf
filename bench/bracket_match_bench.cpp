// The on-the-fly bracket partner check on one very long line of `{"a","b"},`:
// moves along the line near its start and near its end, and moves onto the
// braces whose partners lie across the whole line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_editor.h"
#include "mainsrc/view/editor_commands.h"

namespace {

TCEditor &longLineEditor()
{
    static BenchEditor editor = [] {
        std::string text = "int table[] = {\n";
        while (text.size() < 60000)
            text += "{\"a\",\"b\"},";
        text += "\n};\n";
        BenchEditor e = benchEditorHolding(text, scanLineC);
        e->ShowMatchPairFly = true;
        e->DontWaitForPair = true;
        return e;
    }();
    return *editor;
}

// Seconds for `moves` right moves over the long line from `column`.
double timeMovesFrom(TCEditor &editor, int column, int moves)
{
    editor.gotoPosition(column, 1, false);
    editor.trackCursor(true);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < moves; ++i)
        editor.handleCommand(cmcCharRight);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PartnerCheckOnALongLine(benchmark::State &state)
{
    TCEditor &editor = longLineEditor();
    const int moves = 200;
    double nearStart = 1e9, nearEnd = 1e9;
    for (auto _ : state) {
        nearStart = std::min(nearStart, timeMovesFrom(editor, 10, moves));
        nearEnd = std::min(nearEnd, timeMovesFrom(editor, 59000, moves));
        state.SetIterationTime(nearStart + nearEnd);
    }
    state.counters["start_us_per_move"] = nearStart * 1e6 / moves;
    state.counters["end_us_per_move"] = nearEnd * 1e6 / moves;
    std::printf("%d moves: near the line start %.1f us each, near its end %.1f us each\n", moves,
                nearStart * 1e6 / moves, nearEnd * 1e6 / moves);
}

// Onto the brace that opens the table, whose partner lies past the long line, and
// onto the one that closes it: each search crosses every bracket of the line.
void BM_PartnerAcrossALongLine(benchmark::State &state)
{
    TCEditor &editor = longLineEditor();
    double best = 1e9;
    for (auto _ : state) {
        editor.gotoPosition(13, 0, false);
        auto start = std::chrono::steady_clock::now();
        editor.handleCommand(cmcCharRight); // onto the opening brace
        editor.gotoPosition(1, 2, false);
        editor.handleCommand(cmcCharLeft); // onto the closing brace
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.SetIterationTime(best);
    }
    state.counters["ms_per_two_moves"] = best * 1000;
    std::printf("onto the outer braces: %.2f ms for the two moves\n", best * 1000);
}

} // namespace

BENCHMARK(BM_PartnerCheckOnALongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PartnerAcrossALongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
