/*
 * Draws a window's border and handles mouse presses on it. The top line shows the title, the
 * window number and the close and zoom icons; the bottom-right corner shows the drag icon. Which
 * character set and colors are used depends on sfActive and sfDragging, and setState redraws when
 * either changes. Each press on the close icon, the zoom icon, the top line or the corner maps to
 * cmClose, cmZoom, a move drag or a grow drag. All of these act on the owning TWindow, and a frame
 * without one only draws plain lines.
 */
#include "tvision/frame.h"
#include <algorithm>
#include "tvision/window.h"

const char *TFrame::closeIcon = "[~\xFE~]";
const char *TFrame::zoomIcon = "[~\x18~]";
const char *TFrame::unZoomIcon = "[~\x12~]";
const char *TFrame::dragIcon = "~\xC4\xD9~";

namespace {
// Left, middle and right characters of the top, middle and bottom lines, single
// (passive) and double (active).
const char frameChars[2][3][3] = {
    {{'\xDA', '\xC4', '\xBF'}, {'\xB3', ' ', '\xB3'}, {'\xC0', '\xC4', '\xD9'}},
    {{'\xC9', '\xCD', '\xBB'}, {'\xBA', ' ', '\xBA'}, {'\xC8', '\xCD', '\xBC'}},
};
} // namespace

