/*
 * Checks the harness itself: fixtures build as runnable debug programs, TmuxSession types into a
 * program, translates key names and reads coloured screens, and coloured captures parse. It also
 * checks that sessions clean up even when their process is killed, that Unprivileged drops root's
 * rights and restores them, and that the gdb probe tells a made call from a refusal. Several tests
 * drive a real tmux server or rerun this test binary as a child.
 */
#include "tests/harness/fixtures.h"
#include "tests/harness/gdb_abilities.h"
#include "tests/harness/tmux_session.h"
#include "tests/harness/unprivileged.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelix::test;

TEST(FixtureCompiler, BuildsARunnableDebugProgram)
{
    int status = 0;
    // greeter reads Ada from the pipe, then meets end of input at its second read and exits with
    // 3.
    std::string out = runCommand("echo Ada | " + fixturePath("greeter"), &status);
    EXPECT_EQ(status, 3);
    EXPECT_NE(out.find("Hello, Ada"), std::string::npos);
    // Built as users build: debugging information, position independent.
    std::string header = runCommand("readelf -h -S " + fixturePath("greeter"));
    EXPECT_NE(header.find("DYN (Position-Independent Executable file)"), std::string::npos);
    EXPECT_NE(header.find(".debug_line"), std::string::npos);
}

TEST(TmuxSession, TypesIntoAProgramAndReadsTheScreenWithColours)
{
    TmuxSession session(fixturePath("greeter"));
    ASSERT_TRUE(session.waitForText("Name?"));
    session.typeText("Ada");
    session.sendKey("Enter");
    ASSERT_TRUE(session.waitForText("Hello, Ada"));

    auto lines = session.screenLines();
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "Name? Ada");
    auto cells = session.screenCells();
    ASSERT_EQ(cells[1][0].glyph, "H");
    // Hello follows SGR 31, so fg = 31 - 30 = 1; the uncoloured prompt on row 0 keeps -1.
    EXPECT_EQ(cells[1][0].fg, 1); // red
    EXPECT_EQ(cells[0][0].fg, -1);

    // greeter still waits on its second read, so its command has not ended yet.
    EXPECT_FALSE(session.hasExited());
    session.sendKey("Enter");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.exitStatus(), 3);
}

TEST(TmuxSession, SendsXtermSequencesForNamedKeys)
{
    // stty -echo stops the terminal from echoing the keys, so only cat's rendering appears, with
    // ESC shown by cat -v as ^[.
    TmuxSession session("stty -echo; cat -v", TmuxSession::Options{.columns = 100, .rows = 10});
    ASSERT_TRUE(session.waitUntilStable());
    session.sendKeys({"Ctrl+Home", "Shift+F8", "Alt+X", "Ctrl+F9", "F1", "Enter"});
    // cat prints only once Enter ends the line, so all five sequences appear together on one line.
    ASSERT_TRUE(session.waitForText("^[[1;5H^[[19;2~^[x^[[20;5~^[OP"));
}

