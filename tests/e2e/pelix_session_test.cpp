// PELIX itself in a real terminal (tmux) on small programs: start-up at main's line,
// stepping, breakpoints, running to the cursor, the program's own screen and input,
// its exit and its crash, reset, and the configuration file across two starts.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

// Terminal colours as tmux reports them.
constexpr int ansiRed = 1;
constexpr int ansiBlue = 4;
constexpr int ansiCyan = 6;

// Someone else: a user id no account on a test machine has.
constexpr uid_t otherUser = 54321;

class PelixSession : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // Copies the fixture into a fresh directory and starts PELIX on it there.
    void start(const std::string &fixture, const std::string &program)
    {
        copyFixture(fixture, program);
        launch(program);
    }

    void copyFixture(const std::string &fixture, const std::string &program)
    {
        ASSERT_TRUE(pelix::test::copyFixture(fixture, dir.path() + "/" + program));
    }

    void launch(const std::string &program)
    {
        open("./" + program);
        ASSERT_TRUE(tmux->waitForText(program + ".c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    // Starts PELIX in the test's directory with the arguments, without waiting for anything.
    void open(const std::string &arguments)
    {
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " " + arguments, options);
    }

    // The screen row showing a source text, or -1.
    int rowOf(const std::string &text)
    {
        std::vector<std::string> lines = tmux->screenLines();
        for (size_t row = 0; row < lines.size(); ++row)
            if (lines[row].find(text) != std::string::npos)
                return int(row);
        return -1;
    }

    // Background colour of the source text cells of the row showing `text`.
    int backgroundOf(const std::string &text)
    {
        int row = rowOf(text);
        if (row < 0)
            return -2;
        return tmux->screenCells()[size_t(row)][3].bg;
    }

    bool waitForBackground(const std::string &text, int colour)
    {
        return waitUntil([&] { return backgroundOf(text) == colour; });
    }

    // The same for a screen row: a line whose text is shown on other rows too.
    bool waitForRowBackground(int row, int colour)
    {
        return waitUntil([&] { return tmux->screenCells()[size_t(row)][3].bg == colour; });
    }

    bool waitUntil(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 100; ++i) {
            if (condition())
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The indicator "line:column" in the window's lower frame.
    bool waitForCursorLine(int line) { return tmux->waitForText(" " + std::to_string(line) + ":1 "); }

    std::string readFile(const std::string &name) { return pelix::test::readTextFile(dir.path() + "/" + name); }

    // A symbolic link in the test's directory, as another user would make it (needs root).
    void plantAnotherUsersLink(const std::string &name, const std::string &target)
    {
        const std::string link = dir.path() + "/" + name;
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), otherUser, otherUser), 0);
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(PelixSession, StartsWithMainsSourceAtMainsLine)
{
    start("e2e_squares", "squares");
    EXPECT_TRUE(waitForCursorLine(10)) << tmux->screenText();
    EXPECT_NE(rowOf("int main(int argc, char **argv)"), -1) << tmux->screenText();
    EXPECT_NE(rowOf("F8 Step"), -1);
    EXPECT_NE(rowOf("File  Run  Debug  Options  Windows"), -1);
    // Not running: no line in the execution colour.
    EXPECT_EQ(backgroundOf("char line[64]"), ansiBlue);
}

TEST_F(PelixSession, F8StopsAtMainThenStepsOverAndF7StepsIntoAFunction)
{
    start("e2e_squares", "squares");
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForBackground("char line[64]", ansiCyan)) << tmux->screenText();
    EXPECT_TRUE(waitForCursorLine(11)) << tmux->screenText();
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiCyan)) << tmux->screenText();
    EXPECT_EQ(backgroundOf("char line[64]"), ansiBlue);
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForBackground("total += square(3);", ansiCyan)) << tmux->screenText();
    tmux->sendKey("F7");
    EXPECT_TRUE(waitForBackground("int result = value * value;", ansiCyan)) << tmux->screenText();
    EXPECT_TRUE(waitForCursorLine(5)) << tmux->screenText();
}

