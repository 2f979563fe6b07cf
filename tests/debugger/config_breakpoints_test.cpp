#include "debugger/config_breakpoints.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class ConfigBreakpoints : public ::testing::Test {
protected:
    void TearDown() override
    {
        while (GetBreakpointCount() > 0)
            DeleteBreakpoint(0);
    }
};

TEST_F(ConfigBreakpoints, ReadRecordsEnterTheTableAndComeBackForSaving)
{
    AddSavedBreakpoints({
        {0x03, 0, 12, "src/prog.c", "", ""},
        {0x02, 4, 20, "prog.c", "", "i == 2"},
        {0x03, 0, 0, "lib.c", "compute", ""}, // a function names it, whatever TYPE said
    });
    ASSERT_EQ(GetBreakpointCount(), 3);
    EXPECT_EQ(GetBreakpoint(0)->number, -1);
    EXPECT_EQ(GetBreakpoint(0)->condition, nullptr);

    // A path names one file from the working directory; a bare name every file of that name.
    const std::string path = (std::filesystem::current_path() / "src/prog.c").string();
    std::vector<SavedBreakpoint> expected = {
        {bfEnabled | bfFileLine, 0, 12, path, "", ""},
        {bfFileLine | bfIgnoreCount | bfCondition, 4, 20, "prog.c", "", "i == 2"},
        {bfEnabled | bfFunction, 0, 0, "lib.c", "compute", ""},
    };
    EXPECT_EQ(SavedBreakpointTable(), expected);
}

} // namespace
