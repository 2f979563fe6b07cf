/*
 * The handlers only set sig_atomic_t flags and write a byte to a non-blocking self-pipe. The event
 * loop waits on SignalWakeFd, reads the flags and empties the pipe with DrainSignalWake. If pipe2
 * fails, both ends stay -1 and waking is skipped.
 */
#include "platform/interrupt_request.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interruptRequested = 0;
volatile std::sig_atomic_t terminationRequested = 0;
int wakePipe[2] = {-1, -1};

void openWakePipe()
{
    // The pipe is opened at most once, whichever of install or SignalWakeFd comes first.
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
}

void wakeWaits()
{
    // A write inside a handler could change the errno that the interrupted code is about to read.
    int savedErrno = errno;
    if (wakePipe[1] >= 0) {
        // Because the pipe is non-blocking, a full pipe drops the byte instead of stalling the
        // handler.
        [[maybe_unused]] ssize_t ignored = write(wakePipe[1], "s", 1);
    }
    errno = savedErrno;
}

void TerminationHandler(int)
{
    terminationRequested = 1;
    wakeWaits();
}

void install(int signal, void (*handler)(int))
{
    openWakePipe();
    struct sigaction action = {};
    action.sa_handler = handler;
    // SA_RESTART restarts system calls that the signal interrupts.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace

void InterruptHandler(int signal)
{
    if (signal != SIGINT)
        return;
    interruptRequested = 1;
    wakeWaits();
}

void InstallInterruptHandler() { install(SIGINT, InterruptHandler); }

void InstallTerminationHandler()
{
    install(SIGHUP, TerminationHandler);
    install(SIGTERM, TerminationHandler);
}

bool TakeInterruptRequest()
{
    if (!interruptRequested)
        return false;
    interruptRequested = 0;
    return true;
}

bool TerminationRequested() { return terminationRequested != 0; }

void RequestTermination() { TerminationHandler(SIGTERM); }

int SignalWakeFd()
{
    openWakePipe();
    return wakePipe[0];
}

void DrainSignalWake()
{
    char buffer[64];
    // Reads until read returns 0 or fails (EAGAIN once the pipe is empty).
    while (wakePipe[0] >= 0 && read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}
