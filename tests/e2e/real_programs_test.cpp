// PELIX under tmux on programs shaped like its users' ones: a source of 97,000 lines
// whose functions and stops lie past the lines that fit 15 and 16 bits, with a stack
// deeper than the call stack window, and a small C++ program with a namespace, a
// template, functions defined in a header and static members. Both are position
// independent, as programs built with Debian's defaults are.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;

// Lines of the generated long_source.c (tests/e2e/fixtures/long_source.cmake); its
// other calls are at lines 8, 40002 (a negative number in 16 bits) and 70002.
constexpr int mainEntryLine = 7;
constexpr int climbCallLine = 97323;
constexpr int climbStopLine = 97325;   // its low 16 bits are 31789
constexpr int ansiRed = 1;
constexpr int ansiBlue = 4;
constexpr int ansiCyan = 6;

class RealPrograms : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    void start(const std::string &fixture, const std::string &program, const std::string &sourceName)
    {
        ASSERT_TRUE(pelix::test::copyFixture(fixture, dir.path() + "/" + program));
        launch(dir.path(), program, sourceName);
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    // Starts PELIX on ./program in `directory` and waits for `firstText`.
    void launch(const std::string &directory, const std::string &program, const std::string &firstText)
    {
        TmuxSession::Options options;
        options.workingDirectory = directory;
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./" + program, options);
        ASSERT_TRUE(tmux->waitForText(firstText)) << tmux->screenText();
    }

    // Runs a shell command in the test's directory; true when it succeeded.
    bool shell(const std::string &command)
    {
        int status = -1;
        pelix::test::runCommand("cd '" + dir.path() + "' && " + command, &status);
        return status == 0;
    }

    // Opens a file with F3 and waits for a text of it.
    void openWithF3(const std::string &name, const std::string &text)
    {
        tmux->sendKey("F3");
        ASSERT_TRUE(tmux->waitForText("Open a file")) << tmux->screenText();
        tmux->typeText(name);
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForText(text)) << name << "\n" << tmux->screenText();
    }

    // The source window's indicator shows the cursor's line and column.
    bool waitForCursorLine(int line) { return tmux->waitForText(" " + std::to_string(line) + ":1 "); }

    bool waitForBackground(const std::string &text, int colour)
    {
        return pelix::test::waitForSourceBackground(*tmux, text, colour);
    }

    // Sets a breakpoint on climb's last line, near the end of the file, and runs to it.
    void stopInTheInnermostClimb()
    {
        tmux->sendKey("Ctrl+PgDn");   // the end of the file's last line
        ASSERT_TRUE(tmux->waitForText(" 97326:")) << tmux->screenText();
        tmux->sendKeys({"Home", "Up"});
        ASSERT_TRUE(waitForCursorLine(climbStopLine)) << tmux->screenText();
        tmux->sendKey("Ctrl+F8");
        tmux->sendKey("Ctrl+F9");
        ASSERT_TRUE(waitForBackground("return depth_reached;", ansiCyan)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(RealPrograms, FramesAndBreakpointsPastLine65535OpenTheirOwnLines)
{
    start("e2e_long_source", "long_source", "long_source.c");
    ASSERT_TRUE(waitForCursorLine(mainEntryLine)) << tmux->screenText();
    stopInTheInnermostClimb();
    EXPECT_TRUE(waitForCursorLine(climbStopLine)) << tmux->screenText();

    // The call stack: 17 climbs, far_function, middle_function and main, more than the
    // window's five rows. PgDn, and Ctrl+PgDn at once, reach main. Moving the highlight
    // shows each caller's line in the source window behind (each is the only line of
    // its text in the file).
    tmux->sendKey("Ctrl+F3");
    ASSERT_TRUE(tmux->waitForText("long_source.c:97325: climb(n=0)")) << tmux->screenText();
    tmux->sendKeys({"PgDn", "PgDn", "PgDn", "PgDn"});
    ASSERT_TRUE(tmux->waitForText("long_source.c:8: main()")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("return middle_function(1) == 0;")) << tmux->screenText();
    tmux->sendKey("Ctrl+PgUp");
    ASSERT_TRUE(tmux->waitForText("climb(n=0)")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("return depth_reached;")) << tmux->screenText();
    tmux->sendKey("Ctrl+PgDn");
    ASSERT_TRUE(tmux->waitForText("long_source.c:8: main()")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("return middle_function(1) == 0;")) << tmux->screenText();
    tmux->sendKey("Up");
    EXPECT_TRUE(tmux->waitForText("return far_function(a + 1);")) << tmux->screenText();
    tmux->sendKey("Up");
    EXPECT_TRUE(tmux->waitForText("return climb(16) + a;")) << tmux->screenText();
    tmux->sendKey("Up");
    EXPECT_TRUE(tmux->waitForText("return climb(n - 1) + 1;")) << tmux->screenText();
    tmux->sendKey("Enter");   // chosen: the source window comes to the front at that line
    EXPECT_TRUE(waitForCursorLine(climbCallLine)) << tmux->screenText();

    // Debug > Breakpoints > Show goes back to the breakpoint's line.
    tmux->sendKeys({"Alt+D", "b"});
    ASSERT_TRUE(tmux->waitForText("BreakPoints")) << tmux->screenText();
    tmux->sendKey("Alt+S");
    ASSERT_TRUE(tmux->waitForTextGone("BreakPoints")) << tmux->screenText();
    EXPECT_TRUE(waitForCursorLine(climbStopLine)) << tmux->screenText();
}

TEST_F(RealPrograms, AProgramRebuiltFromAChangedSourceStopsOnItsNewLines)
{
    const std::string body = "int main(void)\n{\n    int a = 1;\n    a += 2;\n    a += 3;\n    return a == 0;\n}\n";
    dir.write("prog.c", body);
    auto build = [&] { return shell("gcc -g -O0 -o prog prog.c"); };
    ASSERT_TRUE(build());
    launch(dir.path(), "prog", "prog.c");
    tmux->sendKey("F8");
    ASSERT_TRUE(waitForBackground("int a = 1;", ansiCyan)) << tmux->screenText();

    // Three lines more at the top, rebuilt in another shell while PELIX runs.
    dir.write("prog.c", "/* one */\n/* two */\n/* three */\n" + body);
    ASSERT_TRUE(build());
    tmux->sendKeys({"Ctrl+F2", "F8"});
    ASSERT_TRUE(waitForCursorLine(6)) << tmux->screenText();
    tmux->sendKey("F8");
    EXPECT_TRUE(waitForBackground("a += 2;", ansiCyan)) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("/* three */")) << tmux->screenText();
}

// Built from main.c, a/util.c and b/util.c, whose lines 3 to 5 hold code in both.
TEST_F(RealPrograms, FilesOfTheSameNameKeepTheirOwnWindowsAndBreakpoints)
{
    int status = -1;
    pelix::test::runCommand(pelix::test::sourceDir() + "/tests/e2e/fixtures/same_names/build.sh '" + dir.path() + "'",
                            &status);
    ASSERT_EQ(status, 0);
    // A session file of an older PELIX names a breakpoint's file by its name alone.
    dir.write("same_names.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: util.c\nLINE: 3\n[WATCHES]\n[IDE]\n"
                                "PROGRAM: same_names\n");
    launch(dir.path(), "same_names", "main.c");
    // Its breakpoint is in both files, as it always was.
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("/a/util.c ")) << tmux->screenText();
    ASSERT_TRUE(waitForBackground("int r = v + 1;", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("/b/util.c ")) << tmux->screenText();
    ASSERT_TRUE(waitForBackground("int r = v + 10;", ansiCyan)) << tmux->screenText();
    // A breakpoint on line 5 of b/util.c is b/util.c's alone: the next run stops there
    // after the old entry's stops, never on a/util.c's line 5.
    tmux->sendKeys({"Down", "Ctrl+F8", "Ctrl+F2", "Ctrl+F9"});
    ASSERT_TRUE(waitForBackground("int r = v + 1;", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(waitForBackground("int r = v + 10;", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(waitForBackground("r = r * 3;", ansiCyan)) << tmux->screenText();
    // F3 with b/util.c's path raises its window, not a/util.c's.
    tmux->sendKey("Ctrl+F2");
    const std::vector<std::pair<std::string, std::string>> opened = {{"a/util.c", "r = r * 2;"},
                                                                      {dir.path() + "/b/util.c", "r = r * 3;"}};
    for (const auto &[name, line] : opened)
        openWithF3(name, line);

    // The session file keeps the old entry as it was and names the new one's file.
    pelix::test::quitPelix(*tmux);
    tmux.reset();
    std::string saved = pelix::test::readTextFile(dir.path() + "/same_names.pxd");
    EXPECT_NE(saved.find("FILE: util.c\nLINE: 3\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FILE: b/util.c\nLINE: 5\n"), std::string::npos) << saved;
}

// Built in a directory reached through a symbolic link: gcc records the link's path, by
// which main's window is opened; gdb names the file by its real path.
TEST_F(RealPrograms, ABreakpointIsOneBreakpointWhicheverPathNamesItsFile)
{
    dir.write("real/prog.c", "int helper(int v)\n{\n    return v + 1;\n}\n\nint main(void)\n{\n"
                             "    return helper(1) == 0;\n}\n");
    dir.write("real/prog.pxd", "[BREAKPOINTS]\nTYPE: 5\nFUNCTION: helper\n[WATCHES]\n[IDE]\nPROGRAM: prog\n");
    ASSERT_TRUE(shell("ln -s real link && cd link && gcc -g -O0 -o prog prog.c"));
    launch(dir.path() + "/link", "prog", "/link/prog.c");
    // The breakpoint on helper, set by gdb on line 3, colours line 3 of main's window.
    tmux->sendKey("F8");
    ASSERT_TRUE(waitForBackground("return helper(1) == 0;", ansiCyan)) << tmux->screenText();
    EXPECT_TRUE(waitForBackground("return v + 1;", ansiRed)) << tmux->screenText();
    // Ctrl+F8 on that line takes the breakpoint away rather than adding a second one.
    tmux->sendKeys({"Ctrl+F2", "Ctrl+PgUp", "Down", "Down"});
    ASSERT_TRUE(waitForCursorLine(3)) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    EXPECT_TRUE(waitForBackground("return v + 1;", ansiBlue)) << tmux->screenText();
    pelix::test::quitPelix(*tmux);
    tmux.reset();
    std::string saved = pelix::test::readTextFile(dir.path() + "/real/prog.pxd");
    EXPECT_EQ(saved.find("TYPE:"), std::string::npos) << saved;
}

// The program's own src/read.c is open in a window; the program stops in another read.c,
// built from a directory that is gone.
TEST_F(RealPrograms, AStopInAFileFoundNowhereIsNotShownInAFileOfTheSameName)
{
    dir.write("main.c", "int own_read(void);\nint lib_read(void);\n\nint main(void)\n{\n"
                        "    int r = own_read();\n    r += lib_read();\n    return r == 0;\n}\n");
    dir.write("src/read.c", "int own_read(void)\n{\n    return 1;\n}\n");
    dir.write("lib/read.c", "int lib_read(void)\n{\n    return 2;\n}\n");
    ASSERT_TRUE(shell("gcc -g -O0 -o prog main.c src/read.c lib/read.c && rm -r lib"));
    launch(dir.path(), "prog", "main.c");
    openWithF3("src/read.c", "return 1;");
    tmux->sendKeys({"F8", "F8"});
    ASSERT_TRUE(waitForBackground("r += lib_read();", ansiCyan)) << tmux->screenText();
    tmux->sendKey("F7");   // into lib/read.c's line 3
    ASSERT_TRUE(tmux->waitForText("Could not find the source file")) << tmux->screenText();
    EXPECT_NE(tmux->screenText().find("read.c."), std::string::npos) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("Open a file")) << tmux->screenText();
    tmux->sendKey("Esc");
    EXPECT_TRUE(tmux->waitForText("Disassembler window")) << tmux->screenText();
    // The own file's line 3 is no execution line.
    openWithF3("src/read.c", "return 1;");
    EXPECT_TRUE(waitForBackground("return 1;", ansiBlue)) << tmux->screenText();
}

TEST_F(RealPrograms, TheCallStackWindowZoomedShowsEveryFrame)
{
    start("e2e_long_source", "long_source", "long_source.c");
    stopInTheInnermostClimb();
    tmux->sendKey("Ctrl+F3");
    ASSERT_TRUE(tmux->waitForText("long_source.c:97325: climb(n=0)")) << tmux->screenText();
    tmux->sendKey("F5");   // zoom: 21 rows of frames, the 20 frames and an empty row
    EXPECT_TRUE(tmux->waitForText("long_source.c:8: main()")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("long_source.c:40002: middle_function(a=1)")) << tmux->screenText();
}

TEST_F(RealPrograms, ACppProgramsHeaderFunctionsAndQualifiedNames)
{
    start("cpp_names", "cpp_names", "main.cpp");
    // Into the member function defined in the header, then its frames.
    tmux->sendKey("F8");
    ASSERT_TRUE(waitForBackground("geometry::Counter counter;", ansiCyan)) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(waitForBackground("counter.bump();", ansiCyan)) << tmux->screenText();
    tmux->sendKey("F7");
    ASSERT_TRUE(waitForBackground("++value;", ansiCyan)) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("names.h")) << tmux->screenText();
    tmux->sendKey("Ctrl+F3");
    EXPECT_TRUE(tmux->waitForText("names.h:15: geometry::Counter::bump(this=0x")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("main.cpp:23: main()")) << tmux->screenText();
    // A static member by its qualified name.
    tmux->sendKey("Ctrl+F4");
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    tmux->typeText("geometry::Counter::label");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("\"counter\"")) << tmux->screenText();
}

// The first column of Debug > Breakpoints for the entry of `place` (its file column's
// text): '?' while gdb waits for the program's libraries, the check mark once set.
bool breakpointListShows(TmuxSession &tmux, const std::string &rowStart)
{
    tmux.sendKeys({"Alt+D", "b"});
    if (!tmux.waitForText("BreakPoints"))
        return false;
    bool shown = tmux.waitForText(rowStart);
    tmux.sendKey("Esc");
    return tmux.waitForTextGone("BreakPoints") && shown;
}

// A program with its own shared library, built as users build it: a breakpoint in the
// library, set with Ctrl+F8 before the first run, stops that run; the session keeps it,
// and the next start's first run stops there too, with no box at start.
TEST_F(RealPrograms, ABreakpointInTheProgramsOwnLibraryStopsTheFirstRun)
{
    ASSERT_TRUE(shell("'" + pelix::test::sourceDir() + "/tests/e2e/fixtures/shared_lib/build.sh' ."));
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        launch(dir.path(), "shared_lib", "main.c");
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
        if (session == 0) {
            openWithF3("util.c", "int r = n * 2;");
            tmux->sendKeys({"Down", "Down", "Down"});
            ASSERT_TRUE(waitForCursorLine(4)) << tmux->screenText();
            tmux->sendKey("Ctrl+F8");
            ASSERT_TRUE(waitForBackground("int r = n * 2;", ansiRed)) << tmux->screenText();
        }
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
        EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
        EXPECT_TRUE(breakpointListShows(*tmux, "?util.c")) << tmux->screenText();
        tmux->sendKey("Ctrl+F9");
        ASSERT_TRUE(waitForBackground("int r = n * 2;", ansiCyan)) << tmux->screenText();
        EXPECT_TRUE(breakpointListShows(*tmux, "\u221Autil.c")) << tmux->screenText();
        tmux->sendKey("Ctrl+F9");
        ASSERT_TRUE(tmux->waitForText("Program exit code: 0")) << tmux->screenText();
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForTextGone("Program exit code")) << tmux->screenText();
        pelix::test::quitPelix(*tmux);
        tmux.reset();
        std::string saved = pelix::test::readTextFile(dir.path() + "/shared_lib.pxd");
        EXPECT_TRUE(std::regex_search(saved, std::regex("TYPE: 3\nFILE: (\\./)?util\\.c\nLINE: 4\n"))) << saved;
    }
}

