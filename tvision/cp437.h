#pragma once
// Code page 437, the library's 8-bit text encoding: its Unicode glyphs and its case
// and class tables, which do not depend on the C locale.
#include "tvision/ttypes.h"

// Bits of cp437CharClass.
constexpr uchar cpcLetter = 0x01;
constexpr uchar cpcLower = 0x02;  // a lower-case letter with a capital in the code page
constexpr uchar cpcUpper = 0x04;  // a capital with a lower-case partner
constexpr uchar cpcDigit = 0x08;

// The glyph of a code (0x01-0x1F and 0x7F are the classic symbols; 0x00 is a blank).
char32_t cp437ToUnicode(uchar ch);
// The code showing a Unicode character, or -1 when the code page has none.
int unicodeToCp437(char32_t codePoint);

uchar cp437ToUpper(uchar ch);
uchar cp437ToLower(uchar ch);
uchar cp437CharClass(uchar ch);

// The 256-entry tables behind the three functions above.
const uchar *cp437UpperTable();
const uchar *cp437LowerTable();
const uchar *cp437ClassTable();