TEST_F(PelixSession, CtrlF8MarksABreakpointAndCtrlF9RunsToIt)
{
    start("e2e_squares", "squares");
    // From main's line 10 down to line 14.
    tmux->sendKeys({"Down", "Down", "Down", "Down"});
    ASSERT_TRUE(waitForCursorLine(14)) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    EXPECT_TRUE(waitForBackground("total += square(3);", ansiRed)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(waitForBackground("total += square(3);", ansiCyan)) << tmux->screenText();
    // Toggled off again, the line loses the Break colour once the program is reset.
    tmux->sendKey("Ctrl+F8");
    tmux->sendKey("Ctrl+F2");
    EXPECT_TRUE(waitForBackground("total += square(3);", ansiBlue)) << tmux->screenText();
}

// gdb puts a breakpoint asked for on main's "{" on main's first statement: the mark goes
// where the program stops, Ctrl+F8 there takes the breakpoint away, and the session file
// keeps none.
TEST_F(PelixSession, ABreakpointGdbPutsOnAnotherLineIsMarkedAndToggledThere)
{
    start("e2e_squares", "squares");
    ASSERT_TRUE(waitForCursorLine(10)) << tmux->screenText();   // main's "{"
    const int openingRow = rowOf("int main(int argc, char **argv)") + 1;
    tmux->sendKey("Ctrl+F8");
    EXPECT_TRUE(waitForBackground("char line[64]", ansiRed)) << tmux->screenText();
    EXPECT_TRUE(waitForRowBackground(openingRow, ansiBlue)) << tmux->screenText();
    // Again on the "{": that breakpoint is the one this line has.
    tmux->sendKey("Ctrl+F8");
    EXPECT_TRUE(waitForBackground("char line[64]", ansiBlue)) << tmux->screenText();
    EXPECT_TRUE(waitForRowBackground(openingRow, ansiBlue)) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    ASSERT_TRUE(waitForBackground("char line[64]", ansiRed)) << tmux->screenText();

    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(waitForBackground("char line[64]", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");   // on the line the program stopped at: taken away
    tmux->sendKey("Ctrl+F2");
    EXPECT_TRUE(waitForBackground("char line[64]", ansiBlue)) << tmux->screenText();
    EXPECT_TRUE(waitForRowBackground(openingRow, ansiBlue)) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    const std::string saved = readFile("squares.pxd");
    EXPECT_EQ(saved.find("TYPE:"), std::string::npos) << saved;
}

// A condition gdb cannot read, from the session file: the user is told gdb's words, and
// the program does not stop there as if there were no condition.
TEST_F(PelixSession, ASavedConditionGdbRefusesIsToldAndDoesNotStopTheProgram)
{
    dir.write("squares.pxd", "[BREAKPOINTS]\nTYPE: 11\nFILE: squares.c\nLINE: 14\nCONDITION: total == == 5\n");
    copyFixture("e2e_squares", "squares");
    open("./squares");
    ASSERT_TRUE(tmux->waitForText("Breakpoint at line 14 in file squares.c:")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("A syntax error in expression, near `== 5'.")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("A syntax error")) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("total += square(3);", ansiRed)) << "the entry stays\n" << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(tmux->waitForText("total is 9")) << tmux->screenText();
}

TEST_F(PelixSession, F4RunsToTheCursorLine)
{
    start("e2e_squares", "squares");
    tmux->sendKeys({"Up", "Up", "Up", "Up", "Up"});
    ASSERT_TRUE(waitForCursorLine(5)) << tmux->screenText();
    tmux->sendKey("F4");
    EXPECT_TRUE(waitForBackground("int result = value * value;", ansiCyan)) << tmux->screenText();
}

TEST_F(PelixSession, TheProgramsOutputAndInputGoThroughItsOwnScreenAndItsExitIsShown)
{
    start("e2e_squares", "squares");
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("total is 9")) << tmux->screenText();
    tmux->typeText("hello");
    tmux->sendKey("Enter");
    // Arguments: none, so argc is 1 and the program returns 9 + 1.
    EXPECT_TRUE(tmux->waitForText("Program exit code: 10 (0x000a)")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program exit code")) << tmux->screenText();
    tmux->sendKey("Alt+F5");
    EXPECT_TRUE(tmux->waitForText("read: hello")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForTextGone("F8 Step")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
}

TEST_F(PelixSession, CtrlCStopsTheRunningProgramThroughItsTerminal)
{
    start("e2e_squares", "squares");
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("total is 9")) << tmux->screenText();
    tmux->sendKey("C-c");
    EXPECT_TRUE(tmux->waitForText("Program has received signal:")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("SIGINT")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
}

TEST_F(PelixSession, ACrashShowsTheSignalBox)
{
    start("e2e_crash", "crash");
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(tmux->waitForText("Program has received signal:")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("SIGSEGV")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(waitForBackground("*where = value;", ansiCyan)) << tmux->screenText();
}

TEST_F(PelixSession, CtrlF2ResetsTheProgram)
{
    start("e2e_squares", "squares");
    tmux->sendKey("F8");
    ASSERT_TRUE(waitForBackground("char line[64]", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F2");
    EXPECT_TRUE(waitForBackground("char line[64]", ansiBlue)) << tmux->screenText();
    // A fresh session stops at main again.
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForBackground("char line[64]", ansiCyan)) << tmux->screenText();
}

TEST_F(PelixSession, AltXWritesTheConfigurationFileAndTheNextStartRestoresIt)
{
    dir.write("squares.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: squares.c\nLINE: 12\n"
                             "[WATCHES]\ntotal\n"
                             "[IDE]\nSOURCEDIR: /nowhere/src\nARG: one\nARG: two words\n");
    start("e2e_squares", "squares");
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiRed)) << tmux->screenText();
    tmux->sendKeys({"Down", "Down", "Down", "Down"});
    ASSERT_TRUE(waitForCursorLine(14)) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    ASSERT_TRUE(waitForBackground("total += square(3);", ansiRed)) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(tmux->exitStatus(), 0);

    std::string saved = readFile("squares.pxd");
    EXPECT_NE(saved.find("TYPE: 3\nFILE: squares.c\nLINE: 12\n"), std::string::npos) << saved;
    // The new one names its file by its path: absolute, as the source lies outside the
    // session file's directory.
    const std::string source = pelix::test::sourceDir() + "/tests/e2e/fixtures/squares.c";
    EXPECT_NE(saved.find("TYPE: 3\nFILE: " + source + "\nLINE: 14\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[WATCHES]\ntotal\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("SOURCEDIR: /nowhere/src\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("PROGRAM: squares\nARG: one\nARG: two words\n"), std::string::npos) << saved;

    launch("squares");
    EXPECT_TRUE(waitForBackground("total += square(3);", ansiRed)) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiRed)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(waitForBackground("int total = 0;", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(waitForBackground("total += square(3);", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("total is 9")) << tmux->screenText();
    tmux->sendKey("Enter");
    // The two arguments reach the program: it returns 9 + 3.
    EXPECT_TRUE(tmux->waitForText("Program exit code: 12 (0x000c)")) << tmux->screenText();
}

TEST_F(PelixSession, ASessionFileOthersMayWriteIsNeitherReadNorWrittenOver)
{
    const std::string text = "[BREAKPOINTS]\nTYPE: 3\nFILE: squares.c\nLINE: 12\n[WATCHES]\ntotal\n";
    std::string pxd = dir.write("squares.pxd", text);
    ASSERT_EQ(chmod(pxd.c_str(), 0666), 0);
    copyFixture("e2e_squares", "squares");
    open("./squares");
    ASSERT_TRUE(tmux->waitForText("The session file ./squares.pxd was not read: other")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("users may write it.")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("was not read")) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiBlue)) << "no breakpoint from the file\n" << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(tmux->exitStatus(), 0);
    EXPECT_TRUE(tmux->waitForText("the session was not saved to ./squares.pxd, which was not read at start"))
        << tmux->screenText();
    EXPECT_EQ(readFile("squares.pxd"), text);
}

// In a shared sticky folder (as /tmp) another user plants the session file as a link to
// a file of the user's: it is refused, and at exit nothing is written through it.
TEST_F(PelixSession, ASessionFileThatIsAnotherUsersLinkIsRefusedAndNotWrittenThrough)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
    const std::string victim = "[WATCHES]\ntotal\n";
    dir.write("victim.txt", victim);
    plantAnotherUsersLink("squares.pxd", "victim.txt");
    copyFixture("e2e_squares", "squares");
    open("./squares");
    ASSERT_TRUE(tmux->waitForText("The session file ./squares.pxd was not read: it is a")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("symbolic link that belongs to another user.")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("was not read")) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiBlue)) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("the session was not saved to ./squares.pxd, which was not read at start"))
        << tmux->screenText();
    EXPECT_EQ(readFile("victim.txt"), victim);
}

