/*
 * Keeps the registered history ids and moves their Turbo Vision history lists to and from a
 * stream. Registration order fixes the write order, and ReadHistories rebuilds both the lists and
 * the registry.
 */
#include "debugsupport/history_ids.h"

#include <algorithm>

#include "tvision/history_list.h"
#include "tvision/pstream.h"

std::vector<int> historyIds;

namespace {
void nothingToDo() {}
} // namespace

void (*historyClearedHook)() = nothingToDo;

void RegisterHistoryId(int id)
{
    if (std::find(historyIds.begin(), historyIds.end(), id) == historyIds.end())
        historyIds.push_back(id);
}

void ClearHistories()
{
    historyIds.clear();
    historyClearedHook();
}

void WriteHistories(opstream &os)
{
    os.writeLong(uint32_t(historyIds.size()));
    for (int id : historyIds) {
        int n = historyCount(ushort(id));
        os.writeLong(uint32_t(id));
        os.writeLong(uint32_t(n));
        // The store keeps the newest first; oldest first in the stream, so that
        // adding them in the order read gives the same list back.
        for (int i = n - 1; i >= 0; --i)
            os.writeString(historyStr(ushort(id), i));
    }
}

void ReadHistories(ipstream &is)
{
    // The old lists are cleared first, so what is read is not mixed with them.
    clearHistory();
    historyIds.clear();
    uint32_t count = is.readLong();
    // The loops stop once the stream fails, keeping what was read so far.
    for (uint32_t i = 0; i < count && is.good(); ++i) {
        int id = int(is.readLong());
        uint32_t n = is.readLong();
        RegisterHistoryId(id);
        for (uint32_t j = 0; j < n && is.good(); ++j) {
            char *text = is.readString();
            if (text)
                historyAdd(ushort(id), text);
            // readString's result is a new[] array, hence delete[]; a null string is skipped.
            delete[] text;
        }
    }
}
