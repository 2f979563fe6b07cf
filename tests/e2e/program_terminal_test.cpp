// The program's own terminal in the real PELIX under tmux: its size from the start and
// after resizes (and the interface at the new size), output of stopped programs and
// their children kept, quick steps that never leave the interface's screen, the double
// Ctrl+C for programs that read Ctrl+C as a byte, and SIGTERM/SIGHUP ending PELIX as
// Alt+X does.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "tests/harness/fixtures.h"
#include "tests/harness/gdb_abilities.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

// The process ids of the processes whose working directory is `path`, one a line.
std::string processesWorkingIn(const std::string &path)
{
    std::string found;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (std::filesystem::read_symlink(entry.path() / "cwd", error) == path)
            found += name + "\n";
    }
    return found;
}

struct TerminalSize {
    int columns, rows;
};

void PrintTo(const TerminalSize &size, std::ostream *os) { *os << size.columns << "x" << size.rows; }

class ProgramTerminal : public testing::TestWithParam<TerminalSize> {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // Copies the fixture into a fresh directory and starts PELIX on it there, at the
    // test's terminal size; the shell that starts it notes PELIX's process id.
    void start(const std::string &fixture, const std::string &program,
               std::map<std::string, std::string> environment = {})
    {
        ASSERT_TRUE(pelix::test::copyFixture(fixture, dir.path() + "/" + program));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.columns = GetParam().columns;
        options.rows = GetParam().rows;
        options.environment = std::move(environment);
        tmux = std::make_unique<TmuxSession>(
            "sh -c 'echo $$ > pelix.pid; exec " + pelix::test::pelixProgram() + " ./" + program + "'", options);
        ASSERT_TRUE(tmux->waitForText(program + ".c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }

    pid_t pelixPid() { return std::stoi(readFile("pelix.pid")); }

    std::string readFile(const std::string &name) { return pelix::test::readTextFile(dir.path() + "/" + name); }

    bool waitForFile(const std::string &name)
    {
        struct stat info;
        for (int i = 0; i < 750; ++i) {
            if (stat((dir.path() + "/" + name).c_str(), &info) == 0)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // Row and column of the first place showing `text`, {-1, -1} when none does.
    std::pair<int, int> placeOf(const std::string &text)
    {
        std::vector<std::string> lines = tmux->screenLines();
        for (size_t row = 0; row < lines.size(); ++row)
            if (size_t column = lines[row].find(text); column != std::string::npos)
                return {int(row), int(column)};
        return {-1, -1};
    }

    std::string sizeText(int columns, int rows)
    {
        return "size " + std::to_string(columns) + "x" + std::to_string(rows);
    }

    // Evaluates an expression that calls a function of the program, which runs long
    // enough to be handed the screen.
    void evaluateGivingTheProgramTheScreen(const std::string &expression)
    {
        tmux->sendKey("Ctrl+F4");
        ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
        tmux->typeText(expression);
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForTextGone("Evaluate and modify")) << "the program never got the screen";
    }

    void startSlowly();
    void typeThenLetItGoOn(const std::vector<std::string> &keys);

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_P(ProgramTerminal, TheProgramGetsTheTerminalsSizeAndEveryResizeAndTheInterfaceFollows)
{
    const TerminalSize first = GetParam();
    const TerminalSize second = {first.columns + 10, first.rows + 3};
    const TerminalSize third = {first.columns + 20, first.rows + 5};
    start("e2e_termsize", "termsize");
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText(sizeText(first.columns, first.rows))) << tmux->screenText();

    tmux->resize(second.columns, second.rows);
    ASSERT_TRUE(tmux->waitForText(sizeText(second.columns, second.rows))) << tmux->screenText();
    tmux->typeText("q");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("Program exit code: 0")) << tmux->screenText();
    // The interface comes back at the new size: its status line on the last row.
    EXPECT_NE(tmux->screenLines().back().find("F8 Step"), std::string::npos) << tmux->screenText();

    // A resize with a box open: the interface follows and the box stays centred.
    auto before = placeOf("Program exit code");
    tmux->resize(third.columns, third.rows);
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_NE(tmux->screenLines().back().find("F8 Step"), std::string::npos) << tmux->screenText();
    auto after = placeOf("Program exit code");
    EXPECT_EQ(after.second, before.second + (third.columns - second.columns) / 2) << tmux->screenText();
    EXPECT_NEAR(after.first, before.first + (third.rows - second.rows) / 2, 1) << tmux->screenText();

    // The resize while the interface had the screen reached the program's terminal too.
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Program exit code")) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(tmux->waitForText(sizeText(third.columns, third.rows))) << tmux->screenText();
    tmux->typeText("q");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("Program exit code: 0")) << tmux->screenText();
}

TEST_P(ProgramTerminal, AChildWritingWhileTheProgramIsStoppedNeverBlocksAndItsOutputIsKept)
{
    dir.write("chatty_child.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: chatty_child.c\nLINE: 25\n");
    start("e2e_chatty_child", "chatty_child");
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(waitForFile("child.done")) << tmux->screenText();
    // The stop itself: the interface shows "F8 Step" before the run too.
    EXPECT_TRUE(tmux->waitForText(" 25:1 ")) << tmux->screenText();
    tmux->sendKey("Alt+F5");
    EXPECT_TRUE(tmux->waitForText("child wrote everything")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
}

TEST_P(ProgramTerminal, KeysTypedRightAfterAltF5EndTheUserScreenAndTheRestAreTheInterfaces)
{
    start("e2e_stepprint", "stepprint");
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 5:1 ")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    // The interface reads them together with Alt+F5.
    tmux->sendKeysAtOnce({"Alt+F5", "Enter", "F8"});
    EXPECT_TRUE(tmux->waitForText(" 6:1 ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
}

// An Esc read together with Alt+F5 ends the user screen after the escape delay, as a
// lone Esc does anywhere else.
TEST_P(ProgramTerminal, AnEscReadWithAltF5EndsTheUserScreen)
{
    start("e2e_stepprint", "stepprint");
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 5:1 ")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    tmux->sendKeysAtOnce({"Alt+F5", "Esc"});
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
    // Nothing of the Esc is left to act later: the next key steps.
    tmux->sendKey("F8");
    EXPECT_TRUE(tmux->waitForText(" 6:1 ")) << tmux->screenText();
}

TEST_P(ProgramTerminal, AnArgumentTooLongToStartWithNeitherFreezesPelixNorLeavesAChildBehind)
{
    dir.write("stepprint.pxd", "[IDE]\nARG: " + std::string(130 * 1024, 'a') + "\n");
    start("e2e_stepprint", "stepprint");
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("exited with code 127", 60s)) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("exited with code 127")) << tmux->screenText();
    // gdb's start-up child reported its failure on the program's terminal: PELIX read it.
    tmux->sendKey("Alt+F5");
    EXPECT_TRUE(tmux->waitForText("Argument list too long")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(processesWorkingIn(dir.path()), "");
}

TEST_P(ProgramTerminal, AQuickStepOverAPrintingLineKeepsTheInterfacesScreen)
{
    // A generous delay: a loaded machine must not turn the quick step into a slow one.
    start("e2e_stepprint", "stepprint", {{"PELIX_HANDOVER_DELAY_MS", "10000"}});
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 5:1 ")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    std::string recording = dir.path() + "/step.out";
    tmux->recordOutput(recording);
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 6:1 ")) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 7:1 ")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    tmux->recordOutput("");
    std::string written = readFile("step.out");
    EXPECT_EQ(written.find("first printed line\r\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("\x1b[?1049l"), std::string::npos) << "the screen was left";
    EXPECT_LT(written.size(), 1500u) << "two steps should redraw only what changed";

    // The source window shows the same words inside its printf: wait for the user
    // screen itself, which has no status line.
    tmux->sendKey("Alt+F5");
    ASSERT_TRUE(tmux->waitForTextGone("F8 Step")) << tmux->screenText();
    EXPECT_NE(tmux->screenText().find("first printed line"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
}

TEST_P(ProgramTerminal, KeysTypedWhileTheProgramStartsAreTheInterfaces)
{
    start("e2e_keyreader", "keyreader");
    // All ten at once, typed ahead: nine wait while the first starts the program. (Sent
    // one by one, the later ones may come after a slow step handed the terminal over.)
    tmux->sendKeysAtOnce(std::vector<std::string>(10, "F8"));
    EXPECT_TRUE(tmux->waitForText(" 28:1 ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText(" 28:1 ")) << tmux->screenText();
    // Nothing of them reached the program: the line that reads a key gets the next one
    // typed for it (55 and 'Z' make 145).
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 29:1 ")) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 30:1 ")) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForTextGone("F8 Step")) << "the program never got the screen\n" << tmux->screenText();
    tmux->typeText("Z");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText(" 31:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F4");
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    tmux->typeText("total");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("145")) << tmux->screenText();
}

// The first step starts slowstart, which waits in its start-up until the file "go" exists
// and has the screen meanwhile.
void ProgramTerminal::startSlowly()
{
    tmux->sendKey("F8");
    ASSERT_TRUE(waitForFile("started")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForTextGone("F8 Step")) << "the program never got the screen\n" << tmux->screenText();
}

// Types the keys, then "xyz": its echo by the program's terminal shows that the relay has
// dealt with every key before it. Then the program goes on.
void ProgramTerminal::typeThenLetItGoOn(const std::vector<std::string> &keys)
{
    tmux->sendKeys(keys);
    tmux->typeText("xyz");
    ASSERT_TRUE(tmux->waitForText("xyz")) << tmux->screenText();
    dir.write("go", "");
}

TEST_P(ProgramTerminal, CommandKeysTypedWhileAStepRunsAreStepsAndTheLineReadIsTheTextTyped)
{
    start("e2e_slowstart", "slowstart");
    ASSERT_NO_FATAL_FAILURE(startSlowly());
    // An Esc waits a moment for the rest of a longer key; alone, it is the program's.
    tmux->sendKeys({"F8", "Esc"});
    ASSERT_TRUE(tmux->waitForText("^[")) << tmux->screenText();
    ASSERT_NO_FATAL_FAILURE(typeThenLetItGoOn({"F8"}));
    // The first F8 stopped at main's first line, the two typed meanwhile stepped on.
    ASSERT_TRUE(tmux->waitForText(" 36:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForTextGone("F8 Step")) << tmux->screenText();
    tmux->typeText("ok");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForText("Program exit code: 6")) << tmux->screenText();
    EXPECT_EQ(readFile("read.txt"), "\033xyzok\n");
}

TEST_P(ProgramTerminal, CtrlF4TypedWhileAStepRunsOpensTheEvaluateBox)
{
    start("e2e_slowstart", "slowstart");
    ASSERT_NO_FATAL_FAILURE(startSlowly());
    ASSERT_NO_FATAL_FAILURE(typeThenLetItGoOn({"F8", "Ctrl+F4"}));
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    tmux->typeText("total+110");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("111")) << tmux->screenText();
    tmux->sendKey("Esc");
    EXPECT_TRUE(tmux->waitForText(" 35:1 ")) << tmux->screenText();
}

// A program that reads its terminal key by key gets every key, function keys too, as it
// would in a terminal of its own.
TEST_P(ProgramTerminal, AProgramReadingItsTerminalRawGetsEveryKeyTypedWhileAStepRuns)
{
    start("e2e_slowstart", "slowstart", {{"READ_RAW", "1"}});
    ASSERT_NO_FATAL_FAILURE(startSlowly());
    ASSERT_NO_FATAL_FAILURE(typeThenLetItGoOn({"F8"}));
    ASSERT_TRUE(tmux->waitForText(" 34:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(tmux->waitForText("Program exit code: 6")) << tmux->screenText();
    EXPECT_EQ(readFile("read.txt"), "1b5b31397e78797a");   // F8, then "xyz"
}

// An F8 typed while a watch calls a function of the program is a step once it returned.
TEST_P(ProgramTerminal, AStepTypedWhileAWatchCallsAFunctionIsMadeAfterTheCall)
{
    PELIX_SKIP_UNLESS_GDB_CAN_CALL_FUNCTIONS();
    dir.write("go", "");
    start("e2e_slowstart", "slowstart");
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 34:1 ")) << tmux->screenText();
    tmux->sendKey("Ctrl+F7");
    ASSERT_TRUE(tmux->waitUntilStable());
    tmux->sendKey("C-u");
    tmux->typeText("wait_for(\"called\")");
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("F8 Step")) << "the program never got the screen\n" << tmux->screenText();
    tmux->sendKey("F8");
    tmux->typeText("xyz");
    ASSERT_TRUE(tmux->waitForText("xyz")) << tmux->screenText();
    dir.write("called", "");
    EXPECT_TRUE(tmux->waitForText(" 35:1 ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("wait_for(\"called\"): 7")) << tmux->screenText();
}

TEST_P(ProgramTerminal, ALineTypedWhileTheProgramStartsIsTheProgramsOnceItHasTheScreen)
{
    // The hand-over waits long enough for the line to be typed before it on any machine.
    start("e2e_linereader", "linereader", {{"PELIX_HANDOVER_DELAY_MS", "3000"}});
    tmux->sendKey("Ctrl+F9");
    ASSERT_TRUE(waitForFile("started")) << tmux->screenText();
    tmux->typeText("abc");
    tmux->sendKey("Enter");
    // The program read "abc\n"; the Enter did not close the box that tells it.
    ASSERT_TRUE(tmux->waitForText("Program exit code: 4 ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("Program exit code: 4 ")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForTextGone("Program exit code")) << tmux->screenText();
}

TEST_P(ProgramTerminal, ALineTypedInTheSameReadAsCtrlF9IsTheProgramsOnceItHasTheScreen)
{
    start("e2e_linereader", "linereader");
    // A paste: the interface reads the line with the key that starts the run.
    tmux->sendKeysAtOnce({"Ctrl+F9", "a", "b", "c", "Enter"});
    ASSERT_TRUE(tmux->waitForText("Program exit code: 4 ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("Program exit code: 4 ")) << tmux->screenText();
}

// A step that keeps the interface on the screen and lasts, because the program waits for
// a line: resizes are drawn at once, whatever size comes and goes, and the line typed
// meanwhile is the program's, which ends the step.
TEST_P(ProgramTerminal, AStepKeepingTheInterfaceShownFollowsResizesAndGivesTypedTextToTheProgram)
{
    const TerminalSize first = GetParam();
    const TerminalSize second = {first.columns + 20, first.rows + 5};
    start("e2e_linereader", "linereader");
    for (int line : {8, 9, 10, 11, 12}) {
        tmux->sendKey("F8");
        ASSERT_TRUE(tmux->waitForText(" " + std::to_string(line) + ":1 ")) << tmux->screenText();
    }
    tmux->sendKey("Shift+F8");
    ASSERT_TRUE(tmux->waitForText("The program runs.")) << tmux->screenText();

    tmux->resize(second.columns, second.rows);
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    std::vector<std::string> lines = tmux->screenLines();
    EXPECT_NE(lines.front().find("File"), std::string::npos) << tmux->screenText();
    EXPECT_NE(lines.back().find("The program runs."), std::string::npos) << tmux->screenText();
    // The source window's frame reaches the new right edge.
    EXPECT_EQ(placeOf("linereader.c").first, 1) << tmux->screenText();
    const std::string frameTop = lines[1].substr(0, lines[1].find_last_not_of(' ') + 1);
    EXPECT_EQ(std::count_if(frameTop.begin(), frameTop.end(), [](char c) { return (c & 0xC0) != 0x80; }),
              second.columns)
        << tmux->screenText();

    tmux->resize(1, 1);
    ASSERT_TRUE(tmux->waitUntilStable());
    tmux->resize(first.columns, first.rows);
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    lines = tmux->screenLines();
    EXPECT_NE(lines.front().find("File"), std::string::npos) << tmux->screenText();
    EXPECT_NE(lines.back().find("The program runs."), std::string::npos) << tmux->screenText();
    EXPECT_NE(tmux->screenText().find("fgets"), std::string::npos) << tmux->screenText();

    tmux->typeText("abc");
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText(" 14:1 ")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
    tmux->sendKey("Ctrl+F9");
    EXPECT_TRUE(tmux->waitForText("Program exit code: 4 ")) << tmux->screenText();
    tmux->sendKey("Enter");
}

TEST_P(ProgramTerminal, AFunctionCalledFromAnExpressionGetsTheScreenAndCtrlCUnwindsIt)
{
    PELIX_SKIP_UNLESS_GDB_CAN_CALL_FUNCTIONS();
    start("e2e_keyreader", "keyreader");
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText(" 19:1 ")) << tmux->screenText();
    ASSERT_NO_FATAL_FAILURE(evaluateGivingTheProgramTheScreen("pause_for(600)"));
    tmux->sendKey("C-c");
    // The call's signal is told with the evaluation, not in the program's signal box.
    ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("received signal SIGINT")) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("Program has received signal"), std::string::npos) << tmux->screenText();
    tmux->sendKey("Esc");
    // The call was unwound: the program still stands on the same line and steps on.
    tmux->sendKey("F8");
    EXPECT_TRUE(tmux->waitForText(" 20:1 ")) << tmux->screenText();
}

TEST_P(ProgramTerminal, TwoCtrlCStopAProgramThatTurnedItsSignalKeysOff)
{
    start("e2e_rawkeys", "rawkeys");
    tmux->sendKey("Ctrl+F9");
    // Keys typed before the program has the screen are the interface's.
    ASSERT_TRUE(tmux->waitForTextGone("rawkeys.c")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForText("raw keys ready")) << tmux->screenText();
    tmux->typeText("a");
    ASSERT_TRUE(tmux->waitForText("byte 97")) << tmux->screenText();
    tmux->sendKey("C-c");
    ASSERT_TRUE(tmux->waitForText("byte 3")) << "the first Ctrl+C is the program's\n" << tmux->screenText();
    tmux->sendKey("C-c");
    EXPECT_TRUE(tmux->waitForText("Program has received signal:")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForText("SIGINT")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramTerminal, testing::Values(TerminalSize{80, 25}, TerminalSize{132, 43}),
                         [](const testing::TestParamInfo<TerminalSize> &size) {
                             return std::to_string(size.param.columns) + "x" + std::to_string(size.param.rows);
                         });

// How PELIX is ended by a signal, and in which state it was: each key is sent once
// the screen shows the text before it.
// The termsize program copied into `dir`, so that its session file is written there.
bool copyTermsize(const pelix::test::TempDir &dir)
{
    return pelix::test::copyFixture("e2e_termsize", dir.path() + "/termsize");
}

std::string savedSession(const pelix::test::TempDir &dir)
{
    return pelix::test::readTextFile(dir.path() + "/termsize.pxd");
}

struct Ending {
    const char *name;
    int signal;
    std::vector<std::pair<std::string, std::string>> keysAndThenShown;
};

void PrintTo(const Ending &c, std::ostream *os) { *os << c.name; }

class SignalEnd : public testing::TestWithParam<Ending> {
protected:
    pelix::test::TempDir dir;
};

TEST_P(SignalEnd, EndsPelixAsAltXDoes)
{
    const Ending &ending = GetParam();
    ASSERT_TRUE(copyTermsize(dir));
    dir.write("termsize.pxd", "[BREAKPOINTS]\nTYPE: 3\nFILE: termsize.c\nLINE: 23\n");
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession tmux("sh -c 'echo $$ > pelix.pid; exec " + pelix::test::pelixProgram() + " ./termsize'", options);
    ASSERT_TRUE(tmux.waitForText("termsize.c")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitUntilStable()) << tmux.screenText();
    for (const auto &[key, shown] : ending.keysAndThenShown) {
        tmux.sendKey(key);
        ASSERT_TRUE(tmux.waitForText(shown)) << tmux.screenText();
    }

    std::ifstream pidFile(dir.path() + "/pelix.pid");
    pid_t pid = 0;
    pidFile >> pid;
    ASSERT_GT(pid, 0);
    kill(pid, ending.signal);
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screenText();
    EXPECT_EQ(tmux.exitStatus(), 0);
    EXPECT_TRUE(tmux.waitForTextGone("F8 Step")) << "the terminal is given back\n" << tmux.screenText();
    std::string saved = savedSession(dir);
    EXPECT_NE(saved.find("PROGRAM: termsize\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("LINE: 23"), std::string::npos) << saved;
    EXPECT_EQ(processesWorkingIn(dir.path()), "") << "the program and gdb are ended";
}

// A terminal that can send no more keys (here: no keyboard at all) ends PELIX as a
// hang-up does, instead of leaving it waking to look for keys that never come.
TEST(InputEnd, EndsPelixAsAltXDoes)
{
    pelix::test::TempDir dir;
    ASSERT_TRUE(copyTermsize(dir));
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession tmux("sh -c 'exec " + pelix::test::pelixProgram() + " ./termsize < /dev/null'", options);
    ASSERT_TRUE(tmux.waitForExit()) << tmux.screenText();
    EXPECT_EQ(tmux.exitStatus(), 0);
    std::string saved = savedSession(dir);
    EXPECT_NE(saved.find("PROGRAM: termsize\n"), std::string::npos) << "the session is saved\n" << saved;
}

INSTANTIATE_TEST_SUITE_P(
    States, SignalEnd,
    testing::Values(Ending{"TermWhileStopped", SIGTERM, {{"Ctrl+F9", " 23:1 "}}},
                    Ending{"HupWithADialogOpen", SIGHUP, {{"Ctrl+F9", " 23:1 "}, {"Ctrl+F4", "Evaluate and modify"}}},
                    Ending{"TermWhileTheProgramRuns", SIGTERM, {{"Ctrl+F9", " 23:1 "}, {"Ctrl+F9", "size 80x25"}}}),
    [](const testing::TestParamInfo<Ending> &ending) { return std::string(ending.param.name); });

} // namespace
