// Commands recorded as one rewrite (case conversion, block indent) in a 50 MB text:
// a small change costs about what an insertion costs, not a copy of the whole text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_editor.h"
#include "mainsrc/view/editor_commands.h"

namespace {

constexpr size_t textSize = 50u * 1000u * 1000u;

TCEditor &largeEditor()
{
    static BenchEditor editor = benchEditorHolding(cLikeText(textSize));
    return *editor;
}

// Seconds for one command on a one-byte selection in the middle of the text, undone after.
double timeCommandOnOneByte(TCEditor &editor, ushort command)
{
    const uint32_t middle = editor.lineStartOffset(editor.lastLine / 2) + 4;
    editor.setSelect(middle, middle + 1, false);
    auto start = std::chrono::steady_clock::now();
    editor.handleCommand(command);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    editor.handleCommand(cmcUndo);
    return seconds;
}

double timeOneByteInsert(TCEditor &editor)
{
    editor.moveToOffset(editor.lineStartOffset(editor.lastLine / 2) + 4);
    auto start = std::chrono::steady_clock::now();
    editor.insertAtCursor("x", 1, false);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    editor.handleCommand(cmcUndo);
    return seconds;
}

void BM_OneByteRewriteAgainstInsert(benchmark::State &state)
{
    TCEditor &editor = largeEditor();
    double toUpper = 1e9, indent = 1e9, insert = 1e9;
    for (auto _ : state) {
        toUpper = std::min(toUpper, timeCommandOnOneByte(editor, cmcToUpper));
        indent = std::min(indent, timeCommandOnOneByte(editor, cmcIndentBlkOne));
        insert = std::min(insert, timeOneByteInsert(editor));
        state.SetIterationTime(toUpper + indent + insert);
    }
    state.counters["upper_ms"] = toUpper * 1000;
    state.counters["indent_ms"] = indent * 1000;
    state.counters["insert_ms"] = insert * 1000;
    std::printf("50 MB text: upper case of one byte %.3f ms, indent of one line %.3f ms, insert of one byte %.3f ms\n",
                toUpper * 1000, indent * 1000, insert * 1000);
}
BENCHMARK(BM_OneByteRewriteAgainstInsert)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
