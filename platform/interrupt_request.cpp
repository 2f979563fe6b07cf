#include "platform/interrupt_request.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t interruptRequested = 0;

} // namespace

void InterruptHandler(int signal)
{
    if (signal == SIGINT)
        interruptRequested = 1;
}

void InstallInterruptHandler()
{
    struct sigaction action = {};
    action.sa_handler = InterruptHandler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

bool TakeInterruptRequest()
{
    if (!interruptRequested)
        return false;
    interruptRequested = 0;
    return true;
}
