/*
 * Draws a push button with a shadow, or with bracket and focus markers when showMarkers is set.
 * Clicks, the hot key, Space when focused and the cmDefault broadcast all lead to press. Press
 * records history, then calls the callback, broadcasts the command or posts it as a command event.
 * The default role moves between buttons through cmGrabDefault and cmReleaseDefault broadcasts
 * sent as focus changes. cmCommandSetChanged and stream reading both keep sfDisabled in step with
 * whether the command is enabled.
 */
#include "tvision/button.h"
#include <cstring>
#include "tvision/control_keys.h"
#include "tvision/group.h"
#include "tvision/pstream.h"

namespace {
constexpr char shadows[] = "\xDC\xDB\xDF";
constexpr char markers[] = "[]";
// Focus markers of monochrome screens: selected, default, normal.
constexpr uchar specialChars[] = {175, 174, 26, 27, ' ', ' '};
} // namespace

TButton::TButton(const TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags)
    : TView(bounds), command(aCommand), flags(aFlags), amDefault((aFlags & bfDefault) != 0)
{
    if (aTitle) {
        title = new char[std::strlen(aTitle) + 1];
        std::strcpy(title, aTitle);
    }
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    // A button whose command is disabled starts disabled; cmCommandSetChanged updates this later.
    if (!commandEnabled(aCommand))
        state |= sfDisabled;
}

TButton::TButton(const TRect &bounds, const char *aTitle, ushort aCommand, uchar aFlags, TButtonCallBack aCallBack,
                 void *aData)
    : TButton(bounds, aTitle, aCommand, aFlags)
{
    setCallBack(aCallBack, aData);
}

TButton::~TButton() { delete[] title; }

void TButton::setCallBack(TButtonCallBack aCallBack, void *aData)
{
    callBack = aCallBack;
    callBackData = aData;
}

void TButton::draw() { drawState(false); }

void TButton::drawTitle(TDrawBuffer &b, int s, int i, ushort cButton, bool down)
{
    int l = 1;
    if (!(flags & bfLeftJust)) {
        // Centres the title; with s = 11 and cstrlen 4, l = (11 - 4 - 1) / 2 = 3, and l never
        // drops below 1.
        l = (s - cstrlen(title) - 1) / 2;
        if (l < 1)
            l = 1;
    }
    b.moveCStr(ushort(i + l), title, cButton);
    if (showMarkers && !down) {
        // Marker pair offset: 0 when selected, 2 when default, 4 (blanks) otherwise.
        int scOff = (state & sfSelected) ? 0 : amDefault ? 2 : 4;
        b.putChar(0, specialChars[scOff]);
        b.putChar(ushort(s), specialChars[scOff + 1]);
    }
}

void TButton::drawState(bool down)
{
    // Each getColor value maps two palette entries at once, one per byte.
    ushort cButton = getColor(0x0501);
    if (state & sfDisabled) {
        cButton = getColor(0x0404);
    } else if (state & sfActive) {
        if (state & sfSelected)
            cButton = getColor(0x0703);
        else if (amDefault)
            cButton = getColor(0x0602);
    }
    ushort cShadow = getColor(8);
    int s = size.x - 1;
    // One row above the middle, so a button of height 3 puts its title on row 0.
    int titleRow = size.y / 2 - 1;
    char ch = ' ';
    TDrawBuffer b;
    // Every row but the last is button face, with column 0 in the shadow colour.
    for (int y = 0; y <= size.y - 2; ++y) {
        int i;
        b.moveChar(0, ' ', cButton, ushort(size.x));
        b.putAttribute(0, cShadow);
        // Pressed, the face shifts one column right: the title starts at column 2 and the right
        // shadow column takes the face colour.
        if (down) {
            b.putAttribute(1, cShadow);
            ch = ' ';
            i = 2;
        } else {
            b.putAttribute(ushort(s), cShadow);
            if (showMarkers) {
                ch = ' ';
            } else {
                b.putChar(ushort(s), uchar(shadows[y == 0 ? 0 : 1]));
                ch = shadows[2];
            }
            i = 1;
        }
        if (y == titleRow && title)
            drawTitle(b, s, i, cButton, down);
        if (showMarkers && !down) {
            b.putChar(1, uchar(markers[0]));
            b.putChar(ushort(s - 1), uchar(markers[1]));
        }
        writeLine(0, y, size.x, 1, b);
    }
    // Bottom shadow row: two blank cells, then the lower shadow character (a blank when pressed or
    // with markers) under columns 2 to s.
    b.moveChar(0, ' ', cShadow, 2);
    b.moveChar(2, ch, cShadow, ushort(s - 1));
    writeLine(0, size.y - 1, size.x, 1, b);
}

