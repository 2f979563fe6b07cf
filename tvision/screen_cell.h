#pragma once
// One cell of the screen, as views draw it into their buffers and as a back end shows it.
#include "tvision/ttypes.h"

// What the character of a cell is. The library's own text (frames, menus, boxes) is code
// page 437. Text from outside (files, the debugged program, the engine) is UTF-8 where it
// is valid: its drawer marks each valid sequence, the cell of the first byte carrying the
// character and the cells of the other bytes its tail. A back end in a UTF-8 locale shows
// the character there and blanks in the tail (a double-width character takes the first
// tail cell); elsewhere every byte shows as code page 437, as the library's own text does.
enum class TCellText : uchar {
    cp437,      // ch is a code-page-437 character
    utf8Start,  // ch is the first byte of `character`'s sequence
    utf8Tail,   // ch is a later byte of a sequence that starts in a cell to the left
};

struct TScreenCell {
    uchar ch = ' ';              // the character, or the byte of text from outside
    TColorAttr attr = 0x07;
    TCellText text = TCellText::cp437;
    char32_t character = 0;      // the Unicode character of a utf8Start cell, else 0

    friend bool operator==(const TScreenCell &, const TScreenCell &) = default;
};

inline TScreenCell makeCell(uchar ch, uchar attr) { return TScreenCell{ch, attr}; }
inline uchar cellChar(const TScreenCell &cell) { return cell.ch; }
inline uchar cellAttr(const TScreenCell &cell) { return cell.attr; }
// The same cell (character and its kind) in another colour.
inline TScreenCell cellWithAttr(TScreenCell cell, uchar attr)
{
    cell.attr = attr;
    return cell;
}
// The cell as code page 437: the byte it holds, whatever its kind.
inline TScreenCell cellAsCp437(const TScreenCell &cell) { return TScreenCell{cell.ch, cell.attr}; }
