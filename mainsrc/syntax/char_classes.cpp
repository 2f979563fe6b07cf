/*
 * Builds the 256-entry class table at compile time and exposes it through charClassTable. Word
 * characters are ASCII letters, digits and '_', plus the codes 0x80 to 0x9A, 0xA0 to 0xA5 and
 * 0xE1. Each symbol set adds its bits with |=, so one character can belong to several classes.
 */
#include "mainsrc/syntax/char_classes.h"

#include <array>

namespace {

constexpr std::array<uchar, 256> buildTable()
{
    std::array<uchar, 256> table{};
    auto mark = [&table](const char *chars, uchar bits) {
        for (const char *p = chars; *p; ++p)
            table[uchar(*p)] |= bits;
    };
    for (int c = '0'; c <= '9'; ++c)
        table[c] |= chWord;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] |= chWord;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] |= chWord;
    table['_'] |= chWord;
    for (int c = 0x80; c <= 0x9A; ++c)
        table[c] |= chWord;
    for (int c = 0xA0; c <= 0xA5; ++c)
        table[c] |= chWord;
    table[0xE1] |= chWord;
    mark("(),.;[]{}", chCSymbol | chPascalSymbol);
    mark("!%&*+-/:<=>?^|~", chCSymbol2);
    mark("!#%&*+-/:<=>?^|@", chPascalSymbol2);
    mark("!#$%&()*+,-./:;<=>?[]^{|}@", chClipperSymbol);
    return table;
}

// Being constexpr, the table is filled before any dynamic initialiser could read charClassTable.
constexpr std::array<uchar, 256> table = buildTable();

} // namespace

const uchar *const charClassTable = table.data();
