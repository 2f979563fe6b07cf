/*
 * Keeps variable-size records packed in one realloc'd block. Each record is its data padded to 4
 * bytes, followed by a 32-bit word holding the record's total length. topSize caches the top
 * record's length; lower records are found by stepping back over size words from used. A push
 * takes two calls: reserve grows the block and returns the end offset, then store copies the data,
 * or link accepts data the caller wrote at block + used. Both check that end against capacity, so
 * a failed growth surfaces there as -1.
 */
#include "dialogs/item_stack.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t firstCapacity = 976;
constexpr uint32_t sizeWord = sizeof(uint32_t);
// Offsets are handed out as signed 32-bit values.
constexpr uint64_t largestBlock = INT32_MAX;

uint64_t recordEnd(uint32_t used, uint32_t size)
{
    // Example: used 0 and size 5 give 8 bytes padded plus 4, so the record ends at 12. The 64-bit
    // sum cannot wrap.
    return used + ((static_cast<uint64_t>(size) + 3) & ~uint64_t{3}) + sizeWord;
}

} // namespace

uint32_t TItemStack::reserve(uint32_t size)
{
    uint64_t end = recordEnd(used, size);
    if (end > largestBlock)
        return UINT32_MAX; // cannot be reached: store and link refuse it
    if (capacity >= end)
        return static_cast<uint32_t>(end);
    uint64_t grown = capacity == 0 ? firstCapacity : capacity;
    // Example: from 0 with end 2000, the block grows 976 → 1952 → 3904.
    while (grown < end)
        grown *= 2;
    if (grown > largestBlock)
        grown = largestBlock;
    // If realloc fails, the old block and capacity stay, and the returned end exceeds capacity.
    if (char *moved = static_cast<char *>(std::realloc(block, grown))) {
        block = moved;
        capacity = static_cast<uint32_t>(grown);
    }
    return static_cast<uint32_t>(end);
}

uint32_t TItemStack::sizeWordBefore(uint32_t end) const
{
    uint32_t size;
    std::memcpy(&size, block + end - sizeWord, sizeWord);
    return size;
}

int32_t TItemStack::linkRecord(uint32_t end)
{
    uint32_t offset = used;
    uint32_t size = end - offset;
    // The size word at the record's end lets at and previousOffset walk downward.
    std::memcpy(block + end - sizeWord, &size, sizeWord);
    topSize = size;
    used = end;
    ++count;
    return static_cast<int32_t>(offset);
}

int32_t TItemStack::store(const void *data, uint32_t size, uint32_t end)
{
    if (!block || end > capacity || recordEnd(used, size) > end)
        return -1;
    std::memcpy(block + used, data, size);
    return linkRecord(end);
}

int32_t TItemStack::link(uint32_t end)
{
    if (!block || end > capacity || end < used + sizeWord)
        return -1;
    return linkRecord(end);
}

int32_t TItemStack::pushString(const char *text)
{
    uint32_t size = static_cast<uint32_t>(std::strlen(text) + 1);
    return store(text, size, reserve(size));
}

void *TItemStack::at(uint32_t n) const
{
    if (n >= count)
        return nullptr;
    uint32_t position = used;
    for (uint32_t steps = count - n; steps > 0; --steps)
        position -= sizeWordBefore(position);
    return block + position;
}

void *TItemStack::top() const
{
    return count ? block + used - topSize : nullptr;
}

int32_t TItemStack::topOffset() const
{
    return count ? static_cast<int32_t>(used - topSize) : -1;
}

int32_t TItemStack::previousOffset(int32_t offset) const
{
    // The record at offset 0 is the bottom one, so it has none below.
    if (count == 0 || offset <= 0 || static_cast<uint32_t>(offset) > used)
        return -1;
    return offset - static_cast<int32_t>(sizeWordBefore(static_cast<uint32_t>(offset)));
}

void TItemStack::pop(bool shrink)
{
    if (count == 0)
        return;
    used -= topSize;
    --count;
    // The new top's length is read from the size word just below used.
    topSize = count ? sizeWordBefore(used) : 0;
    if (!shrink || used * 2 >= capacity)
        return;
    uint32_t smaller = capacity;
    // Example: capacity 4096 with 900 used halves to 2048, then 1024; 512 would be too small.
    while (smaller / 2 > used)
        smaller /= 2;
    if (char *moved = static_cast<char *>(std::realloc(block, smaller))) {
        block = moved;
        capacity = smaller;
    }
}

void TItemStack::clear()
{
    used = 0;
    count = 0;
    topSize = 0;
}

void TItemStack::release()
{
    std::free(block);
    block = nullptr;
    capacity = 0;
    clear();
}