// The same link planted while the session runs, where there was no session file at start.
TEST_F(PelixSession, ASessionFileLinkPlantedDuringTheSessionIsNotWrittenThrough)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a link to another user";
    ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
    dir.write("victim.txt", "mine\n");
    start("e2e_squares", "squares");
    plantAnotherUsersLink("squares.pxd", "victim.txt");
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("could not be saved to ./squares.pxd: it is a symbolic link th"))
        << tmux->screenText();
    EXPECT_EQ(readFile("victim.txt"), "mine\n");
}

// A link of the user's own leads to the session file as before: read at start, and the
// file it leads to (not the link) gets the session at exit.
TEST_F(PelixSession, ASessionFileThatIsTheUsersOwnLinkIsReadAndWrittenThrough)
{
    ASSERT_EQ(mkdir((dir.path() + "/sessions").c_str(), 0755), 0);
    dir.write("sessions/squares.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: squares.c\nLINE: 12\n");
    ASSERT_EQ(symlink("sessions/squares.pxd", (dir.path() + "/squares.pxd").c_str()), 0);
    start("e2e_squares", "squares");
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiRed)) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(tmux->exitStatus(), 0);
    struct stat status;
    ASSERT_EQ(lstat((dir.path() + "/squares.pxd").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_NE(readFile("sessions/squares.pxd").find("PROGRAM: squares\n"), std::string::npos);
}

// A path field longer than any path is told by its line and not read; the rest of the
// file is, and the session saved at exit keeps the rest only.
TEST_F(PelixSession, ASessionEntryWithAPathLongerThanAnyIsToldAndLeftOut)
{
    const std::string hugeName = "/" + std::string(size_t(1) << 20, 'n');
    dir.write("squares.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: " + hugeName + "\nLINE: 5\n"
                             "TYPE: 3\nFILE: squares.c\nLINE: 12\n[IDE]\nSOURCEDIR: " + hugeName + "\n");
    copyFixture("e2e_squares", "squares");
    open("./squares");
    ASSERT_TRUE(tmux->waitForText("These entries of the session file were not read")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("Line 3, FILE is 1048577 bytes long")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("Line 9, SOURCEDIR is 1048577 bytes long")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("were not read")) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiRed)) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    const std::string saved = readFile("squares.pxd");
    EXPECT_EQ(saved.find("nnnn"), std::string::npos);
    EXPECT_NE(saved.find("[BREAKPOINTS]\nTYPE: 3\nFILE: squares.c\nLINE: 12\n[WATCHES]"), std::string::npos) << saved;
}

