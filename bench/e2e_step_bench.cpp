#include "bench/bench_stats.h"
#include "bench/raw_gdb.h"
#include "bench/tmux_control.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>

// Step over in the real pelix under tmux, from the F8 key to the last byte of the new
// screen, against a raw "-exec-next" round trip to a second gdb on the same program;
// and the bytes one step writes against what gdb's own text interface writes for it
// (its single-key mode, 'n'). All three run side by side, interleaved step by step,
// with a fourth: a key echoed by a program in raw mode under tmux, the part of the key
// to last byte time that is tmux's own round trip.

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
    settle(pelix);
    settle(tui);
    settle(echo);
    pressAndRead(pelix, "F8", settleQuiet);   // starts the program, stops in main
    tui.sendKeys("break main", true);
    pressAndRead(tui, "Enter", settleQuiet);
    tui.sendKeys("run", true);
    pressAndRead(tui, "Enter", settleQuiet);
    pressAndRead(tui, "C-x", 50ms);
    pressAndRead(tui, "s", settleQuiet);      // single-key mode: 'n' steps over

    std::vector<double> pelixTimes, rawTimes, pelixBytes, tuiBytes, echoTimes;
    for (auto _ : state) {
        TmuxControl::Update step = pressAndRead(pelix, "F8", stepQuiet);
        auto t0 = TmuxControl::Clock::now();
        raw.next();
        auto t1 = TmuxControl::Clock::now();
        TmuxControl::Update tuiStep = pressAndRead(tui, "n", stepQuiet);
        TmuxControl::Update echoed = pressAndRead(echo, "n", stepQuiet);
        if (step.bytes == 0 || tuiStep.bytes == 0 || echoed.bytes == 0) {
            state.SkipWithError("a step showed nothing");
            return;
        }
        pelixTimes.push_back(double(step.elapsed.count()));
        rawTimes.push_back(microseconds(t1 - t0));
        pelixBytes.push_back(double(step.bytes));
        tuiBytes.push_back(double(tuiStep.bytes));
        echoTimes.push_back(double(echoed.elapsed.count()));
    }
    pelix::bench::reportAgainstFloor(state, pelixTimes, rawTimes);
    double ours = pelix::bench::median(pelixBytes), theirs = pelix::bench::median(tuiBytes);
    state.counters["pelix_bytes"] = ours;
    state.counters["tui_bytes"] = theirs;
    state.counters["bytes_ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["tmux_echo"] = pelix::bench::median(echoTimes);
}
BENCHMARK(BM_EndToEndStepOver)->Args({80, 25})->Args({200, 60})->Iterations(25)->Unit(benchmark::kMillisecond);
