#pragma once
// The cell writers shared by the line formatters: they expand tabs, stop at the line
// end or at the width, and pad the rest of the row.
#include <cstdint>

#include "tvision/screen_cell.h"
#include "tvision/ttypes.h"

class LineCells {
public:
    // cells must hold width + tabSize cells: a tab may run past the width.
    LineCells(TScreenCell *cells, int width, uint32_t tabSize, bool seeTabs)
        : cells(cells), width(width), tabSize(tabSize), seeTabs(seeTabs)
    {
    }

    // Writes the bytes from p up to end in attr. True when the row is finished: the
    // width is full, or a CR, LF or NUL ended the line (the rest then padded in attr).
    // Inside a selection a visible tab shows as 0xB1.
    bool writeText(const char *&p, const char *end, uchar attr, bool selected);
    // Blanks in attr from the current column to the width.
    void pad(uchar attr);
    // Writes `length` bytes of a line without line ends, each in attr; records the
    // first cell of every byte in firstCell (length + 1 entries).
    void copyLine(const char *text, uint32_t length, uchar attr, int *firstCell);

    // The attribute of the next visible tab (alternating OddTab and EvenTab).
    uchar nextTabAttr();

    TScreenCell *cells;
    int width;
    uint32_t tabSize;
    bool seeTabs;
    int column = 0;
    bool oddTab = true;
};

// Marks the cells of a formatted line (`width` cells, tabs expanded as the writers do)
// that show its text as text from outside; the line ends at a CR, LF or NUL.
void markLineText(TScreenCell *cells, int width, const char *text, uint32_t length, uint32_t tabSize);

// Markers are 1-based columns, ascending, ended by -1; columns below 1 are skipped.
// Every marker cell inside the width takes the background of "ColMark".
void applyColumnMarkers(TScreenCell *cells, int width, const int *markers);
// Recolours cells first..last - 1 (clipped to the width): with full colour every cell
// takes attr, otherwise only attr's background.
void recolourCells(TScreenCell *cells, int width, int first, int last, uchar attr, bool full);
