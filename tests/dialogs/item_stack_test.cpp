/*
 * A stack of variable-size records in one growable block is checked here. Each record is padded to
 * 4 bytes and followed by a size word, and the block doubles as needed and can halve on pop.
 * reserve computes where a record would end, then store copies the bytes in, or link takes bytes
 * already written at `used`. Records are reached by index from the bottom, or walked down from the
 * top by offset.
 */
#include "dialogs/item_stack.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ItemStack, FirstRecordMakesA976ByteBlockAndEndsAligned)
{
    TItemStack stack;
    uint32_t end = stack.reserve(1);
    EXPECT_EQ(end, 8u); // 1 byte, 3 of padding, the size word
    EXPECT_EQ(stack.capacity, 976u);
    EXPECT_EQ(stack.store("x", 1, end), 0);
    EXPECT_EQ(stack.used, 8u);
    EXPECT_EQ(stack.topSize, 8u);
    EXPECT_EQ(stack.count, 1u);
}

TEST(ItemStack, GrowsByDoublingAndShrinksOnPop)
{
    TItemStack stack;
    struct {
        uint32_t size;
        uint32_t capacity;
    } growth[] = {{900, 976}, {900, 1952}, {2000, 3904}, {3900, 7808}};
    for (const auto &step : growth) {
        std::string data(step.size, 'a');
        ASSERT_GE(stack.store(data.data(), step.size, stack.reserve(step.size)), 0);
        EXPECT_EQ(stack.capacity, step.capacity) << step.size;
    }
    EXPECT_EQ(stack.used, 904u + 904 + 2004 + 3904);

    // After a pop the block is halved as long as `used` still fits in half of it.
    stack.pop(true); // 3812 bytes used of 7808: halved once
    EXPECT_EQ(stack.used, 3812u);
    EXPECT_EQ(stack.capacity, 3904u);
    stack.pop(true); // 1808 of 3904: halved to 1952
    EXPECT_EQ(stack.capacity, 1952u);
    EXPECT_EQ(stack.topSize, 904u);
    stack.pop(false);
    EXPECT_EQ(stack.capacity, 1952u); // no shrinking asked
    stack.pop(true);
    EXPECT_EQ(stack.used, 0u);
    EXPECT_EQ(stack.count, 0u);
    EXPECT_EQ(stack.topSize, 0u);
    EXPECT_EQ(stack.top(), nullptr);
    stack.pop(true); // nothing left to pop
    EXPECT_EQ(stack.count, 0u);
}

TEST(ItemStack, RecordsAreFoundFromBothEnds)
{
    TItemStack stack;
    const char *words[] = {"one", "three33", "", "a longer fourth record"};
    int32_t offsets[4];
    for (int i = 0; i < 4; ++i)
        offsets[i] = stack.pushString(words[i]);
    for (uint32_t n = 0; n < 4; ++n)
        EXPECT_STREQ(static_cast<char *>(stack.at(n)), words[n]);
    EXPECT_EQ(stack.at(4), nullptr);
    EXPECT_EQ(stack.topOffset(), offsets[3]);
    EXPECT_STREQ(static_cast<char *>(stack.top()), words[3]);
    for (int i = 3; i > 0; --i)
        EXPECT_EQ(stack.previousOffset(offsets[i]), offsets[i - 1]);
    // The first record starts at offset 0 and has nothing below it, so asking for the record below
    // it returns -1.
    EXPECT_EQ(stack.previousOffset(0), -1);
}

TEST(ItemStack, LinkTakesDataWrittenInPlace)
{
    TItemStack stack;
    stack.pushString("below");
    uint32_t end = stack.reserve(6);
    // The bytes are written directly at `used`, where the record reserved for them begins.
    std::memcpy(stack.block + stack.used, "above", 6);
    int32_t offset = stack.link(end);
    EXPECT_STREQ(stack.block + offset, "above");
    EXPECT_EQ(stack.count, 2u);
}

TEST(ItemStack, FailedGrowthKeepsTheOldBlockAndLinksNothing)
{
    TItemStack stack;
    stack.pushString("kept");
    char *block = stack.block;
    uint32_t end = stack.reserve(0xFFFFFFF0u); // a block that cannot be made
    // When the block cannot grow, store and link both return -1 and leave the block, capacity,
    // count and top record as they were.
    EXPECT_EQ(stack.store("x", 1, end), -1);
    EXPECT_EQ(stack.link(end), -1);
    EXPECT_EQ(stack.block, block);
    EXPECT_EQ(stack.capacity, 976u);
    EXPECT_EQ(stack.count, 1u);
    EXPECT_STREQ(static_cast<char *>(stack.top()), "kept");
}

TEST(ItemStack, StoreWithoutBlockAnswersMinusOne)
{
    TItemStack stack;
    // No reserve has made a block yet, so store returns -1 and records nothing.
    EXPECT_EQ(stack.store("x", 1, 8), -1);
    EXPECT_EQ(stack.count, 0u);
}

} // namespace
