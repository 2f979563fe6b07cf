#pragma once
// Where a message box's text goes. A text that needs more rows than the box has makes
// the box taller, then wider, up to the area it is shown in; a text that does not fit
// even then loses its middle, so that both its start and its end (often a file's name)
// can be read. The cut lies between UTF-8 characters and is marked.
#include <string>
#include "tvision/geometry.h"

// The rows text takes wrapped to width, as TStaticText draws it.
int wrappedRows(const std::string &text, int width);

struct TMessageLayout {
    TPoint size;       // the box's size: the one asked for unless the text needs more
    std::string text;  // the text to show: the whole text, or its start and end around the mark
};

// The mark between the ends of a text cut in the middle.
extern const char *const messageCutMark;

// The text stands from column 3 to two columns before the box's right edge, from row 2
// to three rows above the bottom (and extraRows more, for a check box), where the
// buttons are. area is the most room the box may take.
TMessageLayout layoutMessage(TPoint requested, TPoint area, int extraRows, const std::string &text);
