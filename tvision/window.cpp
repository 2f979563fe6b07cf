/*
 * A window: a group with an optional frame, a title and a number, which acts on close, zoom and
 * resize commands and on Tab moves of focus, enables its own commands while selected, and streams
 * itself. The frame comes from the createFrame function given to TWindowInit (initFrame by
 * default) and is inserted as a subview, so the group owns and destroys it. Handling runs the
 * group's subviews first, then the window acts on what is left.
 */
#include "tvision/window.h"
#include <cstring>
#include "tvision/frame.h"
#include "tvision/geometry_stream.h"
#include "tvision/pstream.h"
#include "tvision/scroll_bar.h"

// Every window's smallest size, whatever its content, as set by sizeLimits.
TPoint minWinSize{16, 6};


TWindow::TWindow(const TRect &bounds, const char *aTitle, short aNumber)
    : TWindowInit(&TWindow::initFrame), TGroup(bounds), number(aNumber), title(newStr(aTitle))
{
    // The first bounds are where an unzoom returns if zoom is called before any resize.
    zoomRect = getBounds();
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    // A null createFrame, or one returning null, leaves the window without a frame.
    if (createFrame) {
        frame = createFrame(getExtent());
        if (frame)
            insert(frame);
    }
}

TWindow::~TWindow() { delete[] title; }

void TWindow::close()
{
    if (valid(cmClose)) {
        // The frame is a subview destroyed with the window, so the pointer is cleared before
        // anything can reach it through the window.
        frame = nullptr;
        TObject::destroy(this);
    }
}

void TWindow::shutDown()
{
    frame = nullptr;
    TGroup::shutDown();
}

TPalette &TWindow::getPalette() const
{
    static TPalette palettes[3] = {
        TPalette("\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 8),
        TPalette("\x10\x11\x12\x13\x14\x15\x16\x17", 8),
        TPalette("\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F", 8),
    };
    // Any palette value outside 0..2 falls back to the first palette.
    return palettes[(palette >= 0 && palette < 3) ? palette : 0];
}

const char *TWindow::getTitle(short) { return title; }

void TWindow::handleEvent(TEvent &event)
{
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        // A close or zoom with no target, or aimed at this window, is taken as meant for it.
        bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
        switch (event.message.command) {
        case cmResize:
            // Resizing needs wfMove or wfGrow and an owner; the drag is kept within the owner's
            // extent.
            if ((flags & (wfMove | wfGrow)) && owner) {
                TRect limits = owner->getExtent();
                TPoint min, max;
                sizeLimits(min, max);
                dragView(event, dragMode | (flags & (wfMove | wfGrow)), limits, min, max);
                clearEvent(event);
            }
            break;
        case cmClose:
            if ((flags & wfClose) && forMe) {
                clearEvent(event);
                // A modal window does not destroy itself: it puts a cmCancel to come next instead.
                if (!(state & sfModal)) {
                    close();
                } else {
                    event.what = evCommand;
                    event.message.command = cmCancel;
                    putEvent(event);
                    clearEvent(event);
                }
            }
            break;
        case cmZoom:
            if ((flags & wfZoom) && forMe) {
                zoom();
                clearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            focusNext(false);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            focusNext(true);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
               event.message.infoInt == number && (options & ofSelectable)) {
        select();
        clearEvent(event);
    }
}

TFrame *TWindow::initFrame(TRect r) { return new TFrame(r); }

void TWindow::setState(ushort aState, bool enable)
{
    TGroup::setState(aState, enable);
    // Selecting activates the window and its frame and enables its commands; deselecting reverses
    // both. Commands whose flag the window lacks are left as they are.
    if (aState & sfSelected) {
        setState(sfActive, enable);
        if (frame)
            frame->setState(sfActive, enable);
        auto setCommand = [enable](ushort command) { enable ? enableCommand(command) : disableCommand(command); };
        setCommand(cmNext);
        setCommand(cmPrev);
        if (flags & (wfGrow | wfMove))
            setCommand(cmResize);
        if (flags & wfClose)
            setCommand(cmClose);
        if (flags & wfZoom)
            setCommand(cmZoom);
    }
}

void TWindow::sizeLimits(TPoint &min, TPoint &max)
{
    TView::sizeLimits(min, max);
    // The maximum stays the one TView gives; only the minimum is replaced.
    min = minWinSize;
}

TScrollBar *TWindow::standardScrollBar(ushort aOptions)
{
    TRect r = getExtent();
    // Bars keep clear of the frame's corners: on extent (0,0,40,10) a vertical bar gets
    // (39,1,40,9), a horizontal one (2,9,38,10).
    if (aOptions & sbVertical)
        r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
    else
        r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    auto *s = new TScrollBar(r);
    insert(s);
    // Post-processing lets the bar see keys the focused view left unhandled.
    if (aOptions & sbHandleKeyboard)
        s->options |= ofPostProcess;
    return s;
}

void TWindow::zoom()
{
    TPoint minSize, maxSize;
    sizeLimits(minSize, maxSize);
    // Zoom toggles: below the maximum size it saves the bounds and fills maxSize from (0,0); at
    // the maximum it returns to zoomRect.
    if (size != maxSize) {
        zoomRect = getBounds();
        TRect r(0, 0, maxSize.x, maxSize.y);
        locate(r);
    } else {
        locate(zoomRect);
    }
}

// ----- streaming -----

const char *const TWindow::name = "TWindow";

TStreamable *TWindow::build() { return new TWindow(streamableInit); }

// No frame is built here; it is read from the stream as a subview reference.
TWindow::TWindow(StreamableInit) : TWindowInit(nullptr), TGroup(streamableInit), number(wnNoNumber) {}

void TWindow::write(opstream &os)
{
    TGroup::write(os);
    // Fields must be written in the order read reads them.
    os << flags << zoomRect << number << palette;
    putSubViewPtr(os, frame);
    os.writeString(title);
}

void *TWindow::read(ipstream &is)
{
    TGroup::read(is);
    is >> flags >> zoomRect >> number >> palette;
    getSubViewPtr(is, frame);
    title = is.readString();
    return this;
}
