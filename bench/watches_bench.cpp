#include "bench/bench_stats.h"
#include "bench/raw_gdb.h"
#include "debugger/gdbbridge/bridge.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// Fifty watch expressions evaluated through the bridge as the watch window does after
// every stop, against the same fifty "print" commands written raw to a second gdb (all
// written before the answers are read), interleaved in one run. The counter one_by_one
// is what the same evaluations cost sent through the bridge one command at a time.

namespace {

std::string programPath;
const char *benchProgramName() { return programPath.c_str(); }

using Clock = std::chrono::steady_clock;
double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

} // namespace

static void BM_FiftyWatchesVersusRawPrints(benchmark::State &state)
{
    pelix::test::TempDir dir;
    programPath = dir.path() + "/loop";
    pelix::bench::RawGdb raw;
    if (!pelix::bench::compileProgram(dir.write("loop.c", pelix::bench::loopSource), programPath) ||
        !InitGdbEngine() || !raw.start(programPath)) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    debuggerHooks.programName = benchProgramName;
    NextLine();   // starts the program and stops at main
    std::vector<std::string> expressions, rawLines;
    for (int k = 0; k < 50; ++k) {
        expressions.push_back("sum + " + std::to_string(k));
        rawLines.push_back("-interpreter-exec console \"print sum + " + std::to_string(k) + "\"");
    }
    std::vector<double> bridgeTimes, rawTimes, oneByOneTimes;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto values = EvaluateExpressions(expressions);
        auto t1 = Clock::now();
        raw.sendAll(rawLines);
        auto t2 = Clock::now();
        for (const std::string &expression : expressions)
            benchmark::DoNotOptimize(EvaluateExpression(expression.c_str()));
        auto t3 = Clock::now();
        if (values.size() != expressions.size() || !values.back()) {
            state.SkipWithError("a watch had no value");
            break;
        }
        bridgeTimes.push_back(microseconds(t1 - t0));
        rawTimes.push_back(microseconds(t2 - t1));
        oneByOneTimes.push_back(microseconds(t3 - t2));
    }
    pelix::bench::reportAgainstFloor(state, bridgeTimes, rawTimes);
    state.counters["one_by_one"] = pelix::bench::median(oneByOneTimes);
    KillProgram();
}
BENCHMARK(BM_FiftyWatchesVersusRawPrints)->Unit(benchmark::kMillisecond)->Iterations(100);
