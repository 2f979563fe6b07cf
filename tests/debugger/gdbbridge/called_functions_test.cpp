// An evaluation never moves the program: a function of the program that a watch or
// Evaluate calls and that stops (at a breakpoint) is abandoned, the program stands where
// it stood, and the evaluation tells why there is no value.
#include "tests/debugger/gdbbridge/recording_hooks.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/gdb_abilities.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace pelix::test;

namespace {

// main never calls work; the breakpoint inside work is met only by calls from gdb.
const char *const mainSource = "int work(int n);\n"          // 1
                               "int inner(int k);\n"         // 2
                               "int main(void)\n"            // 3
                               "{\n"                         // 4
                               "    int a = 10;\n"           // 5
                               "    a += 1;\n"               // 6
                               "    a += 2;\n"               // 7
                               "    a += inner(a);\n"        // 8
                               "    return a == 0;\n"        // 9
                               "}\n";
const char *const workSource = "int work(int n)\n"           // 1
                               "{\n"                         // 2
                               "    int r = n * 2;\n"        // 3: the breakpoint
                               "    return r + 1;\n"         // 4
                               "}\n"                         // 5
                               "int inner(int k)\n"          // 6
                               "{\n"                         // 7
                               "    return k - 1;\n"         // 8
                               "}\n"                         // 9
                               "int crash(int n)\n"          // 10
                               "{\n"                         // 11
                               "    return *(volatile int *)0 + n;\n"
                               "}\n";

class CalledFunctions : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        dir.write("main.c", mainSource);
        dir.write("x.c", std::string(workSource) + threadingAndForkingFunctions);
        int status = -1;
        std::string built = runCommand("cd '" + dir.path() + "' && gcc -g -O0 -pthread -o calls main.c x.c 2>&1", &status);
        ASSERT_EQ(status, 0) << built;
        hooks.programName = dir.path() + "/calls";
        BreakpointRecord inWork = {bfEnabled, -1, 0, const_cast<char *>("x.c"), nullptr, nullptr, 0, 3};
        AddBreakpoint(&inWork);
    }
    void TearDown() override
    {
        for (const char *name : {"PELIX_GDB", "STANDIN_MATCH", "STANDIN_ANSWER"})
            unsetenv(name);
        BridgeTest::TearDown();
    }

    // From here on gdb's answer to a command holding `match` is `answer`.
    void useAnsweringGdb(const std::string &match, const std::string &answer)
    {
        pelix::gdb::StopEngine();
        setenv("PELIX_GDB", (sourceDir() + "/tests/harness/answering_gdb.sh").c_str(), 1);
        setenv("STANDIN_MATCH", match.c_str(), 1);
        setenv("STANDIN_ANSWER", answer.c_str(), 1);
        ASSERT_TRUE(InitGdbEngine()) << GdbEngineError();
    }

    // The functions of the call stack, innermost first.
    static std::vector<std::string> callStack()
    {
        GetCallStack();
        std::vector<std::string> functions;
        for (int i = 0; i < frameCount; ++i)
            functions.emplace_back(frameRecords[i]->function ? frameRecords[i]->function : "?");
        return functions;
    }

    TempDir dir;
};

// gdb's answer to "print work(1)" where the call stopped at the breakpoint in work.
const std::string stoppedCallAnswer =
    "~\"\\nBreakpoint 1, work (n=1) at x.c:3\\n\"\n"
    "~\"3\\t    int r = n * 2;\\n\"\n"
    "*stopped,reason=\"breakpoint-hit\",disp=\"keep\",bkptno=\"1\",frame={addr=\"0x1\",func=\"work\","
    "args=[],file=\"x.c\",fullname=\"x.c\",line=\"3\"},thread-id=\"1\",stopped-threads=\"all\"\n"
    "^error,msg=\"The program being debugged stopped while in a function called from GDB.\\n"
    "Evaluation of the expression containing the function\\n(work) will be abandoned.\\n"
    "When the function is done executing, GDB will silently stop.\"";

