// PELIX in a real terminal with FIFOs and directories where its files belong: it starts
// without waiting on any of them, quits on Alt+X, says that the session could not be
// saved once the terminal is given back, and ends with a status that says so too.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::Fifo;
using pelix::test::TmuxSession;

TEST(PelixBadFiles, FifosAndDirectoriesWhereFilesBelongNeitherHangNorCrashIt)
{
    pelix::test::TempDir dir;
    ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/squares"));
    Fifo config(dir.path() + "/squares.pxd");
    Fifo defaultOptions(dir.path() + "/deflopts.txt");
    Fifo environment(dir.path() + "/djgpp.env");
    ASSERT_EQ(mkdir((dir.path() + "/syntaxhl.shl").c_str(), 0755), 0);

    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    options.environment["DJGPP"] = environment.path();
    TmuxSession tmux(pelix::test::pelixProgram() + " ./squares", options);
    ASSERT_TRUE(tmux.waitForText("squares.c")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitUntilStable()) << tmux.screenText();
    tmux.sendKey("Alt+X");
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screenText();
    EXPECT_EQ(tmux.exitStatus(), 1);
    EXPECT_TRUE(tmux.waitForText("the session could not be saved to ./squares.pxd: it is not a regular file")) << tmux.screenText();
    EXPECT_TRUE(tmux.waitForTextGone("F8 Step")) << "the terminal is given back\n" << tmux.screenText();

    struct stat kept;
    ASSERT_EQ(lstat(config.path().c_str(), &kept), 0);
    EXPECT_TRUE(S_ISFIFO(kept.st_mode));
}

} // namespace
