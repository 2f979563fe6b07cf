// The function list with a regular expression, while the program runs: the bridge's
// ListFunctions (gdb's query, the reply read, every record split and sorted) against
// gdb's own filtered query, `info functions REGEX`, sent bare to a second gdb on the same
// program, interleaved in one run; beside them the bare MI query the bridge sends
// (`-symbol-info-functions --name`), which is gdb's share of the bridge's time. The first
// (cold) query of each gdb, which reads the symbol tables in, is timed apart. The program is generated with 20,000 functions; to
// measure another one, name it (it is run to main), for example
//   PELIX_BENCH_FUNCTIONS_PROGRAM=/path/prog PELIX_BENCH_FUNCTIONS_REGEX='^sqlite3Btree'
// in the environment of build/bench/pelix_bench --benchmark_filter=FunctionList
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/raw_gdb.h"
#include "debugger/gdbbridge/bridge.h"
#include "debugger/gdbbridge/function_regex.h"
#include "debugger/gdbbridge/mi_record.h"
#include "tests/harness/fixtures.h"

namespace {

constexpr int generatedFunctions = 20000;

// 20,000 small functions in one file, half of them file-local, some returning pointers.
std::string makeManyFunctions(const std::string &dir)
{
    std::string source = dir + "/many.c";
    std::string program = dir + "/many";
    std::ofstream out(source);
    for (int n = 0; n < generatedFunctions; ++n) {
        if (n % 2)
            out << "static int local_" << n << "(int value)\n{\n    return value + " << n << ";\n}\n";
        else
            out << "const char *entry_" << n << "(const char *text, long count)\n{\n    return text + count % " << n + 1
                << ";\n}\n";
    }
    out << "int main(void)\n{\n    return local_1(0) + (entry_0(\"\", 0) != 0);\n}\n";
    out.close();
    int status = 0;
    pelix::test::runCommand("gcc -g -O0 -o '" + program + "' '" + source + "' 2>&1", &status);
    return status == 0 ? program : std::string();
}

std::string programPath;

void BM_FunctionListVersusGdbInfoFunctions(benchmark::State &state)
{
    pelix::test::TempDir dir;
    const char *givenProgram = std::getenv("PELIX_BENCH_FUNCTIONS_PROGRAM");
    const char *givenRegex = std::getenv("PELIX_BENCH_FUNCTIONS_REGEX");
    programPath = givenProgram ? givenProgram : makeManyFunctions(dir.path());
    // About a tenth of the generated functions match.
    std::string regex = givenRegex ? givenRegex : "^local_1";
    pelix::bench::RawGdb raw;
    if (programPath.empty() || !InitGdbEngine() || !raw.start(programPath)) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    debuggerHooks.programName = [] { return programPath.c_str(); };
    NextLine();   // starts the program and stops at main
    std::string basic;
    pelix::gdb::ClassicToBasicRegex(regex, basic);
    std::string infoFunctions = "-interpreter-exec console " + pelix::gdb::QuoteCString("info functions " + basic);
    std::string miQuery = "-symbol-info-functions --name " + pelix::gdb::QuoteCString(basic);

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); };
    FunctionInfo *list = nullptr;
    int count = 0;
    auto start = Clock::now();
    ListFunctions(regex.c_str(), &list, &count);
    double coldBridgeMs = ms(Clock::now() - start);
    start = Clock::now();
    raw.send(infoFunctions, "^done");
    double coldRawMs = ms(Clock::now() - start);

    Clock::duration bridgeTime{}, rawTime{}, miTime{};
    bool bridgeFirst = true;   // alternate, so that neither side always follows the other
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            start = Clock::now();
            if ((side == 0) == bridgeFirst) {
                ListFunctions(regex.c_str(), &list, &count);
                bridgeTime += Clock::now() - start;
            } else {
                raw.send(infoFunctions, "^done");
                rawTime += Clock::now() - start;
                start = Clock::now();
                raw.send(miQuery, "^done");
                miTime += Clock::now() - start;
            }
        }
        bridgeFirst = !bridgeFirst;
    }
    KillProgram();
    double bridgeMs = ms(bridgeTime) / double(state.iterations());
    double rawMs = ms(rawTime) / double(state.iterations());
    double miMs = ms(miTime) / double(state.iterations());
    state.counters["functions"] = count;
    state.counters["pelix_ms"] = bridgeMs;
    state.counters["gdb_ms"] = rawMs;
    state.counters["gdb_mi_ms"] = miMs;
    state.counters["ratio"] = bridgeMs / rawMs;
    state.counters["cold_pelix_ms"] = coldBridgeMs;
    state.counters["cold_gdb_ms"] = coldRawMs;
    std::printf("function list /%s/ (%d functions): PELIX %.1f ms, gdb's info functions %.1f ms, ratio %.2f; "
                "gdb's bare MI query %.1f ms; first query PELIX %.0f ms, gdb %.0f ms\n",
                regex.c_str(), count, bridgeMs, rawMs, bridgeMs / rawMs, miMs, coldBridgeMs, coldRawMs);
}

} // namespace

BENCHMARK(BM_FunctionListVersusGdbInfoFunctions)->Unit(benchmark::kMillisecond)->Iterations(10);
