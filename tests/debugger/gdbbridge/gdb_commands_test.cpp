/*
 * Runs console commands through a BridgeTest session on gdb and checks what each one leaves
 * behind. It looks at the captured output and error text and at the events the recording hooks
 * saw. It also covers nested commands, batches of commands, how the command buffer grows, and how
 * a gdb that cannot start or that dies is reported and replaced.
 */
#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "debugger/gdbbridge/engine.h"
#include "tests/harness/fixtures.h"

#include <csignal>
#include <cstdlib>

using namespace pelix::test;

class GdbCommands : public BridgeTest {};

TEST_F(GdbCommands, OutputIsCapturedAndShownAfterTheErrors)
{
    // With 1 as the second argument the command ends in a refresh event, and the output window
    // gets the errors first (empty here) and then the output.
    ExecuteGdbCommand("echo hello\\n", 1);
    EXPECT_STREQ(gdbOutputText, "hello\n");
    EXPECT_EQ(gdbOutputLength, 6);
    EXPECT_STREQ(gdbErrorText, "");
    EXPECT_EQ(hooks.events, (std::vector<std::string>{"output:", "output:hello\n", "refresh"}));
}

TEST_F(GdbCommands, FailingCommandLeavesItsMessageInTheErrors)
{
    // The error text says no symbol table is loaded, so printing a symbol fails; with 0 as the
    // second argument no refresh event follows.
    ExecuteGdbCommand("print nosuchsymbol", 0);
    EXPECT_STREQ(gdbOutputText, "");
    EXPECT_STREQ(gdbErrorText, "No symbol table is loaded.  Use the \"file\" command.\n");
    EXPECT_TRUE(LastGdbCommandFailed());
    ASSERT_EQ(hooks.events.size(), 2u);
    EXPECT_EQ(hooks.events[0], std::string("output:") + gdbErrorText);
    EXPECT_EQ(hooks.events[1], "output:");

    ExecuteGdbCommand("frobnicate", 0);
    EXPECT_STREQ(gdbErrorText, "Undefined command: \"frobnicate\".  Try \"help\".\n");
}

TEST_F(GdbCommands, WhatGdbWritesToItsStandardErrorIsAnError)
{
    // What the shell writes to standard error lands in the error text, not the output.
    ExecuteGdbCommand("shell echo on-stderr 1>&2", 0);
    EXPECT_STREQ(gdbErrorText, "on-stderr\n");
}

TEST_F(GdbCommands, VerboseEchoReachesTheOutputWindowButNotTheCapture)
{
    // With verboseGdb set, the command text is echoed to the output window first, while the
    // capture holds only gdb's answer.
    verboseGdb = 1;
    ExecuteGdbCommand("echo x\\n", 0);
    EXPECT_EQ(hooks.events, (std::vector<std::string>{"output:executing command: echo x\\n\n", "output:", "output:x\n"}));
    EXPECT_STREQ(gdbOutputText, "x\n");
}

TEST_F(GdbCommands, NestedCommandsKeepTheOuterCaptureAndRefreshOnce)
{
    // Static so that the captureless lambda given to refreshViewsHook can count its runs.
    static int nestedRuns;
    nestedRuns = 0;
    refreshViewsHook = [] {
        ++recording->refreshCount;
        ExecuteGdbCommand("echo inner\\n", 1);   // nested: no second refresh
        ++nestedRuns;
    };
    // The inner command runs from the outer command's refresh: it adds no second refresh, the
    // nesting is back to 0 afterwards, and the capture keeps the outer output.
    ExecuteGdbCommand("echo outer\\n", 1);
    EXPECT_EQ(hooks.refreshCount, 1);
    EXPECT_EQ(nestedRuns, 1);
    EXPECT_EQ(commandNesting, 0);
    EXPECT_STREQ(gdbOutputText, "outer\n");
}

TEST_F(GdbCommands, TextCannotInjectASecondCommand)
{
    // The whole text stays one console command: the quote and the line break do not
    // end it, so gdb never sees "echo INJECTED".
    ExecuteGdbCommand("echo a\"\n-interpreter-exec console \"echo INJECTED\\n\"", 0);
    EXPECT_EQ(std::string(gdbOutputText).find("INJECTED"), std::string::npos);
    EXPECT_NE(std::string(gdbErrorText), "");
    // The escaped quotes and backslash reach gdb's echo intact, and echo prints them unescaped.
    ExecuteGdbCommand("echo \\\"quoted\\\" \\\\ back\\n", 0);
    EXPECT_STREQ(gdbOutputText, "\"quoted\" \\ back\n");
}

