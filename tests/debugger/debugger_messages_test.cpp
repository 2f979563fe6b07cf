#include "debugger/debugger_messages.h"
#include "debugger/engine_output_lines.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

TEST(DebuggerMessages, EachCodeHasItsText)
{
    const std::string notFound = "Could not find the program. You must build at first the program to use this "
                                 "function, because the symbols are taken from that file.";
    EXPECT_EQ(ComposeDebuggerMessage(1), "For this line is no code generated");
    EXPECT_EQ(ComposeDebuggerMessage(3), notFound);
    EXPECT_EQ(ComposeDebuggerMessage(4), notFound);
    EXPECT_EQ(ComposeDebuggerMessage(5),
              "This program has no usable debugging information. Try to compile it with the -g switch.");
    EXPECT_EQ(ComposeDebuggerMessage(8, nullptr, "SIGSEGV, Segmentation fault."),
              "Program has received signal: SIGSEGV, Segmentation fault.");
    for (int silent : {0, 6, 7, 9, -1})
        EXPECT_EQ(ComposeDebuggerMessage(silent), "") << silent;
}

TEST(DebuggerMessages, InvalidBreakpointNamesTheBreakpoint)
{
    const std::string text = "The selected breakpoint is invalid, probably this file is not compiled with "
                             "debugging information or for this line is no code generated.";
    BreakpointPlace onLine{false, "", 17, "prog.c"};
    BreakpointPlace onFunction{true, "compute", 0, "lib.c"};
    EXPECT_EQ(ComposeDebuggerMessage(2, &onLine), text + "\n\n(Breakpoint at line 17 in file prog.c)");
    EXPECT_EQ(ComposeDebuggerMessage(2, &onFunction), text + "\n\n(Breakpoint at function 'compute' in file lib.c)");
}

TEST(DebuggerMessages, LongMessagesNeedTheCentredBoxAndAreCut)
{
    EXPECT_FALSE(NeedsCenteredMessageBox(ComposeDebuggerMessage(1)));
    EXPECT_TRUE(NeedsCenteredMessageBox(ComposeDebuggerMessage(8, nullptr, std::string(30, 's').c_str())));
    EXPECT_FALSE(NeedsCenteredMessageBox(std::string(50, 'x')));
    std::string huge(5000, 'f');
    EXPECT_EQ(ComposeDebuggerMessage(8, nullptr, huge.c_str()).size(), DebuggerMessageLimit);
}

TEST(EngineOutput, SplitsAtEveryNewline)
{
    EXPECT_EQ(SplitEngineOutput("a\nb\n"), (Strings{"a", "b"}));
    EXPECT_EQ(SplitEngineOutput("a\n\nb"), (Strings{"a", "", "b"}));
    EXPECT_EQ(SplitEngineOutput("\n"), Strings{""});
    EXPECT_EQ(SplitEngineOutput(""), Strings{});
}

} // namespace
