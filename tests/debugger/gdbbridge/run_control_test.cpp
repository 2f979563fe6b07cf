#include "tests/debugger/gdbbridge/recording_hooks.h"

#include "tests/harness/fixtures.h"

#include <filesystem>

using namespace pelix::test;

class RunControl : public BridgeTest {};

TEST_F(RunControl, StepOverOnAFreshSessionStopsAtMain)
{
    useProgram("bridge_stepper");
    NextLine();
    const auto &e = hooks.events;
    int before = hooks.find("beforeRun");
    int suspend = hooks.find("suspendScreen", before);
    int resume = hooks.find("resumeScreen", suspend);
    int stop = hooks.find("stopPosition", resume);
    ASSERT_GE(before, 0);
    ASSERT_EQ(suspend, before + 1);
    ASSERT_GT(resume, suspend);
    ASSERT_EQ(stop, resume + 1);
    EXPECT_TRUE(hooks.lastStopFile.ends_with("stepper.c")) << hooks.lastStopFile;
    EXPECT_EQ(hooks.lastStopLine, 26);
    std::string source = sourceDir() + "/tests/debugger/gdbbridge/fixtures";
    EXPECT_EQ(std::filesystem::path(hooks.lastStopFullName), std::filesystem::path(source) / "stepper.c");
    EXPECT_FALSE(hooks.lastStopDirectory.empty());
    // The run's errors, then its output, then one refresh, and nothing after.
    ASSERT_EQ(int(e.size()), stop + 4);
    EXPECT_TRUE(e[size_t(stop + 1)].starts_with("output:"));
    EXPECT_NE(e[size_t(stop + 2)].find("Temporary breakpoint"), std::string::npos) << e[size_t(stop + 2)];
    EXPECT_EQ(e[size_t(stop + 3)], "refresh");
    EXPECT_EQ(hooks.refreshCount, 1);
    EXPECT_TRUE(IsProgramRunning());
    EXPECT_EQ(uiSuspended, 0);
}
