/*
 * Tests the key tables: index-to-name lookup and its inverse, the key code for a typed character,
 * and the scan code and shift state derived from a key code. Each index case is checked in both
 * directions, so the name table and the name lookup must agree entry for entry.
 */
#include "tvision/keys.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyNames, IndexAndNameConvertBothWays)
{
    struct Case {
        unsigned index;
        const char *name;
    };
    const Case cases[] = {
        {0, "Unknown"}, {1, "A"}, {26, "Z"}, {27, "OpenBrace"}, {31, "Esc"}, {32, "0"},
        {41, "9"}, {42, "BackSpace"}, {44, "Enter"}, {56, "Equal"}, {57, "F1"}, {68, "F12"},
        {69, "Home"}, {78, "Delete"}, {81, "DobleQuote"}, {92, "A_Roba"}, {102, "Mouse"},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(keyIndexName(c.index), c.name) << c.index;
        // keyIndexOfName returns an int so that -1 can mean no match, which is why the index is
        // cast before comparing.
        EXPECT_EQ(keyIndexOfName(c.name), int(c.index)) << c.name;
    }
}

TEST(KeyNames, OutOfRangeAndUnknownNames)
{
    // 103 is one past 102, the highest index in the cases above. Indices past the table fall back
    // to "Unknown" rather than failing.
    EXPECT_STREQ(keyIndexName(103), "Unknown");
    EXPECT_STREQ(keyIndexName(0xFFFF), "Unknown");
    EXPECT_EQ(keyIndexOfName("home"), -1);  // case-sensitive
    EXPECT_EQ(keyIndexOfName("ShHome"), -1);
    EXPECT_EQ(keyIndexOfName(""), -1);
    EXPECT_EQ(keyIndexOfName(nullptr), -1);
}

TEST(KeyNames, EveryIndexHasADistinctName)
{
    // Round-tripping every index from 1 to kbKeyCount - 1 means two indices with the same name
    // would make one of them map back wrongly and fail.
    for (unsigned i = 1; i < unsigned(kbKeyCount); ++i)
        EXPECT_EQ(keyIndexOfName(keyIndexName(i)), int(i)) << i;
}

TEST(KeyCodes, TypedCharactersAndScanCodes)
{
    struct Case {
        uchar ch;
        ushort keyCode;
        uchar scanCode;
    };
    // 'a' and 'A' share a scan code, and the shifted letter adds kbShiftCode. ';' and ':' also
    // share one. A byte above ASCII gives kbUnknown with scan code 0.
    const Case cases[] = {
        {'a', kbA, 0x1E}, {'A', kbShiftCode | kbA, 0x1E}, {'z', kbZ, 0x2C}, {'0', kb0, 0x0B},
        {'5', kb5, 0x06}, {';', kbColon, 0x27}, {':', kbDoubleDot, 0x27}, {'(', kbOpenPar, 0x0A},
        {' ', kbSpace, 0x39}, {'~', kbTilde, 0x29}, {'|', kbOr, 0x2B}, {0x82, kbUnknown, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(keyCodeOfChar(c.ch), c.keyCode) << c.ch;
        EXPECT_EQ(keyScanCode(keyCodeOfChar(c.ch)), c.scanCode) << c.ch;
    }
    EXPECT_EQ(keyScanCode(kbEnter), 0x1C);
    EXPECT_EQ(keyScanCode(kbCtrlCode | kbF12), 0x58);
    EXPECT_EQ(keyScanCode(kbDelete), 0x53);
    // The modifier bits in a key code become shift-state flags: kbShiftCode gives kbLeftShift, and
    // kbAltLCode gives kbAltShift.
    EXPECT_EQ(keyShiftState(kbShiftCode | kbCtrlCode | kbHome), kbLeftShift | kbCtrlShift);
    EXPECT_EQ(keyShiftState(kbAltLCode | kbX), kbAltShift);
}

} // namespace
