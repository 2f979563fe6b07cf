#pragma once
// The history store: for each history id a list of strings, newest first. Adding a
// string that is already in the list moves it to the front; empty strings are not kept.
#include "tvision/ttypes.h"

void historyAdd(ushort id, const char *str);
int historyCount(ushort id);
// The index-th string of id's list (0 is the newest), or null past the end.
const char *historyStr(ushort id, int index);
// Empties every list.
void clearHistory();
