/*
 * Draws a one-row status view: a frame line across the width, a mark at column 0 when the text is
 * modified, and the position shown one-based as row:column. setValue redraws only on a change.
 * setState redraws when dragging starts or stops. The streaming code writes and reads location and
 * the modified flag in the same order.
 */
#include "tvision/indicator.h"
#include <cstdio>
#include <cstring>
#include "tvision/geometry_stream.h"
#include "tvision/group.h"

char TIndicator::dragFrame = '\xCD';
char TIndicator::normalFrame = '\xC4';

TIndicator::TIndicator(const TRect &bounds) : TView(bounds)
{
    growMode = gfGrowLoY | gfGrowHiY;
}

void TIndicator::draw()
{
    uchar color;
    char frame;
    if (!(state & sfDragging)) {
        color = uchar(getColor(1));
        frame = dragFrame;
    } else {
        color = uchar(getColor(2));
        frame = normalFrame;
    }
    TDrawBuffer b;
    b.moveChar(0, frame, color, ushort(size.x));
    if (modified)
        b.putChar(0, 15);
    char text[48];
    // The text is padded so its colon lands at column 8. For location (0,0) the text is " 1:1 ",
    // the colon is at 2, so it starts at column 6; a colon at 8 or later starts the text at column
    // 0.
    std::snprintf(text, sizeof text, " %d:%d ", location.y + 1, location.x + 1);
    int colon = int(std::strchr(text, ':') - text);
    b.moveCStr(ushort(colon < 8 ? 8 - colon : 0), text, color);
    writeBuf(0, 0, size.x, 1, b);
}

TPalette &TIndicator::getPalette() const
{
    static TPalette palette("\x02\x03", 2);
    return palette;
}

void TIndicator::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    if (aState == sfDragging)
        drawView();
}

void TIndicator::setValue(const TPoint &aLocation, bool aModified)
{
    // Equal values skip drawView, so callers may call this on every edit.
    if (location != aLocation || modified != aModified) {
        location = aLocation;
        modified = aModified;
        drawView();
    }
}

// ----- streaming -----

const char *const TIndicator::name = "TIndicator";

TStreamable *TIndicator::build() { return new TIndicator(streamableInit); }

TIndicator::TIndicator(StreamableInit) : TView(streamableInit) {}

void TIndicator::write(opstream &os)
{
    TView::write(os);
    os << location << uchar(modified);
}

void *TIndicator::read(ipstream &is)
{
    TView::read(is);
    uchar wasModified;
    is >> location >> wasModified;
    modified = wasModified != 0;
    return this;
}
