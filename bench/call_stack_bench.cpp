#include "debugger/gdbbridge/bridge.h"
#include "debugger/views/call_stack_window.h"
#include "tests/harness/fixtures.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

// A step over with the call stack window open, ten frames deep against a thousand
// frames deep, in one run of the program: it alternates between a loop at the bottom of
// a shallow and of a deep recursion. The window's refresh must not cost more the deeper
// the stack is. Run alone: build/bench/pelix_bench --benchmark_filter=CallStack

namespace {

const char *recursionSource = R"(volatile long counter;

void spin(int depth, int target, int steps)
{
    if (depth < target) {
        spin(depth + 1, target, steps);
        return;
    }
    for (int i = 0; i < steps; i++)
        counter++;
}

int main(void)
{
    for (;;) {
        spin(1, 10, 1000);
        spin(1, 1000, 1000);
    }
}
)";
constexpr int loopLine = 10;
constexpr int stepsPerBlock = 20;

std::string programPath;
const char *benchProgramName() { return programPath.c_str(); }

TCallStackViewer *openViewer = nullptr;
void refreshCallStack() { openViewer->update(); }

// Continues to the loop of the recursion `target` frames deep; false when it is not there.
bool continueToLoopAt(int target)
{
    std::string condition = "target == " + std::to_string(target);
    char file[] = "recursion.c";
    BreakpointRecord stop = {bfEnabled | bfFileLine | bfCondition, -1, 0, file, condition.data(), nullptr, 0, loopLine};
    AddBreakpoint(&stop);
    RunOrContinue();
    DeleteBreakpoint(GetBreakpointCount() - 1);
    const char *depth = EvaluateExpression("depth");
    return depth && std::stoi(depth) == target;
}

std::chrono::steady_clock::duration timeSteps(int count)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        NextLine();
    return std::chrono::steady_clock::now() - start;
}

} // namespace

static void BM_CallStackWindowStepDeepVersusShallow(benchmark::State &state)
{
    pelix::test::TempDir dir;
    std::string source = dir.write("recursion.c", recursionSource);
    programPath = dir.path() + "/recursion";
    int status = 0;
    pelix::test::runCommand("gcc -g -O0 -o " + programPath + " " + source, &status);
    if (status != 0 || !InitGdbEngine()) {
        state.SkipWithError("cannot compile the program or start gdb");
        return;
    }
    debuggerHooks.programName = benchProgramName;
    TCallStackViewer viewer(TRect(0, 0, 78, 5), 1, nullptr);
    openViewer = &viewer;
    refreshViewsHook = refreshCallStack;

    std::chrono::steady_clock::duration shallow {}, deep {};
    for (auto _ : state) {
        if (!continueToLoopAt(10)) {
            state.SkipWithError("the program did not stop in the shallow loop");
            break;
        }
        shallow += timeSteps(stepsPerBlock);
        if (!continueToLoopAt(1000)) {
            state.SkipWithError("the program did not stop in the deep loop");
            break;
        }
        deep += timeSteps(stepsPerBlock);
    }
    double steps = double(state.iterations()) * stepsPerBlock;
    double shallowMs = std::chrono::duration<double, std::milli>(shallow).count() / steps;
    double deepMs = std::chrono::duration<double, std::milli>(deep).count() / steps;
    state.counters["depth10_ms"] = shallowMs;
    state.counters["depth1000_ms"] = deepMs;
    state.counters["ratio"] = deepMs / shallowMs;
    KillProgram();
    refreshViewsHook = nullptr;
    openViewer = nullptr;
}
BENCHMARK(BM_CallStackWindowStepDeepVersusShallow)->Unit(benchmark::kMillisecond)->Iterations(10);
