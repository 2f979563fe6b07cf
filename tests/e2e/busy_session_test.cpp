// The real PELIX under tmux while it is busy: keys typed in a burst while each one
// steps the program all arrive, and a session whose breakpoints take long to set still
// answers signals, Alt+X, Esc and a lost terminal, and keeps every breakpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

constexpr int ansiCyan = 6;

using pelix::test::processEnds;

int occurrences(const std::string &text, const std::string &what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// Characters in a line of UTF-8 text.
size_t glyphs(const std::string &line)
{
    return size_t(std::count_if(line.begin(), line.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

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

// A session file with thousands of copies of one breakpoint: gdb takes longer for each
// copy, and setting them all takes a minute.
class ManyBreakpoints : public BusySession {
protected:
    static constexpr int copies = 5000;

    void startSettingThem()
    {
        std::string session = "[BREAKPOINTS]\n";
        for (int i = 0; i < copies; ++i)
            session += "TYPE: 3\nFILE: squares.c\nLINE: 12\n";
        dir.write("squares.pxd", session + "[IDE]\nPROGRAM: squares\n");
        start("e2e_squares", "squares");
        ASSERT_TRUE(tmux->waitForText("Setting breakpoints", 30s)) << tmux->screenText();
    }

    // Stops the setting at start with Esc and starts the program: the entries not set
    // are set then, under the same window.
    void startSettingTheRestAtTheProgramsStart()
    {
        ASSERT_NO_FATAL_FAILURE(startSettingThem());
        tmux->sendKey("Esc");
        ASSERT_TRUE(tmux->waitForText("Setting breakpoints was stopped", 15s)) << tmux->screenText();
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForTextGone("Setting breakpoints was stopped")) << tmux->screenText();
        tmux->sendKey("F8");
        ASSERT_TRUE(tmux->waitForText("Setting breakpoints", 30s)) << tmux->screenText();
    }

    // The session saved as Alt+X saves it, with every breakpoint, those not set too.
    void expectSessionWhole()
    {
        const std::string saved = pelix::test::readTextFile(path("squares.pxd"));
        EXPECT_EQ(occurrences(saved, "TYPE: 3\nFILE: squares.c\nLINE: 12\n"), copies);
        EXPECT_NE(saved.find("PROGRAM: squares\n"), std::string::npos) << saved.substr(saved.size() - 300);
    }
};

struct Ending {
    const char *name;
    int signal;   // 0: Alt+X; -1: the terminal goes away
};

void PrintTo(const Ending &c, std::ostream *os) { *os << c.name; }

class EndWhileSetting : public ManyBreakpoints, public testing::WithParamInterface<Ending> {
protected:
    void endAndExpectTheSessionWhole();
};

TEST_P(EndWhileSetting, EndsPelixAtOnceWithTheSessionWhole)
{
    ASSERT_NO_FATAL_FAILURE(startSettingThem());
    endAndExpectTheSessionWhole();
}

// The same while the entries not set at start are set at the program's start.
TEST_P(EndWhileSetting, AtTheProgramsStartEndsPelixAtOnceWithTheSessionWhole)
{
    ASSERT_NO_FATAL_FAILURE(startSettingTheRestAtTheProgramsStart());
    endAndExpectTheSessionWhole();
}

void EndWhileSetting::endAndExpectTheSessionWhole()
{
    const pid_t pid = pelixPid();
    if (GetParam().signal > 0)
        kill(pid, GetParam().signal);
    else if (GetParam().signal == 0)
        tmux->sendKey("Alt+X");
    else
        tmux.reset();
    EXPECT_TRUE(processEnds(pid, 15s)) << (tmux ? tmux->screenText() : "");
    if (tmux) {
        // The pane learns of the end after the process has gone.
        ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
        EXPECT_EQ(tmux->exitStatus(), 0);
    }
    expectSessionWhole();
}

INSTANTIATE_TEST_SUITE_P(Busy, EndWhileSetting,
                         testing::Values(Ending{"Sigterm", SIGTERM}, Ending{"Sighup", SIGHUP}, Ending{"AltX", 0},
                                         Ending{"TerminalClosed", -1}),
                         [](const testing::TestParamInfo<Ending> &ending) { return std::string(ending.param.name); });

// Esc stops the setting at the program's start too and tells how many were set; the
// program runs on with them.
TEST_F(ManyBreakpoints, EscStopsTheSettingAtTheProgramsStartAndTheStepRunsOn)
{
    ASSERT_NO_FATAL_FAILURE(startSettingTheRestAtTheProgramsStart());
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForText("Setting breakpoints was stopped", 15s)) << tmux->screenText();
    EXPECT_TRUE(std::regex_search(tmux->screenText(), std::regex("[0-9]+ of [0-9]+ were set"))) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "char line[64]", ansiCyan)) << tmux->screenText();
}

// A resize while the breakpoints are set: the whole screen is drawn at the new size
// at once, the progress window over it, and stays right once the setting ends.
TEST_F(ManyBreakpoints, AResizeWhileTheyAreSetRedrawsTheWholeScreen)
{
    ASSERT_NO_FATAL_FAILURE(startSettingThem());
    tmux->resize(40, 12);
    tmux->resize(120, 40);
    auto drawnAtTheNewSize = [&] {
        const std::vector<std::string> lines = tmux->screenLines();
        // The source window's frame reaches the right edge, the status line is there,
        // and the progress window is over them.
        return lines.size() == 40 && lines[1].find("squares.c") != std::string::npos &&
               glyphs(lines[1]) == 120 && lines[1].ends_with("┐") &&
               lines[39].find("F8 Step") != std::string::npos &&
               tmux->screenText().find(" Setting breakpoints ") != std::string::npos;
    };
    bool drawn = false;
    for (int i = 0; i < 300 && !(drawn = drawnAtTheNewSize()); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(drawn) << tmux->screenText();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForText("Setting breakpoints was stopped", 15s)) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Setting breakpoints was stopped")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    const std::vector<std::string> lines = tmux->screenLines();
    EXPECT_NE(lines[1].find("squares.c"), std::string::npos) << tmux->screenText();
    EXPECT_NE(lines[39].find("F8 Step"), std::string::npos) << tmux->screenText();
}

// Esc stops the setting and says how many were set; the others stay in the session.
TEST_F(ManyBreakpoints, EscStopsTheSettingAndTellsHowManyWereSet)
{
    ASSERT_NO_FATAL_FAILURE(startSettingThem());
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForText("Setting breakpoints was stopped", 15s)) << tmux->screenText();
    std::smatch told;
    const std::string screen = tmux->screenText();
    ASSERT_TRUE(std::regex_search(screen, told, std::regex("([0-9]+) of ([0-9]+) were set"))) << screen;
    EXPECT_LT(std::stoi(told[1]), copies);
    EXPECT_EQ(std::stoi(told[2]), copies);
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("Setting breakpoints was stopped")) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    expectSessionWhole();
}

} // namespace
