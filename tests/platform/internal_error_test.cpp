/*
 * Death tests for the internal-error handlers. After InstallInternalErrorHandlers, an abort, an
 * uncaught exception, a raised crash signal, a real fault or a stack overflow must first run the
 * registered terminal restorer, then print the fixed text, then print a backtrace. Abort and
 * uncaught exceptions end with exit status 1; crash signals end by the same signal. Each child
 * registers the restorer and installs the handlers itself, under the threadsafe death-test style,
 * which starts the child as a fresh run of the test binary.
 */
#include "platform/internal_error.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <csignal>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

TEST(InternalError, TextIsTheExactTwoHundredBytes)
{
    // Building the string from pointer and size compares exactly the reported byte count, CRLFs
    // included; strlen also shows there is no NUL earlier.
    std::string text(InternalErrorText, InternalErrorTextSize);
    EXPECT_EQ(std::strlen(InternalErrorText), 200u);
    EXPECT_EQ(text,
              "PELIX internal error. Please send a description of this situation\r\n"
              "as most as possible detailed to the author together with the version\r\n"
              "you are using. AND VERY IMPORTANT IS THE NEXT TRACEBACK!!!!\r\n\r\n");
}

void markRestored()
{
    // The mark goes out with write() straight to descriptor 2, so no stdio buffer can hold it back
    // when the process dies.
    const char mark[] = "terminal restored\n";
    ssize_t ignored = write(STDERR_FILENO, mark, sizeof mark - 1);
    (void)ignored;
}

// Used as the restorer so that restoring the terminal itself aborts.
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

void noCoreDumps()
{
    // A core limit of zero keeps the crashing children from writing core files.
    rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// Being volatile, the flag is read at every level, so the recursion cannot be treated as ending.
volatile bool keepRecursing = true;

// Deep enough to overflow any stack; the array keeps each frame from being optimised away.
int recurseForever(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    // frame[0] is added after the call returns, so the call is no tail call and every level keeps
    // its 1 KiB frame.
    return keepRecursing ? recurseForever(depth + 1) + frame[0] : 0;
}

TEST_F(InternalErrorDeathTest, ACrashSignalReportsAndEndsByThatSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each signal is raised in its own child. The child must report and then still die by that
    // very signal, not by exiting.
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        EXPECT_EXIT(
            {
                noCoreDumps();
                SetTerminalRestorer(markRestored);
                InstallInternalErrorHandlers();
                raise(signal);
            },
            ::testing::KilledBySignal(signal), ReportPattern)
            << strsignal(signal);
    }
}

TEST_F(InternalErrorDeathTest, ARealFaultAndAStackOverflowReportToo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            noCoreDumps();
            SetTerminalRestorer(markRestored);
            InstallInternalErrorHandlers();
            void *page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            *static_cast<volatile int *>(page) = 1;
        },
        ::testing::KilledBySignal(SIGSEGV), ReportPattern);
    EXPECT_EXIT(
        {
            noCoreDumps();
            SetTerminalRestorer(markRestored);
            InstallInternalErrorHandlers();
            recurseForever(0);
        },
        ::testing::KilledBySignal(SIGSEGV), ReportPattern);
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
