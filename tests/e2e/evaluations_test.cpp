// PELIX under tmux on a program of two files whose function work holds a breakpoint that
// only calls from watches and Evaluate meet: an evaluation never moves the program, and
// what gdb said is shown where the value would be. Also a main function gdb does not know.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/gdb_abilities.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;

constexpr int ansiCyan = 6;

const char *const mainSource = "int work(int n);\n"
                               "int main(void)\n"
                               "{\n"
                               "    int a = 0;\n"
                               "    a += 1;\n"
                               "    a += 2;\n"
                               "    a += 3;\n"
                               "    return a == 0;\n"
                               "}\n";
const char *const workSource = "int work(int n)\n"
                               "{\n"
                               "    int r = n * 2;\n"
                               "    return r + 1;\n"
                               "}\n"
                               "int boom(int *p) { return *p; }\n";

class Evaluations : public testing::Test {
protected:
    void SetUp() override
    {
        dir.write("main.c", mainSource);
        dir.write("x.c", std::string(workSource) + pelix::test::threadingAndForkingFunctions);
        int status = -1;
        std::string built =
            pelix::test::runCommand("cd '" + dir.path() + "' && gcc -g -O0 -pthread -o calls main.c x.c 2>&1", &status);
        ASSERT_EQ(status, 0) << built;
    }
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    void launch(const std::string &session, const std::string &firstText)
    {
        dir.write("calls.pxd", session);
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./calls", options);
        ASSERT_TRUE(tmux->waitForText(firstText)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    bool waitForExecutionLine(const std::string &text)
    {
        return pelix::test::waitForSourceBackground(*tmux, text, ansiCyan);
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

// The watch work(1) is refreshed at every step: each call stops at the breakpoint and is
// abandoned, main goes on line by line, the call stack holds main alone, and the watch
// says where the call stopped. Evaluate's call does the same in one go.
TEST_F(Evaluations, CallsThatStopAtABreakpointNeverMoveTheProgram)
{
    launch("[BREAKPOINTS]\nTYPE: 3\nFILE: x.c\nLINE: 3\n[WATCHES]\nwork(1)\na\n[IDE]\nPROGRAM: calls\n", "main.c");
    const bool gdbCalls = pelix::test::GdbCannotCallFunctions().empty();
    auto stoppedCall = [&](int n) {
        return gdbCalls ? "not available: Breakpoint 1, work (n=" + std::to_string(n) + ") at x.c:3." : "not available";
    };
    tmux->sendKeys({"Alt+W", "W"});
    ASSERT_TRUE(tmux->waitForText("work(1): not available")) << tmux->screenText();
    for (const char *line : {"int a = 0;", "a += 1;", "a += 2;", "a += 3;"}) {
        tmux->sendKey("F8");
        ASSERT_TRUE(waitForExecutionLine(line)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitForText("work(1): " + stoppedCall(1))) << tmux->screenText();
    }
    EXPECT_TRUE(tmux->waitForText("a: 3")) << tmux->screenText();
    tmux->sendKey("Ctrl+F3");
    ASSERT_TRUE(tmux->waitForText("main.c:7: main()")) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("x.c:"), std::string::npos) << tmux->screenText();

    tmux->sendKey("Ctrl+F4");
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    tmux->typeText("work(5)");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText(stoppedCall(5))) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Evaluate and modify")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("main.c:7: main()")) << tmux->screenText();
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForExecutionLine("return a == 0;")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("main.c:8: main()")) << tmux->screenText();
}

// Watches whose calls get a signal, start a thread and fork, refreshed at every step:
// the signal is told on its watch's line and never in the program's signal box, and the
// values come whatever gdb said of the thread and the fork. Evaluate's call likewise.
TEST_F(Evaluations, ACallsSignalIsTheEvaluationsAndNoticesDoNotHideValues)
{
    launch("[BREAKPOINTS]\n[WATCHES]\nboom(0)\nthreaded()\nforked()\na\n[IDE]\nPROGRAM: calls\n", "main.c");
    const bool gdbCalls = pelix::test::GdbCannotCallFunctions().empty();
    const std::string signalled = gdbCalls ? "received signal SIGSEGV" : "not available";
    tmux->sendKeys({"Alt+W", "W"});
    ASSERT_TRUE(tmux->waitForText("boom(0): not available")) << tmux->screenText();
    for (const char *line : {"int a = 0;", "a += 1;", "a += 2;"}) {
        tmux->sendKey("F8");
        ASSERT_TRUE(waitForExecutionLine(line)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitForText(signalled)) << tmux->screenText();
        EXPECT_TRUE(tmux->waitForText(gdbCalls ? "threaded(): 42" : "threaded(): not available"))
            << tmux->screenText();
        EXPECT_TRUE(tmux->waitForText(gdbCalls ? "forked(): 7" : "forked(): not available")) << tmux->screenText();
        EXPECT_EQ(tmux->screenText().find("Program has received signal"), std::string::npos) << tmux->screenText();
    }
    EXPECT_TRUE(tmux->waitForText("a: 1")) << tmux->screenText();

    tmux->sendKey("Ctrl+F4");
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    tmux->typeText("boom(0)");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText(gdbCalls ? "received signal SIG" : "not available: "))
        << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("Program has received signal"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("Evaluate and modify")) << tmux->screenText();
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForExecutionLine("a += 3;")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("a: 3")) << tmux->screenText();
}

// A main function gdb does not know is said at start-up, and a step says gdb's refusal
// and runs nothing.
TEST_F(Evaluations, AMainFunctionGdbDoesNotKnowIsToldAndNoStepRunsTheProgram)
{
    const std::string refusal = "\"nosuchfunc\" not defined.";
    launch("[BREAKPOINTS]\n[WATCHES]\n[IDE]\nPROGRAM: calls\nMAIN: nosuchfunc\n", "The main function could not be found");
    EXPECT_TRUE(tmux->waitForText(refusal)) << tmux->screenText();
    for (const char *step : {"F8", "F7"}) {
        SCOPED_TRACE(step);
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForTextGone(refusal)) << tmux->screenText();
        tmux->sendKey(step);
        ASSERT_TRUE(tmux->waitForText(refusal)) << tmux->screenText();
        EXPECT_TRUE(tmux->waitForText("The main function could not be found")) << tmux->screenText();
    }
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone(refusal)) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("Program exit code"), std::string::npos) << tmux->screenText();
}

} // namespace
