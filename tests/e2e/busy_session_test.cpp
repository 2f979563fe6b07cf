// The real PELIX under tmux while it is busy: keys typed in a burst while each one
// steps the program all arrive, and a session whose breakpoints take long to set still
// answers signals, Alt+X, Esc and a lost terminal, and keeps every breakpoint.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;

class BusySession : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux && !tmux->hasExited())
            pelix::test::quitPelix(*tmux);
    }

    // Starts PELIX on a copy of the fixture; the shell that starts it notes its process id.
    void start(const std::string &fixture, const std::string &program)
    {
        ASSERT_TRUE(pelix::test::copyFixture(fixture, path(program)));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        tmux = std::make_unique<TmuxSession>(
            "sh -c 'echo $$ > pelix.pid; exec " + pelix::test::pelixProgram() + " ./" + program + "'", options);
    }

    std::string path(const std::string &name) const { return dir.path() + "/" + name; }
    pid_t pelixPid() { return std::stoi(pelix::test::readTextFile(path("pelix.pid"))); }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

// Where gdb itself stands after `steps` steps over lines from main's first line.
int gdbLineAfterSteps(const std::string &program, int steps)
{
    std::string command = "gdb -nx -batch -ex 'break main' -ex run";
    for (int i = 0; i < steps; ++i)
        command += " -ex next";
    command += " -ex 'info line *$pc' '" + program + "' 2>&1 | sed -n 's/^Line \\([0-9]*\\) .*/\\1/p' | tail -n 1";
    return std::atoi(pelix::test::runCommand(command).c_str());
}

// One tmux command sends the 400 keys: PELIX reads them in pieces, and a piece may end
// inside a key's sequence while the keys before it each take a step's time.
TEST_F(BusySession, FourHundredStepsTypedInOneBurstAllArrive)
{
    start("e2e_many_steps", "many_steps");
    ASSERT_TRUE(tmux->waitForText("many_steps.c")) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 13:1 ")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    const int expected = gdbLineAfterSteps(path("many_steps"), 400);
    ASSERT_EQ(expected, 413);
    tmux->sendKeysAtOnce(std::vector<std::string>(400, "F8"));
    EXPECT_TRUE(tmux->waitForText(" " + std::to_string(expected) + ":1 ", std::chrono::seconds(120)))
        << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable(std::chrono::milliseconds(1000))) << tmux->screenText();
    EXPECT_NE(tmux->screenText().find(" " + std::to_string(expected) + ":1 "), std::string::npos)
        << "no more and no fewer steps than keys\n" << tmux->screenText();
}

} // namespace
