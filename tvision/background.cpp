/*
 * Fills its whole area with one pattern character in palette colour 1 and grows with its owner's
 * lower-right edge. Streaming writes the pattern after the view data and reads it back the same
 * way.
 */
#include "tvision/background.h"
#include "tvision/pstream.h"

TBackground::TBackground(const TRect &bounds, char aPattern) : TView(bounds), pattern(aPattern)
{
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::draw()
{
    TDrawBuffer b;
    b.moveChar(0, pattern, getColor(1), ushort(size.x));
    // The one filled row is repeated down every row of the view.
    writeLine(0, 0, size.x, size.y, b);
}

TPalette &TBackground::getPalette() const
{
    static TPalette palette("\x01", 1);
    return palette;
}

// ----- streaming -----

const char *const TBackground::name = "TBackground";

TStreamable *TBackground::build() { return new TBackground(streamableInit); }

TBackground::TBackground(StreamableInit) : TView(streamableInit), pattern(' ') {}

void TBackground::write(opstream &os)
{
    TView::write(os);
    os << pattern;
}

void *TBackground::read(ipstream &is)
{
    TView::read(is);
    is >> pattern;
    return this;
}
