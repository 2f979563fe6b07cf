#include "bench/bench_stats.h"
#include "bench/raw_gdb.h"
#include "debugger/gdbbridge/bridge.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// A session file's N breakpoints (every line of a program of 100 functions with code)
// set through the bridge as at start (the program loaded, not running), against the same N "break" commands written raw
// to a second gdb that loaded the same program (in chunks that never fill a pipe, each chunk written before its
// answers are read), interleaved in one run. The counter one_by_one is what the same
// breakpoints cost set one entry at a time, as every session start did before.

namespace {

std::string programPath;
const char *benchProgramName() { return programPath.c_str(); }

using Clock = std::chrono::steady_clock;
double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// 100 functions of `perFunction` lines with code each; the lines with code are returned.
std::string manyLinesSource(int perFunction, std::vector<int> &codeLines)
{
    std::string source = "volatile long x;\n";
    int line = 1;
    for (int f = 0; f < 100; ++f) {
        source += "void f" + std::to_string(f) + "(void)\n{\n";
        line += 2;
        for (int i = 0; i < perFunction; ++i) {
            source += "    x += " + std::to_string(i) + ";\n";
            codeLines.push_back(++line);
        }
        source += "}\n";
        ++line;
    }
    return source + "int main(void)\n{\n    f0();\n    return 0;\n}\n";
}

void clearTable()
{
    DeleteAllGdbBreakpoints();
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(GetBreakpointCount() - 1);
}

} // namespace

static void BM_SessionBreakpointsVersusRawBreaks(benchmark::State &state)
{
    const int count = int(state.range(0));
    pelix::test::TempDir dir;
    std::vector<int> codeLines;
    std::string source = dir.write("many.c", manyLinesSource(count / 100, codeLines));
    programPath = dir.path() + "/many";
    pelix::bench::RawGdb raw;
    if (!pelix::bench::compileProgram(source, programPath) || !InitGdbEngine() || !raw.start(programPath, false)) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    debuggerHooks.programName = benchProgramName;
    if (!StartDebugSession()) {
        state.SkipWithError("cannot load the program");
        return;
    }
    std::vector<BreakpointRecord> records;
    std::vector<std::string> rawLines;
    for (int line : codeLines) {
        records.push_back({bfEnabled | bfFileLine, -1, 0, const_cast<char *>("many.c"), nullptr, nullptr, 0, line});
        rawLines.push_back("-interpreter-exec console \"break many.c:" + std::to_string(line) + "\"");
    }
    std::vector<double> bridgeTimes, rawTimes, oneByOneTimes;
    for (auto _ : state) {
        auto t0 = Clock::now();
        AddBreakpoints(records);
        auto t1 = Clock::now();
        const bool allSet = GetBreakpointCount() == count && GetBreakpoint(count - 1)->number > 0;
        clearTable();
        auto t2 = Clock::now();
        for (size_t first = 0; first < rawLines.size(); first += 200)
            raw.sendAll({rawLines.begin() + long(first), rawLines.begin() + long(std::min(first + 200, rawLines.size()))});
        auto t3 = Clock::now();
        raw.send("-break-delete", "^done");
        auto t4 = Clock::now();
        for (const BreakpointRecord &record : records)
            AddBreakpoint(&record);
        auto t5 = Clock::now();
        clearTable();
        if (!allSet) {
            state.SkipWithError("a breakpoint was not set");
            break;
        }
        bridgeTimes.push_back(milliseconds(t1 - t0));
        rawTimes.push_back(milliseconds(t3 - t2));
        oneByOneTimes.push_back(milliseconds(t5 - t4));
    }
    pelix::bench::reportAgainstFloor(state, bridgeTimes, rawTimes);
    state.counters["one_by_one"] = pelix::bench::median(oneByOneTimes);
}
BENCHMARK(BM_SessionBreakpointsVersusRawBreaks)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
