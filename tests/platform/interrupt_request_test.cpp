/*
 * Checks two things. Raised SIGINTs become one pending request, which TakeInterruptRequest reports
 * once and then clears, and the handler stays in place. UseLongFileNames sets LFN to "y" or "n",
 * and it sets longFileNamesOff only when passed false.
 */
#include "platform/interrupt_request.h"
#include "platform/startup_flags.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(InterruptRequest, ASignalIsOneRequestAndTheHandlerStays)
{
    InstallInterruptHandler();
    EXPECT_FALSE(TakeInterruptRequest());
    std::raise(SIGINT);
    // Two signals before a take count as one request.
    std::raise(SIGINT);
    EXPECT_TRUE(TakeInterruptRequest());
    EXPECT_FALSE(TakeInterruptRequest());
    std::raise(SIGINT); // answered "No" before: the next one is handled again
    EXPECT_TRUE(TakeInterruptRequest());
    // Restoring default SIGINT handling keeps later tests from inheriting the handler.
    std::signal(SIGINT, SIG_DFL);
}

TEST(StartupFlags, LongFileNamesSetLfnAndOnlyOffSetsTheFlag)
{
    UseLongFileNames(true);
    EXPECT_STREQ(std::getenv("LFN"), "y");
    EXPECT_FALSE(RuntimeStartupFlags().longFileNamesOff);
    UseLongFileNames(false);
    EXPECT_STREQ(std::getenv("LFN"), "n");
    EXPECT_TRUE(RuntimeStartupFlags().longFileNamesOff);
    // Resetting the flags and LFN keeps later tests from seeing this test's settings.
    RuntimeStartupFlags() = {};
    unsetenv("LFN");
}

} // namespace