TEST_F(PelixSession, ManySavedBreakpointsAreSetUnderTheProgressWindowOnceTheScreenIsUp)
{
    // 3,000 lines with code in 30 functions, a breakpoint on each.
    std::string source = "volatile long x;\n", breakpoints = "[BREAKPOINTS]\n";
    int line = 1;
    for (int f = 0; f < 30; ++f) {
        source += "void f" + std::to_string(f) + "(void)\n{\n";
        line += 2;
        for (int i = 0; i < 100; ++i) {
            source += "    x += " + std::to_string(i) + ";\n";
            breakpoints += "TYPE: 3\nFILE: many.c\nLINE: " + std::to_string(++line) + "\n";
        }
        source += "}\n";
        ++line;
    }
    dir.write("many.c", source + "int main(void)\n{\n    f29();\n    return 0;\n}\n");
    dir.write("many.pxd", breakpoints);
    int status = 0;
    pelix::test::runCommand("cd '" + dir.path() + "' && gcc -g -O0 -o many many.c", &status);
    ASSERT_EQ(status, 0);
    open("./many");
    ASSERT_TRUE(tmux->waitForText("Setting breakpoints")) << tmux->screenText();
    EXPECT_NE(tmux->screenText().find("F8 Step"), std::string::npos) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForTextGone("Setting breakpoints", std::chrono::seconds(60))) << tmux->screenText();
    // The lines above main's are f29's, each with its breakpoint.
    EXPECT_TRUE(waitForBackground("x += 99;", ansiRed)) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
}

