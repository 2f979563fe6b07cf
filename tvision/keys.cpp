/*
 * Maps key indices to names and PC scan codes, and typed characters to key codes, through tables
 * indexed by key index or searched in order. keyNames follows the enum order, so a key index picks
 * its name directly. Scan codes come from two tables: letterScanCodes for A to Z and
 * otherScanCodes offset by kbOpenBrace for the rest. Modifier bits are masked off before any index
 * lookup and turned into shift-state bits separately.
 */
#include "tvision/keys.h"

#include <cstring>

namespace {

// Entry i must name key index i, since keyIndexName and keyIndexOfName both rely on that order.
const char *const keyNames[kbKeyCount] = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "OpenBrace", "BackSlash", "CloseBrace", "Pause", "Esc",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "BackSpace", "Tab", "Enter", "Colon", "Quote", "Grave", "Comma", "Stop", "Slash",
    "Asterisk", "Space", "Minus", "Plus", "PrnScr", "Equal",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Home", "Up", "PgUp", "Left", "Right", "End", "Down", "PgDn", "Insert", "Delete",
    "Caret", "Admid", "DobleQuote", "Numeral", "Dolar", "Percent", "Amper", "OpenPar",
    "ClosePar", "DoubleDot", "LessThan", "GreaterThan", "Question", "A_Roba", "Or",
    "UnderLine", "OpenCurly", "CloseCurly", "Tilde", "Macro", "WinLeft", "WinRight",
    "WinSel", "Mouse",
};

// Punctuation and the key index it is typed as.
struct CharKey {
    char ch;
    ushort key;
};
// keyCodeOfChar searches this in order and returns the first match.
const CharKey punctuationKeys[] = {
    {'[', kbOpenBrace}, {'\\', kbBackSlash}, {']', kbCloseBrace}, {';', kbColon},
    {'\'', kbQuote}, {'`', kbGrave}, {',', kbComma}, {'.', kbStop}, {'/', kbSlash},
    {'*', kbAsterisk}, {' ', kbSpace}, {'-', kbMinus}, {'+', kbPlus}, {'=', kbEqual},
    {'^', kbCaret}, {'!', kbAdmid}, {'"', kbDobleQuote}, {'#', kbNumeral}, {'$', kbDolar},
    {'%', kbPercent}, {'&', kbAmper}, {'(', kbOpenPar}, {')', kbClosePar}, {':', kbDoubleDot},
    {'<', kbLessThan}, {'>', kbGreaterThan}, {'?', kbQuestion}, {'@', kbA_Roba}, {'|', kbOr},
    {'_', kbUnderLine}, {'{', kbOpenCurly}, {'}', kbCloseCurly}, {'~', kbTilde},
};

// PC scan codes of the keys A-Z in alphabetical order.
const uchar letterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Scan codes of the key indices from kbOpenBrace (27) to kbMouse (102); keys typed
// with Shift have the scan code of the key they share ('(' is on 9).
const uchar otherScanCodes[kbKeyCount - kbOpenBrace] = {
    0x1A, 0x2B, 0x1B, 0x45, 0x01,                                     // OpenBrace..Esc
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,       // 0..9
    0x0E, 0x0F, 0x1C, 0x27, 0x28, 0x29, 0x33, 0x34, 0x35,             // BackSpace..Slash
    0x37, 0x39, 0x0C, 0x4E, 0x37, 0x0D,                               // Asterisk..Equal
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58, // F1..F12
    0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53,       // Home..Delete
    0x07, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x0A,                   // Caret..OpenPar
    0x0B, 0x27, 0x33, 0x34, 0x35, 0x03, 0x2B,                         // ClosePar..Or
    0x0C, 0x1A, 0x1B, 0x29, 0x00, 0x5B, 0x5C, 0x5D, 0x00,             // UnderLine..Mouse
};

} // namespace

const char *keyIndexName(unsigned index)
{
    // Out-of-range indices, such as 200, give the name at kbUnknown.
    return index < unsigned(kbKeyCount) ? keyNames[index] : keyNames[kbUnknown];
}

int keyIndexOfName(const char *name)
{
    if (!name)
        return -1;
    // A linear, exact match over every index, so "esc" gives -1 while "Esc" gives kbEsc.
    for (int i = 0; i < kbKeyCount; ++i)
        if (std::strcmp(keyNames[i], name) == 0)
            return i;
    return -1;
}

ushort keyCodeOfChar(uchar ch)
{
    if (ch >= 'a' && ch <= 'z')
        return kbA + (ch - 'a');
    // Capitals carry the Shift bit: 'C' gives kbShiftCode | 3, which is 0x83.
    if (ch >= 'A' && ch <= 'Z')
        return kbShiftCode | (kbA + (ch - 'A'));
    if (ch >= '0' && ch <= '9')
        return kb0 + (ch - '0');
    for (const CharKey &entry : punctuationKeys)
        if (uchar(entry.ch) == ch)
            return entry.key;
    return kbUnknown;
}

uchar keyScanCode(ushort keyCode)
{
    // Modifiers do not change the scan code: Shift+A (0x81) looks up index 1, the first letter
    // entry. Index 0 and anything past the tables give 0.
    unsigned index = keyCode & kbKeyIndexMask;
    if (index >= kbA && index <= kbZ)
        return letterScanCodes[index - kbA];
    if (index >= kbOpenBrace && index < unsigned(kbKeyCount))
        return otherScanCodes[index - kbOpenBrace];
    return 0;
}

ushort keyShiftState(ushort keyCode)
{
    ushort state = 0;
    if (keyCode & kbShiftCode)
        state |= kbLeftShift;
    if (keyCode & kbCtrlCode)
        state |= kbCtrlShift;
    if (keyCode & (kbAltRCode | kbAltLCode))
        state |= kbAltShift;
    return state;
}