TEST_F(GdbCommands, SeveralCommandsAtOnceAnswerInOrderAsOneByOneWould)
{
    verboseGdb = 1;
    unsigned long before = GdbCommandCount();
    // Each command gets its own output entry and its own events, as if run alone; a failing or
    // multi-line command gives an empty entry but still counts, so the count rises by 4.
    std::vector<std::string> outputs =
        ExecuteGdbCommands({"echo one\\n", "frobnicate", "echo a\nb", "echo three\\n"});
    verboseGdb = 0;
    EXPECT_EQ(outputs, (std::vector<std::string>{"one\n", "", "", "three\n"}));
    EXPECT_EQ(GdbCommandCount() - before, 4u);
    EXPECT_EQ(hooks.events, (std::vector<std::string>{
                                "output:executing command: echo one\\n\n", "output:", "output:one\n",
                                "output:executing command: frobnicate\n",
                                "output:Undefined command: \"frobnicate\".  Try \"help\".\n", "output:",
                                "output:executing command: echo a\nb\n", "output:A command must be a single line.\n",
                                "output:",
                                "output:executing command: echo three\\n\n", "output:", "output:three\n"}));
    EXPECT_STREQ(gdbOutputText, "three\n");
    EXPECT_FALSE(LastGdbCommandFailed());
    EXPECT_TRUE(ExecuteGdbCommands({}).empty());
}

TEST_F(GdbCommands, CommandBufferGrowsByHalfAndABit)
{
    int capacity = 512;
    char *buffer = static_cast<char *>(std::malloc(size_t(capacity)));
    buffer[0] = '\0';
    std::string text(600, 'x');
    AppendToCommandBuffer(&buffer, text.c_str(), &capacity);
    // 600 characters do not fit in 512, so the capacity becomes 600 * 3 / 2 + 128 = 1028; the 602
    // characters plus the terminator after appending yz still fit, so it stays 1028.
    EXPECT_EQ(capacity, 600 * 3 / 2 + 128);
    AppendToCommandBuffer(&buffer, "yz", &capacity);
    EXPECT_EQ(capacity, 1028);
    EXPECT_EQ(std::string(buffer), text + "yz");
    std::free(buffer);
}

TEST(GdbEngineStart, GdbThatCannotStartGivesOneLineError)
{
    // A path that does not exist and a program that exits at once both fail the start; the error
    // names the path on one line, and a command run afterwards reports it in the error text.
    for (const char *path : {"/nonexistent/gdb", "/bin/true"}) {
        pelix::gdb::StopEngine();
        setenv("PELIX_GDB", path, 1);
        EXPECT_FALSE(InitGdbEngine()) << path;
        std::string error = GdbEngineError();
        EXPECT_TRUE(error.starts_with(std::string("cannot start gdb (") + path + ")")) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        ExecuteGdbCommand("echo x", 0);
        EXPECT_NE(std::string(gdbErrorText).find("cannot start gdb"), std::string::npos);
    }
    unsetenv("PELIX_GDB");
    EXPECT_TRUE(InitGdbEngine()) << GdbEngineError();
    pelix::gdb::StopEngine();
}

TEST_F(GdbCommands, DeadGdbIsReportedAndANewOneStartsOnNextUse)
{
    useProgram("bridge_stepper");
    NextLine();
    ASSERT_TRUE(IsProgramRunning());
    AddLineBreakpoint("stepper.c", 30);
    ASSERT_GT(GetBreakpoint(0)->number, 0);
    pid_t first = pelix::gdb::EnginePid();
    // Killing gdb outright takes the debugged program with it: the next command reports this once,
    // no session is left, and the breakpoint loses its gdb number.
    kill(first, SIGKILL);
    hooks.clear();
    ExecuteGdbCommand("echo after\\n", 0);
    ASSERT_EQ(hooks.named("showMessage 9").size(), 1u);
    EXPECT_FALSE(IsProgramRunning());
    EXPECT_EQ(SessionCount(), 0);
    EXPECT_EQ(GetBreakpoint(0)->number, -1);

    // This command starts a new gdb, and stepping then opens a new session in which the breakpoint
    // is set again.
    ExecuteGdbCommand("echo again\\n", 0);
    EXPECT_STREQ(gdbOutputText, "again\n");
    EXPECT_NE(pelix::gdb::EnginePid(), first);
    NextLine();   // a new session on the new gdb
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_GT(GetBreakpoint(0)->number, 0);
}
