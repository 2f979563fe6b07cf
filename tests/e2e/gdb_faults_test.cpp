// The real PELIX under tmux with a gdb that fails: one that dies or never answers at
// start, one that stops answering (a stand-in, or Debian's gdb stopped with SIGSTOP) and
// one killed outright. PELIX says why, stays answerable, never leaves a gdb behind, and
// the next command after a lost gdb works.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "tests/harness/fixtures.h"
#include "tests/harness/pelix_launch.h"
#include "tests/harness/tmux_session.h"

namespace {

using pelix::test::TmuxSession;
using namespace std::chrono_literals;

constexpr int ansiCyan = 6;

std::string fakeGdbPath() { return pelix::test::sourceDir() + "/tests/debugger/gdbbridge/fixtures/fake_gdb.sh"; }

pid_t pidIn(const std::string &path)
{
    std::ifstream file(path);
    pid_t pid = 0;
    file >> pid;
    return pid;
}

// Whether the process is gone (reaped), given a few seconds.
bool processGone(pid_t pid)
{
    for (int i = 0; i < 250; ++i) {
        if (kill(pid, 0) != 0)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Whether a gdb other than FIRST noted its process id, given a few seconds.
bool aNewGdbStartedIn(const std::string &pidFile, pid_t first)
{
    for (int i = 0; i < 250; ++i) {
        pid_t now = pidIn(pidFile);
        if (now > 0 && now != first)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

bool fileExists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// PELIX on the squares fixture in a fresh directory; the shell that starts it notes
// PELIX's process id in pelix.pid, and every gdb notes its own in gdb.pid.
class GdbFaults : public testing::Test {
protected:
    void TearDown() override
    {
        if (tmux)
            pelix::test::quitPelix(*tmux);
    }

    // With `fault` empty, Debian's gdb runs (through a script that notes its id);
    // otherwise the stand-in with that fault.
    void launch(const std::string &fault, int columns = 80)
    {
        ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/squares"));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.columns = columns;
        if (fault.empty()) {
            options.environment["PELIX_GDB"] = dir.write("gdb", "#!/bin/sh\necho $$ > '" + path("gdb.pid")
                                                                      + "'\nexec gdb \"$@\"\n");
            chmod(options.environment["PELIX_GDB"].c_str(), 0755);
        } else {
            options.environment["PELIX_GDB"] = fakeGdbPath();
            options.environment["FAKE_GDB_FAULT"] = fault;
            options.environment["FAKE_GDB_PIDFILE"] = path("gdb.pid");
        }
        tmux = std::make_unique<TmuxSession>(
            "sh -c 'echo $$ > pelix.pid; exec " + pelix::test::pelixProgram() + " ./squares'", options);
    }

    // Debian's gdb behind a gate: while the file "hold" exists, the commands PELIX
    // writes wait before gdb gets them, as they would on a loaded machine.
    void launchGated()
    {
        ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/squares"));
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        options.environment["PELIX_GDB"] =
            dir.write("gdb", "#!/bin/sh\necho $$ > '" + path("gdb.pid") + "'\n"
                             "while IFS= read -r line; do\n"
                             "    while [ -e '" + path("hold") + "' ]; do sleep 0.05; done\n"
                             "    printf '%s\\n' \"$line\"\n"
                             "done | exec gdb \"$@\"\n");
        chmod(options.environment["PELIX_GDB"].c_str(), 0755);
        tmux = std::make_unique<TmuxSession>(
            "sh -c 'echo $$ > pelix.pid; exec " + pelix::test::pelixProgram() + " ./squares'", options);
    }

    // The seconds the wait notice shows, -1 when there is none.
    int secondsWaited()
    {
        std::smatch shown;
        const std::string screen = tmux->screenText();
        if (!std::regex_search(screen, shown, std::regex("gdb has not answered for ([0-9]+) s")))
            return -1;
        return std::stoi(shown[1]);
    }

    // Started with Debian's gdb and stopped at main's first line.
    void startAtMain()
    {
        launch("");
        ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
        tmux->sendKey("F8");
        ASSERT_TRUE(pelix::test::waitForSourceBackground(*tmux, "char line[64]", ansiCyan)) << tmux->screenText();
    }

    // Started with the stand-in that hangs on a command holding TRIGGER, which Evaluate
    // then sends: the bottom line says that gdb keeps it waiting.
    void keepACommandWaiting()
    {
        launch("hang");
        ASSERT_TRUE(tmux->waitForText("F8 Step")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
        tmux->sendKey("Ctrl+F4");
        ASSERT_TRUE(tmux->waitForText("Evaluate and modify")) << tmux->screenText();
        tmux->typeText("TRIGGER");
        tmux->sendKey("Enter");
        ASSERT_TRUE(tmux->waitForText("gdb has not answered for")) << tmux->screenText();
    }

    // Goes to the cursor without display swap past the line where the program waits for
    // input: the interface stays and says that the program runs.
    void runWithTheInterfaceShown()
    {
        for (int i = 0; i < 9; ++i)
            tmux->sendKey("Down");
        ASSERT_TRUE(tmux->waitForText(" 20:1 ")) << tmux->screenText();   // total += argc;
        tmux->sendKey("Shift+F4");
        ASSERT_TRUE(tmux->waitForText("The program runs.  Ctrl+C: stop it  Alt+X: quit")) << tmux->screenText();
    }

    // Runs on from main: the program writes its line and waits for input.
    void runUntilTheProgramWaits()
    {
        tmux->sendKey("Ctrl+F9");
        ASSERT_TRUE(tmux->waitForText("total is 9")) << tmux->screenText();
    }

    std::string path(const std::string &name) const { return dir.path() + "/" + name; }
    pid_t gdbPid() const { return pidIn(path("gdb.pid")); }
    bool aNewGdbStarted(pid_t first) const { return aNewGdbStartedIn(path("gdb.pid"), first); }
    pid_t pelixPid() const { return pidIn(path("pelix.pid")); }

    pelix::test::TempDir dir;
    std::unique_ptr<TmuxSession> tmux;
};

struct StartEnding {
    const char *name;
    const char *fault;
    int signal;              // sent to PELIX once it says it waits; 0: none, -1: Ctrl+C typed
    const char *shown;       // what PELIX says
    int exitStatus;
};

void PrintTo(const StartEnding &c, std::ostream *os) { *os << c.name; }

class GdbStart : public GdbFaults, public testing::WithParamInterface<StartEnding> {};

} // namespace

// gdb's start that fails or is given up is told in one line before the screen is taken,
// and the gdb is never left behind, not even when PELIX is killed.
TEST_P(GdbStart, SaysWhyAndLeavesNoGdbBehind)
{
    const StartEnding &ending = GetParam();
    launch(ending.fault, 200);   // the line with gdb's path fits
    if (ending.signal != 0) {
        ASSERT_TRUE(tmux->waitForText("pelix: waiting for gdb to answer; Ctrl+C gives up")) << tmux->screenText();
        if (ending.signal < 0)
            tmux->sendKey("C-c");
        else
            kill(pelixPid(), ending.signal);
    }
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(tmux->exitStatus(), ending.exitStatus);
    if (*ending.shown) {
        EXPECT_TRUE(tmux->waitForText(std::string("cannot start gdb (") + fakeGdbPath() + "): " + ending.shown))
            << tmux->screenText();
    }
    EXPECT_EQ(tmux->screenText().find("F8 Step"), std::string::npos);
    pid_t gdb = gdbPid();
    ASSERT_GT(gdb, 0);
    EXPECT_TRUE(processGone(gdb)) << "gdb " << gdb << " was left behind";
    EXPECT_FALSE(fileExists(path("squares.pxd")));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GdbStart,
    testing::Values(StartEnding{"ExitsAtOnce", "boom", 0, "it exited with status 3: boom", 1},
                    StartEnding{"CtrlC", "mute", -1, "interrupted (Ctrl+C)", 1},
                    StartEnding{"Sigterm", "mute", SIGTERM, "PELIX was asked to end", 1},
                    StartEnding{"Sighup", "mute", SIGHUP, "PELIX was asked to end", 1},
                    StartEnding{"Sigkill", "mute", SIGKILL, "", 128 + SIGKILL}),
    [](const testing::TestParamInfo<StartEnding> &ending) { return std::string(ending.param.name); });

// A gdb slow to start: the notice stands on the terminal while PELIX waits and is gone
// once gdb answers, so a quick quit later leaves no word of a wait behind.
TEST_F(GdbFaults, TheStartNoticeIsGoneOnceGdbAnswers)
{
    ASSERT_TRUE(pelix::test::copyFixture("e2e_squares", dir.path() + "/squares"));
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    options.environment["PELIX_GDB"] = dir.write(
        "gdb", "#!/bin/sh\nwhile [ ! -e '" + path("go") + "' ]; do sleep 0.05; done\nexec gdb \"$@\"\n");
    chmod(options.environment["PELIX_GDB"].c_str(), 0755);
    tmux = std::make_unique<TmuxSession>(pelix::test::pelixProgram() + " ./squares", options);
    const std::string notice = "pelix: waiting for gdb to answer; Ctrl+C gives up";
    ASSERT_TRUE(tmux->waitForText(notice)) << tmux->screenText();
    dir.write("go", "");
    ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(pelix::test::waitForSourceBackground(*tmux, "char line[64]", ansiCyan)) << tmux->screenText();
    tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(tmux->exitStatus(), 0);
    EXPECT_EQ(tmux->screenText().find(notice), std::string::npos) << tmux->screenText();
}

// A gdb stopped by a signal keeps the interface waiting only briefly: the bottom line says
// so, then gdb is given up on with the reason, and the next step starts a new gdb and runs.
TEST_F(GdbFaults, AStoppedGdbIsGivenUpOnAndTheNextStepRuns)
{
    startAtMain();
    pid_t first = gdbPid();
    kill(first, SIGSTOP);
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText("gdb has not answered for")) << tmux->screenText();
    ASSERT_TRUE(tmux->waitForText("gdb is stopped (by a signal) and does not answer")) << tmux->screenText();
    EXPECT_TRUE(processGone(first));
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("does not answer")) << tmux->screenText();
    // The program stood on main's first line, so the line alone cannot show that the
    // step ran: a new gdb must note itself, and a second step must move on.
    tmux->sendKey("F8");
    EXPECT_TRUE(aNewGdbStarted(first));
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "char line[64]", ansiCyan)) << tmux->screenText();
    tmux->sendKey("F8");
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "int total = 0;", ansiCyan)) << tmux->screenText();
}