const std::string stoppedCallAccount =
    "Breakpoint 1, work (n=1) at x.c:3. The program being debugged stopped while in a function called from "
    "GDB. Evaluation of the expression containing the function (work) will be abandoned.";

} // namespace

// Watches that call work, refreshed at every step: each call is abandoned, the watch
// after it is evaluated in main, and the steps move main on; the stack stays main's.
// Whatever this machine's gdb can do, a gdb that calls and one that cannot are seen.
TEST_F(CalledFunctions, AWatchWhoseCallStopsLeavesTheProgramWhereItStood)
{
    const std::string refusal = "Couldn't write extended state status: Bad address.";
    const struct {
        const char *gdb;
        std::string answer;   // the stand-in's answer to the call; empty: this machine's gdb
        std::string account;  // what the watch says of the call
    } cases[] = {
        {"this machine's", "", GdbCannotCallFunctions().empty() ? stoppedCallAccount : ""},
        {"refusing", "^error,msg=\"" + refusal + "\"", ""},
        {"stopping", stoppedCallAnswer, stoppedCallAccount},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gdb);
        if (!c.answer.empty())
            useAnsweringGdb("work(1)", c.answer);
        NextLine();
        ASSERT_EQ(hooks.lastStopLine, 5);
        const unsigned long stops = GetStopCount();
        for (int line = 6; line <= 8; ++line) {
            NextLine();
            ASSERT_EQ(hooks.lastStopLine, line);
            std::vector<std::string> why;
            auto values = EvaluateExpressions({"work(1)", "a"}, &why);
            ASSERT_EQ(values.size(), 2u);
            EXPECT_EQ(values[0], std::nullopt);
            EXPECT_EQ(why[0], c.account);
            ASSERT_TRUE(values[1]) << "evaluated inside the call";
            EXPECT_EQ(why[1], "");
            EXPECT_EQ(callStack().front(), "main");
            EXPECT_EQ(GetStopCount(), stops + unsigned(line - 5)) << "an abandoned call is no stop";
        }
        EXPECT_EQ(std::atoi(EvaluateExpression("a")), 13);
        KillProgram();
    }
}

// Evaluate's call of work stops, is abandoned, and the frame the user chose in the call
// stack stays chosen: the stack and the scope of the next evaluation are as before.
TEST_F(CalledFunctions, AnEvaluationWhoseCallStopsKeepsTheStackAndTheChosenFrame)
{
    PELIX_SKIP_UNLESS_GDB_CAN_CALL_FUNCTIONS();
    BreakpointRecord inInner = {bfEnabled | bfFunction, -1, 0, nullptr, nullptr, const_cast<char *>("inner"), 0, 0};
    AddBreakpoint(&inInner);
    RunOrContinue();
    ASSERT_EQ(hooks.lastStopLine, 8);
    const std::vector<std::string> stack = callStack();
    ASSERT_GE(stack.size(), 2u);
    ASSERT_EQ(stack[0], "inner");
    const uint64_t stopAddress = GetStopAddress();
    SelectFrame(1);
    hooks.clear();

    std::string why;
    EXPECT_EQ(EvaluateExpression("work(5)", &why), nullptr);
    EXPECT_EQ(why, "Breakpoint 1, work (n=5) at x.c:3. The program being debugged stopped while in a function "
                   "called from GDB. Evaluation of the expression containing the function (work) will be "
                   "abandoned.");
    EXPECT_TRUE(hooks.named("stopPosition").empty()) << "the source view stays";
    EXPECT_EQ(GetStopAddress(), stopAddress);
    ASSERT_NE(EvaluateExpression("a"), nullptr) << "main's a, in the frame chosen";
    EXPECT_STREQ(EvaluateExpression("a"), "13");
    EXPECT_EQ(callStack(), stack);

    // Watches that would pile calls up, each inside the one before: none is left.
    std::vector<std::string> whyNot;
    auto values = EvaluateExpressions({"work(1)", "work(2)", "a"}, &whyNot);
    EXPECT_EQ(values[0], std::nullopt);
    EXPECT_NE(whyNot[0].find("work (n=1)"), std::string::npos) << whyNot[0];
    EXPECT_EQ(values[1], std::nullopt);
    EXPECT_NE(whyNot[1].find("work (n=2)"), std::string::npos) << whyNot[1];
    EXPECT_EQ(values[2], std::optional<std::string>("13"));
    EXPECT_EQ(callStack(), stack);

    // A signal in the call: gdb unwinds it itself, and says so.
    EXPECT_EQ(EvaluateExpression("crash(1)", &why), nullptr);
    EXPECT_EQ(why, "Program received signal SIGSEGV, Segmentation fault. The program being debugged was signaled "
                   "while in a function called from GDB. GDB has restored the context to what it was before the "
                   "call. Evaluation of the expression containing the function (crash) will be abandoned.");
    EXPECT_EQ(callStack(), stack);
    EXPECT_STREQ(EvaluateExpression("a"), "13");

    // Changing a value through a call that stops changes nothing and says why.
    EXPECT_EQ(AssignExpression("a", "work(2)", &why), nullptr);
    EXPECT_NE(why.find("Breakpoint 1, work (n=2) at x.c:3."), std::string::npos) << why;
    EXPECT_STREQ(EvaluateExpression("a"), "13");
    EXPECT_EQ(callStack(), stack);

    // The program goes on from where it stood.
    NextLine();
    EXPECT_EQ(hooks.lastStopFile, "x.c");
    EXPECT_EQ(hooks.lastStopLine, 9);
}

