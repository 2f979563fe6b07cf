#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "debugger/gdbbridge/engine.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace pelix::test;

class RunControl : public BridgeTest {};

TEST_F(RunControl, StepOverOnAFreshSessionStopsAtMain)
{
    useProgram("bridge_stepper");
    NextLine();
    const auto &e = hooks.events;
    int before = hooks.find("beforeRun");
    int suspend = hooks.find("suspendScreen", before);
    int resume = hooks.find("resumeScreen", suspend);
    int stop = hooks.find("stopPosition", resume);
    ASSERT_GE(before, 0);
    ASSERT_EQ(suspend, before + 1);
    ASSERT_GT(resume, suspend);
    ASSERT_EQ(stop, resume + 1);
    EXPECT_TRUE(hooks.lastStopFile.ends_with("stepper.c")) << hooks.lastStopFile;
    EXPECT_EQ(hooks.lastStopLine, 26);
    std::string source = sourceDir() + "/tests/debugger/gdbbridge/fixtures";
    EXPECT_EQ(std::filesystem::path(hooks.lastStopFullName), std::filesystem::path(source) / "stepper.c");
    // The fixtures are compiled in this test directory's build directory.
    EXPECT_EQ(hooks.lastStopDirectory, buildDir() + "/tests/debugger/gdbbridge");
    // The run's errors, then its output, then one refresh, and nothing after.
    ASSERT_EQ(int(e.size()), stop + 4);
    EXPECT_TRUE(e[size_t(stop + 1)].starts_with("output:"));
    EXPECT_NE(e[size_t(stop + 2)].find("Temporary breakpoint"), std::string::npos) << e[size_t(stop + 2)];
    EXPECT_EQ(e[size_t(stop + 3)], "refresh");
    EXPECT_EQ(hooks.refreshCount, 1);
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_EQ(uiSuspended, 0);
}

namespace {

const char *stepperSource = "stepper.c";
} // namespace

TEST_F(RunControl, StepNextInstructionsContinueAndExit)
{
    useProgram("bridge_stepper");
    NextLine();
    ASSERT_EQ(hooks.lastStopLine, 26);
    NextLine();
    EXPECT_EQ(hooks.lastStopLine, 27);
    RunToCursor(stepperSource, 30);
    EXPECT_EQ(hooks.lastStopLine, 30);
    StepLine();
    EXPECT_EQ(hooks.lastStopLine, 21);   // into add
    uint64_t before = GetStopAddress();
    StepInstruction();
    EXPECT_NE(GetStopAddress(), before);
    before = GetStopAddress();
    NextInstruction();
    EXPECT_NE(GetStopAddress(), before);

    AddLineBreakpoint(stepperSource, 33);
    hooks.clear();
    RunOrContinue();
    EXPECT_EQ(hooks.lastStopLine, 33);
    EXPECT_EQ(hooks.refreshCount, 1);
    hooks.clear();
    RunOrContinue();   // to the end: total + 1 + 5 - 17 = -4
    EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 252"});
    EXPECT_TRUE(hooks.named("stopPosition").empty());
    EXPECT_FALSE(IsProgramRunning());
    EXPECT_EQ(GetBreakpoint(0)->number, -1);
    EXPECT_EQ(uiSuspended, 0);
}

