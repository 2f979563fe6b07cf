#pragma once
// Message boxes the user can silence: their check box "Don't show this message
// again" is remembered in an editor variable, and a silenced box answers at once.
#include "tvision/ttypes.h"

// Skipped, answering answer, while the variable's value begins with "1"; checking
// the box stores "1" in it. The command that closed the box, or answer.
ushort MessageBoxDontShowAgain(const char *text, ushort options, const char *variable, ushort answer);
// The same with bits of the variable read as an integer: skipped while it has any of
// bits set; checking the box sets them.
ushort MessageBoxDontShowAgain(const char *text, ushort options, const char *variable, int bits, ushort answer);
