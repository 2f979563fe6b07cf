#include "bench/bench_stats.h"
#include "bench/raw_gdb.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/disassembler_window.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// Up at the top of the disassembly, late in a function of some fourteen thousand
// instructions: the first step walks the function from its start, each later one should
// cost no more than the line it adds. Run alone:
// build/bench/pelix_bench --benchmark_filter=DisassemblyScroll

namespace {

constexpr int cases = 700;
constexpr int stepsPerRound = 10;

// A switch of `cases` cases; its return line comes after all of them.
std::string longFunctionSource(int &returnLine)
{
    std::string source = "volatile long sink;\nlong big(int op, long a, long b)\n{\n    switch (op) {\n";
    for (int i = 0; i < cases; ++i)
        source += "    case " + std::to_string(i) + ": sink = a * " + std::to_string(i + 3) + " + b / " +
                  std::to_string(i + 1) + " - (a ^ " + std::to_string(i) + "); break;\n";
    source += "    }\n";
    returnLine = 6 + cases;
    source += "    return sink;\n}\nint main(void)\n{\n    return (int)big(1, 2, 3);\n}\n";
    return source;
}

std::string programPath;
const char *benchProgramName() { return programPath.c_str(); }

using Clock = std::chrono::steady_clock;
double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

static void BM_DisassemblyScrollUpLateInALongFunction(benchmark::State &state)
{
    pelix::test::TempDir dir;
    int returnLine = 0;
    std::string source = dir.write("big.c", longFunctionSource(returnLine));
    programPath = dir.path() + "/big";
    if (!pelix::bench::compileProgram(source, programPath) || !InitGdbEngine()) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    debuggerHooks.programName = benchProgramName;
    RunToCursor("big.c", returnLine);
    if (!IsProgramRunning()) {
        state.SkipWithError("the program did not stop at the function's end");
        return;
    }
    uint64_t stop = GetStopAddress();
    TDisassemblyViewer viewer(TRect(0, 0, 60, 18), nullptr, nullptr);
    std::vector<double> firstSteps, laterSteps;
    for (auto _ : state) {
        viewer.setAddress(stop - 0x10000);   // a fill elsewhere forgets what was walked
        viewer.setAddress(stop);
        for (int i = 0; i < stepsPerRound; ++i) {
            auto start = Clock::now();
            viewer.focusItemNum(-1);
            double took = milliseconds(Clock::now() - start);
            (i == 0 ? firstSteps : laterSteps).push_back(took);
        }
    }
    state.counters["first_step_ms"] = pelix::bench::median(firstSteps);
    state.counters["later_step_ms"] = pelix::bench::median(laterSteps);
    KillProgram();
}
BENCHMARK(BM_DisassemblyScrollUpLateInALongFunction)->Unit(benchmark::kMillisecond)->Iterations(3);