// Whether gdb died or was started anew, the new one has stopped nowhere yet: the
// disassembler must not mark the old stop, nor a session start from the old program.
TEST_F(RunControl, ANewGdbKeepsNothingOfTheOldOnesProgram)
{
    struct Way {
        const char *name;
        void (*replaceGdb)();
    } ways[] = {
        {"gdb killed", [] {
             kill(pelix::gdb::EnginePid(), SIGKILL);
             ExecuteGdbCommand("echo after\\n", 0);
         }},
        {"gdb restarted", [] {
             pelix::gdb::StopEngine();
             ASSERT_TRUE(InitGdbEngine()) << GdbEngineError();
         }},
    };
    for (const Way &way : ways) {
        useProgram("bridge_stepper");
        NextLine();
        ASSERT_TRUE(IsProgramRunning()) << way.name;
        ASSERT_NE(GetStopAddress(), 0u) << way.name;
        ASSERT_NE(LoadedProgramName(), nullptr) << way.name;
        way.replaceGdb();
        EXPECT_EQ(GetStopAddress(), 0u) << way.name;
        EXPECT_FALSE(IsProgramRunning()) << way.name;
        EXPECT_EQ(GetInferiorPid(), 0) << way.name;
        EXPECT_EQ(LoadedProgramName(), nullptr) << way.name;
        EXPECT_EQ(SessionCount(), 0) << way.name;
    }
}

TEST_F(RunControl, RunToCursorOnALineWithoutCodeKeepsTheUsersBreakpoints)
{
    useProgram("bridge_stepper");
    NextLine();
    int user = AddLineBreakpoint(stepperSource, 33);
    int userNumber = GetBreakpoint(user)->number;
    ASSERT_GT(userNumber, 0);
    hooks.clear();
    RunToCursor(stepperSource, 23);   // a blank line between functions
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{"showMessage 1"});
    EXPECT_TRUE(hooks.named("stopPosition").empty());
    std::string table = gdbBreakpointTable();
    EXPECT_EQ(table.find("del "), std::string::npos) << table;   // no temporary breakpoint left
    EXPECT_NE(table.find("stepper.c:33"), std::string::npos) << table;
    EXPECT_EQ(GetBreakpoint(user)->number, userNumber);

    // Unknown file: refused, and still nothing of the user's is touched.
    hooks.clear();
    RunToCursor("nosuchfile.c", 3);
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{"showMessage 1"});
    EXPECT_NE(gdbBreakpointTable().find("stepper.c:33"), std::string::npos);

    RunToCursor(stepperSource, 31);
    EXPECT_EQ(hooks.lastStopLine, 31);
    EXPECT_EQ(gdbBreakpointTable().find("del "), std::string::npos);
}

TEST_F(RunControl, RunToCursorOnAFreshSessionStartsTheProgram)
{
    useProgram("bridge_stepper");
    RunToCursor("/some/where/stepper.c", 33);
    EXPECT_EQ(hooks.lastStopLine, 33);
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_GE(hooks.find("beforeRun"), 0);
    EXPECT_EQ(uiSuspended, 0);
}

TEST_F(RunControl, KillAndResetEndTheProgramSilently)
{
    useProgram("bridge_stepper");
    NextLine();
    AddLineBreakpoint(stepperSource, 33);
    hooks.clear();
    KillProgram();
    EXPECT_GE(hooks.find("programKilled"), 0);
    EXPECT_TRUE(hooks.named("stopPosition").empty());
    EXPECT_FALSE(IsProgramRunning());
    EXPECT_EQ(GetInferiorPid(), 0);
    EXPECT_EQ(silentStop, 0);
    EXPECT_EQ(GetBreakpoint(0)->number, -1);
    EXPECT_EQ(hooks.refreshCount, 1);

    NextLine();   // a new run sets the breakpoint again
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_GT(GetBreakpoint(0)->number, 0);
    ResetProgram();
    EXPECT_FALSE(IsProgramRunning());
    EXPECT_EQ(GetBreakpoint(0)->number, -1);
    EXPECT_EQ(gdbBreakpointTable().find("stepper.c:33"), std::string::npos);
}

TEST_F(RunControl, MayRunHookCanForbidRunning)
{
    useProgram("bridge_stepper");
    hooks.mayRun = false;
    NextLine();
    RunOrContinue();
    RunToCursor(stepperSource, 30);
    EXPECT_TRUE(hooks.events.empty());
    EXPECT_FALSE(IsProgramRunning());
}

