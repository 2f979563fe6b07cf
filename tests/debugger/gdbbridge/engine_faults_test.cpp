// The engine against a stand-in gdb that writes what a sound gdb never does: every
// such answer ends that gdb with a clear reason, and the next command starts a new one.

#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "debugger/gdbbridge/engine.h"
#include "tests/harness/fixtures.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>
#include <unistd.h>

using namespace pelix::test;

namespace {

std::string fakeGdbPath() { return sourceDir() + "/tests/debugger/gdbbridge/fixtures/fake_gdb.sh"; }

void useFakeGdb(const char *fault)
{
    setenv("PELIX_GDB", fakeGdbPath().c_str(), 1);
    setenv("FAKE_GDB_FAULT", fault, 1);
}

void useRealGdb()
{
    unsetenv("PELIX_GDB");
    unsetenv("FAKE_GDB_FAULT");
    pelix::gdb::SetEngineLimits({});
}

struct Fault {
    const char *name;
    const char *reason;   // what the user is told
};

void PrintTo(const Fault &c, std::ostream *os) { *os << c.name; }

class FaultyAnswer : public BridgeTest, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override
    {
        useFakeGdb(GetParam().name);
        BridgeTest::SetUp();
    }
    void TearDown() override
    {
        BridgeTest::TearDown();
        useRealGdb();
    }
};

} // namespace

