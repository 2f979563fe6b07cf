/*
 * Tests the text the debugger composes for each message code and the splitting of gdb's output
 * into screen lines. compose hands its variadic arguments to ComposeDebuggerMessage as a va_list,
 * the way the show-message hook does. Each message test therefore pairs a code with the arguments
 * that code reads: a breakpoint record, gdb's reason, or a signal name. Further tests check which
 * texts need the centred box, the cut at DebuggerMessageLimit, and how SplitEngineOutput splits
 * lines and expands tabs.
 */
#include "debugger/debugger_messages.h"
#include "debugger/engine_output_lines.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

// The show-message hook's way of calling.
std::string compose(int code, ...)
{
    // va_start takes code as the last named parameter; the result is kept in a local so va_end
    // runs before the return.
    va_list arguments;
    va_start(arguments, code);
    std::string message = ComposeDebuggerMessage(code, arguments);
    va_end(arguments);
    return message;
}

TEST(DebuggerMessages, EachCodeHasItsText)
{
    const std::string notFound = "Could not find the program. You must build at first the program to use this "
                                 "function, because the symbols are taken from that file.";
    EXPECT_EQ(compose(msgNoCodeForLine), "For this line is no code generated");
    EXPECT_EQ(compose(msgNoProgramName), notFound);
    EXPECT_EQ(compose(msgProgramNotFound), notFound);
    EXPECT_EQ(compose(msgNoDebugInfo),
              "This program has no usable debugging information. Try to compile it with the -g switch.");
    EXPECT_EQ(compose(msgSignalReceived, "SIGSEGV, Segmentation fault"),
              "Program has received signal: SIGSEGV, Segmentation fault");
    EXPECT_EQ(compose(msgEngineEnded, "gdb ended"), "gdb ended");
    EXPECT_EQ(compose(msgProgramNotStarted, "During startup program exited with code 126."),
              "Program could not be started: During startup program exited with code 126.");
    EXPECT_EQ(compose(msgProgramTerminated, "SIGABRT, Aborted."), "Program has terminated with signal: SIGABRT, Aborted.");
    EXPECT_EQ(compose(msgMainFunctionNotFound, "Function \"nosuchfunc\" not defined."),
              "The main function could not be found: Function \"nosuchfunc\" not defined.");
    // Codes with no text of their own, here 0, 6, 7, 99 and -1, compose to an empty string.
    for (int silent : {0, 6, 7, 99, -1})
        EXPECT_EQ(compose(silent), "") << silent;
}

TEST(DebuggerMessages, InvalidBreakpointNamesTheBreakpoint)
{
    const std::string text = "The selected breakpoint is invalid, probably this file is not compiled with "
                             "debugging information or for this line is no code generated.";
    char file[] = "prog.c", function[] = "compute";
    // The last field is the line shown in the text (17); the file and function fields point at
    // writable char arrays.
    BreakpointRecord onLine = {bfEnabled | bfFileLine, -1, 0, file, nullptr, nullptr, 0, 17};
    BreakpointRecord onFunction = {bfEnabled | bfFunction, -1, 0, nullptr, nullptr, function, 0, 0};
    BreakpointRecord onFunctionInFile = {bfEnabled | bfFunction, -1, 0, file, nullptr, function, 0, 0};
    EXPECT_EQ(compose(msgBreakpointInvalid, &onLine), text + "\n\n(Breakpoint at line 17 in file prog.c)");
    EXPECT_EQ(compose(msgBreakpointInvalid, &onFunction), text + "\n\n(Breakpoint at function 'compute')");
    EXPECT_EQ(compose(msgBreakpointInvalid, &onFunctionInFile),
              text + "\n\n(Breakpoint at function 'compute' in file prog.c)");
    // A null record gives an empty message rather than the text without its place.
    EXPECT_EQ(compose(msgBreakpointInvalid, static_cast<BreakpointRecord *>(nullptr)), "");
}

