#pragma once
// One line of screen cells built before it is written by a view.
#include <string_view>

#include "tvision/screen_cell.h"
#include "tvision/ttypes.h"

// Widest line a view can write; wider terminals are clipped to it.
constexpr int maxViewWidth = 1024;

class TDrawBuffer {
public:
    TDrawBuffer();

    // Copies count bytes of source from column indent as code page 437 cells: the
    // library's pictures, or text its drawer marks itself. attr 0 keeps the attributes.
    void moveBuf(ushort indent, const void *source, ushort attr, ushort count);
    // Fills count cells with c (0 keeps the characters) and attr (0 keeps the attributes).
    void moveChar(ushort indent, char c, ushort attr, ushort count);
    // Copies the program's own words with their hot keys: attributes from the low byte
    // of attrs; text between '~' gets the high byte. Code page 437. Returns the cells written.
    ushort moveCStr(ushort indent, const char *str, ushort attrs);
    // Copies a string of text with one attribute (0 keeps the attributes): a name, a path,
    // a value or a message may come from outside, so its valid UTF-8 is marked (see
    // markOutsideText). Returns the cells written.
    ushort moveStr(ushort indent, const char *str, ushort attr);
    // Copies count bytes of text, from text[first] on, marked as moveStr marks them; the
    // bytes around them tell whether a character cut by either end is one.
    void moveOutsideText(ushort indent, std::string_view text, size_t first, ushort attr, ushort count);
    // Says that `count` cells from indent on show text[first...] one byte a cell and that
    // it is text from outside: its valid UTF-8 sequences are drawn as their characters
    // where the locale is UTF-8. The text around them tells whether a sequence cut by
    // either end is one.
    void markOutsideText(ushort indent, std::string_view text, size_t first = 0, size_t count = SIZE_MAX);
    void putAttribute(ushort indent, ushort attr);
    void putChar(ushort indent, ushort c);

    TScreenCell &operator[](int index)
    {
        prepare(index + 1);
        return data()[index];
    }
    const TScreenCell &operator[](int index) const
    {
        prepare(index + 1);
        return data()[index];
    }
    // All maxViewWidth cells.
    const TScreenCell *cells() const { return cells(maxViewWidth); }
    TScreenCell *cells() { return cells(maxViewWidth); }
    // The cells, of which the first `count` are to be read.
    const TScreenCell *cells(int count) const
    {
        prepare(count);
        return data();
    }
    TScreenCell *cells(int count)
    {
        prepare(count);
        return data();
    }

private:
    // A cell no one wrote is a light grey blank. A line is rarely as wide as the buffer,
    // so cells are made blank only once something reaches them.
    void prepare(int end) const
    {
        if (end > prepared_)
            prepareSlow(end);
    }
    void prepareSlow(int end) const;
    TScreenCell *data() const { return storage_.cells; }

    union Storage {
        Storage() {}
        TScreenCell cells[maxViewWidth];
    };
    mutable Storage storage_;
    mutable int prepared_ = 0;   // cells before this one are made
};
