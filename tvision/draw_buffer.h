#pragma once
// One line of screen cells built before it is written by a view.
#include "tvision/ttypes.h"

// Widest line a view can write; wider terminals are clipped to it.
constexpr int maxViewWidth = 1024;

// A cell: character in the low byte, attribute in the high byte.
inline ushort makeCell(uchar ch, uchar attr) { return ushort(ch | (attr << 8)); }
inline uchar cellChar(ushort cell) { return uchar(cell & 0xFF); }
inline uchar cellAttr(ushort cell) { return uchar(cell >> 8); }

class TDrawBuffer {
public:
    TDrawBuffer();

    // Copies count characters of source from column indent; attr 0 keeps the attributes.
    void moveBuf(ushort indent, const void *source, ushort attr, ushort count);
    // Fills count cells with c (0 keeps the characters) and attr (0 keeps the attributes).
    void moveChar(ushort indent, char c, ushort attr, ushort count);
    // Copies a string, attributes from the low byte of attrs; text between '~' gets
    // the high byte. Returns the number of cells written.
    ushort moveCStr(ushort indent, const char *str, ushort attrs);
    // Copies a string with one attribute (0 keeps the attributes). Returns the cells written.
    ushort moveStr(ushort indent, const char *str, ushort attr);
    void putAttribute(ushort indent, ushort attr);
    void putChar(ushort indent, ushort c);

    ushort &operator[](int index) { return data[index]; }
    ushort operator[](int index) const { return data[index]; }
    const ushort *cells() const { return data; }
    ushort *cells() { return data; }

private:
    ushort data[maxViewWidth];
};