TEST(DebuggerMessages, ARefusedConditionIsToldInGdbsWords)
{
    char file[] = "prog.c", condition[] = "i == == 5";
    BreakpointRecord onLine = {bfEnabled | bfFileLine | bfCondition, -1, 0, file, condition, nullptr, 0, 17};
    // The message has three parts: the refused condition quoted, gdb's reason on its own line,
    // then the breakpoint's place after a blank line.
    EXPECT_EQ(compose(msgConditionRefused, &onLine, "A syntax error in expression, near `== 5'."),
              "The condition \"i == == 5\" of the breakpoint is invalid, so the breakpoint is not set:\n"
              "A syntax error in expression, near `== 5'.\n\n(Breakpoint at line 17 in file prog.c)");
    EXPECT_EQ(compose(msgConditionRefused, static_cast<BreakpointRecord *>(nullptr), "x"), "");
}

// A place gdb does not know once the program's libraries are loaded: gdb's reason, not
// a guess about debugging information.
TEST(DebuggerMessages, AnUnknownPlaceIsToldInGdbsWords)
{
    char file[] = "util.c";
    BreakpointRecord onLine = {bfEnabled | bfFileLine, -1, 0, file, nullptr, nullptr, 0, 4};
    EXPECT_EQ(compose(msgBreakpointNotFound, &onLine, "No source file named util.c."),
              "gdb finds no such place in the program or the libraries it has loaded, so the breakpoint is not "
              "set:\nNo source file named util.c.\n\n(Breakpoint at line 4 in file util.c)");
    EXPECT_EQ(compose(msgBreakpointNotFound, static_cast<BreakpointRecord *>(nullptr), "x"), "");
}

TEST(DebuggerMessages, LongMessagesNeedTheCentredBoxAndAreCut)
{
    EXPECT_FALSE(NeedsCenteredMessageBox(compose(msgNoCodeForLine)));
    // The fixed prefix plus a 30-character signal name (59 characters) needs the centred box; 50
    // characters of plain text do not.
    EXPECT_TRUE(NeedsCenteredMessageBox(compose(msgSignalReceived, std::string(30, 's').c_str())));
    EXPECT_FALSE(NeedsCenteredMessageBox(std::string(50, 'x')));
    std::string huge(5000, 'f');
    // 5000 characters are cut to exactly DebuggerMessageLimit bytes.
    EXPECT_EQ(compose(msgSignalReceived, huge.c_str()).size(), DebuggerMessageLimit);
    // A name of three-byte characters is cut between them.
    std::string cjk;
    while (cjk.size() < 5000)
        cjk += "\xE6\xBC\xA2";
    // The cut falls on a character boundary. The result is within three bytes below the limit and
    // ends on a complete three-byte sequence.
    const std::string cut = compose(msgSignalReceived, cjk.c_str());
    EXPECT_LE(cut.size(), DebuggerMessageLimit);
    EXPECT_GT(cut.size(), DebuggerMessageLimit - 3);
    EXPECT_EQ(cut.substr(cut.size() - 3), "\xE6\xBC\xA2");
}

TEST(EngineOutput, SplitsAtEveryNewline)
{
    // A trailing newline adds no empty last line, while two newlines in a row give an empty line
    // between.
    EXPECT_EQ(SplitEngineOutput("a\nb\n"), (Strings{"a", "b"}));
    EXPECT_EQ(SplitEngineOutput("a\n\nb"), (Strings{"a", "", "b"}));
    // A lone newline yields one empty line; an empty string yields no lines.
    EXPECT_EQ(SplitEngineOutput("\n"), Strings{""});
    EXPECT_EQ(SplitEngineOutput(""), Strings{});
}

TEST(EngineOutput, TabsReachTheNextMultipleOfEight)
{
    // gdb's source line listing: the line number, a tab, the text.
    EXPECT_EQ(SplitEngineOutput("6\t    FILE *out;\n"), Strings{"6           FILE *out;"});
    // The first tab, at column 0, pads to 8. The tab after "1234567" is at column 7 and adds one
    // space to reach 8. The tab after "12345678" adds eight spaces to reach 16. The trailing tab
    // after "z" at column 17 pads to 24.
    EXPECT_EQ(SplitEngineOutput("\tx\n1234567\ty\n12345678\tz\t\n"),
              (Strings{"        x", "1234567 y", "12345678        z       "}));
}

} // namespace
