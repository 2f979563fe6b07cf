#include "tests/debugger/gdbbridge/recording_hooks.h"
#include "tests/harness/gdb_abilities.h"

#include "debugger/gdbbridge/engine.h"

#include <cstdlib>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace pelix::test;

namespace {

// A relay as the front-end runs it: collects the program's output and answers it.
struct Relay {
    std::string output;
    // When the first text has arrived, the second is typed (each pair once, in order).
    std::vector<std::pair<std::string, std::string>> answers;
    int calls = 0;
    std::string refusal;   // what a command sent while the program runs got
};
Relay *relay = nullptr;

int relayOnce()
{
    int due = RunWatchdog();
    if (relay->calls++ == 0) {
        ExecuteGdbCommand("info registers rip", 0);
        relay->refusal = gdbErrorText;
    }
    relay->output += TakeProgramOutput();
    auto &answers = relay->answers;
    if (!answers.empty() && relay->output.find(answers.front().first) != std::string::npos) {
        ForwardKeysToProgram(answers.front().second.data(), answers.front().second.size());
        answers.erase(answers.begin());
    }
    return due;
}

class ProgramTerminal : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        relay = &state;
        SetProgramRunsHook(relayOnce, {});
        TakeProgramOutput();
    }
    void TearDown() override
    {
        relay = nullptr;
        BridgeTest::TearDown();
    }
    Relay state;
};

} // namespace

TEST_F(ProgramTerminal, ProgramReadsWhatIsTypedAndItsOutputArrives)
{
    useProgram("bridge_echo");
    hooks.arguments = {"two words", "quote\"inside", "back\\slash"};
    state.answers = {{"ready", "hello there\n"}};
    RunOrContinue();
    state.output += TakeProgramOutput();
    EXPECT_NE(state.output.find("arg1=[two words]"), std::string::npos) << state.output;
    EXPECT_NE(state.output.find("arg2=[quote\"inside]"), std::string::npos) << state.output;
    EXPECT_NE(state.output.find("arg3=[back\\slash]"), std::string::npos) << state.output;
    EXPECT_NE(state.output.find("got: hello there"), std::string::npos) << state.output;
    EXPECT_EQ(hooks.named("programExited"), std::vector<std::string>{"programExited 0"});
    EXPECT_GT(state.calls, 0);
    // gdb is never sent a command while the program runs.
    EXPECT_NE(state.refusal.find("The program is running"), std::string::npos) << state.refusal;
}

TEST_F(ProgramTerminal, CtrlCStopsALoopingProgramWithSigint)
{
    useProgram("bridge_echo");
    hooks.arguments = {"loop"};
    state.answers = {{"ready", "go\n"}, {"got: go", "\003"}};
    RunOrContinue();   // the loop never ends by itself: only the Ctrl+C stops it
    EXPECT_EQ(hooks.named("showMessage"), std::vector<std::string>{"showMessage 8 SIGINT, Interrupt"});
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_EQ(hooks.named("stopPosition").size(), 1u);
    EXPECT_EQ(uiSuspended, 0);
}

TEST_F(ProgramTerminal, EachRunStartsWithTheTerminalModesOfTheFirst)
{
    useProgram("bridge_echo");
    hooks.arguments = {"echo-off"};
    for (int run = 0; run < 2; ++run) {
        state.output.clear();
        RunOrContinue();
        state.output += TakeProgramOutput();
        EXPECT_NE(state.output.find("echo=[on]"), std::string::npos) << "run " << run << ": " << state.output;
    }
}

TEST_F(ProgramTerminal, OutputWrittenWhileStoppedIsKeptUntilTaken)
{
    useProgram("bridge_stepper");
    AddLineBreakpoint("stepper.c", 34);
    SetProgramRunsHook(RunWatchdog, {});   // nobody relays: the output stays kept
    RunOrContinue();
    ASSERT_EQ(hooks.lastStopLine, 34);
    std::string kept = TakeProgramOutput();
    EXPECT_NE(kept.find("total=7 done"), std::string::npos) << kept;
    EXPECT_EQ(TakeProgramOutput(), "");
}

TEST_F(ProgramTerminal, GdbSpeaksUntranslatedButTheProgramGetsTheUsersLanguage)
{
    pelix::gdb::StopEngine();
    setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
    setenv("LANGUAGE", "de", 1);
    bool started = InitGdbEngine();
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    ASSERT_TRUE(started) << GdbEngineError();
    ExecuteGdbCommand("shell echo \"gdb=[$LC_MESSAGES] [$LANGUAGE]\"", 0);
    EXPECT_NE(std::string(gdbOutputText).find("gdb=[C] []"), std::string::npos) << gdbOutputText;

    useProgram("bridge_echo");
    state.answers = {{"ready", "\n"}};
    RunOrContinue();
    state.output += TakeProgramOutput();
    EXPECT_NE(state.output.find("lc=[de_DE.UTF-8] language=[de]"), std::string::npos) << state.output;
}

TEST_F(ProgramTerminal, TakesTheSizeOfTheRealTerminal)
{
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    winsize size = {33, 101, 0, 0};
    ioctl(slave, TIOCSWINSZ, &size);
    CopyTerminalSize(slave);
    winsize copied {};
    ioctl(ProgramTerminalFd(), TIOCGWINSZ, &copied);
    EXPECT_EQ(copied.ws_row, 33);
    EXPECT_EQ(copied.ws_col, 101);
    close(master);
    close(slave);
}

// A function of the program called from an expression runs the program as a run does:
// the relay hands it the keys, Ctrl+C interrupts it (gdb unwinds the call) and gdb may
// stay silent for as long as the program runs.
TEST_F(ProgramTerminal, AFunctionCalledFromAnExpressionRunsLikeARun)
{
    PELIX_SKIP_UNLESS_GDB_CAN_CALL_FUNCTIONS();
    struct Case {
        const char *expression;
        std::string typed;            // typed as soon as the program runs
        const char *value;            // null: no value
        const char *why;              // what the evaluation says of the call
    };
    // The signal Ctrl+C makes is the call's: told with the evaluation, not in a box.
    const Case cases[] = {
        {"read_key()", "A\n", "65", ""},
        {"pause_for(2)", "", "2", ""},
        {"pause_for(60)", "\003", nullptr, "Program received signal SIGINT, Interrupt."},
    };
    pelix::gdb::SetEngineLimits({.silentMs = 1000});
    useProgram("bridge_calls");
    NextLine();
    ASSERT_EQ(hooks.lastStopLine, 19);
    std::string pcInMain = EvaluateExpression("$pc");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expression);
        hooks.clear();
        state = Relay();
        state.answers = {{"", c.typed}};
        std::string why;
        const char *value = EvaluateExpression(c.expression, &why);
        EXPECT_EQ(value ? std::string(value) : "(none)", c.value ? c.value : "(none)");
        EXPECT_TRUE(why.starts_with(c.why)) << why;
        EXPECT_GT(state.calls, 0) << "the program ran without the relay";
        EXPECT_NE(state.refusal.find("The program is running"), std::string::npos) << state.refusal;
        EXPECT_TRUE(hooks.named("showMessage").empty()) << hooks.named("showMessage")[0];
        EXPECT_EQ(hooks.named("suspendScreen").size(), 1u);
        EXPECT_EQ(hooks.named("resumeScreen").size(), 1u);
        EXPECT_EQ(uiSuspended, 0);
        EXPECT_TRUE(IsProgramRunning());
        EXPECT_EQ(EvaluateExpression("$pc"), pcInMain) << "the call was not unwound";
    }
}
