#include "mainsrc/view/line_formatter_cells.h"

#include <algorithm>

#include "mainsrc/view/editor_colors.h"
#include "tvision/draw_buffer.h"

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
        if (c == '\r' || c == '\n' || c == 0) {
            pad(attr);
            return true;
        }
        ++p;
        if (c == '\t') {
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

void applyColumnMarkers(TScreenCell *cells, int width, const int *markers)
{
    if (!markers)
        return;
    const uchar background = editorColorMap[clColMark] & 0xF0;
    for (const int *m = markers; *m != -1 && *m - 1 < width; ++m)
        if (*m >= 1)
            cells[*m - 1] = cellWithAttr(cells[*m - 1], uchar((cellAttr(cells[*m - 1]) & 0x0F) | background));
}

void recolourCells(TScreenCell *cells, int width, int first, int last, uchar attr, bool full)
{
    for (int x = std::max(first, 0); x < std::min(last, width); ++x)
        cells[x] = cellWithAttr(cells[x], full ? attr : withBackground(cellAttr(cells[x]), attr));
}
