/*
 * Writes one editor row of screen cells. LineCells keeps the current column and expands tabs to
 * the next multiple of tabSize, while writeText, copyLine and pad append to the row; visible tabs
 * alternate between two colours. The free functions work on finished rows: markLineText marks the
 * text cells, and applyColumnMarkers and recolourCells change attributes in place.
 */
#include "mainsrc/view/line_formatter_cells.h"

#include <algorithm>

#include "mainsrc/view/editor_colors.h"
#include "tvision/draw_buffer.h"
#include "tvision/utf8_text.h"

uchar LineCells::nextTabAttr()
{
    uchar attr = editorColorMap[oddTab ? clOddTab : clEvenTab];
    oddTab = !oddTab;
    return attr;
}

bool LineCells::writeText(const char *&p, const char *end, uchar attr, bool selected)
{
    while (p < end) {
        const char c = *p;
        // The terminator is not consumed: p stays on it.
        if (c == '\r' || c == '\n' || c == 0) {
            pad(attr);
            return true;
        }
        ++p;
        if (c == '\t') {
            // The next stop is the next multiple of tabSize above the column, so a tab always
            // takes at least one cell. With tabSize 8, column 5 goes to 8 and column 8 goes to 16.
            // The stop may pass the width.
            int next = int((uint32_t(column) / tabSize + 1) * tabSize);
            uchar tabAttr = seeTabs ? nextTabAttr() : attr;
            uchar ch = seeTabs && selected ? 0xB1 : ' ';
            for (; column < next; ++column)
                cells[column] = makeCell(ch, tabAttr);
        } else {
            cells[column++] = makeCell(uchar(c), attr);
        }
        if (column >= width)
            return true;
    }
    // False means p reached end with room left, so the caller can go on with the next stretch in
    // another attribute.
    return false;
}

void LineCells::pad(uchar attr)
{
    for (; column < width; ++column)
        cells[column] = makeCell(' ', attr);
}

void LineCells::copyLine(const char *text, uint32_t length, uchar attr, int *firstCell)
{
    for (uint32_t i = 0; i < length; ++i) {
        // Bytes past the width still get an entry, equal to the final column, so a lookup for any
        // byte of the line stays in range.
        firstCell[i] = column;
        if (column >= width) {
            continue;
        }
        if (text[i] == '\t') {
            int next = int((uint32_t(column) / tabSize + 1) * tabSize);
            uchar tabAttr = seeTabs ? nextTabAttr() : attr;
            for (; column < next; ++column)
                cells[column] = makeCell(' ', tabAttr);
        } else {
            cells[column++] = makeCell(uchar(text[i]), attr);
        }
    }
    firstCell[length] = column;
}

void markLineText(TScreenCell *cells, int width, const char *text, uint32_t length, uint32_t tabSize)
{
    const std::string_view line(text, length);
    int column = 0;
    uint32_t start = 0;   // the first byte of the stretch without tabs that begins at `column`
    for (uint32_t i = 0; i <= length && column < width; ++i) {
        const char c = i < length ? text[i] : '\0';
        if (c != '\t' && c != '\r' && c != '\n' && i < length)
            continue;
        const int stretch = std::min(int(i - start), width - column);
        markUtf8Cells(cells + column, size_t(stretch), line, start);
        if (c != '\t')
            break;
        column += int(i - start);
        // With tabSize 4 and the text "ab\tc", bytes 0-1 mark cells 0-1, the tab moves the column
        // from 2 to 4, and byte 3 marks cell 4.
        column = int((uint32_t(column) / tabSize + 1) * tabSize);
        start = i + 1;
    }
}

void applyColumnMarkers(TScreenCell *cells, int width, const int *markers)
{
    if (!markers)
        return;
    const uchar background = editorColorMap[clColMark] & 0xF0;
    // The loop stops at the first marker past the width, which relies on ascending order. Each
    // marked cell keeps its foreground nibble and takes ColMark's background nibble; marker 1
    // recolours cell 0.
    for (const int *m = markers; *m != -1 && *m - 1 < width; ++m)
        if (*m >= 1)
            cells[*m - 1] = cellWithAttr(cells[*m - 1], uchar((cellAttr(cells[*m - 1]) & 0x0F) | background));
}

void recolourCells(TScreenCell *cells, int width, int first, int last, uchar attr, bool full)
{
    for (int x = std::max(first, 0); x < std::min(last, width); ++x)
        cells[x] = cellWithAttr(cells[x], full ? attr : withBackground(cellAttr(cells[x]), attr));
}