TEST_F(PelixSession, ASessionFileBesideItsProgramWorksFromAnotherDirectory)
{
    // Written by a session started inside sub/, as older versions wrote it.
    pelix::test::runCommand("mkdir '" + dir.path() + "/sub'");
    ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/sub/squares"));
    dir.write("sub/squares.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: squares.c\nLINE: 12\n[IDE]\nPROGRAM: ./squares\n");
    open("sub/squares");
    ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("int total = 0;", ansiRed)) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    std::string saved = readFile("sub/squares.pxd");
    EXPECT_NE(saved.find("PROGRAM: squares\n"), std::string::npos) << saved;
    EXPECT_EQ(readFile("squares.pxd"), "");
}

TEST_F(PelixSession, AProgramThatDoesNotExistLeavesNoSessionFileBehind)
{
    open("./typo");
    ASSERT_TRUE(tmux->waitForText("Could not find the program.")) << tmux->screenText();
    tmux->sendKey("Enter");
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(pelix::test::runCommand("ls -A '" + dir.path() + "'"), "");
}

TEST_F(PelixSession, SourceDirectoriesWithBlanksAreEditedAsOneLineSeparatedBySemicolons)
{
    dir.write("squares.pxd", "[IDE]\nSOURCEDIR: /my src\nSOURCEDIR: /inc\n");
    start("e2e_squares", "squares");
    tmux->sendKeys({"Alt+O", "d"});
    ASSERT_TRUE(tmux->waitForText("/my src; /inc")) << tmux->screenText();
    tmux->sendKey("End");
    tmux->typeText(" ;  ; /opt/x y ");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Pathlist")) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();

    std::string saved = readFile("squares.pxd");
    EXPECT_NE(saved.find("SOURCEDIR: /my src\nSOURCEDIR: /inc\nSOURCEDIR: /opt/x y\n"), std::string::npos) << saved;
}

TEST_F(PelixSession, SigintAsksAndYesEndsWithoutWritingTheConfigurationFile)
{
    copyFixture("e2e_squares", "squares");
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    tmux = std::make_unique<TmuxSession>("sh -c 'echo $$ > pelix.pid; exec " + pelix::test::pelixProgram() +
                                             " ./squares'",
                                         options);
    ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
    pid_t pid = std::stoi(readFile("pelix.pid"));

    kill(pid, SIGINT);
    ASSERT_TRUE(tmux->waitForText("Do you really want to interrupt")) << tmux->screenText();
    tmux->sendKey("n");
    ASSERT_TRUE(tmux->waitForTextGone("Do you really want to interrupt")) << tmux->screenText();
    EXPECT_FALSE(tmux->hasExited());

    kill(pid, SIGINT);
    ASSERT_TRUE(tmux->waitForText("Do you really want to interrupt")) << tmux->screenText();
    tmux->sendKey("y");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(tmux->exitStatus(), 255);
    EXPECT_TRUE(tmux->waitForTextGone("F8 Step")) << "the terminal is given back\n" << tmux->screenText();
    EXPECT_EQ(readFile("squares.pxd"), "");
}