TEST_P(FaultyAnswer, EndsThatGdbWithTheReasonAndTheNextCommandGetsANewOne)
{
    pid_t first = pelix::gdb::EnginePid();
    ExecuteGdbCommand("echo TRIGGER", 0);
    ExecuteGdbCommand("echo after", 0);   // a stray answer is seen here
    auto messages = hooks.named("showMessage 9");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(GetParam().reason), std::string::npos) << messages[0];
    EXPECT_NE(pelix::gdb::EnginePid(), first);

    ExecuteGdbCommand("echo fine", 0);
    EXPECT_FALSE(LastGdbCommandFailed());
    EXPECT_EQ(hooks.named("showMessage 9").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engine, FaultyAnswer,
    ::testing::Values(Fault{"long-token", "token no command has"},
                      Fault{"deep", "nested too deeply"},
                      Fault{"wrong-token", "command it was not given"},
                      Fault{"stray", "command it was not given"}),
    [](const auto &info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

TEST(EngineStart, GdbThatNeverShowsAPromptIsGivenUpOnInTime)
{
    pelix::gdb::StopEngine();
    useFakeGdb("chatter");
    pelix::gdb::SetEngineLimits({.startMs = 500});
    EXPECT_FALSE(InitGdbEngine());
    EXPECT_TRUE(std::string(GdbEngineError()).starts_with("cannot start gdb (")) << GdbEngineError();
    EXPECT_FALSE(pelix::gdb::EngineStarted());
    useRealGdb();
}

// gdb writing without end during a command: neither the wait nor what is kept of it
// grows without bound.
struct EndlessOutput {
    const char *fault;
    pelix::gdb::EngineLimits limits;
    const char *reason;
};

void PrintTo(const EndlessOutput &c, std::ostream *os) { *os << c.fault; }

class EndlessAnswer : public ::testing::TestWithParam<EndlessOutput> {};

TEST_P(EndlessAnswer, EndsThatGdbWithTheReason)
{
    pelix::gdb::StopEngine();
    useFakeGdb(GetParam().fault);
    pelix::gdb::SetEngineLimits(GetParam().limits);
    pelix::gdb::Capture capture;
    auto outcome = pelix::gdb::RunMiCommand("-TRIGGER", capture);
    EXPECT_TRUE(outcome.error);
    EXPECT_NE(outcome.message.find(GetParam().reason), std::string::npos) << outcome.message;
    EXPECT_LE(capture.output.size(), GetParam().limits.captureBytes);
    EXPECT_FALSE(pelix::gdb::Query("-after").error);
    pelix::gdb::StopEngine();
    useRealGdb();
}

INSTANTIATE_TEST_SUITE_P(Engine, EndlessAnswer,
    ::testing::Values(
        EndlessOutput{"endless-text", {.strayBytes = 1 << 20, .captureBytes = 4096}, "endless text"},
        EndlessOutput{"endless-line", {.lineBytes = 1 << 20}, "line too long"}),
    [](const auto &info) {
        std::string name = info.param.fault;
        std::erase(name, '-');
        return name;
    });

TEST(EngineRead, ACaptureKeepsItsLimitAndTheCommandCompletes)
{
    pelix::gdb::StopEngine();
    useFakeGdb("much-output");
    pelix::gdb::SetEngineLimits({.captureBytes = 500});
    pelix::gdb::Capture capture;
    auto outcome = pelix::gdb::RunMiCommand("-TRIGGER", capture);
    EXPECT_FALSE(outcome.error) << outcome.message;
    EXPECT_EQ(capture.output.size(), 500u);
    EXPECT_TRUE(capture.output.starts_with("0123456789plain text\n0123456789")) << capture.output;
    EXPECT_TRUE(capture.output.ends_with("[gdb wrote more; the rest is not shown]\n")) << capture.output;
    pelix::gdb::StopEngine();
    useRealGdb();
}

TEST(EngineRead, WhatAStopPrintsAFewBytesAtATimeArrivesWhole)
{
    pelix::gdb::StopEngine();
    useFakeGdb("piecewise-stop");
    pelix::gdb::Capture capture;
    auto outcome = pelix::gdb::RunMiCommand("-TRIGGER", capture);
    EXPECT_FALSE(outcome.error) << outcome.message;
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(capture.output, "partly\n");
    EXPECT_FALSE(pelix::gdb::Query("-after").error);
    pelix::gdb::StopEngine();
    useRealGdb();
}

TEST(EngineRead, ARecordLongerThanManyReadsArrivesWhole)
{
    pelix::gdb::StopEngine();
    useFakeGdb("long-record");
    auto outcome = pelix::gdb::Query("-TRIGGER");
    EXPECT_FALSE(outcome.error) << outcome.message;
    EXPECT_EQ(outcome.results.get("text"), std::string(3000000, 'x'));
    EXPECT_FALSE(pelix::gdb::Query("-after").error);
    pelix::gdb::StopEngine();
    useRealGdb();
}

namespace {

// Whether the process `pid` is gone (reaped, not merely ended), given a moment.
bool processGone(pid_t pid)
{
    for (int i = 0; i < 100; ++i) {
        if (kill(pid, 0) != 0)
            return true;
        usleep(20000);
    }
    return false;
}

pid_t pidFrom(const std::string &path)
{
    std::ifstream file(path);
    pid_t pid = 0;
    file >> pid;
    return pid;
}

struct StartFault {
    const char *fault;
    pelix::gdb::EngineLimits limits;
    const char *reason;
};

void PrintTo(const StartFault &c, std::ostream *os) { *os << c.fault; }

class StartFailure : public ::testing::TestWithParam<StartFault> {};

} // namespace

// A gdb that cannot be started is told in one line with its own words and how it ended,
// and is not left behind.
TEST_P(StartFailure, SaysWhyInOneLineAndLeavesNoGdbBehind)
{
    TempDir dir;
    const std::string pidFile = dir.path() + "/gdb.pid";
    pelix::gdb::StopEngine();
    useFakeGdb(GetParam().fault);
    setenv("FAKE_GDB_PIDFILE", pidFile.c_str(), 1);
    pelix::gdb::SetEngineLimits(GetParam().limits);
    EXPECT_FALSE(InitGdbEngine());
    unsetenv("FAKE_GDB_PIDFILE");
    std::string error = GdbEngineError();
    EXPECT_TRUE(error.starts_with("cannot start gdb (" + fakeGdbPath() + "): ")) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_FALSE(pelix::gdb::EngineStarted());
    pid_t gdb = pidFrom(pidFile);
    ASSERT_GT(gdb, 0);
    EXPECT_TRUE(processGone(gdb));
    useRealGdb();
}

INSTANTIATE_TEST_SUITE_P(Engine, StartFailure,
    ::testing::Values(StartFault{"boom", {}, "it exited with status 3: boom"},
                      StartFault{"mute", {.startMs = 700}, "it did not answer within 1 s"}),
    [](const auto &info) { return std::string(info.param.fault); });

namespace {

// What the wait hook was told, and what it answers.
struct WaitRecord {
    std::vector<pelix::gdb::EngineWait> checks;
    int ended = 0;
    size_t giveUpAt = 3;   // the check that gives up
} waitRecord;

std::string recordCheck(const pelix::gdb::EngineWait &wait)
{
    waitRecord.checks.push_back(wait);
    return waitRecord.checks.size() >= waitRecord.giveUpAt ? "given up by the test" : "";
}

class EngineWaits : public BridgeTest {
protected:
    void TearDown() override
    {
        BridgeTest::TearDown();
        useRealGdb();
        pelix::gdb::SetEngineWaitHook({});
        waitRecord = WaitRecord();
    }
};

} // namespace

// A long wait for a gdb that says nothing reaches the wait hook: after the slow limit at
// every tick, and at once when a wake descriptor is readable; what the hook answers ends
// the wait and that gdb.
TEST_F(EngineWaits, TheWaitHookHearsOfLongWaitsAndCanGiveGdbUp)
{
    int wake[2];
    ASSERT_EQ(pipe(wake), 0);
    for (bool signalled : {false, true}) {
        SCOPED_TRACE(signalled ? "woken" : "ticks");
        waitRecord = WaitRecord();
        waitRecord.giveUpAt = signalled ? 1 : 3;
        pelix::gdb::StopEngine();
        useFakeGdb("hang");
        pelix::gdb::SetEngineLimits({.silentMs = 60000, .slowMs = 200, .tickMs = 50});
        ExecuteGdbCommand("echo started", 0);
        ASSERT_FALSE(LastGdbCommandFailed());
        pelix::gdb::SetEngineWaitHook({recordCheck, [] { ++waitRecord.ended; }, {wake[0]}});
        if (signalled) {
            ASSERT_EQ(write(wake[1], "s", 1), 1);
        }
        hooks.clear();
        ExecuteGdbCommand("echo TRIGGER", 0);
        char byte;
        if (signalled) {
            EXPECT_EQ(read(wake[0], &byte, 1), 1);
        }
        EXPECT_TRUE(LastGdbCommandFailed());
        EXPECT_NE(std::string(gdbErrorText).find("given up by the test"), std::string::npos) << gdbErrorText;
        ASSERT_EQ(waitRecord.checks.size(), waitRecord.giveUpAt);
        EXPECT_EQ(waitRecord.ended, 1);
        EXPECT_EQ(waitRecord.checks.front().slow, !signalled);
        EXPECT_EQ(waitRecord.checks.back().limitMs, 60000);
        if (!signalled) {
            EXPECT_GE(waitRecord.checks.back().silentMs, 200 + 2 * 50);
        }
        EXPECT_EQ(hooks.named("showMessage 9").size(), 1u);
        ExecuteGdbCommand("echo fine", 0);
        EXPECT_FALSE(LastGdbCommandFailed()) << "a new gdb answers";
    }
    close(wake[0]);
    close(wake[1]);
}

// A gdb stopped by a signal is given up on once it kept a command waiting for the
// stalled limit; the next command gets a new gdb.
TEST_F(EngineWaits, AGdbStoppedBySignalIsGivenUpOn)
{
    pelix::gdb::SetEngineLimits({.stalledMs = 300});
    pid_t first = pelix::gdb::EnginePid();
    kill(first, SIGSTOP);
    ExecuteGdbCommand("echo x", 0);
    EXPECT_TRUE(LastGdbCommandFailed());
    auto messages = hooks.named("showMessage 9");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("gdb is stopped (by a signal) and does not answer"), std::string::npos) << messages[0];
    EXPECT_TRUE(processGone(first));

    ExecuteGdbCommand("echo fine", 0);
    EXPECT_FALSE(LastGdbCommandFailed());
    EXPECT_NE(pelix::gdb::EnginePid(), first);
}

// A command far longer than the pipe to gdb holds, sent to a gdb that takes none of it
// (stopped by a signal): the wait hook still hears of the wait, after the slow limit or at
// once when woken, and what it answers ends that gdb. (Should the write keep the wait
// from ever coming, gdb is killed after a while so that the test ends and fails.)
TEST_F(EngineWaits, ACommandGdbDoesNotTakeHoldsOffNoWait)
{
    int wake[2];
    ASSERT_EQ(pipe(wake), 0);
    const std::string longCommand = "echo " + std::string(size_t(4) << 20, 'x');
    for (bool signalled : {false, true}) {
        SCOPED_TRACE(signalled ? "woken" : "ticks");
        waitRecord = WaitRecord();
        waitRecord.giveUpAt = 1;
        pelix::gdb::SetEngineLimits({.slowMs = 200, .tickMs = 50, .stalledMs = 600000});
        ExecuteGdbCommand("echo started", 0);
        ASSERT_FALSE(LastGdbCommandFailed());
        const pid_t gdb = pelix::gdb::EnginePid();
        pelix::gdb::SetEngineWaitHook({recordCheck, [] { ++waitRecord.ended; }, {wake[0]}});
        ASSERT_EQ(kill(gdb, SIGSTOP), 0);
        if (signalled) {
            ASSERT_EQ(write(wake[1], "s", 1), 1);
        }
        std::promise<void> answered;
        std::thread watchdog([gdb, done = answered.get_future()] {
            if (done.wait_for(std::chrono::seconds(60)) == std::future_status::timeout)
                kill(gdb, SIGKILL);
        });
        ExecuteGdbCommand(longCommand.c_str(), 0);
        answered.set_value();
        watchdog.join();
        char byte;
        if (signalled) {
            EXPECT_EQ(read(wake[0], &byte, 1), 1);
        }
        EXPECT_TRUE(LastGdbCommandFailed());
        EXPECT_NE(std::string(gdbErrorText).find("given up by the test"), std::string::npos) << gdbErrorText;
        ASSERT_EQ(waitRecord.checks.size(), 1u);
        EXPECT_EQ(waitRecord.checks.front().slow, !signalled);
        EXPECT_TRUE(processGone(gdb));
        pelix::gdb::SetEngineWaitHook({});
    }
    ExecuteGdbCommand("echo fine", 0);
    EXPECT_FALSE(LastGdbCommandFailed()) << "a new gdb answers";
    close(wake[0]);
    close(wake[1]);
}

// Once PELIX ends, a gdb that does not answer is not waited for, nothing is told, and no
// new gdb is started.
TEST_F(EngineWaits, WhilePelixEndsNoGdbIsWaitedForOrStarted)
{
    pelix::gdb::SetEngineLimits({.endingMs = 200});
    pid_t first = pelix::gdb::EnginePid();
    kill(first, SIGSTOP);
    pelix::gdb::SetEngineEnding();
    ExecuteGdbCommand("echo x", 0);
    EXPECT_TRUE(LastGdbCommandFailed());
    EXPECT_NE(std::string(gdbErrorText).find("while PELIX ends"), std::string::npos) << gdbErrorText;
    EXPECT_TRUE(hooks.named("showMessage").empty());
    EXPECT_TRUE(processGone(first));

    ExecuteGdbCommand("echo again", 0);
    EXPECT_TRUE(LastGdbCommandFailed());
    EXPECT_NE(std::string(gdbErrorText).find("PELIX is ending"), std::string::npos) << gdbErrorText;
    EXPECT_FALSE(pelix::gdb::EngineStarted());
}

// gdb that hangs in the middle of a session is given up on with a reason that names it.
TEST_F(EngineWaits, AGdbThatStopsAnsweringIsGivenUpOnWithTheReason)
{
    pelix::gdb::StopEngine();
    useFakeGdb("hang");
    pelix::gdb::SetEngineLimits({.silentMs = 600});
    ExecuteGdbCommand("echo fine", 0);
    EXPECT_FALSE(LastGdbCommandFailed());
    ExecuteGdbCommand("echo TRIGGER", 0);
    EXPECT_TRUE(LastGdbCommandFailed());
    auto messages = hooks.named("showMessage 9");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("gdb has not answered for 1 s"), std::string::npos) << messages[0];
}
