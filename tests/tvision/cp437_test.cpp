/*
 * Checks the code page 437 tables through their lookup functions alone: each byte's Unicode glyph,
 * the way back from a glyph to a byte (with -1 for glyphs the page lacks), the upper- and
 * lower-case pairs, and the class bits of each byte.
 */
#include "tvision/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, GlyphsOfControlBoxAndHighCodes)
{
    struct Case {
        uchar ch;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x10, U'►'}, {0x1F, U'▼'}, {'A', U'A'}, {0x7F, U'⌂'},
        {0x80, U'Ç'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'},
        {0xE1, U'ß'}, {0xFB, U'√'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cp437ToUnicode(c.ch), c.glyph) << int(c.ch);
}

TEST(Cp437, EveryNonBlankCodeRoundTrips)
{
    // Code 0 is left out because its glyph is the blank U' ', the same glyph as a space, and the
    // reverse lookup can give back only one byte for it.
    for (unsigned ch = 1; ch < 256; ++ch)
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(uchar(ch))), int(ch)) << ch;
}

TEST(Cp437, ReverseLookUpOfTypedCharacters)
{
    EXPECT_EQ(unicodeToCp437(U'é'), 0x82);
    EXPECT_EQ(unicodeToCp437(U'Ñ'), 0xA5);
    EXPECT_EQ(unicodeToCp437(U'x'), 'x');
    EXPECT_EQ(unicodeToCp437(U'€'), -1);
    EXPECT_EQ(unicodeToCp437(U'中'), -1);
    // Code points outside the page, up to the largest Unicode one, all answer -1 rather than a
    // byte.
    EXPECT_EQ(unicodeToCp437(0x10FFFF), -1);
}

TEST(Cp437, CaseTablesPairOnlyLettersWithPartners)
{
    EXPECT_EQ(cp437ToUpper('a'), 'A');
    EXPECT_EQ(cp437ToLower('Z'), 'z');
    EXPECT_EQ(cp437ToUpper(0x84), 0x8E);  // a-umlaut
    EXPECT_EQ(cp437ToLower(0x8E), 0x84);
    EXPECT_EQ(cp437ToUpper(0xA4), 0xA5);  // n-tilde
    EXPECT_EQ(cp437ToUpper(0x83), 0x83);  // a-circumflex has no capital here
    // 0xE1 is 'ß' per the first test; it has no capital on this page, so upper-casing leaves it as
    // it is.
    EXPECT_EQ(cp437ToUpper(0xE1), 0xE1);
    EXPECT_EQ(cp437ToUpper('1'), '1');
    // A box-drawing byte has no case, so lower-casing leaves it unchanged.
    EXPECT_EQ(cp437ToLower(0xC9), 0xC9);
    // The raw table answers the same as the functions, so it can be indexed directly by byte.
    EXPECT_EQ(cp437UpperTable()[0x81], 0x9A);
}

TEST(Cp437, ClassTable)
{
    EXPECT_EQ(cp437CharClass('q'), cpcLetter | cpcLower);
    EXPECT_EQ(cp437CharClass('Q'), cpcLetter | cpcUpper);
    EXPECT_EQ(cp437CharClass(0x82), cpcLetter | cpcLower);
    EXPECT_EQ(cp437CharClass(0x90), cpcLetter | cpcUpper);
    EXPECT_EQ(cp437CharClass(0x85), cpcLetter);  // a-grave: a letter with neither case bit
    EXPECT_EQ(cp437CharClass(0xE1), cpcLetter);
    EXPECT_EQ(cp437CharClass('7'), cpcDigit);
    // None of these bytes (underscore, space, 0x9B, a box line, 0xE0, NUL) has a single class bit
    // set.
    for (uchar ch : {uchar('_'), uchar(' '), uchar(0x9B), uchar(0xB3), uchar(0xE0), uchar(0)})
        EXPECT_EQ(cp437CharClass(ch), 0) << int(ch);
    EXPECT_EQ(cp437ClassTable()[uchar('a')], cpcLetter | cpcLower);
}

} // namespace