// The first child of a process, or 0 (its main thread's children).
pid_t firstChildOf(pid_t parent)
{
    std::string path = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    std::ifstream in(path);
    pid_t child = 0;
    in >> child;
    return child;
}

// True once the process is gone or dead (a zombie not yet reaped).
bool processEnded(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t state = stat.rfind(") ");
    return stat.empty() || state == std::string::npos || stat[state + 2] == 'Z' || stat[state + 2] == 'X';
}

template <typename Done>
bool eventually(Done done)
{
    for (int i = 0; i < 750; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

TEST_F(PelixSession, ACrashOrAnAbortGivesTheTerminalBackAndEndsGdbAndTheProgram)
{
    struct Case {
        int signal;
        int status;   // as the shell reports it
    } cases[] = {
        {SIGSEGV, 128 + SIGSEGV},   // ended by the signal itself
        {SIGABRT, 1},
    };
    copyFixture("e2e_squares", "squares");
    for (const Case &c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.rows = 60;   // room for the text and the backtrace after it
        tmux = std::make_unique<TmuxSession>("sh -c 'ulimit -c 0; echo $$ > pelix.pid; exec " +
                                                 pelix::test::pelixProgram() +
                                                 " ./squares'; echo $? > pelix.status; stty -a > stty.txt",
                                             options);
        ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
        pid_t pelix = std::stoi(readFile("pelix.pid"));
        tmux->sendKey("F8");   // the program runs and stops at main
        ASSERT_TRUE(waitForBackground("char line[64]", ansiCyan)) << tmux->screenText();
        pid_t gdb = 0, program = 0;
        ASSERT_TRUE(eventually([&] { return (gdb = firstChildOf(pelix)) && (program = firstChildOf(gdb)); }));
        ASSERT_EQ(tmux->paneState("#{alternate_on} #{mouse_button_flag}"), "1 1");

        kill(pelix, c.signal);
        ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
        EXPECT_EQ(readFile("pelix.status"), std::to_string(c.status) + "\n");
        EXPECT_EQ(tmux->paneState("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag}"), "0 0 0");
        std::string terminalModes = readFile("stty.txt");
        EXPECT_NE(terminalModes.find(" icanon"), std::string::npos) << terminalModes;
        EXPECT_NE(terminalModes.find(" echo "), std::string::npos) << terminalModes;
        EXPECT_TRUE(tmux->waitForText("PELIX internal error. Please send")) << tmux->screenText();
        EXPECT_TRUE(tmux->waitForText("AND VERY IMPORTANT IS THE NEXT TRACEBACK!!!!")) << tmux->screenText();
        EXPECT_TRUE(eventually([&] { return processEnded(gdb) && processEnded(program); }));
        tmux.reset();
    }
}

TEST(PelixStart, WithoutAProgramTheUsageIsShownAndTheStatusIs255)
{
    // Started by a short name, so that the usage line fits the screen wherever the build is.
    TmuxSession::Options options;
    options.workingDirectory = pelix::test::buildDir();
    TmuxSession tmux("./pelix", options);
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screenText();
    EXPECT_EQ(tmux.exitStatus(), 255);
    EXPECT_TRUE(tmux.waitForText("[options] exe-file [[arg1 [arg2 ...]]]")) << tmux.screenText();
    EXPECT_TRUE(tmux.waitForText("options:")) << tmux.screenText();
    EXPECT_TRUE(tmux.waitForText("-i INI_FILE : Use INI_FILE as config file")) << tmux.screenText();
}

TEST(PelixStart, AnEngineThatCannotStartIsReportedBeforeTheScreenIsTaken)
{
    TmuxSession::Options options;
    options.environment["PELIX_GDB"] = "/nonexistent/gdb";
    TmuxSession tmux(pelix::test::pelixProgram() + " " + pelix::test::fixturePath("e2e_squares"), options);
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screenText();
    EXPECT_EQ(tmux.exitStatus(), 1);
    EXPECT_TRUE(tmux.waitForText("/nonexistent/gdb")) << tmux.screenText();
    EXPECT_EQ(tmux.screenText().find("F8 Step"), std::string::npos);
}

} // namespace
