#include "debugger/gdbbridge/bridge.h"
#include "bench/raw_gdb.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// A step over through the whole bridge (hooks, capture, completion rules) against a bare
// "-exec-next" round trip to a second gdb on the same program, interleaved in one run.

namespace {

std::string programPath;
const char *benchProgramName() { return programPath.c_str(); }

} // namespace

static void BM_StepOverThroughBridgeVersusRawNext(benchmark::State &state)
{
    pelix::test::TempDir dir;
    std::string source = dir.write("loop.c", pelix::bench::loopSource);
    programPath = dir.path() + "/loop";
    pelix::bench::RawGdb raw;
    if (!pelix::bench::compileProgram(source, programPath) || !InitGdbEngine() || !raw.start(programPath)) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    debuggerHooks.programName = benchProgramName;
    NextLine();   // starts the program and stops at main
    using Clock = std::chrono::steady_clock;
    Clock::duration bridgeTime {}, rawTime {};
    bool bridgeFirst = true;   // alternate, so that neither side always follows the other
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (bridgeFirst)
            NextLine();
        else
            raw.next();
        auto t1 = Clock::now();
        if (bridgeFirst)
            raw.next();
        else
            NextLine();
        auto t2 = Clock::now();
        bridgeTime += bridgeFirst ? t1 - t0 : t2 - t1;
        rawTime += bridgeFirst ? t2 - t1 : t1 - t0;
        bridgeFirst = !bridgeFirst;
    }
    double bridgeUs = std::chrono::duration<double, std::micro>(bridgeTime).count() / double(state.iterations());
    double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / double(state.iterations());
    state.counters["bridge_us"] = bridgeUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = bridgeUs / rawUs;
    KillProgram();
}
BENCHMARK(BM_StepOverThroughBridgeVersusRawNext)->Unit(benchmark::kMillisecond)->Iterations(1000);