namespace {

// gdb's answer where a call got a signal, as gdb 13 gives it with unwindonsignal on.
const std::string signalledCallAnswer =
    "~\"\\nProgram received signal SIGSEGV, Segmentation fault.\\n\"\n"
    "~\"0x0000555555555183 in crash (n=1) at x.c:12\\n\"\n"
    "*stopped,reason=\"signal-received\",signal-name=\"SIGSEGV\",signal-meaning=\"Segmentation fault\","
    "frame={addr=\"0x1\",func=\"crash\",args=[],file=\"x.c\",fullname=\"x.c\",line=\"12\"},thread-id=\"1\","
    "stopped-threads=\"all\"\n"
    "^error,msg=\"The program being debugged was signaled while in a function called from GDB.\\n"
    "GDB has restored the context to what it was before the call.\\n"
    "To change this behavior use \\\"set unwindonsignal off\\\".\\n"
    "Evaluation of the expression containing the function\\n(crash) will be abandoned.\"";

} // namespace

// A watch whose call gets a signal says so on its own line at every step; the box for
// the program's own signals never shows, and the steps go on.
TEST_F(CalledFunctions, AWatchWhoseCallGetsASignalTellsItOnItsLineOnly)
{
    const struct {
        const char *gdb;
        std::string answer;   // the stand-in's answer to the call; empty: this machine's gdb
    } cases[] = {{"this machine's", ""}, {"signalled", signalledCallAnswer}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gdb);
        if (c.answer.empty() && !GdbCannotCallFunctions().empty())
            continue;   // the stand-in tells what such a gdb would
        if (!c.answer.empty())
            useAnsweringGdb("crash(1)", c.answer);
        for (int line = 5; line <= 7; ++line) {
            NextLine();
            ASSERT_EQ(hooks.lastStopLine, line);
            hooks.clear();
            std::vector<std::string> why;
            auto values = EvaluateExpressions({"crash(1)", "a"}, &why);
            EXPECT_EQ(values[0], std::nullopt);
            EXPECT_TRUE(why[0].starts_with("Program received signal SIGSEGV, Segmentation fault. The program "
                                           "being debugged was signaled"))
                << why[0];
            EXPECT_TRUE(values[1]);
            std::string evaluated;
            EXPECT_EQ(EvaluateExpression("crash(1)", &evaluated), nullptr);
            EXPECT_EQ(evaluated, why[0]);
            EXPECT_TRUE(hooks.named("showMessage").empty()) << hooks.named("showMessage")[0];
            EXPECT_TRUE(hooks.named("stopPosition").empty()) << "the source view stays";
            EXPECT_EQ(callStack().front(), "main");
        }
        KillProgram();
    }
}

