#include "mainsrc/syntax/grow_string.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(GrowString, StartsAsAPartOrAllOfATextAndAppendsKeepingTheEnd)
{
    struct Case {
        const char *text;
        int length;
        const char *expected;
    } starts[] = {{"abcdef", 3, "abc"}, {"abcdef", -1, "abcdef"}, {nullptr, 5, ""}, {"abc", 0, ""}};
    for (const Case &c : starts) {
        GrowString string;
        EXPECT_TRUE(GrowStringInit(string, c.text, c.length));
        EXPECT_STREQ(string.text, c.expected);
        EXPECT_EQ(string.length, int(std::strlen(c.expected)));
        EXPECT_TRUE(GrowStringAppend(string, "xyz!", 3));
        EXPECT_TRUE(GrowStringAppend(string, nullptr, -1));
        EXPECT_EQ(std::string(string.text), std::string(c.expected) + "xyz");
        GrowStringFree(string);
    }
}

TEST(GrowString, ManyAppendsGiveTheWholeTextToItsNewOwner)
{
    GrowString string;
    ASSERT_TRUE(GrowStringInit(string, "", -1));
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        std::string piece = std::to_string(i) + ",";
        ASSERT_TRUE(GrowStringAppend(string, piece.c_str(), -1));
        expected += piece;
        ASSERT_EQ(string.text[string.length], '\0');
    }
    const int length = string.length;
    char *text = GrowStringRelease(string);
    EXPECT_EQ(std::string(text, size_t(length)), expected);
    EXPECT_EQ(string.text, nullptr);
    EXPECT_EQ(string.length, 0);
    std::free(text);
}

// A result longer than the limit, or than an int can count, is refused before
// anything is written; the string stays as it was.
TEST(GrowString, AnAppendPastTheLongestIsRefusedAndChangesNothing)
{
    GrowString string;
    ASSERT_TRUE(GrowStringInit(string, "abcd", -1));
    EXPECT_TRUE(GrowStringAppend(string, "ef", -1, 6));
    EXPECT_FALSE(GrowStringAppend(string, "g", -1, 6));
    EXPECT_TRUE(GrowStringAppend(string, "", -1, 6));
    EXPECT_STREQ(string.text, "abcdef");
    EXPECT_EQ(string.length, 6);

    // Near the int limit: a length that cannot count the sum. The block is not that
    // large; only the refusal keeps the append from writing far past it.
    const int length = string.length;
    for (int near : {GrowStringLongest - 1, GrowStringLongest}) {
        string.length = near;
        string.capacity = near;
        EXPECT_FALSE(GrowStringAppend(string, "xy", -1)) << near;
        EXPECT_EQ(string.length, near);
    }
    string.length = length;
    string.capacity = length;
    EXPECT_STREQ(string.text, "abcdef");
    GrowStringFree(string);
}

TEST(GrowString, NewStringNCopiesThePrefixWithItsEnd)
{
    char *copy = NewStringN("abc\0def", 5);
    EXPECT_EQ(std::memcmp(copy, "abc\0d\0", 6), 0);
    std::free(copy);
    copy = NewStringN(nullptr, 0);
    EXPECT_STREQ(copy, "");
    std::free(copy);
}

} // namespace
