#pragma once
// A stack of variable-size records in one growable block. Records are addressed by
// their offset in the block, which stays valid when the block moves.
#include <cstdint>

class TItemStack {
public:
    TItemStack() = default;
    ~TItemStack() { release(); }
    TItemStack(const TItemStack &) = delete;
    TItemStack &operator=(const TItemStack &) = delete;

    // Makes room for a record of `size` bytes at the current end and returns the offset
    // at which it will end (data, padding to 4 bytes, size word). When the block cannot
    // grow, the old block stays and the following store or link answers -1.
    uint32_t reserve(uint32_t size);
    // Copies `size` bytes to the current end and links the record ending at `end`;
    // returns the record's offset, -1 when the block does not reach `end`.
    int32_t store(const void *data, uint32_t size, uint32_t end);
    // Links a record whose data the caller wrote at block + used.
    int32_t link(uint32_t end);
    // Stores the string with its terminator; returns its offset or -1.
    int32_t pushString(const char *text);

    // Record n counted from the bottom (0 = oldest); null when there is none.
    void *at(uint32_t n) const;
    void *top() const;
    int32_t topOffset() const;
    // Offset of the record below the one at `offset`, -1 for the bottom one.
    int32_t previousOffset(int32_t offset) const;

    // Removes the top record; with `shrink`, a block less than half used is halved
    // while the half still holds what is used.
    void pop(bool shrink);
    // Forgets every record; the block stays.
    void clear();
    // Frees the block.
    void release();

    char *block = nullptr;
    uint32_t capacity = 0;
    uint32_t used = 0;
    uint32_t topSize = 0;
    uint32_t count = 0;

private:
    uint32_t sizeWordBefore(uint32_t end) const;
    int32_t linkRecord(uint32_t end);
};