TPalette &TButton::getPalette() const
{
    static TPalette palette("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F", 8);
    return palette;
}

void TButton::handleEvent(TEvent &event)
{
    // The click area leaves out the left column, the right shadow column and the bottom row, and a
    // press outside it is dropped at once.
    TRect clickRect = getExtent();
    ++clickRect.a.x;
    --clickRect.b.x;
    --clickRect.b.y;
    if (event.what == evMouseDown && !clickRect.contains(makeLocal(event.mouse.where)))
        clearEvent(event);
    if (flags & bfGrabFocus)
        TView::handleEvent(event);

    switch (event.what) {
    case evMouseDown:
        if (isMousePress(event) && !(state & sfDisabled)) {
            // While tracking, the right shadow column also counts as inside, since the pressed
            // face moves into it.
            ++clickRect.b.x;
            bool down = false;
            // Redraws only when the pointer crosses the area's edge; a release while down presses
            // the button.
            do {
                bool inside = clickRect.contains(makeLocal(event.mouse.where));
                if (down != inside) {
                    down = inside;
                    drawState(down);
                }
            } while (mouseEvent(event, evMouseMove));
            if (down && event.what == evMouseUp) {
                press();
                drawState(false);
            }
        }
        clearEvent(event);
        break;
    case evKeyDown: {
        uchar c = hotKey(title);
        bool plain = owner && owner->phase == phPostProcess;
        if (isHotKeyPress(event, c, plain) || ((state & sfFocused) && event.keyDown.charCode == ' ')) {
            if (!(state & sfDisabled))
                press();
            clearEvent(event);
        }
        break;
    }
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            if (amDefault && !(state & sfDisabled)) {
                press();
                clearEvent(event);
            }
            break;
        case cmGrabDefault:
        case cmReleaseDefault:
            if (flags & bfDefault) {
                // A bfDefault button gives up the role while another button grabs it and takes it
                // back on release.
                amDefault = event.message.command == cmReleaseDefault;
                drawView();
            }
            break;
        case cmCommandSetChanged:
            // Redraws only when the disabled state really changes.
            if (bool disabled = !commandEnabled(command); disabled != bool(state & sfDisabled)) {
                setState(sfDisabled, disabled);
                drawView();
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void TButton::makeDefault(bool enable)
{
    // Only buttons without bfDefault announce the change, which makes the bfDefault button step
    // aside or resume.
    if (!(flags & bfDefault)) {
        message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
        amDefault = enable;
        drawView();
    }
}

void TButton::press()
{
    message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (callBack) {
        // btcbEndModal ends the modal view with this button's command; any other answer keeps it
        // running.
        if (callBack(command, callBackData) == btcbEndModal)
            endModal(command);
    } else if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
    } else {
        // Queued as a command event rather than handled here, with this button as infoPtr.
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        e.message.infoPtr = this;
        putEvent(e);
    }
}

void TButton::setState(ushort aState, bool enable)
{
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive))
        drawView();
    // Gaining focus makes this button the default, and losing focus hands the role back.
    if (aState & sfFocused)
        makeDefault(enable);
}

// ----- streaming -----

const char *const TButton::name = "TButton";

TStreamable *TButton::build() { return new TButton(streamableInit); }

TButton::TButton(StreamableInit) : TView(streamableInit), command(0), flags(0), amDefault(false) {}

void TButton::write(opstream &os)
{
    TView::write(os);
    os.writeString(title);
    // amDefault is written as a uchar and read back through wasDefault.
    os << command << flags << uchar(amDefault);
}

void *TButton::read(ipstream &is)
{
    TView::read(is);
    title = is.readString();
    uchar wasDefault;
    is >> command >> flags >> wasDefault;
    amDefault = wasDefault != 0;
    // Whether the command can be given now, not when the button was written.
    if (commandEnabled(command))
        state &= ~sfDisabled;
    else
        state |= sfDisabled;
    return this;
}
