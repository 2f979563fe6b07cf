#pragma once
// Character classes of code page 437 for word motion and the line formatters.
#include "tvision/ttypes.h"

enum CharClassBit : uchar {
    chWord = 0x01,          // letters, digits and '_'
    chCSymbol = 0x02,       // ( ) , . ; [ ] { }
    chCSymbol2 = 0x04,      // ! % & * + - / : < = > ? ^ | ~
    chPascalSymbol = 0x08,  // ( ) , . ; [ ] { }
    chPascalSymbol2 = 0x10, // ! # % & * + - / : < = > ? ^ | @
    chClipperSymbol = 0x20, // all of the above and $, without ~
};

// 256 entries, one per character code.
extern const uchar *const charClassTable;

inline bool isWordChar(uchar c) { return charClassTable[c] & chWord; }

// The letters and digits of ASCII, whatever the code page or the C locale.
inline bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A blank: a space or a tab, what indentation and the gaps between words are made of.
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Space within a line: a blank, or a CR, form feed or vertical tab; what a line
// scanner passes over before the first character that counts.
inline bool isLineSpace(char c) { return isBlank(c) || c == '\r' || c == '\f' || c == '\v'; }

// White space, line feeds included, the same whatever the C locale.
inline bool isWhiteSpace(char c) { return isLineSpace(c) || c == '\n'; }

// One of the brackets the editor pairs: ( ) [ ] { }.
inline bool isPairBracket(char c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}
