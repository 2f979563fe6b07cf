#pragma once
// UTF-8 in screen cells: recognising valid sequences in text from outside, marking the
// cells that show them, and what a UTF-8 terminal shows for a row of cells.
#include <string>
#include <string_view>

#include "tvision/screen_cell.h"

// The length of the valid UTF-8 sequence that starts text (1 to 4) and its character;
// 0 when the bytes there form none (a lone or stray byte, an overlong form, a surrogate,
// a sequence cut short).
int decodeUtf8(std::string_view text, char32_t &character);
std::string encodeUtf8(char32_t character);

// Where text may be cut without splitting a valid UTF-8 sequence: `at` itself, or the
// start (before) or the end (after) of the sequence that holds text[at]. Bytes that form
// no valid sequence are characters of their own.
size_t utf8BoundaryBefore(std::string_view text, size_t at);
size_t utf8BoundaryAfter(std::string_view text, size_t at);

// Terminal columns a character takes: 1 or 2; 0 for one that cannot stand in a cell of
// its own (combining marks, controls, unassigned). Independent of the program's locale.
int unicodeColumns(char32_t character);

// Marks cells[0..count), which show the bytes text[first..first + count) one to one, as
// text from outside: every valid sequence of a character with a column of its own gets
// its character in the cell of its first byte and the tail in the others. A sequence cut
// by either end keeps what it has in the cells (a tail whose first byte lies before
// `first` is a tail); a cell that does not hold its byte (a drawer showed something else
// there) leaves its sequence as it is. ASCII and invalid bytes stay code page 437.
void markUtf8Cells(TScreenCell *cells, size_t count, std::string_view text, size_t first = 0);

// What a UTF-8 terminal shows in cell x of a row `width` cells wide: a glyph and the
// cells it takes (2 for a double-width character whose tail follows it; 0 for the cell
// such a character covers).
struct TShownGlyph {
    char32_t glyph;
    int cells;
};
TShownGlyph shownGlyph(const TScreenCell *row, int width, int x);
