// The demo program in a real terminal (tmux): it draws, its menu opens by key and runs
// a command, and suspend/resume hands the terminal over and takes it back.
#include <gtest/gtest.h>
#include <memory>

#include "tests/harness/tmux_session.h"

namespace {

class DemoInTmux : public testing::Test {
protected:
    void SetUp() override
    {
        tmux = std::make_unique<pelix::test::TmuxSession>(TVISION_DEMO_PATH);
        ASSERT_TRUE(tmux->waitForText("Alt+X Exit")) << tmux->screenText();
    }
    void TearDown() override
    {
        if (tmux && !tmux->hasExited()) {
            tmux->sendKey("Alt+X");
            tmux->waitForExit(std::chrono::seconds(5));
        }
    }
    std::unique_ptr<pelix::test::TmuxSession> tmux;
};

TEST_F(DemoInTmux, DrawsTheMenuBarTheWindowAndTheStatusLine)
{
    EXPECT_TRUE(tmux->waitForText("File")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("╔═[■]")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText(" Demo ")) << tmux->screenText();
    auto cells = tmux->screenCells();
    // The menu bar: black on light grey.
    EXPECT_EQ(cells[0][3].fg, 0);
    EXPECT_EQ(cells[0][3].bg, 7);
}

TEST_F(DemoInTmux, F10OpensTheMenuAndEnterRunsACommand)
{
    tmux->sendKeys({"F10", "Enter"});
    ASSERT_TRUE(tmux->waitForText("About    F2")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText(" About ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForTextGone("About    F2")) << tmux->screenText();
    tmux->sendKey("Alt+X");
    EXPECT_TRUE(tmux->waitForExit());
    EXPECT_EQ(tmux->exitStatus(), 0);
}

TEST_F(DemoInTmux, SuspendGivesTheTerminalBackAndResumeTakesItAgain)
{
    tmux->sendKeys({"Alt+F", "s"});
    ASSERT_TRUE(tmux->waitForText("demo suspended; type a line")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForTextGone("Alt+X Exit")) << tmux->screenText();
    tmux->typeText("hello");
    EXPECT_TRUE(tmux->waitForText("hello")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("Alt+X Exit")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText(" Demo ")) << tmux->screenText();
    // Keys reach the program again.
    tmux->sendKey("F2");
    EXPECT_TRUE(tmux->waitForText(" About ")) << tmux->screenText();
}

} // namespace
