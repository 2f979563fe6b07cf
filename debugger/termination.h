#pragma once
// SIGHUP and SIGTERM end PELIX as the Quit command does: the session is saved, the
// program and gdb are ended and the terminal is restored.

// Whether PELIX is to end so: a signal came or the terminal can send no more keys.
bool EndingRequested();

// The event loop's idle work once such a signal came: the modal view on top is
// cancelled, one each turn, and then the Quit command is given. True while PELIX ends.
bool AnswerTerminationRequest();
