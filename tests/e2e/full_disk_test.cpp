// PELIX in a real terminal saving onto a disk that is full: "Save to file" of the gdb
// output window over an existing file says that it could not write it and leaves the
// old file whole.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;

TEST(PelixFullDisk, SavingTheGdbOutputOverAFileOnAFullDiskKeepsTheFile)
{
    pelix::test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "only the superuser may mount a small disk";
    const std::string kept = disk.path() + "/kept.c";
    // One page of the disk: a file written over in place gets that page back, and cut
    // short when the new text needs more.
    const std::string old = "int main(void)\n{\n    return 0;\n}\n" + std::string(3000, '\n');
    std::ofstream(kept) << old;
    std::ofstream(disk.path() + "/filler") << std::string(64 * 1024, 'f');   // fills the rest

    pelix::test::TempDir dir;
    ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/squares"));
    std::ofstream(dir.path() + "/squares.pxd") << "[IDE]\nVERBOSEGDB: 1\n";   // gdb's commands shown too
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    options.columns = 100;
    options.rows = 30;
    TmuxSession tmux(pelix::test::pelixProgram() + " ./squares", options);
    ASSERT_TRUE(tmux.waitForText("squares.c")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitUntilStable()) << tmux.screenText();
    // Started and reset a few times, the program gives gdb more than a page to say.
    for (int run = 0; run < 6; ++run) {
        tmux.sendKey("F8");
        ASSERT_TRUE(tmux.waitUntilStable()) << tmux.screenText();
        tmux.sendKey("Ctrl+F2");
        ASSERT_TRUE(tmux.waitUntilStable()) << tmux.screenText();
    }
    tmux.sendKey("Alt+0");   // the window list: the output window comes first
    ASSERT_TRUE(tmux.waitForText("Output from GDB")) << tmux.screenText();
    tmux.sendKeys({"Home", "Enter"});
    ASSERT_TRUE(tmux.waitUntilStable()) << tmux.screenText();
    tmux.sendKey("F2");
    ASSERT_TRUE(tmux.waitForText("Save to file")) << tmux.screenText();
    tmux.typeText(kept);
    tmux.sendKey("Enter");
    ASSERT_TRUE(tmux.waitForText("Replace it?")) << tmux.screenText();
    tmux.sendKey("Enter");
    EXPECT_TRUE(tmux.waitForText("Could not write the file")) << tmux.screenText();
    EXPECT_TRUE(pelix::test::readTextFile(kept) == old) << "the old file was cut short";
    EXPECT_EQ(pelix::test::runCommand("ls -A " + disk.path()), "filler\nkept.c\n") << "nothing left beside it";
    tmux.sendKey("Enter");
    pelix::test::quitPelix(tmux);
}

} // namespace
