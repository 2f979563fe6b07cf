/*
 * Tests the window that shows gdb's output. OpenGdbOutputWindow creates at most one window, hidden
 * and gray, across the desktop's width and seven rows tall at its bottom. AppendGdbOutput splits
 * text into the window's lines and drops text while no window exists. Closing the window clears
 * engineOutputWindow and its lines. One test routes the debugger hooks' gdbOutput to the window,
 * so TearDown restores the default hooks.
 */
#include "debugger/gdbbridge/bridge.h"
#include "debugger/gdbbridge/engine.h"
#include "debugger/views/gdb_output_window.h"
#include "debugsupport/window_list.h"
#include "tests/debugger/shell_test_app.h"

namespace shelltest {
namespace {

class EngineOutputWindow : public ShellTest {
protected:
    void TearDown() override
    {
        debuggerHooks = DefaultDebuggerHooks();
        ShellTest::TearDown();
    }
    // Copies the viewer's lines in order, so whole sequences can be compared.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < engineOutputWindow->viewer->lineCount(); ++i)
            all.push_back(engineOutputWindow->viewer->line(i));
        return all;
    }
};

TEST_F(EngineOutputWindow, OpensHiddenAtTheBottomOfTheDesktop)
{
    // Appended before any window exists, so the window must not show it.
    AppendGdbOutput("dropped\n");
    OpenGdbOutputWindow();
    ASSERT_NE(engineOutputWindow, nullptr);
    TGdbOutputWindow *window = engineOutputWindow;
    OpenGdbOutputWindow();
    EXPECT_EQ(engineOutputWindow, window) << "one window only";
    EXPECT_FALSE(window->state & sfVisible);
    EXPECT_STREQ(window->getTitle(80), "Output from GDB");
    EXPECT_EQ(window->palette, wpGrayWindow);
    EXPECT_EQ(window->size.x, app->deskTop->size.x);
    EXPECT_EQ(window->origin.y + window->size.y, app->deskTop->size.y);
    EXPECT_EQ(window->size.y, 7);
    EXPECT_NE(FindWindowRecord(window), nullptr);
    EXPECT_TRUE(lines().empty()) << "output before the window exists is not kept";
}

TEST_F(EngineOutputWindow, SplitsTextsIntoLines)
{
    OpenGdbOutputWindow();
    AppendGdbOutput("a\nb\n");
    // An empty text adds no line. In "c\n\nd" the doubled newline makes an empty line, and the
    // final "d" without a newline still becomes a line.
    AppendGdbOutput("");
    AppendGdbOutput("c\n\nd");
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

TEST_F(EngineOutputWindow, ClosingForgetsTheWindowAndItsLines)
{
    OpenGdbOutputWindow();
    AppendGdbOutput("old\n");
    engineOutputWindow->close();
    // The pump processes the close, which is what clears engineOutputWindow.
    app->pump();
    EXPECT_EQ(engineOutputWindow, nullptr);
    AppendGdbOutput("lost\n");
    OpenGdbOutputWindow();
    EXPECT_TRUE(lines().empty());
}

TEST_F(EngineOutputWindow, CollectsTheEnginesErrorsBeforeItsOutput)
{
    // Stops the current engine and starts a fresh one, so the lines come from a real engine run.
    pelix::gdb::StopEngine();
    ASSERT_TRUE(InitGdbEngine()) << GdbEngineError();
    OpenGdbOutputWindow();
    // Only with this hook does the engine's output reach the window.
    debuggerHooks.gdbOutput = &AppendGdbOutput;
    ExecuteGdbCommand("python print('from the command'); raise RuntimeError('it failed')", 0);
    pelix::gdb::StopEngine();
    std::vector<std::string> all = lines();
    ASSERT_FALSE(all.empty());
    auto output = std::find(all.begin(), all.end(), "from the command");
    ASSERT_NE(output, all.end());
    auto error = std::find_if(all.begin(), all.end(),
                              [](const std::string &line) { return line.find("it failed") != std::string::npos; });
    ASSERT_NE(error, all.end());
    // The error line must come before the printed line, although the command prints before it
    // raises.
    EXPECT_LT(error, output);
}

} // namespace
} // namespace shelltest