TFrame::TFrame(const TRect &bounds) : TView(bounds)
{
    // The frame keeps its distance to the owner's right and bottom edges, so it stays as large as
    // its window.
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

void TFrame::frameLine(TDrawBuffer &b, int y, int kind, uchar attr)
{
    // A dragged window is drawn with the passive set even while it is active.
    bool active = (state & sfActive) && !(state & sfDragging);
    const char *chars = frameChars[active ? 1 : 0][kind];
    // The middle character fills the whole width, then the corners go over its ends. A width of 1
    // gets only the left corner.
    b.moveChar(0, chars[1], attr, ushort(size.x));
    b.putChar(0, uchar(chars[0]));
    if (size.x > 1)
        b.putChar(ushort(size.x - 1), uchar(chars[2]));
    (void)y;
}

void TFrame::draw()
{
    ushort cFrame, cTitle;
    if (state & sfDragging) {
        cFrame = 0x0505;
        cTitle = 0x0005;
    } else if (!(state & sfActive)) {
        cFrame = 0x0101;
        cTitle = 0x0002;
    } else {
        cFrame = 0x0503;
        cTitle = 0x0004;
    }
    cFrame = getColor(cFrame);
    cTitle = getColor(cTitle);

    auto *window = dynamic_cast<TWindow *>(owner);
    int width = size.x;
    // Ten columns are kept back from the title, and the icons take more below. A width of 40 with
    // close or zoom and a one-digit number leaves 40 - 10 - 6 - 4 = 20 for getTitle.
    int room = width - 10;
    TDrawBuffer b;
    frameLine(b, 0, 0, uchar(cFrame));
    if (window) {
        if (window->flags & (wfClose | wfZoom))
            room -= 6;
        if (window->number != wnNoNumber && window->number < 10) {
            room -= 4;
            // With zoom at width 40, the digit goes in column 33; without zoom it goes in column
            // 37.
            int offset = (window->flags & wfZoom) ? 7 : 3;
            if (width - offset >= 0)
                b.putChar(ushort(width - offset), uchar('0' + window->number));
        }
        if (const char *title = window->getTitle(short(std::max(room, 0)))) {
            int l = std::clamp(cstrlen(title), 0, std::max(width - 10, 0));
            // The title is centered with a space on each side. Width 40 and a 12-character title
            // give i = 14, with spaces at columns 13 and 26; when i is below 1 the title is not
            // drawn.
            int i = (width - l) >> 1;
            if (i >= 1) {
                b.putChar(ushort(i - 1), ' ');
                // A title may be a file's name or an expression: text, cut by the room.
                b.moveOutsideText(ushort(i), title, 0, uchar(cTitle), ushort(l));
                b.putChar(ushort(i + l), ' ');
            }
        }
        if (state & sfActive) {
            if (window->flags & wfClose)
                b.moveCStr(2, closeIcon, cFrame);
            if ((window->flags & wfZoom) && width >= 5) {
                TPoint minSize, maxSize;
                window->sizeLimits(minSize, maxSize);
                // The un-zoom icon appears only while the window's size equals the maximum from
                // sizeLimits.
                b.moveCStr(ushort(width - 5), window->size == maxSize ? unZoomIcon : zoomIcon, cFrame);
            }
        }
    }
    writeLine(0, 0, size.x, 1, b);
    // The middle line is built once and written on each row between the top and the bottom.
    frameLine(b, 1, 1, uchar(cFrame));
    for (int y = 1; y < size.y - 1; ++y)
        writeLine(0, y, size.x, 1, b);
    // A frame one row high draws only its top line.
    if (size.y > 1) {
        frameLine(b, size.y - 1, 2, uchar(cFrame));
        if (window && (state & sfActive) && (window->flags & wfGrow) && width >= 2)
            b.moveCStr(ushort(width - 2), dragIcon, cFrame);
        writeLine(0, size.y - 1, size.x, 1, b);
    }
}

TPalette &TFrame::getPalette() const
{
    static TPalette palette("\x01\x01\x02\x02\x03", 5);
    return palette;
}

void TFrame::dragWindow(TEvent &event, uchar mode)
{
    // Without a window, or a window with no owner, the event is left as it is. Otherwise the drag
    // is limited to the owner's extent and to the window's size limits.
    auto *window = dynamic_cast<TWindow *>(owner);
    if (window == nullptr || window->owner == nullptr)
        return;
    TRect limits = window->owner->getExtent();
    TPoint min, max;
    window->sizeLimits(min, max);
    window->dragView(event, window->dragMode | mode, limits, min, max);
    clearEvent(event);
}

void TFrame::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    auto *window = dynamic_cast<TWindow *>(owner);
    // Only real button presses are handled; wheel events and frames outside a window are ignored.
    if (event.what != evMouseDown || isWheelEvent(event) || window == nullptr)
        return;
    TPoint mouse = makeLocal(event.mouse.where);
    bool active = (state & sfActive) != 0;
    if (mouse.y == 0) {
        // Columns 2 to 4 are where draw puts the close icon; it is live only while the frame is
        // active.
        if ((window->flags & wfClose) && active && mouse.x >= 2 && mouse.x <= 4) {
            // The close icon acts when the button is released over it.
            while (mouseEvent(event, evMouseMove | evMouseAuto))
                ;
            mouse = makeLocal(event.mouse.where);
            // cmClose is posted only when the button is released inside the icon. A release
            // anywhere else just ends the press.
            if (event.what == evMouseUp && mouse.y == 0 && mouse.x >= 2 && mouse.x <= 4) {
                event.what = evCommand;
                event.message.command = cmClose;
                event.message.infoPtr = window;
                putEvent(event);
            }
            clearEvent(event);
        } else if ((window->flags & wfZoom) && active &&
                   (event.mouse.doubleClick || (mouse.x >= size.x - 5 && mouse.x <= size.x - 3))) {
            event.what = evCommand;
            event.message.command = cmZoom;
            event.message.infoPtr = window;
            putEvent(event);
            clearEvent(event);
        } else if (window->flags & wfMove) {
            dragWindow(event, dmDragMove);
        }
    } else if (active && mouse.x >= size.x - 2 && mouse.y >= size.y - 1) {
        if (window->flags & wfGrow)
            dragWindow(event, dmDragGrow);
    }
}

void TFrame::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    // Colors and line characters depend on these two states, so the frame is redrawn when either
    // changes.
    if (aState & (sfActive | sfDragging))
        drawView();
}

// ----- streaming -----

const char *const TFrame::name = "TFrame";

TStreamable *TFrame::build() { return new TFrame(streamableInit); }

TFrame::TFrame(StreamableInit) : TView(streamableInit) {}
