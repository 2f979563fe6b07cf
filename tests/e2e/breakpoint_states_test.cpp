// PELIX under tmux with the real gdb: breakpoints are shown as gdb holds them. A condition
// naming a function of a library waits for the program's libraries and stops every run
// where it holds; one naming a function of a library the program opens itself is refused
// in gdb's words, never shown as held; a function's head line takes gdb's line; a
// disabled row shows as disabled whatever gdb made of it.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;

constexpr int ansiRed = 1;
constexpr int ansiCyan = 6;
const std::string checkMark = "\u221A";

class BreakpointStates : public testing::Test {
protected:
    void SetUp() override
    {
        int status = -1;
        pelix::test::runCommand("'" + pelix::test::sourceDir() + "/tests/e2e/fixtures/conditions/build.sh' '" +
                                    dir.path() + "'",
                                &status);
        ASSERT_EQ(status, 0);
    }

    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // Starts PELIX on ./program with a session file holding one breakpoint at `line` of
    // `source` with `condition`, and waits until the setting at start is done.
    void launch(const std::string &program, const std::string &source, int line, const std::string &condition)
    {
        dir.write(program + ".pxd", "[BREAKPOINTS]\nTYPE: 11\nFILE: " + source + "\nLINE: " + std::to_string(line) +
                                        "\nCONDITION: " + condition + "\n");
        launch(program, source);
    }

    void launch(const std::string &program, const std::string &source)
    {
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./" + program, options);
        ASSERT_TRUE(tmux->waitForText(source)) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    bool waitForBackground(const std::string &text, int colour)
    {
        return pelix::test::waitForSourceBackground(*tmux, text, colour);
    }

    // Opens Debug > Breakpoints, waits for a row starting with `rowStart` (the first column's
    // mark and the file), presses `keys` and waits for `rowStart` after each, then closes it.
    bool listShows(const std::string &rowStart, const std::vector<std::pair<std::string, std::string>> &keys = {})
    {
        tmux->sendKeys({"Alt+D", "b"});
        if (!tmux->waitForText("BreakPoints"))
            return false;
        bool shown = tmux->waitForText(" " + rowStart);
        for (const auto &[key, row] : keys) {
            tmux->sendKey(key);
            shown = shown && tmux->waitForText(" " + row);
        }
        tmux->sendKey("Esc");
        return tmux->waitForTextGone("BreakPoints") && shown;
    }

    // What the program wrote so far, from its own screen (Alt+F5).
    std::string programScreen()
    {
        tmux->sendKey("Alt+F5");
        if (!tmux->waitForTextGone("F8 Step"))
            return {};
        tmux->waitUntilStable();
        std::string text = tmux->screenText();
        tmux->sendKey("Enter");
        tmux->waitForText("F8 Step");
        return text;
    }

    // The last line of the program's output (earlier runs' lines stay above it).
    std::string lastLook()
    {
        const std::string output = programScreen();
        const size_t at = output.rfind("looked at ");
        return at == std::string::npos ? output : output.substr(at, output.find('\n', at) - at);
    }

    // Waits for a box showing `text` and closes it.
    void closeBox(const std::string &text)
    {
        ASSERT_TRUE(tmux->waitForText(text)) << tmux->screenText();
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForTextGone(text)) << tmux->screenText();
    }

    void runToExit()
    {
        tmux->sendKey("Ctrl+F9");
        closeBox("Program exit code: 0");
    }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

// gdb does not know strstr before the program has loaded the C library, and when a run
// starts it disables the place of a condition naming it. Every run stops where the
// condition holds all the same, with no box at start; a disabled row waiting for the
// libraries shows as disabled, and as waiting again once enabled.
TEST_F(BreakpointStates, AConditionCallingTheCLibraryStopsEveryRunWhereItHolds)
{
    launch("words", "words.c", 8, "strstr(s, \"b\") != 0");
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
    EXPECT_TRUE(listShows("?words.c", {{"Alt+I", " words.c"}, {"Alt+E", "?words.c"}})) << tmux->screenText();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        tmux->sendKey("Ctrl+F9");
        ASSERT_TRUE(waitForBackground("seen += (int)strlen(s);", ansiCyan)) << tmux->screenText();
        EXPECT_EQ(lastLook(), "looked at a");
        EXPECT_TRUE(listShows(checkMark + "words.c")) << tmux->screenText();
        runToExit();
    }
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
}

