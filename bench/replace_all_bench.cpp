// Replace-all of a one-byte pattern in a 9 MB C source with about 100,000 hits, against
// sed on the same text: the editor's pass should stay within ten times sed's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_editor.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/search_engine.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/harness/fixtures.h"

namespace {

constexpr size_t textSize = 9u * 1000u * 1000u;

// C-like lines, one opening parenthesis in every ninety bytes or so.
std::string cSourceText()
{
    std::string text;
    text.reserve(textSize + 200);
    char line[160];
    for (size_t n = 0; text.size() < textSize; ++n) {
        const int length = n % 2 == 0
                               ? std::snprintf(line, sizeof line, "  rc = sqlite_call_%zu(db, p->aOp[%zu].p1, zName);\n", n, n)
                               : std::snprintf(line, sizeof line, "  /* the cursor %zu moves on when the page is full */\n", n);
        text.append(line, size_t(length));
    }
    return text;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double sedSeconds(const std::string &text)
{
    pelix::test::TempDir dir;
    const std::string input = dir.path() + "/source.c";
    std::ofstream(input, std::ios::binary) << text;
    const std::string command = "LC_ALL=C sed -e 's/(/( /g' " + input + " > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return secondsSince(start);
}

void BM_ReplaceAllAgainstSed(benchmark::State &state)
{
    const std::string text = cSourceText();
    static const double sed = sedSeconds(text);
    BenchEditor editor = benchEditorHolding(text);
    const uint32_t savedFlags = editorFlags;
    editorFlags &= ~uint32_t(efRegularExpressions);
    double best = 1e9;
    for (auto _ : state) {
        compileSearch("(", "( ");
        const auto start = std::chrono::steady_clock::now();
        editor->replaceFrom(0, false, sfReplaceAll);
        const double seconds = secondsSince(start);
        best = std::min(best, seconds);
        state.SetIterationTime(seconds);
        editor->handleCommand(cmcUndo);
    }
    editorFlags = savedFlags;
    state.counters["editor_ms"] = best * 1000;
    state.counters["sed_ms"] = sed * 1000;
    std::printf("replace-all of %zu \"(\" in %zu bytes: editor %.1f ms, sed %.1f ms (%.1f times)\n",
                size_t(std::count(text.begin(), text.end(), '(')), text.size(), best * 1000, sed * 1000, best / sed);
}
BENCHMARK(BM_ReplaceAllAgainstSed)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
