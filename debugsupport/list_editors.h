#pragma once
// One-line editors for the program's arguments and the source directories, on the
// centred input box with history. Both return the command that closed the box; a
// cancelled box leaves the list as it was.
#include "tvision/ttypes.h"

class TParamList;
class TDirList;

// Asks again, with "There is an unmatched quote in your arguments" or with "An argument
// cannot hold a line break", until the text parses into arguments of one line each or the
// box is cancelled.
ushort EditParameters(TParamList *list, const char *title, ushort historyId);
// Backslashes in the edited line become slashes.
ushort EditPathList(TDirList *list, const char *title, ushort historyId);
