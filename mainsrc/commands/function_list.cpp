/*
 * Builds and queries a list of a text's functions. The finder picked by syntax name emits entries,
 * and each one is written as a record on an item stack (padded name, then two 32-bit line numbers)
 * and inserted into a case-insensitive collection. buildFunctionList keeps a single module-wide
 * list, reused while the file name and change counter match, and computes for each entry the last
 * line it covers. functionAtLine reads only that cached list, so it returns false before the first
 * build and after freeFunctionList.
 */
#include "mainsrc/commands/function_list.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "mainsrc/commands/function_finder.h"

FunctionEntry functionEntryAt(TNoCaseSOSStringCollection &list, void *item)
{
    const char *name = list.itemAddress(item);
    // This must match the layout written by storeEntry. For example, "main" plus its NUL is 5
    // bytes, which rounds to 8, so the lines are read at name + 8. memcpy avoids relying on
    // alignment.
    size_t padded = (std::strlen(name) + 1 + 3) & ~size_t(3);
    int32_t lines[2];
    std::memcpy(lines, name + padded, sizeof lines);
    return {name, lines[0], lines[1]};
}

namespace {

bool storeEntry(TItemStack &stack, TNoCaseSOSStringCollection &collection, const std::string &text, int start,
                int end)
{
    uint32_t padded = uint32_t((text.size() + 1 + 3) & ~size_t(3));
    uint32_t recordEnd = stack.reserve(padded + 8);
    // When the reservation fails, the entry is dropped and false is returned, with nothing
    // inserted.
    if (recordEnd == UINT32_MAX || !stack.block || recordEnd > stack.capacity)
        return false;
    char *record = stack.block + stack.used;
    // Zeroing first leaves the NUL and the padding bytes set, because text.size() is always below
    // padded.
    std::memset(record, 0, padded);
    std::memcpy(record, text.c_str(), text.size());
    int32_t lines[2] = {start, end};
    std::memcpy(record + padded, lines, sizeof lines);
    int32_t offset = stack.link(recordEnd);
    if (offset < 0)
        return false;
    collection.insert(sosItem(offset));
    return true;
}

} // namespace

int findFunctions(const char *text, uint32_t length, TItemStack &stack, TNoCaseSOSStringCollection &collection,
                  unsigned flags, const char *syntaxName)
{
    FunctionFinder finder = finderForSyntax(syntaxName);
    return finder(text, length, flags, [&](const char *entry, unsigned, int start, int end) {
        std::string name = entry;
        ccIndex index;
        if (collection.search(name.c_str(), index))
            name += ' ' + std::to_string(start);
        storeEntry(stack, collection, name, start, end);
    });
}

namespace {

struct CachedList {
    TItemStack stack;
    TNoCaseSOSStringCollection collection{64, 64, &stack};
    std::string fileName;
    uint32_t changeCount = 0;
    // This is indexed like the collection, so it is valid only for the collection built with it.
    std::vector<int> lastLines; // per list index: the last line the entry holds, -1 for no limit
};

// An unknown end reaches the line before the next start; the last entry has no limit.
std::vector<int> lastLinesOf(TNoCaseSOSStringCollection &list)
{
    std::vector<int> starts;
    for (ccIndex i = 0; i < list.getCount(); ++i)
        starts.push_back(functionEntryAt(list, list.at(i)).startLine);
    std::vector<int> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> last;
    for (ccIndex i = 0; i < list.getCount(); ++i) {
        int end = functionEntryAt(list, list.at(i)).endLine;
        if (end < 0) {
            // upper_bound skips entries with the same start. For example, with starts 10, 30 and
            // 50, an unknown end at 10 becomes 29, and at 50 it becomes -1.
            auto next = std::upper_bound(sorted.begin(), sorted.end(), starts[size_t(i)]);
            end = next == sorted.end() ? -1 : *next - 1;
        }
        last.push_back(end);
    }
    return last;
}

std::unique_ptr<CachedList> cachedList;

} // namespace

int buildFunctionList(const char *text, uint32_t length, const char *fileName, uint32_t changeCount,
                      const char *syntaxName)
{
    // A null file name caches as the empty string.
    const char *name = fileName ? fileName : "";
    if (cachedList && cachedList->fileName == name && cachedList->changeCount == changeCount)
        return cachedList->collection.getCount();
    cachedList = std::make_unique<CachedList>();
    cachedList->fileName = name;
    cachedList->changeCount = changeCount;
    findFunctions(text, length, cachedList->stack, cachedList->collection, ffDefinitions | ffDecorate, syntaxName);
    cachedList->lastLines = lastLinesOf(cachedList->collection);
    return cachedList->collection.getCount();
}

bool functionAtLine(int line, int &start, int &end, const char *&name)
{
    if (!cachedList)
        return false;
    TNoCaseSOSStringCollection &list = cachedList->collection;
    // The scan follows collection order, not line order, so the first entry in that order whose
    // range holds the line wins.
    for (ccIndex i = 0; i < list.getCount(); ++i) {
        FunctionEntry entry = functionEntryAt(list, list.at(i));
        int last = cachedList->lastLines[size_t(i)];
        if (line < entry.startLine)
            continue;
        if (last < 0 || line <= last) {
            start = entry.startLine;
            end = entry.endLine;
            name = entry.name;
            return true;
        }
    }
    return false;
}

// functionAtLine returns false until the next buildFunctionList.
void freeFunctionList() { cachedList.reset(); }