namespace {

// gdb's answers where the called function started a thread, forked, or forked with
// detach-on-fork off: its notices come before the value.
const std::string threadedCallAnswer = "=thread-created,id=\"2\",group-id=\"i1\"\n"
                                       "~\"[New Thread 0x7ffff7dcf6c0 (LWP 19741)]\\n\"\n"
                                       "*running,thread-id=\"2\"\n"
                                       "~\"[Thread 0x7ffff7dcf6c0 (LWP 19741) exited]\\n\"\n"
                                       "=thread-exited,id=\"2\",group-id=\"i1\"\n"
                                       "~\"$1 = 42\\n\"\n"
                                       "^done";
const std::string forkedCallAnswer = "~\"[Detaching after fork from child process 19743]\\n\"\n"
                                     "~\"$2 = 7\\n\"\n"
                                     "^done";
const std::string followedForkAnswer = "=thread-group-added,id=\"i2\"\n"
                                       "=thread-group-started,id=\"i2\",pid=\"19750\"\n"
                                       "~\"[New inferior 2 (process 19750)]\\n\"\n"
                                       "=library-loaded,id=\"/lib64/ld-linux-x86-64.so.2\",target-name=\"/lib64/"
                                       "ld-linux-x86-64.so.2\",host-name=\"/lib64/ld-linux-x86-64.so.2\","
                                       "symbols-loaded=\"0\",thread-group=\"i2\",ranges=[]\n"
                                       "~\"[Inferior 2 (process 19750) exited normally]\\n\"\n"
                                       "=thread-group-exited,id=\"i2\",exit-code=\"0\"\n"
                                       "~\"$3 = 7\\n\"\n"
                                       "^done";

} // namespace

// A called function that starts a thread or forks has its value shown, whatever gdb
// printed before it; the steps after it run as ever, and nothing of it is a stop.
TEST_F(CalledFunctions, GdbsNoticesBeforeAValueDoNotHideIt)
{
    const struct {
        const char *gdb;
        std::string call;
        std::string answer;   // the stand-in's answer to the call; empty: this machine's gdb
        const char *value;
    } cases[] = {
        {"this machine's", "threaded()", "", "42"},
        {"this machine's", "forked()", "", "7"},
        {"thread", "threaded()", threadedCallAnswer, "42"},
        {"fork", "forked()", forkedCallAnswer, "7"},
        {"followed fork", "forked()", followedForkAnswer, "7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.gdb) + " " + c.call);
        if (c.answer.empty() && !GdbCannotCallFunctions().empty())
            continue;   // the stand-ins tell what such a gdb would
        if (!c.answer.empty())
            useAnsweringGdb(c.call, c.answer);
        NextLine();
        ASSERT_EQ(hooks.lastStopLine, 5);
        hooks.clear();
        const unsigned long stops = GetStopCount();
        std::string why;
        const char *value = EvaluateExpression(c.call.c_str(), &why);
        EXPECT_STREQ(value, c.value);
        EXPECT_EQ(why, "");
        auto values = EvaluateExpressions({c.call, "a"});
        EXPECT_EQ(values[0], std::optional<std::string>(c.value));
        EXPECT_TRUE(values[1]) << "evaluated after the call";
        EXPECT_TRUE(hooks.named("showMessage").empty()) << hooks.named("showMessage")[0];
        EXPECT_EQ(GetStopCount(), stops);
        NextLine();
        EXPECT_EQ(hooks.lastStopLine, 6) << "the step after the call runs";
        KillProgram();
    }
}
