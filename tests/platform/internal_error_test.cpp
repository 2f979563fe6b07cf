#include "platform/internal_error.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {

TEST(InternalError, TextIsTheExactTwoHundredBytes)
{
    std::string text(InternalErrorText, InternalErrorTextSize);
    EXPECT_EQ(std::strlen(InternalErrorText), 200u);
    EXPECT_EQ(text,
              "PELIX internal error. Please send a description of this situation\r\n"
              "as most as possible detailed to the author together with the version\r\n"
              "you are using. AND VERY IMPORTANT IS THE NEXT TRACEBACK!!!!\r\n\r\n");
}

void markRestored()
{
    const char mark[] = "terminal restored\n";
    ssize_t ignored = write(STDERR_FILENO, mark, sizeof mark - 1);
    (void)ignored;
}

void failInTheTerminalCode() { std::abort(); }

void throwSomething() { throw std::runtime_error("nobody catches this"); }

// The test framework catches what escapes a test; a noexcept frame does not let it.
void throwPastANoexceptFrame() noexcept { throwSomething(); }

// The terminal comes back before the text, and the backtrace follows it.
const char *const ReportPattern = "terminal restored\nPELIX internal error\\. Please send(.|\n)*"
                                  "NEXT TRACEBACK!!!!\r\n\r\n(.|\n)*\\[0x[0-9a-f]+\\]";

using InternalErrorDeathTest = ::testing::Test;

TEST_F(InternalErrorDeathTest, AbortRestoresTheTerminalAndExitsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetTerminalRestorer(markRestored);
            InstallInternalErrorHandlers();
            std::abort();
        },
        ::testing::ExitedWithCode(1), ReportPattern);
}

TEST_F(InternalErrorDeathTest, AnUncaughtExceptionEndsTheSameWay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetTerminalRestorer(markRestored);
            InstallInternalErrorHandlers();
            throwPastANoexceptFrame();
        },
        ::testing::ExitedWithCode(1), ReportPattern);
}

TEST_F(InternalErrorDeathTest, AFailureWhileRestoringStillExitsOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetTerminalRestorer(failInTheTerminalCode);
            InstallInternalErrorHandlers();
            std::abort();
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
