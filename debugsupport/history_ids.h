#pragma once
// The history ids the dialogs have used, so that their history lists can be written
// to a stream and read back.
#include <vector>

#include "tvision/ttypes.h"

class ipstream;
class opstream;

// The ids in the order of their first registration.
extern std::vector<int> historyIds;
// Called after ClearHistories; does nothing unless replaced.
extern void (*historyClearedHook)();

// Adds id unless it is registered already.
void RegisterHistoryId(int id);
// Forgets every registered id, then calls historyClearedHook.
void ClearHistories();
// Writes the registered ids with their lists: a 32-bit count, then per id the id, the
// number n of strings and the strings from the oldest to the newest.
void WriteHistories(opstream &os);
// Replaces every history list and the registry by what WriteHistories wrote.
void ReadHistories(ipstream &is);
