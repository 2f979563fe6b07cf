/*
 * Writes characters and attributes into the line's cells and clips every write at maxViewWidth.
 * Cells are blanked lazily: each writer first calls prepare for the furthest cell it reaches, so
 * prepared_ only grows. moveStr and moveOutsideText also pass their text to markUtf8Cells through
 * markOutsideText.
 */
#include "tvision/draw_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "tvision/utf8_text.h"

TDrawBuffer::TDrawBuffer() = default;

void TDrawBuffer::prepareSlow(int end) const
{
    // Clamped so prepared_ never runs past the array.
    end = std::min(end, maxViewWidth);
    if (end > prepared_) {
        // The cells sit in a union with an empty constructor, so they are constructed in place
        // here, only from prepared_ up to end.
        std::uninitialized_fill(data() + prepared_, data() + end, TScreenCell{});
        prepared_ = end;
    }
}

namespace {

// The end of `count` cells from indent on, within the buffer.
int endOf(int indent, size_t count) { return int(std::min(size_t(indent) + count, size_t(maxViewWidth))); }

} // namespace

void TDrawBuffer::moveBuf(ushort indent, const void *source, ushort attr, ushort count)
{
    // Preparing first means an attr of 0 keeps a blank cell's attribute rather than reading unmade
    // memory.
    prepare(endOf(indent, count));
    const auto *text = static_cast<const uchar *>(source);
    // The loop stops at the buffer edge as well as at count; for example, indent 1020 with count
    // 10 writes four cells.
    for (int i = 0; i < count && indent + i < maxViewWidth; ++i) {
        TScreenCell &cell = data()[indent + i];
        cell = makeCell(text[i], attr ? uchar(attr) : cellAttr(cell));
    }
}

void TDrawBuffer::moveChar(ushort indent, char c, ushort attr, ushort count)
{
    prepare(endOf(indent, count));
    for (int i = indent; i < indent + count && i < maxViewWidth; ++i) {
        TScreenCell &cell = data()[i];
        const uchar attribute = attr ? uchar(attr) : cellAttr(cell);
        // A zero character keeps each cell's glyph and changes only its attribute.
        cell = c ? makeCell(uchar(c), attribute) : cellWithAttr(cell, attribute);
    }
}

ushort TDrawBuffer::moveCStr(ushort indent, const char *str, ushort attrs)
{
    prepare(endOf(indent, std::strlen(str)));
    bool highlight = false;
    int column = indent;
    for (; *str; ++str) {
        // Each '~' toggles the attribute and takes no cell; for example, '~F~ile' writes four
        // cells, with F in the high byte.
        if (*str == '~') {
            highlight = !highlight;
            continue;
        }
        if (column < maxViewWidth)
            data()[column] = makeCell(uchar(*str), highlight ? uchar(attrs >> 8) : uchar(attrs));
        // column keeps counting past the edge, so the return value is the text's width, not the
        // number of cells stored.
        ++column;
    }
    return ushort(column - indent);
}

ushort TDrawBuffer::moveStr(ushort indent, const char *str, ushort attr)
{
    const std::string_view text(str);
    prepare(endOf(indent, text.size()));
    int column = indent;
    for (char c : text) {
        if (column < maxViewWidth)
            data()[column] = makeCell(uchar(c), attr ? uchar(attr) : cellAttr(data()[column]));
        ++column;
    }
    // The bytes were stored one per cell; this marks the valid UTF-8 among them for the drawer.
    markOutsideText(indent, text);
    return ushort(column - indent);
}

void TDrawBuffer::moveOutsideText(ushort indent, std::string_view text, size_t first, ushort attr, ushort count)
{
    if (first >= text.size())
        return;
    // count is cut to the bytes left after first, and a first at or past the end writes nothing.
    count = ushort(std::min(size_t(count), text.size() - first));
    moveBuf(indent, text.data() + first, attr, count);
    markOutsideText(indent, text, first, count);
}

void TDrawBuffer::markOutsideText(ushort indent, std::string_view text, size_t first, size_t count)
{
    if (indent >= maxViewWidth || first >= text.size())
        return;
    // Limited to the cells left in the line and the bytes left in text.
    count = std::min({count, text.size() - first, size_t(maxViewWidth - indent)});
    prepare(endOf(indent, count));
    markUtf8Cells(data() + indent, count, text, first);
}

void TDrawBuffer::putAttribute(ushort indent, ushort attr)
{
    // Preparing makes the cell a blank before its attribute is changed, so an untouched cell keeps
    // a space under the new attribute.
    prepare(indent + 1);
    if (indent < maxViewWidth)
        data()[indent] = cellWithAttr(data()[indent], uchar(attr));
}

void TDrawBuffer::putChar(ushort indent, ushort c)
{
    prepare(indent + 1);
    // Only the character changes; the cell keeps whatever attribute it had.
    if (indent < maxViewWidth)
        data()[indent] = makeCell(uchar(c), cellAttr(data()[indent]));
}