// A main function gdb does not know: a step says gdb's refusal and runs nothing, and a
// step once the name is right starts the program there.
TEST_F(RunControl, AStepWithAnUnknownMainFunctionTellsGdbsRefusalAndDoesNotRun)
{
    useProgram("bridge_stepper");
    hooks.mainFunction = "nosuchfunc";
    for (void (*step)() : {NextLine, StepLine}) {
        hooks.clear();
        step();
        EXPECT_EQ(hooks.named("showMessage"),
                  std::vector<std::string>{"showMessage 13 Function \"nosuchfunc\" not defined."});
        EXPECT_TRUE(hooks.named("programExited").empty());
        EXPECT_FALSE(IsProgramRunning());
        EXPECT_EQ(GetInferiorPid(), 0);
        EXPECT_EQ(uiSuspended, 0);
    }
    hooks.mainFunction = "add";
    NextLine();
    EXPECT_EQ(hooks.lastStopLine, 21);
}

TEST_F(RunControl, ExitStatus255ReachesTheExitHook)
{
    useProgram("bridge_exit255");
    RunOrContinue();
    EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 255"});
    EXPECT_TRUE(hooks.named("stopPosition").empty());
    EXPECT_FALSE(IsProgramRunning());
}

TEST_F(RunControl, ARunAfterTheProgramExecedAnotherRunsTheProgramAgain)
{
    useProgram("bridge_execs");
    RunOrContinue();
    ASSERT_EQ(hooks.named("programExited 0").size(), 1u);
    // gdb followed the exec; the program is its own again for every later run.
    for (int run = 0; run < 2; ++run) {
        hooks.clear();
        StepLine();
        EXPECT_TRUE(hooks.lastStopFile.ends_with("execs.c")) << run << ": " << hooks.lastStopFile;
        EXPECT_EQ(hooks.lastStopLine, 6) << run;
        RunOrContinue();
        EXPECT_EQ(hooks.named("programExited 0").size(), 1u) << run;
    }
}

TEST_F(RunControl, SegmentationFaultIsShownWithTheInterfaceTakenBack)
{
    useProgram("bridge_segv");
    RunOrContinue();
    int message = hooks.find("showMessage");
    ASSERT_GE(message, 1);
    EXPECT_EQ(hooks.events[size_t(message)], "showMessage 8 SIGSEGV, Segmentation fault");
    EXPECT_EQ(hooks.events[size_t(message - 1)], "resumeScreen");
    EXPECT_EQ(hooks.events[size_t(message + 1)], "suspendScreen");
    EXPECT_EQ(hooks.events[size_t(message + 2)], "resumeScreen");
    EXPECT_EQ(hooks.events[size_t(message + 3)], "stopPosition " + hooks.lastStopFile + " 4");
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_EQ(uiSuspended, 0);

    // Going on lets the signal end the program: reported as its end, with the display
    // restored as after a kill and no stop position.
    hooks.clear();
    RunOrContinue();
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{"showMessage 11 SIGSEGV, Segmentation fault"});
    EXPECT_GT(hooks.find("programKilled"), hooks.find("showMessage"));
    EXPECT_TRUE(hooks.named("stopPosition").empty());
    EXPECT_TRUE(hooks.named("programExited").empty());
    EXPECT_FALSE(IsProgramRunning());
    EXPECT_EQ(uiSuspended, 0);
}

TEST_F(RunControl, WithoutScreenSwapTheInterfaceStays)
{
    useProgram("bridge_stepper");
    screenSwap = 0;
    NextLine();
    EXPECT_TRUE(hooks.named("suspendScreen").empty());
    EXPECT_TRUE(hooks.named("resumeScreen").empty());
    EXPECT_EQ(hooks.lastStopLine, 26);
}

