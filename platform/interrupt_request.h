#pragma once
// Signals PELIX answers from its event loop, never inside the handler: SIGINT records a
// request to ask the user whether to stop PELIX; SIGHUP and SIGTERM record a request to
// end PELIX as the Quit command does. Every handler also makes a descriptor readable,
// so that a wait for input ends at once.

void InstallInterruptHandler();
void InstallTerminationHandler();

// The SIGINT handler itself: sets the request flag and wakes the waits.
void InterruptHandler(int signal);

// True once for every request since the last call (requests that came in between count
// as one).
bool TakeInterruptRequest();
// True from the first SIGHUP or SIGTERM on.
bool TerminationRequested();
// Asks to end PELIX as those signals do (Alt+X typed while the interface cannot answer).
void RequestTermination();

// Readable after any of these signals; DrainSignalWake() reads it empty.
int SignalWakeFd();
void DrainSignalWake();
