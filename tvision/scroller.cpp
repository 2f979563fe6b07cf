/*
 * TScroller shows a window onto a larger area, and its offset (delta) follows the values of up to
 * two scroll bars. The bars broadcast cmScrollBarChanged. handleEvent takes only the broadcasts
 * from its own bars, and scrollDraw copies their values into delta, shifts the cursor and redraws.
 * setLimit, scrollTo and changeBounds raise drawLock while they change the bars, so scrollDraw
 * only sets drawFlag, and checkDraw does one redraw once the lock is back at zero. Streaming
 * writes the bars as peer view pointers, then delta and limit, and read() takes them back in that
 * order.
 */
#include "tvision/scroller.h"
#include "tvision/geometry_stream.h"
#include "tvision/group.h"
#include "tvision/scroll_bar.h"

TScroller::TScroller(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar)
    : TView(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar)
{
    // Being selectable lets the scroller take the active and selected states that setState uses to
    // show its bars; evBroadcast is needed to receive the bars' cmScrollBarChanged.
    options |= ofSelectable;
    eventMask |= evBroadcast;
}

void TScroller::shutDown()
{
    // The bar pointers are cleared before the base shutdown, so nothing reaches the scroll bars
    // through this view afterwards.
    hScrollBar = nullptr;
    vScrollBar = nullptr;
    TView::shutDown();
}

void TScroller::changeBounds(const TRect &bounds)
{
    // setLimit works the bar ranges out again from the new size. The lock makes any scrollDraw it
    // causes only set drawFlag, which is then dropped because drawView follows anyway.
    setBounds(bounds);
    ++drawLock;
    setLimit(limit.x, limit.y);
    --drawLock;
    drawFlag = false;
    drawView();
}

void TScroller::checkDraw()
{
    if (drawLock == 0 && drawFlag) {
        drawFlag = false;
        drawView();
    }
}

TPalette &TScroller::getPalette() const
{
    static TPalette palette("\x06\x07", 2);
    return palette;
}

void TScroller::handleEvent(TEvent &event)
{
    // Wheel events go to the vertical bar, which changes its value and broadcasts, and the base
    // handler never sees them; without a vertical bar the wheel falls through to the normal
    // handling.
    if (isWheelEvent(event) && vScrollBar) {
        vScrollBar->handleEvent(event);
        return;
    }
    TView::handleEvent(event);
    // Broadcasts from bars that belong to other views in the same group are ignored.
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
        (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar))
        scrollDraw();
}

void TScroller::scrollDraw()
{
    // The bars hold 64-bit values, which are narrowed to int here.
    TPoint d{hScrollBar ? int(hScrollBar->value) : 0, vScrollBar ? int(vScrollBar->value) : 0};
    if (d != delta) {
        // The cursor stays on the same content and moves against the scroll: delta going from
        // (0,0) to (0,3) takes a cursor at y 5 to y 2.
        setCursor(cursor.x + delta.x - d.x, cursor.y + delta.y - d.y);
        delta = d;
        if (drawLock != 0)
            drawFlag = true;
        else
            drawView();
    }
}

void TScroller::scrollTo(int x, int y)
{
    // Setting both bars gives at most one redraw, done by checkDraw after the lock drops.
    ++drawLock;
    if (hScrollBar)
        hScrollBar->setValue(x);
    if (vScrollBar)
        vScrollBar->setValue(y);
    --drawLock;
    checkDraw();
}

void TScroller::setLimit(int x, int y)
{
    limit = {x, y};
    ++drawLock;
    if (hScrollBar)
        hScrollBar->setParams(hScrollBar->value, 0, x - size.x, size.x - 1, hScrollBar->arStep);
    if (vScrollBar)
        vScrollBar->setParams(vScrollBar->value, 0, y - size.y, size.y - 1, vScrollBar->arStep);
    --drawLock;
    checkDraw();
}

void TScroller::showSBar(TScrollBar *sBar)
{
    if (sBar == nullptr)
        return;
    // A bar is shown while getState reports these flags for the scroller, and hidden otherwise.
    if (getState(sfActive | sfSelected))
        sBar->show();
    else
        sBar->hide();
}

void TScroller::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    // Only changes to the active or selected state show or hide the bars.
    if (aState & (sfActive | sfSelected)) {
        showSBar(hScrollBar);
        showSBar(vScrollBar);
    }
}

// ----- streaming -----

const char *const TScroller::name = "TScroller";

TStreamable *TScroller::build() { return new TScroller(streamableInit); }

// Both bars stay null until read() fills them from the stream.
TScroller::TScroller(StreamableInit) : TView(streamableInit), hScrollBar(nullptr), vScrollBar(nullptr) {}

void TScroller::write(opstream &os)
{
    TView::write(os);
    putPeerViewPtr(os, hScrollBar);
    putPeerViewPtr(os, vScrollBar);
    os << delta << limit;
}

void *TScroller::read(ipstream &is)
{
    TView::read(is);
    getPeerViewPtr(is, hScrollBar);
    getPeerViewPtr(is, vScrollBar);
    is >> delta >> limit;
    return this;
}