// The program links a library of its own; a condition calling a function of it that the
// program never calls (gdb knows it only once the library is loaded) waits for it, and
// the first run stops where the condition holds.
TEST_F(BreakpointStates, AConditionCallingTheProgramsOwnLibraryStopsTheFirstRun)
{
    launch("linked", "linked.c", 7, "word_starts(s, 'b')");
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        tmux->sendKey("Ctrl+F9");
        ASSERT_TRUE(waitForBackground("printf(\"looked at %s\\n\", s);", ansiCyan)) << tmux->screenText();
        EXPECT_EQ(lastLook(), "looked at a");
        runToExit();
    }
}

// A library the program opens itself comes after the program has started: gdb cannot
// read the condition where the breakpoint is. The user is told once, in gdb's words; the
// entry is shown refused at every run after it (gdb knows the library from the run before
// and takes the condition at start, then disables its place), and a disabled row shows
// as disabled.
TEST_F(BreakpointStates, AConditionCallingALibraryTheProgramOpensIsRefusedNeverHeld)
{
    launch("opener", "opener.c", 6, "word_starts(s, 'b')");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        tmux->sendKey("Ctrl+F9");
        if (run == 0) {
            ASSERT_TRUE(tmux->waitForText("No symbol \"word_starts\" in current context.")) << tmux->screenText();
            EXPECT_TRUE(tmux->waitForText("Breakpoint at line 6 in file opener.c")) << tmux->screenText();
            closeBox("No symbol");
        }
        ASSERT_TRUE(tmux->waitForText("Program exit code: 0")) << tmux->screenText();
        EXPECT_EQ(tmux->screenText().find("No symbol"), std::string::npos) << tmux->screenText();
        closeBox("Program exit code");
        EXPECT_TRUE(listShows("!opener.c")) << tmux->screenText();
    }
    EXPECT_TRUE(listShows("!opener.c", {{"Alt+I", " opener.c"}, {"Alt+E", "!opener.c"}})) << tmux->screenText();
}

// Ctrl+F8 on a function's head line, its body on the next lines: gdb puts the breakpoint
// on the body's first statement, and so does PELIX, with no box; the session keeps that
// line, and the next start sets it with no box either. A blank line between functions
// stays refused.
TEST_F(BreakpointStates, ABreakpointOnAFunctionsHeadLineIsSetOnItsBody)
{
    launch("words", "words.c");
    tmux->sendKey("Ctrl+PgUp");
    ASSERT_TRUE(tmux->waitForText(" 1:1 ")) << tmux->screenText();
    for (int line = 1; line < 12; ++line)
        tmux->sendKey("Down");
    ASSERT_TRUE(tmux->waitForText(" 12:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    ASSERT_TRUE(waitForBackground("int sum = a + b;", ansiRed)) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Up");
    ASSERT_TRUE(tmux->waitForText(" 11:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F8");
    closeBox("The selected breakpoint is invalid");
    tmux->sendKey("Ctrl+F8");   // the refused entry goes again
    pelix::test::quitPelix(*tmux);
    tmux.reset();
    const std::string saved = pelix::test::readTextFile(dir.path() + "/words.pxd");
    EXPECT_TRUE(std::regex_search(saved, std::regex("TYPE: 3\nFILE: (\\./)?words\\.c\nLINE: 14\n"))) << saved;
    EXPECT_EQ(saved.find("LINE: 11"), std::string::npos) << saved;

    launch("words", "words.c");
    EXPECT_EQ(tmux->screenText().find("invalid"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(waitForBackground("int sum = a + b;", ansiCyan)) << tmux->screenText();
}

} // namespace
