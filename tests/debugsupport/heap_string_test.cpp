/*
 * Tests the heap string helpers: making, appending, replacing and freeing strings held through a
 * char ** holder, and converting a char buffer in place. Each test frees the strings it makes with
 * FreeString, which also sets the holder to null.
 */
#include "debugsupport/heap_string.h"

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(HeapString, NewStringNeverGivesNull)
{
    char *fromNull = NewString(nullptr);
    char *fromEmpty = NewString("");
    ASSERT_NE(fromNull, nullptr);
    ASSERT_NE(fromEmpty, nullptr);
    // Equal empty contents still come from two separate allocations, so each holder frees its own
    // string.
    EXPECT_NE(fromNull, fromEmpty);
    EXPECT_STREQ(fromNull, "");
    EXPECT_STREQ(fromEmpty, "");
    FreeString(&fromNull);
    FreeString(&fromEmpty);
    EXPECT_EQ(fromNull, nullptr);
    FreeString(&fromNull); // freeing an empty holder is harmless
}

TEST(HeapString, AppendCases)
{
    struct {
        const char *held;
        const char *text;
        const char *expected;
    } cases[] = {
        {nullptr, nullptr, ""},   // an empty holder gets an empty string, not null
        {nullptr, "abc", "abc"},
        {"abc", nullptr, "abc"},  // a null text changes nothing
        {"abc", "", "abc"},
        {"abc", "def", "abcdef"},
    };
    for (const auto &test : cases) {
        // A null held value starts the holder empty, which is the case where AppendString must
        // allocate an empty string rather than leave null.
        char *holder = test.held ? NewString(test.held) : nullptr;
        char *result = AppendString(&holder, test.text);
        // The returned pointer is checked against the holder's value after the call, so callers
        // may use either one.
        EXPECT_EQ(result, holder);
        ASSERT_NE(holder, nullptr);
        EXPECT_STREQ(holder, test.expected);
        FreeString(&holder);
    }
}

TEST(HeapString, AppendStringsUpToTheNullPointer)
{
    char *holder = NewString("a");
    // The cast makes the null a const char * in the variable argument list; appending stops there,
    // so a + b + (empty) + cd gives abcd and "never" is left out.
    AppendStrings(&holder, "b", "", "cd", static_cast<const char *>(nullptr), "never");
    EXPECT_STREQ(holder, "abcd");
    FreeString(&holder);
}

TEST(HeapString, SetStringKeepsTheOldString)
{
    char *old = NewString("old");
    char *holder = old;
    // SetString points the holder at a new string without freeing the old one, so both are freed
    // separately below.
    SetString(&holder, "new");
    EXPECT_STREQ(holder, "new");
    EXPECT_STREQ(old, "old"); // still the caller's to free
    FreeString(&holder);
    FreeString(&old);
}

TEST(HeapString, InPlaceConversions)
{
    char text[] = "Mixed Case \x80\x87\xA5 C:\\dir\\file.C";
    StringToLower(text);
    EXPECT_STREQ(text, "mixed case \x87\x87\xA4 c:\\dir\\file.c"); // code page 437 letters too
    StringToUpper(text);
    EXPECT_STREQ(text, "MIXED CASE \x80\x80\xA5 C:\\DIR\\FILE.C");
    BackslashesToSlashes(text);
    EXPECT_STREQ(text, "MIXED CASE \x80\x80\xA5 C:/DIR/FILE.C");
    // Null arguments are passed to check that the conversions return without touching anything.
    StringToLower(nullptr);
    BackslashesToSlashes(nullptr);
}

} // namespace
