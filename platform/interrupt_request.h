#pragma once
// SIGINT only records the request; the event loop asks the user whether to stop PELIX,
// outside the signal handler.

void InstallInterruptHandler();

// The handler itself: sets the request flag and nothing else.
void InterruptHandler(int signal);

// True once for every request since the last call (requests that came in between count
// as one).
bool TakeInterruptRequest();
