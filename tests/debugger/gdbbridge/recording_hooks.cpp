/*
 * Turns every debugger hook call into a text event on the RecordingHooks that `recording` points
 * at, so tests can check which calls came and in what order without a screen. BridgeTest::SetUp
 * points `recording` at the fixture's own hooks, installs the recording table and a refresh hook,
 * starts a fresh gdb with RunWatchdog polling runs, and empties the breakpoint table; TearDown
 * stops gdb and puts the defaults back. Every lambda in the table dereferences `recording`, so a
 * hook that fires while it is null would crash.
 */
#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "debugger/gdbbridge/engine.h"
#include "tests/harness/fixtures.h"

#include <chrono>
#include <csignal>
#include <cstdarg>

namespace pelix::test {

RecordingHooks *recording = nullptr;

std::vector<std::string> RecordingHooks::named(const std::string &prefix) const
{
    std::vector<std::string> found;
    for (const auto &event : events)
        if (event.starts_with(prefix))
            found.push_back(event);
    return found;
}

// Returns an index rather than a bool so tests can compare positions, e.g. that resumeScreen came
// before showMessage.
int RecordingHooks::find(const std::string &prefix, int from) const
{
    for (int i = from; i < int(events.size()); ++i)
        if (events[size_t(i)].starts_with(prefix))
            return i;
    return -1;
}

std::string gdbBreakpointTable()
{
    std::string text;
    pelix::gdb::QueryConsole("info breakpoints", &text);
    return text;
}

int RunWatchdog()
{
    // Starts at ~0ul so that the first call normally sees a changed count and starts timing.
    static unsigned long command = ~0ul;
    static std::chrono::steady_clock::time_point started;
    auto now = std::chrono::steady_clock::now();
    // The 30-second clock restarts whenever gdb has been sent another command, so only a single
    // command that runs too long is killed.
    if (GdbCommandCount() != command) {
        command = GdbCommandCount();
        started = now;
    } else if (now - started > std::chrono::seconds(30) && GetInferiorPid() > 0) {
        ADD_FAILURE() << "the program did not stop; killed";
        kill(GetInferiorPid(), SIGKILL);
        // Restarting the clock after a kill means a second SIGKILL is sent only after another 30
        // seconds without a new command.
        started = now;
    }
    return 1000;
}

namespace {

void note(const std::string &event) { recording->events.push_back(event); }

void showMessage(int code, ...)
{
    std::string event = "showMessage " + std::to_string(code);
    va_list args;
    va_start(args, code);
    if (code == msgSignalReceived || code == msgEngineEnded || code == msgProgramNotStarted
        || code == msgProgramTerminated || code == msgMainFunctionNotFound)
        event += std::string(" ") + va_arg(args, const char *);
    else if (code == msgBreakpointInvalid || code == msgConditionRefused || code == msgBreakpointNotFound)
        event += " line " + std::to_string(va_arg(args, BreakpointRecord *)->line);
    if (code == msgConditionRefused || code == msgBreakpointNotFound)
        event += std::string(": ") + va_arg(args, const char *);
    va_end(args);
    note(event);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wmissing-field-initializers"
// With missing field initializers turned into an error, every hook in DebuggerHooks has to be
// given here.
const DebuggerHooks recordingTable = {
    .mainFunctionName = [] { return recording->mainFunction.c_str(); },
    .programKilled = [] { note("programKilled"); },
    .programExited = [](int code) { note("programExited " + std::to_string(code)); },
    .beforeRun = [] { note("beforeRun"); },
    .showMessage = showMessage,
    .suspendScreen = [] { note("suspendScreen"); },
    .gdbOutput = [](const char *text) { note(std::string("output:") + text); },
    .gdbOutputWindow = [] { note("gdbOutputWindow"); },
    .sourceDirectories = [](int *count) -> char ** { *count = 0; return nullptr; },
    .programArguments = [](int *count) -> char ** {
        // Static so the returned array outlives the call; it holds pointers into
        // recording->arguments, which stay valid only until the next call or until those strings
        // change.
        static std::vector<char *> pointers;
        pointers.clear();
        for (auto &argument : recording->arguments)
            pointers.push_back(argument.data());
        *count = int(pointers.size());
        // No arguments yields a null array and a count of 0.
        return pointers.empty() ? nullptr : pointers.data();
    },
    .programName = [] { return recording->programName.empty() ? nullptr : recording->programName.c_str(); },
    .mayRun = [] { return recording->mayRun ? 1 : 0; },
    .resumeScreen = [] { note("resumeScreen"); },
    .stopPosition = [](const char *file, int line, const char *directory, const char *fullName) {
        recording->lastStopFile = file ? file : "";
        recording->lastStopLine = line;
        recording->lastStopDirectory = directory ? directory : "";
        recording->lastStopFullName = fullName ? fullName : "";
        note("stopPosition " + recording->lastStopFile + " " + std::to_string(line));
    },
};
#pragma GCC diagnostic pop

} // namespace

void BridgeTest::SetUp()
{
    recording = &hooks;
    debuggerHooks = recordingTable;
    refreshViewsHook = [] {
        ++recording->refreshCount;
        note("refresh");
    };
    // Stopping the engine first gives each test a new gdb, so nothing from an earlier test's
    // session carries over.
    pelix::gdb::StopEngine();
    verboseGdb = 0;
    SetProgramRunsHook(RunWatchdog, {});
    screenSwap = 1;
    uiSuspended = 0;
    ASSERT_TRUE(InitGdbEngine()) << GdbEngineError();
    // The new gdb holds none of an earlier test's breakpoints, so emptying the table
    // sends nothing whose answer the test would see.
    while (GetBreakpointCount() > 0)
        DeleteBreakpoint(0);
}

void BridgeTest::TearDown()
{
    pelix::gdb::StopEngine();
    // Resets the limits, wait hook and ending flag that individual tests may have set, so they
    // cannot leak into the next test.
    pelix::gdb::SetEngineLimits({});
    pelix::gdb::SetEngineWaitHook({});
    pelix::gdb::SetEngineEnding(false);
    SetProgramRunsHook(nullptr, {});
    debuggerHooks = DefaultDebuggerHooks();
    refreshViewsHook = nullptr;
    recording = nullptr;
}

void BridgeTest::useProgram(const std::string &fixture) { hooks.programName = fixturePath(fixture); }

} // namespace pelix::test
