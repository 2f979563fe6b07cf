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

constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

void writeBacktrace()
{
    void *frames[64];
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

// Gives the terminal back and writes the text and the backtrace, once: nothing when a
// report was begun already (this is a failure while reporting).
void report()
{
    if (reporting.test_and_set())
        return;
    RestoreTerminal();
    ssize_t ignored = write(STDERR_FILENO, InternalErrorText, InternalErrorTextSize);
    (void)ignored;
    writeBacktrace();
}

void handle(int signal, void (*handler)(int), int flags)
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

// Ends the process by `signal` with its default action, so that whoever waits for it
// sees the signal (and a core dump where those are kept).
[[noreturn]] void endBySignal(int signal)
{
    handle(signal, SIG_DFL, 0);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void onAbortSignal(int) { ReportInternalError(); }

void onCrashSignal(int signal)
{
    report();
    endBySignal(signal);
}

// A stack that overflowed cannot run the handler: it runs on a stack of its own.
void useSignalStack()
{
    static char *stack = nullptr;
    if (stack)
        return;
    stack_t area = {};
    area.ss_size = size_t(SIGSTKSZ) + 64 * 1024;
    stack = new char[area.ss_size];
    area.ss_sp = stack;
    sigaltstack(&area, nullptr);
}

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

    handle(SIGABRT, onAbortSignal, 0);
    useSignalStack();
    for (int signal : crashSignals)
        handle(signal, onCrashSignal, SA_ONSTACK);
    std::set_terminate(ReportInternalError);
}

void ReportInternalError()
{
    // A second failure while reporting the first (say, in the terminal code) ends at
    // once, without a second report.
    report();
    _exit(1);
}
