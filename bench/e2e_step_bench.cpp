#include "bench/bench_stats.h"
#include "bench/raw_gdb.h"
#include "bench/tmux_control.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <unistd.h>

// Step over in the real pelix under tmux, from the F8 key to the last byte of the new
// screen, against its peers and floors in the same run, interleaved step by step:
// gdb's own text interface (its single-key mode, 'n'), cgdb when it is installed, a raw
// "-exec-next" round trip to a second gdb on the same program, and a key echoed by a
// program in raw mode under tmux (the part of the key to last byte time that is tmux's
// own round trip). The ratios are paired: the median of each step's PELIX time over the
// peer's (or over raw + echo) in the same round. The bytes one step writes are set
// against what gdb's text interface writes for it.

namespace {

using namespace std::chrono_literals;
using pelix::bench::TmuxControl;

constexpr auto settleQuiet = 400ms;
constexpr auto stepQuiet = 150ms;
constexpr auto startLimit = 30s;

double microseconds(TmuxControl::Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

TmuxControl::Update pressAndRead(TmuxControl &terminal, const std::string &key, std::chrono::milliseconds quiet)
{
    auto sentAt = TmuxControl::Clock::now();
    terminal.sendKeys(key);
    return terminal.readUntilQuiet(quiet, startLimit, sentAt);
}

void settle(TmuxControl &terminal) { terminal.readUntilQuiet(settleQuiet, startLimit, TmuxControl::Clock::now()); }

bool installed(const std::string &program)
{
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// The median of ours[i] / theirs[i].
double pairedRatio(const std::vector<double> &ours, const std::vector<double> &theirs)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
        if (theirs[i] > 0)
            ratios.push_back(ours[i] / theirs[i]);
    return pelix::bench::median(ratios);
}

} // namespace

static void BM_EndToEndStepOver(benchmark::State &state)
{
    const int columns = int(state.range(0)), rows = int(state.range(1));
    pelix::test::TempDir dir;
    std::string program = dir.path() + "/loop";
    pelix::bench::RawGdb raw;
    if (!pelix::bench::compileProgram(dir.write("loop.c", pelix::bench::loopSource), program) || !raw.start(program)) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    TmuxControl pelix(pelix::test::buildDir() + "/pelix ./loop", columns, rows, dir.path());
    TmuxControl tui("gdb -q -nx -tui ./loop", columns, rows, dir.path());
    TmuxControl echo("stty raw -echo; exec cat", columns, rows, dir.path());
    std::unique_ptr<TmuxControl> cgdb;
    if (installed("cgdb"))
        cgdb = std::make_unique<TmuxControl>("cgdb -q -nx ./loop", columns, rows, dir.path());
    settle(pelix);
    settle(tui);
    settle(echo);
    pressAndRead(pelix, "F8", settleQuiet);   // starts the program, stops in main
    for (TmuxControl *gdbWindow : {&tui, cgdb.get()}) {
        if (!gdbWindow)
            continue;
        settle(*gdbWindow);
        gdbWindow->sendKeys("break main", true);
        pressAndRead(*gdbWindow, "Enter", settleQuiet);
        gdbWindow->sendKeys("run", true);
        pressAndRead(*gdbWindow, "Enter", settleQuiet);
    }
    pressAndRead(tui, "C-x", 50ms);
    pressAndRead(tui, "s", settleQuiet);      // single-key mode: 'n' steps over
    if (cgdb)
        cgdb->sendKeys("next", true);         // each step: Enter repeats it

    std::vector<double> pelixTimes, tuiTimes, cgdbTimes, rawTimes, echoTimes, rawEchoTimes;
    std::vector<double> pelixBytes, tuiBytes;
    for (auto _ : state) {
        TmuxControl::Update step = pressAndRead(pelix, "F8", stepQuiet);
        auto t0 = TmuxControl::Clock::now();
        raw.next();
        auto t1 = TmuxControl::Clock::now();
        TmuxControl::Update tuiStep = pressAndRead(tui, "n", stepQuiet);
        TmuxControl::Update echoed = pressAndRead(echo, "n", stepQuiet);
        std::optional<TmuxControl::Update> cgdbStep;
        if (cgdb)
            cgdbStep = pressAndRead(*cgdb, "Enter", stepQuiet);
        if (step.bytes == 0 || tuiStep.bytes == 0 || echoed.bytes == 0 || (cgdbStep && cgdbStep->bytes == 0)) {
            state.SkipWithError("a step showed nothing");
            return;
        }
        pelixTimes.push_back(double(step.elapsed.count()));
        tuiTimes.push_back(double(tuiStep.elapsed.count()));
        rawTimes.push_back(microseconds(t1 - t0));
        echoTimes.push_back(double(echoed.elapsed.count()));
        rawEchoTimes.push_back(rawTimes.back() + echoTimes.back());
        if (cgdbStep)
            cgdbTimes.push_back(double(cgdbStep->elapsed.count()));
        pelixBytes.push_back(double(step.bytes));
        tuiBytes.push_back(double(tuiStep.bytes));
    }
    pelix::bench::reportAgainstFloor(state, pelixTimes, rawTimes);
    double ours = pelix::bench::median(pelixBytes), theirs = pelix::bench::median(tuiBytes);
    state.counters["pelix_bytes"] = ours;
    state.counters["tui_bytes"] = theirs;
    state.counters["bytes_ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["tmux_echo"] = pelix::bench::median(echoTimes);
    state.counters["tui"] = pelix::bench::median(tuiTimes);
    state.counters["pelix_over_tui"] = pairedRatio(pelixTimes, tuiTimes);
    state.counters["raw_echo"] = pelix::bench::median(rawEchoTimes);
    state.counters["pelix_over_raw_echo"] = pairedRatio(pelixTimes, rawEchoTimes);
    if (!cgdbTimes.empty()) {
        state.counters["cgdb"] = pelix::bench::median(cgdbTimes);
        state.counters["pelix_over_cgdb"] = pairedRatio(pelixTimes, cgdbTimes);
    }
}
// 200 steps a size, or $PELIX_BENCH_STEPS.
static const int stepCount = [] {
    const char *given = getenv("PELIX_BENCH_STEPS");
    int count = given ? atoi(given) : 0;
    return count > 0 ? count : 200;
}();
BENCHMARK(BM_EndToEndStepOver)->Args({80, 25})->Args({200, 60})->Iterations(stepCount)->Unit(benchmark::kMillisecond);
