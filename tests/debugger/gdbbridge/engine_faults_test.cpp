// The engine against a stand-in gdb that writes what a sound gdb never does: every
// such answer ends that gdb with a clear reason, and the next command starts a new one.

#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "debugger/gdbbridge/engine.h"
#include "tests/harness/fixtures.h"

#include <cstdlib>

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

TEST(EngineRead, ALineWrittenAFewBytesAtATimeArrivesWhole)
{
    pelix::gdb::StopEngine();
    useFakeGdb("piecewise");
    pelix::gdb::Capture capture;
    auto outcome = pelix::gdb::RunMiCommand("-TRIGGER", capture);
    EXPECT_FALSE(outcome.error) << outcome.message;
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
