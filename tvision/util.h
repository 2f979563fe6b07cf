#pragma once
// Small helpers shared by views.
#include "tvision/ttypes.h"

class TView;

// A copy of s allocated with new[] (null for null).
char *newStr(const char *s);

// Length of a string as shown, not counting the '~' highlight markers.
int cstrlen(const char *s);

// Sends an event (evCommand or evBroadcast) to receiver. Returns the infoPtr of the
// event when a view cleared it (the answering view sets it), otherwise null.
void *message(TView *receiver, ushort what, ushort command, void *infoPtr);
