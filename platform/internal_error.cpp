#include "platform/internal_error.h"

#include <atomic>
#include <csignal>
#include <exception>
#include <execinfo.h>
#include <unistd.h>

const char InternalErrorText[InternalErrorTextSize + 1] =
    "PELIX internal error. Please send a description of this situation\r\n"
    "as most as possible detailed to the author together with the version\r\n"
    "you are using. AND VERY IMPORTANT IS THE NEXT TRACEBACK!!!!\r\n\r\n";
static_assert(sizeof InternalErrorText == InternalErrorTextSize + 1);

namespace {

std::atomic<TerminalRestorer> terminalRestorer{nullptr};
std::atomic_flag reporting = ATOMIC_FLAG_INIT;

void writeBacktrace()
{
    void *frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

void onAbortSignal(int) { ReportInternalError(); }

} // namespace

void SetTerminalRestorer(TerminalRestorer restorer) { terminalRestorer = restorer; }

void RestoreTerminal()
{
    if (TerminalRestorer restorer = terminalRestorer.load())
        restorer();
}

void InstallInternalErrorHandlers()
{
    // The first backtrace loads the unwinder; doing it now keeps the error path free of
    // that work.
    void *frame;
    backtrace(&frame, 1);

    struct sigaction action = {};
    action.sa_handler = onAbortSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGABRT, &action, nullptr);
    std::set_terminate(ReportInternalError);
}

void ReportInternalError()
{
    // A second failure while reporting the first (say, in the terminal code) ends at once.
    if (reporting.test_and_set())
        _exit(1);
    RestoreTerminal();
    ssize_t ignored = write(STDERR_FILENO, InternalErrorText, InternalErrorTextSize);
    (void)ignored;
    writeBacktrace();
    _exit(1);
}