// Ctrl+F8 on the opening line of a member function defined in its class, and of a
// function template: each breakpoint takes gdb's line, the function's first statement,
// and the run stops there.
TEST_F(RealPrograms, BreakpointsOnTheOpeningLinesOfInClassMembersAndTemplatesStop)
{
    start("cpp_names", "cpp_names", "main.cpp");
    openWithF3(pelix::test::sourceDir() + "/tests/e2e/fixtures/cpp_names/names.h", "void bump()");
    tmux->sendKey("Ctrl+PgUp");
    ASSERT_TRUE(waitForCursorLine(1)) << tmux->screenText();
    int line = 1;
    for (int opening : {14, 27}) {
        for (; line < opening; ++line)
            tmux->sendKey("Down");
        ASSERT_TRUE(waitForCursorLine(opening)) << tmux->screenText();
        tmux->sendKey("Ctrl+F8");
    }
    ASSERT_TRUE(waitForBackground("++value;", ansiRed)) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(waitForBackground("++value;", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(waitForBackground("std::map<K, V> result;", ansiCyan)) << tmux->screenText();
}

// A C++ function whose symbol runs to hundreds of bytes, picked from the function list in
// the breakpoint dialog, is a breakpoint on the whole symbol: the run stops in it, and
// the session keeps the whole name.
TEST_F(RealPrograms, AFunctionWithALongSymbolPickedFromTheListStopsTheRun)
{
    start("long_symbols", "long_symbols", "long_symbols.cpp");
    tmux->sendKeys({"Alt+D", "b"});
    ASSERT_TRUE(tmux->waitForText("BreakPoints")) << tmux->screenText();
    tmux->sendKey("Alt+N");
    ASSERT_TRUE(tmux->waitForText("New Breakpoint")) << tmux->screenText();
    tmux->sendKeys({"Down", "Tab"});   // type Function, then its name
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    tmux->sendKey("Ctrl+F1");
    ASSERT_TRUE(tmux->waitForText("Regular expression to list functions")) << tmux->screenText();
    tmux->typeText("_M_range_initialize<std::__cxx11");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("Select a function")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Select a function")) << tmux->screenText();
    tmux->sendKey("Alt+O");
    ASSERT_TRUE(tmux->waitForTextGone("New Breakpoint")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("\u221A../bits/stl_vector.h\u2502std::vector<std::__c")) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForTextGone("BreakPoints")) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(tmux->waitForText("stl_vector.h")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
    pelix::test::quitPelix(*tmux);
    tmux.reset();
    std::string saved = pelix::test::readTextFile(dir.path() + "/long_symbols.pxd");
    std::smatch function;
    ASSERT_TRUE(std::regex_search(saved, function, std::regex("FUNCTION: (.*)\n"))) << saved;
    EXPECT_GT(function[1].length(), 500) << saved;
    EXPECT_TRUE(function[1].str().ends_with(" const*, std::forward_iterator_tag)")) << saved;
}

} // namespace
