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
        GrowStringInit(string, c.text, c.length);
        EXPECT_STREQ(string.text, c.expected);
        EXPECT_EQ(string.length, int(std::strlen(c.expected)));
        GrowStringAppend(string, "xyz!", 3);
        GrowStringAppend(string, nullptr, -1);
        EXPECT_EQ(std::string(string.text), std::string(c.expected) + "xyz");
        GrowStringFree(string);
    }
}

TEST(GrowString, ManyAppendsGiveTheWholeTextToItsNewOwner)
{
    GrowString string;
    GrowStringInit(string, "", -1);
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        std::string piece = std::to_string(i) + ",";
        GrowStringAppend(string, piece.c_str(), -1);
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
