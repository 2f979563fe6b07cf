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

// One of the brackets the editor pairs: ( ) [ ] { }.
inline bool isPairBracket(char c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}';
}
