// Running to a breakpoint in a program whose source is about 9.5 MB (one large C file):
// PELIX's whole path (the bridge starts gdb, sets the breakpoint and runs; the stop
// position's source is loaded as a source window loads it) against the same engine work
// done with bare MI commands, interleaved in one run. Run alone with
//   build/bench/pelix_bench --benchmark_filter=RunToBreakpoint
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/loaded_text.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/gdbbridge/engine_process.h"
#include "tests/harness/fixtures.h"

namespace {

constexpr size_t sourceSize = 9500u * 1000u;
constexpr uint32_t shownLines = 60;   // the rows of a tall source window

struct LargeProgram {
    std::string source, program;
    int breakLine = 0;
};

// A C file of about 9.5 MB with many small functions; main calls the last one, where
// the breakpoint goes.
LargeProgram makeLargeProgram(const std::string &dir)
{
    LargeProgram made;
    made.source = dir + "/large.c";
    made.program = dir + "/large";
    std::ofstream out(made.source);
    size_t written = 0, line = 1, n = 0;
    char text[512];
    for (; written < sourceSize; ++n) {
        int length = std::snprintf(text, sizeof text,
                                   "/* Function %zu: adds its number to the value, with a comment\n"
                                   "   that spans two lines. */\n"
                                   "static const char *name_%zu = \"function \\\"%zu\\\"\";\n"
                                   "int function_%zu(int value)\n"
                                   "{\n"
                                   "    int result = value + %zu; // one more line comment\n"
                                   "    if (name_%zu[0] == '\\'')\n"
                                   "        result = -result;\n"
                                   "    return result;\n"
                                   "}\n\n",
                                   n, n, n, n, n, n);
        out.write(text, length);
        written += size_t(length);
        line += 11;
    }
    out << "int main(void)\n{\n    int value = function_" << n - 1 << "(1);\n    return value > 0 ? 0 : 1;\n}\n";
    made.breakLine = int(line) + 2;
    out.close();
    int status = 0;
    pelix::test::runCommand("gcc -g -O0 -no-pie -o '" + made.program + "' '" + made.source + "' 2>&1", &status);
    if (status != 0)
        made.program.clear();
    return made;
}

// The engine's share: a new gdb loads the program, sets the breakpoint and runs to it.
bool rawRunToBreakpoint(const LargeProgram &large)
{
    pelix::gdb::EngineProcess gdb;
    std::string error, lines;
    auto waitFor = [&](const char *start) {
        for (;;) {
            size_t end;
            while ((end = lines.find('\n')) != std::string::npos) {
                bool found = lines.compare(0, std::strlen(start), start) == 0;
                lines.erase(0, end + 1);
                if (found)
                    return true;
            }
            pelix::gdb::EngineProcess::Input input;
            if (!gdb.wait(60000, {}, input) || input.timedOut)
                return false;
            lines += input.lines;
        }
    };
    auto send = [&](const std::string &command, const char *until) {
        return gdb.writeLine(command) && waitFor(until) && waitFor("(gdb)");
    };
    return gdb.start(pelix::gdb::EnginePath(), error) && waitFor("(gdb)") &&
           send("-file-exec-and-symbols " + large.program, "^done") &&
           send("-break-insert large.c:" + std::to_string(large.breakLine), "^done") &&
           send("-exec-run", "*stopped");
}

LargeProgram *current;
std::chrono::steady_clock::duration sourceWindowTime{};   // PELIX's own share: load and scan

bool pelixRunToBreakpoint(const LargeProgram &large)
{
    pelix::gdb::StopEngine();
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(0);
    if (!InitGdbEngine())
        return false;
    current = const_cast<LargeProgram *>(&large);
    debuggerHooks.programName = [] { return current->program.c_str(); };
    AddLineBreakpoint(large.source.c_str(), large.breakLine);
    RunOrContinue();
    // The source window of the stop position: the file is loaded, and drawing the stop
    // line and a window's height below it needs the scanner states up to there.
    auto start = std::chrono::steady_clock::now();
    auto text = std::make_unique<LoadedText>(large.source);
    bool loaded = text->loadFile(true);
    text->ensureLineStates(uint32_t(large.breakLine) + shownLines);
    sourceWindowTime += std::chrono::steady_clock::now() - start;
    KillProgram();
    return loaded;
}

void BM_RunToBreakpointInALargeSource(benchmark::State &state)
{
    pelix::test::TempDir dir;
    LargeProgram large = makeLargeProgram(dir.path());
    if (large.program.empty()) {
        state.SkipWithError("cannot compile the large program");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration pelixTime{}, rawTime{};
    sourceWindowTime = {};
    bool pelixFirst = true;   // alternate, so that neither side always follows the other
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            bool pelixSide = (side == 0) == pelixFirst;
            auto start = Clock::now();
            bool ran = pelixSide ? pelixRunToBreakpoint(large) : rawRunToBreakpoint(large);
            (pelixSide ? pelixTime : rawTime) += Clock::now() - start;
            if (!ran) {
                state.SkipWithError(pelixSide ? "PELIX did not reach the breakpoint" : "gdb did not reach the breakpoint");
                return;
            }
        }
        pelixFirst = !pelixFirst;
    }
    pelix::gdb::StopEngine();
    double pelixS = std::chrono::duration<double>(pelixTime).count() / double(state.iterations());
    double rawS = std::chrono::duration<double>(rawTime).count() / double(state.iterations());
    state.counters["pelix_s"] = pelixS;
    state.counters["raw_s"] = rawS;
    state.counters["ratio"] = pelixS / rawS;
    double sourceS = std::chrono::duration<double>(sourceWindowTime).count() / double(state.iterations());
    state.counters["source_window_s"] = sourceS;
    std::printf("run to a breakpoint in a %.1f MB source: PELIX %.3f s (of which loading and scanning the source "
                "%.1f ms), bare gdb %.3f s, ratio %.2f\n",
                double(sourceSize) / 1e6, pelixS, sourceS * 1e3, rawS, pelixS / rawS);
}

} // namespace

BENCHMARK(BM_RunToBreakpointInALargeSource)->Unit(benchmark::kMillisecond)->Iterations(6);
