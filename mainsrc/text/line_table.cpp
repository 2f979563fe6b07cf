/*
 * Keeps two parallel malloc'd arrays, line lengths and scanner states, that always share one
 * capacity and one count. Growing reallocates both together, and inserts and removes shift both
 * with memmove. Every change of count is reported to linesInserted or linesRemoved, so statesKnown
 * keeps counting the same leading lines.
 */
#include "mainsrc/text/line_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

LineTable::LineTable()
{
    lengths = static_cast<uint16_t *>(std::malloc(growthStep * sizeof(uint16_t)));
    states = static_cast<uint32_t *>(std::malloc(growthStep * sizeof(uint32_t)));
    // A failed allocation leaves capacity 0, so the first set or insert grows the table through
    // realloc instead.
    capacity = lengths && states ? growthStep : 0;
}

LineTable::~LineTable() { free(); }

void LineTable::free()
{
    std::free(lengths);
    std::free(states);
    lengths = nullptr;
    states = nullptr;
    capacity = 0;
    count = 0;
    statesKnown = 0;
}

void LineTable::resizeTable(uint32_t n)
{
    auto *newLengths = static_cast<uint16_t *>(std::realloc(lengths, size_t(n) * sizeof(uint16_t)));
    if (newLengths)
        lengths = newLengths;
    auto *newStates = static_cast<uint32_t *>(std::realloc(states, size_t(n) * sizeof(uint32_t)));
    if (newStates)
        states = newStates;
    if (!newLengths || !newStates) {
        std::fputs("Internal error: out of memory for the line table\n", stderr);
        std::abort();
    }
    capacity = n;
    if (count > n)
        count = n;
    if (statesKnown > count)
        statesKnown = count;
}

void LineTable::growFor(uint32_t i)
{
    // Rounds up to the next whole step past i, unless doubling gives more: i = 1020 at capacity
    // 1020 gives 2040, while capacity 4080 grows to 8160.
    uint64_t wanted = (uint64_t(i) / growthStep + 1) * growthStep;
    uint64_t doubled = uint64_t(capacity) * 2;
    uint64_t n = wanted > doubled ? wanted : doubled;
    if (n > UINT32_MAX)
        n = UINT32_MAX;
    resizeTable(uint32_t(n));
}

void LineTable::setLineLength(uint32_t i, uint16_t length)
{
    if (i >= capacity)
        growFor(i);
    lengths[i] = length;
    if (count < i + 1)
        count = i + 1;
}

void LineTable::setLineState(uint32_t i, uint32_t state)
{
    if (i >= capacity)
        setLineLength(i, 0);
    states[i] = state;
    // A state stored right after the known ones was scanned from the last known one.
    if (i == statesKnown && i < count)
        ++statesKnown;
}

void LineTable::insertLine(uint32_t i, uint16_t length)
{
    if (count >= capacity)
        growFor(count);
    // An index past the end appends.
    if (i > count)
        i = count;
    std::memmove(lengths + i + 1, lengths + i, (count - i) * sizeof(uint16_t));
    std::memmove(states + i + 1, states + i, (count - i) * sizeof(uint32_t));
    ++count;
    linesInserted(i, 1);
    lengths[i] = length;
}

void LineTable::insertLines(uint32_t at, uint32_t n)
{
    if (n == 0)
        return;
    if (count + n > capacity)
        growFor(count + n - 1);
    if (at > count)
        at = count;
    std::memmove(lengths + at + n, lengths + at, (count - at) * sizeof(uint16_t));
    std::memmove(states + at + n, states + at, (count - at) * sizeof(uint32_t));
    std::memset(lengths + at, 0, n * sizeof(uint16_t));
    std::memset(states + at, 0, n * sizeof(uint32_t));
    count += n;
    linesInserted(at, n);
}

void LineTable::removeLines(uint32_t first, uint32_t last)
{
    if (first > last || first >= count)
        return;
    if (last >= count)
        last = count - 1;
    uint32_t removed = last - first + 1;
    // These are the lines after the removed block, moved down to close the gap; for example, count
    // 10 with first 2 and last 4 removes 3 lines and moves 5.
    uint32_t tail = count - last - 1;
    std::memmove(lengths + first, lengths + last + 1, tail * sizeof(uint16_t));
    std::memmove(states + first, states + last + 1, tail * sizeof(uint32_t));
    count -= removed;
    linesRemoved(first, removed);
}