// Killed outright while the program stood still: the first step after it tells so and
// runs the program anew on a new gdb.
TEST_F(GdbFaults, AfterGdbIsKilledTheFirstStepRunsAgain)
{
    startAtMain();
    tmux->sendKey("F8");
    ASSERT_TRUE(pelix::test::waitForSourceBackground(*tmux, "int total = 0;", ansiCyan)) << tmux->screenText();
    pid_t first = gdbPid();
    kill(first, SIGKILL);
    std::this_thread::sleep_for(200ms);
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText("gdb has ended unexpectedly: it was killed by signal 9")) << tmux->screenText();
    tmux->sendKey("Enter");
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "char line[64]", ansiCyan)) << tmux->screenText();
    EXPECT_TRUE(aNewGdbStarted(first));
}

// Killed outright while the program runs, started or continued: the one box that tells
// so is closed, and the first step starts a new gdb and stops at main.
class KilledWhileRunning : public GdbFaults, public testing::WithParamInterface<bool> {};

TEST_P(KilledWhileRunning, TheFirstStepAfterTheBoxStopsAtMain)
{
    if (GetParam()) {
        startAtMain();
    } else {
        launch("");
        ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
        ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    }
    runUntilTheProgramWaits();
    pid_t first = gdbPid();
    kill(first, SIGKILL);
    ASSERT_TRUE(tmux->waitForText("it is started again for the next command")) << tmux->screenText();
    tmux->sendKey("Enter");
    ASSERT_TRUE(tmux->waitForTextGone("it is started again for the next command")) << tmux->screenText();
    tmux->sendKey("F8");
    EXPECT_TRUE(aNewGdbStarted(first));
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "char line[64]", ansiCyan)) << tmux->screenText();
    EXPECT_EQ(tmux->screenText().find("could not be started"), std::string::npos) << tmux->screenText();
}