// A run gives gdb only what changed since the last one: the settings of a session start,
// the program's arguments and the line checks of breakpoints are sent again only when
// they changed or a new gdb runs.
TEST_F(RunControl, ARunResendsOnlyWhatChanged)
{
    TempDir dir;
    std::string log = dir.path() + "/to-gdb.log";
    std::string wrapper = dir.write("gdb", "#!/bin/sh\ntee -a '" + log + "' | exec gdb \"$@\"\n");
    chmod(wrapper.c_str(), 0755);
    pelix::gdb::StopEngine();
    setenv("PELIX_GDB", wrapper.c_str(), 1);
    bool started = InitGdbEngine();
    unsetenv("PELIX_GDB");
    ASSERT_TRUE(started) << GdbEngineError();
    // What gdb was sent since the last call.
    size_t seen = 0;
    auto sentSince = [&] {
        std::string all = readTextFile(log);
        std::string fresh = all.substr(std::min(seen, all.size()));
        seen = all.size();
        return fresh;
    };
    auto sentAny = [](const std::string &sent, const char *command) {
        return sent.find(std::string("console \"") + command) != std::string::npos;
    };

    useProgram("bridge_stepper");
    AddLineBreakpoint("stepper.c", 34);
    RunOrContinue();
    ASSERT_EQ(hooks.lastStopLine, 34);
    std::string first = sentSince();
    for (const char *command : {"set unwindonsignal", "cd ", "set args"})
        EXPECT_TRUE(sentAny(first, command)) << command << "\n" << first;
    // gdb placed it on the line asked for: that line has code, nothing to ask.
    EXPECT_FALSE(sentAny(first, "info line")) << first;

    ResetProgram();
    sentSince();
    RunOrContinue();
    ASSERT_EQ(hooks.lastStopLine, 34);
    std::string second = sentSince();
    EXPECT_TRUE(sentAny(second, "break stepper.c:34")) << second;
    for (const char *command : {"set unwindonsignal", "cd ", "set args", "info line", "file "})
        EXPECT_FALSE(sentAny(second, command)) << command << "\n" << second;

    ResetProgram();
    hooks.arguments = {"x"};
    RunOrContinue();
    std::string third = sentSince();
    EXPECT_TRUE(sentAny(third, "set args 'x'")) << third;
    EXPECT_FALSE(sentAny(third, "cd ")) << third;
}

// After gdb was lost while the program stood still, the very next step tells so, starts
// a new gdb and runs the program anew to main (it does not fail once first).
TEST_F(RunControl, AfterALostGdbTheFirstStepStartsANewOneAndRuns)
{
    useProgram("bridge_stepper");
    NextLine();
    ASSERT_TRUE(IsProgramRunning());
    const int mainLine = hooks.lastStopLine;
    NextLine();
    ASSERT_NE(hooks.lastStopLine, mainLine);
    pid_t first = pelix::gdb::EnginePid();
    kill(first, SIGKILL);
    siginfo_t ended {};
    ASSERT_EQ(waitid(P_PID, id_t(first), &ended, WEXITED | WNOWAIT), 0);   // dead, not yet reaped
    hooks.clear();
    NextLine();
    auto messages = hooks.named("showMessage 9");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("killed by signal 9"), std::string::npos) << messages[0];
    EXPECT_NE(pelix::gdb::EnginePid(), first);
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_EQ(hooks.lastStopLine, mainLine);
}

// A reset after gdb was lost only tells so: no kill goes to the new gdb, which never had
// the program.
TEST_F(RunControl, AResetAfterALostGdbSendsNoKill)
{
    useProgram("bridge_stepper");
    NextLine();
    ASSERT_TRUE(IsProgramRunning());
    pid_t first = pelix::gdb::EnginePid();
    kill(first, SIGKILL);
    siginfo_t ended {};
    ASSERT_EQ(waitid(P_PID, id_t(first), &ended, WEXITED | WNOWAIT), 0);
    hooks.clear();
    ResetProgram();
    EXPECT_EQ(hooks.named("showMessage 9").size(), 1u);
    EXPECT_TRUE(hooks.named("programKilled").empty());
    EXPECT_FALSE(LastGdbCommandFailed()) << gdbErrorText;
    EXPECT_FALSE(IsProgramRunning());
}
