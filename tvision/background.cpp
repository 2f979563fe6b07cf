#include "tvision/background.h"

TBackground::TBackground(const TRect &bounds, char aPattern) : TView(bounds), pattern(aPattern)
{
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::draw()
{
    TDrawBuffer b;
    b.moveChar(0, pattern, getColor(1), ushort(size.x));
    writeLine(0, 0, size.x, size.y, b);
}

TPalette &TBackground::getPalette() const
{
    static TPalette palette("\x01", 1);
    return palette;
}