bool pathExists(const std::string &path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// Whether `path` is gone within a few seconds.
bool goneSoon(const std::string &path)
{
    // 150 tries of 100 ms wait up to 15 seconds, long enough for the guard, which checks once a
    // second.
    for (int tries = 0; tries < 150 && pathExists(path); ++tries)
        usleep(100 * 1000);
    return !pathExists(path);
}

TEST(TmuxSession, RemovesItsSocketWhenItGoesAway)
{
    std::string socket;
    {
        TmuxSession session("cat");
        socket = session.paneState("#{socket_path}");
        ASSERT_TRUE(pathExists(socket)) << socket;
    }
    // Leaving the scope runs the destructor, which kills the server and removes the socket.
    EXPECT_FALSE(pathExists(socket));
}

// The test below, run as a process of its own that is killed while its session lives.
const char *const killedChildVariable = "PELIX_HARNESS_KILLED_CHILD";

TEST(TmuxSession, AKilledTestLeavesNoServerNorSocket)
{
    if (std::getenv(killedChildVariable)) {
        // The session is made with new and the process is killed by SIGKILL, so no destructor runs
        // and only the guard process can clean up.
        auto *session = new TmuxSession("cat");
        std::printf("socket=%s\n", session->paneState("#{socket_path}").c_str());
        std::fflush(stdout);
        raise(SIGKILL);
    }
    char self[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the size less one leave one in place.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string output = runCommand(std::string(killedChildVariable) + "=1 '" + self +
                                          "' --gtest_filter=TmuxSession.AKilledTestLeavesNoServerNorSocket");
    const size_t at = output.find("socket=");
    ASSERT_NE(at, std::string::npos) << output;
    // 7 is the length of "socket="; the path runs to the end of that line.
    const std::string socket = output.substr(at + 7, output.find('\n', at) - at - 7);
    EXPECT_TRUE(goneSoon(socket)) << socket;
    // The socket's directory is the server directory, which the guard removes once the child has
    // ended.
    EXPECT_TRUE(goneSoon(socket.substr(0, socket.rfind('/')))) << socket;
    int status = 0;
    runCommand("tmux -S '" + socket + "' has-session 2>/dev/null", &status);
    EXPECT_NE(status, 0) << "the server still answers";
}

TEST(TmuxSession, KeyNamesTranslate)
{
    struct Case { const char *given, *tmux; } cases[] = {
        {"F8", "F8"}, {"Shift+F8", "S-F8"}, {"Ctrl+F9", "C-F9"}, {"Alt+X", "M-x"}, {"Esc", "Escape"},
        {"PgDn", "NPage"}, {"Ctrl+PgUp", "C-PPage"}, {"Up", "Up"}, {"Shift+Tab", "BTab"}, {"a", "a"}, {"Enter", "Enter"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TmuxSession::tmuxKeyName(c.given), c.tmux) << c.given;
}

TEST(ColouredCapture, ParsesPaletteAndBrightColours)
{
    // Traced: 1;37;44 gives bold, fg 37 - 30 = 7 and bg 44 - 40 = 4. Then 0 resets the pen for B.
    // Next, 38;5;208 and 48;5;17 pick palette entries 208 and 17. After the newline, 93 gives 93 -
    // 90 + 8 = 11.
    auto cells = parseColouredCapture("\033[1;37;44mA\033[0mB\033[38;5;208;48;5;17mC\n\033[93mD", 4, 2);
    EXPECT_EQ(cells[0][0].glyph, "A");
    EXPECT_EQ(cells[0][0].fg, 7);
    EXPECT_EQ(cells[0][0].bg, 4);
    EXPECT_TRUE(cells[0][0].bold);
    EXPECT_EQ(cells[0][1].fg, -1);
    EXPECT_EQ(cells[0][2].fg, 208);
    EXPECT_EQ(cells[0][2].bg, 17);
    EXPECT_EQ(cells[1][0].fg, 11);
    // Row 0 holds three glyphs, so column 3 keeps its default cell.
    EXPECT_EQ(cells[0][3].glyph, " ");
}

TEST(Unprivileged, RootMeetsPermissionsInsideAndHasItsRightsBackAfter)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root has rights to give up";
    TempDir dir;
    std::string secret = dir.write("secret", "x");
    std::string mine = dir.write("mine", "x");
    // Both files are root's with mode 0600; only mine is handed to Unprivileged, and only it is
    // expected to open inside.
    chmod(secret.c_str(), 0600);
    chmod(mine.c_str(), 0600);
    // Mode 0555 denies writing even to the owner, which root would otherwise override.
    mkdir((dir.path() + "/locked").c_str(), 0555);
    {
        Unprivileged user(dir, {mine});
        ASSERT_TRUE(user.ok());
        EXPECT_NE(getuid(), 0u);
        EXPECT_NE(geteuid(), 0u);
        // getgroups with size 0 returns the number of supplementary groups, expected to be none.
        EXPECT_EQ(getgroups(0, nullptr), 0);
        EXPECT_NE(access(secret.c_str(), R_OK), 0);
        EXPECT_LT(open(secret.c_str(), O_RDONLY), 0);
        EXPECT_NE(access((dir.path() + "/locked").c_str(), W_OK), 0);
        int fd = open(mine.c_str(), O_WRONLY);
        EXPECT_GE(fd, 0);
        close(fd);
    }
    EXPECT_EQ(getuid(), 0u);
    EXPECT_EQ(geteuid(), 0u);
    EXPECT_EQ(getgid(), 0u);
    // A change of user id can clear the dumpable flag; 1 shows that it is set again.
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
    int fd = open(secret.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    close(fd);
}

// The probe that decides whether the tests needing a call of the program's functions run
// here: against a stand-in gdb on PATH it tells a made call from gdb's reason for refusing
// it, whatever this machine's own gdb can do.
TEST(GdbAbilities, TheProbeTellsAMadeCallFromGdbsReasonForRefusingIt)
{
    // The second case ends in a blank line, which the probe skips to reach the message; the third
    // prints nothing at all.
    const struct {
        const char *printed;   // what the stand-in prints
        const char *refusal;   // what the probe answers
    } cases[] = {
        {"Breakpoint 1, main () at twice.c:2\n$1 = 42\n", ""},
        {"Breakpoint 1, main () at twice.c:2\nCouldn't write extended state status: Bad address.\n\n",
         "Couldn't write extended state status: Bad address."},
        {"", "gdb gave no answer"},
    };
    const std::string path = std::getenv("PATH");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printed);
        TempDir dir;
        // The script named gdb prints its case's text through a here-document; the quoted END
        // keeps the shell from expanding $1 in it.
        chmod(dir.write("gdb", std::string("#!/bin/sh\ncat <<'END'\n") + c.printed + "END\n").c_str(), 0755);
        // With the directory first, this script is the gdb that gets found, while gcc still comes
        // from the rest of PATH.
        setenv("PATH", (dir.path() + ":" + path).c_str(), 1);
        // The uncached probe is used so that each case is asked anew.
        std::string refusal = AskGdbToCallAFunction();
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(refusal, c.refusal);
    }
}