INSTANTIATE_TEST_SUITE_P(Faults, KilledWhileRunning, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &fromMain) {
                             return std::string(fromMain.param ? "ContinuedFromMain" : "StartedByRun");
                         });

// While the program runs and gdb is stopped, Ctrl+C is still acted on: gdb cannot report
// the stop, so it is given up on with the reason.
TEST_F(GdbFaults, CtrlCWhileTheProgramRunsAndGdbIsStopped)
{
    startAtMain();
    runUntilTheProgramWaits();
    kill(gdbPid(), SIGSTOP);
    tmux->sendKey("C-c");
    EXPECT_TRUE(tmux->waitForText("gdb is stopped (by a signal) and does not answer")) << tmux->screenText();
}

// A run without display swap keeps the interface answerable: Ctrl+C stops the program.
TEST_F(GdbFaults, CtrlCStopsARunWithoutDisplaySwap)
{
    startAtMain();
    runWithTheInterfaceShown();
    tmux->sendKey("C-c");
    EXPECT_TRUE(tmux->waitForText("SIGINT, Interrupt")) << tmux->screenText();
    EXPECT_TRUE(tmux->waitForTextGone("The program runs.")) << tmux->screenText();
}

// SIGTERM, SIGHUP and Alt+X end the session, saved, whether gdb is stopped while the
// program runs or while the interface stands still, keeps a command waiting, or the
// program runs with the interface on the screen.
struct Ending {
    const char *name;
    const char *state;        // "running", "idle" (Debian's gdb, stopped), "shown" (Debian's gdb, a run
                              // without display swap) or "waiting" (the stand-in)
    int signal;               // 0: Alt+X
};

