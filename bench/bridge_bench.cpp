#include "debugger/gdbbridge/bridge.h"
#include "debugger/gdbbridge/engine_process.h"
#include "debugger/gdbbridge/mi_record.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// A step over through the whole bridge (hooks, capture, completion rules) against a bare
// "-exec-next" round trip to a second gdb on the same program, interleaved in one run.

namespace {

const char *loopSource = R"(
int main(void)
{
    volatile long i;
    long sum = 0;
    for (i = 0;; i++) {
        sum += i;
        sum ^= i;
    }
}
)";

std::string programPath;
const char *benchProgramName() { return programPath.c_str(); }

// A gdb driven with nothing but MI lines.
class RawGdb {
public:
    bool start(const std::string &program)
    {
        std::string error;
        if (!process_.start(pelix::gdb::EnginePath(), error))
            return false;
        waitFor("(gdb)");
        send("-file-exec-and-symbols " + program, "^done");
        send("-break-insert main", "^done");
        send("-exec-run", "*stopped");
        return true;
    }
    void next() { send("-exec-next", "*stopped"); }

private:
    void send(const std::string &command, const char *until)
    {
        process_.writeLine(command);
        waitFor(until);
        waitFor("(gdb)");
    }
    void waitFor(const char *start)
    {
        for (;;) {
            size_t end;
            while ((end = lines_.find('\n')) != std::string::npos) {
                std::string line = lines_.substr(0, end);
                lines_.erase(0, end + 1);
                if (line.starts_with(start))
                    return;
            }
            pelix::gdb::EngineProcess::Input input;
            if (!process_.wait(10000, {}, input) || input.timedOut)
                return;
            lines_ += input.lines;
        }
    }
    pelix::gdb::EngineProcess process_;
    std::string lines_;
};

} // namespace

static void BM_StepOverThroughBridgeVersusRawNext(benchmark::State &state)
{
    pelix::test::TempDir dir;
    std::string source = dir.write("loop.c", loopSource);
    programPath = dir.path() + "/loop";
    int status = 0;
    pelix::test::runCommand("gcc -g -O0 -no-pie -o " + programPath + " " + source, &status);
    RawGdb raw;
    if (status != 0 || !InitGdbEngine() || !raw.start(programPath)) {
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