void PrintTo(const Ending &c, std::ostream *os) { *os << c.name; }

class SessionEnd : public GdbFaults, public testing::WithParamInterface<Ending> {};

TEST_P(SessionEnd, EndsPelixSavedAndLeavesNoGdbBehind)
{
    const Ending &ending = GetParam();
    std::string state = ending.state;
    if (state == "waiting") {
        keepACommandWaiting();
    } else if (state == "shown") {
        startAtMain();
        runWithTheInterfaceShown();
    } else {
        startAtMain();
        if (state == "running")
            runUntilTheProgramWaits();
        kill(gdbPid(), SIGSTOP);
    }
    pid_t gdb = gdbPid();
    if (ending.signal)
        kill(pelixPid(), ending.signal);
    else
        tmux->sendKey("Alt+X");
    ASSERT_TRUE(tmux->waitForExit()) << tmux->screenText();
    EXPECT_EQ(tmux->exitStatus(), 0);
    std::string saved = pelix::test::readTextFile(path("squares.pxd"));
    EXPECT_NE(saved.find("PROGRAM: squares\n"), std::string::npos) << saved;
    EXPECT_TRUE(processGone(gdb)) << "gdb " << gdb << " was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SessionEnd,
    testing::Values(Ending{"SigtermWhileTheProgramRuns", "running", SIGTERM},
                    Ending{"SighupWhileTheProgramRuns", "running", SIGHUP},
                    Ending{"AltXWhileIdle", "idle", 0},
                    Ending{"AltXWhileARunWithoutDisplaySwap", "shown", 0},
                    Ending{"AltXWhileACommandWaits", "waiting", 0},
                    Ending{"SigtermWhileACommandWaits", "waiting", SIGTERM}),
    [](const testing::TestParamInfo<Ending> &ending) { return std::string(ending.param.name); });

// Esc gives up on a gdb that keeps a command waiting; the next command starts a new one.
TEST_F(GdbFaults, EscGivesUpOnAGdbThatKeepsACommandWaiting)
{
    keepACommandWaiting();
    pid_t first = gdbPid();
    tmux->sendKey("Esc");
    ASSERT_TRUE(tmux->waitForText("gdb was given up on (Esc);")) << tmux->screenText();
    EXPECT_TRUE(processGone(first));
    EXPECT_EQ(tmux->screenText().find("gdb has not answered for"), std::string::npos) << tmux->screenText();
}

// Keys typed while gdb keeps the interface waiting are acted on, in order, once it
// answers: four steps typed, four steps made.
TEST_F(GdbFaults, StepsTypedWhileGdbIsSlowAreAllMadeOnceItAnswers)
{
    launchGated();
    ASSERT_TRUE(tmux->waitForText("squares.c")) << tmux->screenText();
    tmux->sendKey("F8");
    ASSERT_TRUE(pelix::test::waitForSourceBackground(*tmux, "char line[64]", ansiCyan)) << tmux->screenText();
    dir.write("hold", "");
    tmux->sendKey("F8");
    ASSERT_TRUE(tmux->waitForText("gdb has not answered for")) << tmux->screenText();
    tmux->sendKeys({"F8", "F8", "F8"});
    // The wait has looked at the keys since they were typed once the notice counts on.
    const int typedAt = secondsWaited();
    ASSERT_TRUE(tmux->waitForText("gdb has not answered for " + std::to_string(typedAt + 1) + " s"))
        << tmux->screenText();
    std::remove(path("hold").c_str());
    ASSERT_TRUE(tmux->waitForTextGone("gdb has not answered for")) << tmux->screenText();
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "fflush(stdout);", ansiCyan)) << tmux->screenText();
    ASSERT_TRUE(tmux->waitUntilStable()) << tmux->screenText();
    EXPECT_TRUE(pelix::test::waitForSourceBackground(*tmux, "fflush(stdout);", ansiCyan))
        << "no more steps than keys\n" << tmux->screenText();
}

