/*
 * A scroll bar drawn as one row or column: arrows at both ends, a track between, and an indicator
 * whose cell is scaled from value within minVal..maxVal. Mouse clicks, the wheel and keys become
 * part codes, which stepped turns into a new value through scrollStep; every change goes through
 * setParams, which clamps, redraws and broadcasts cmScrollBarChanged to the owner only when the
 * value moved. Arithmetic over the range uses 128-bit integers so that a range spanning the whole
 * 64-bit type cannot overflow. Streaming writes the values and the five characters and checks the
 * shape when reading.
 */
#include "tvision/scroll_bar.h"
#include <algorithm>
#include <cstring>
#include "tvision/group.h"
#include "tvision/pstream.h"

TScrollChars TScrollBar::vChars = {'\x1E', '\x1F', '\xB1', '\xFE', '\xB2'};
TScrollChars TScrollBar::hChars = {'\x11', '\x10', '\xB1', '\xFE', '\xB2'};

TScrollBar::TScrollBar(const TRect &bounds) : TView(bounds)
{
    // A view one column wide is vertical and takes the vertical characters; any other shape is
    // treated as horizontal.
    if (size.x == 1) {
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        std::memcpy(chars, vChars, sizeof(chars));
    } else {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        std::memcpy(chars, hChars, sizeof(chars));
    }
}

void TScrollBar::draw() { drawPos(getPos()); }

void TScrollBar::drawPos(int pos)
{
    TDrawBuffer b;
    // s is the index of the last cell; getSize is never below 3, so both arrows and at least one
    // track cell always fit.
    int s = getSize() - 1;
    b.moveChar(0, chars[0], getColor(2), 1);
    // With an empty range the whole track shows chars[4] and no indicator is drawn.
    if (maxVal == minVal) {
        b.moveChar(1, chars[4], getColor(1), ushort(s - 1));
    } else {
        b.moveChar(1, chars[2], getColor(1), ushort(s - 1));
        b.moveChar(ushort(pos), chars[3], getColor(3), 1);
    }
    b.moveChar(ushort(s), chars[1], getColor(2), 1);
    writeBuf(0, 0, size.x, size.y, b);
}

int TScrollBar::getPos()
{
    __int128 r = __int128(maxVal) - minVal;
    if (r == 0)
        return 1;
    // Maps value onto track cells 1..getSize()-2 with rounding: with range 0..100, value 50 and 12
    // cells, (50*9+50)/100 = 5, plus 1 gives cell 6; value 100 gives cell 10.
    return int(((__int128(value) - minVal) * (getSize() - 3) + (r >> 1)) / r) + 1;
}

int TScrollBar::getSize() { return std::max(3, size.x == 1 ? size.y : size.x); }

TPalette &TScrollBar::getPalette() const
{
    static TPalette palette("\x04\x05\x05", 3);
    return palette;
}

int TScrollBar::getPartCode(TPoint mouse, const TRect &extent, int pos, int s)
{
    if (!extent.contains(mouse))
        return -1;
    // Positions left of the track, before the indicator, up to the last arrow and beyond give the
    // four horizontal codes, shifted by 4 for a vertical bar; -1 means outside the extent.
    int mark = size.x == 1 ? mouse.y : mouse.x;
    if (mark == pos)
        return sbIndicator;
    int part;
    if (mark < 1)
        part = sbLeftArrow;
    else if (mark < pos)
        part = sbPageLeft;
    else if (mark < s)
        part = sbPageRight;
    else
        part = sbRightArrow;
    return size.x == 1 ? part + 4 : part;
}

void TScrollBar::handleEvent(TEvent &event)
{
    TView::handleEvent(event);
    if (isWheelEvent(event)) {
        bool up = (event.mouse.buttons & mbButton4) != 0;
        // One arrow step per wheel event; button 4 counts as up or left, any other wheel button as
        // down or right.
        setValue(stepped(size.x == 1 ? (up ? sbUpArrow : sbDownArrow) : (up ? sbLeftArrow : sbRightArrow)));
        clearEvent(event);
    } else if (event.what == evMouseDown) {
        message(owner, evBroadcast, cmScrollBarClicked, this);
        TRect extent = getExtent();
        // Grown by one cell all round, so a click or drag just beside the bar still counts.
        extent.grow(1, 1);
        int p = getPos();
        int s = getSize() - 1;
        TPoint mouse = makeLocal(event.mouse.where);
        int clickPart = getPartCode(mouse, extent, p, s);
        // Arrows and track repeat while mouseEvent keeps returning evMouseAuto events, but a step
        // is taken only while the mouse is over the part first clicked.
        if (clickPart != sbIndicator) {
            do {
                mouse = makeLocal(event.mouse.where);
                if (getPartCode(mouse, extent, p, s) == clickPart && clickPart >= 0)
                    setValue(stepped(clickPart));
                p = getPos();
            } while (mouseEvent(event, evMouseAuto));
        } else {
            bool tracking = false;
            do {
                mouse = makeLocal(event.mouse.where);
                tracking = extent.contains(mouse);
                int i;
                if (tracking)
                    i = std::clamp(size.x == 1 ? mouse.y : mouse.x, 1, std::max(s - 1, 1));
                else
                    i = getPos();
                if (i != p) {
                    drawPos(i);
                    p = i;
                }
            } while (mouseEvent(event, evMouseMove));
            if (event.what != evMouseUp) {
                drawView();   // cut short: the indicator goes back to the value
            } else if (tracking && s > 2) {
                // Scales the indicator's cell back to a value with rounding: with 12 cells s
                // becomes 9, and p = 6 over range 0..100 gives (5*100+4)/9 = 56; s > 2 keeps the
                // divisor at least 1.
                s -= 2;
                setValue(Value((__int128(p - 1) * (__int128(maxVal) - minVal) + (s >> 1)) / s) + minVal);
            }
        }
        clearEvent(event);
    } else if (event.what == evKeyDown && (state & sfVisible)) {
        int clickPart = sbIndicator;
        Value i = value;
        ushort code = event.keyDown.keyCode;
        // Horizontal bars take the left and right keys, Ctrl with them for pages, and Home and
        // End; any other key returns with the event left unhandled.
        if (size.y == 1) {
            switch (code) {
            case kbLeft: clickPart = sbLeftArrow; break;
            case kbRight: clickPart = sbRightArrow; break;
            case kbLeft | kbCtrlCode: clickPart = sbPageLeft; break;
            case kbRight | kbCtrlCode: clickPart = sbPageRight; break;
            case kbHome: i = minVal; break;
            case kbEnd: i = maxVal; break;
            default: return;
            }
        } else {
            switch (code) {
            case kbUp: clickPart = sbUpArrow; break;
            case kbDown: clickPart = sbDownArrow; break;
            case kbPgUp: clickPart = sbPageUp; break;
            case kbPgDn: clickPart = sbPageDown; break;
            case kbPgUp | kbCtrlCode: i = minVal; break;
            case kbPgDn | kbCtrlCode: i = maxVal; break;
            default: return;
            }
        }
        clearEvent(event);
        // Keys that set i directly to an end skip stepping; the others step from the current
        // value, clamped to the range.
        if (clickPart != sbIndicator)
            i = stepped(clickPart);
        setValue(i);
    }
}

TScrollBar::Value TScrollBar::stepped(int part)
{
    // Saturates instead of wrapping near the ends of the 64-bit range.
    __int128 v = __int128(value) + scrollStep(part);
    return Value(std::clamp<__int128>(v, minVal, maxVal));
}

void TScrollBar::scrollDraw() { message(owner, evBroadcast, cmScrollBarChanged, this); }

TScrollBar::Value TScrollBar::scrollStep(int part)
{
    // Bit 1 of the part code chooses the page step over the arrow step and bit 0 the forward
    // direction, so the sb codes must keep that bit layout.
    Value step = (part & 2) ? pgStep : arStep;
    return (part & 1) ? step : -step;
}

void TScrollBar::setParams(Value aValue, Value aMin, Value aMax, Value aPgStep, Value aArStep)
{
    // A maximum below the minimum is raised to it and the value is clamped into the range; any
    // change of value or range redraws, but the broadcast happens only when the value moved.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    Value oldValue = value;
    if (oldValue != aValue || minVal != aMin || maxVal != aMax) {
        value = aValue;
        minVal = aMin;
        maxVal = aMax;
        drawView();
        if (oldValue != aValue)
            scrollDraw();
    }
    // The steps are stored without a redraw, since they do not change the picture.
    pgStep = aPgStep;
    arStep = aArStep;
}

void TScrollBar::setRange(Value aMin, Value aMax) { setParams(value, aMin, aMax, pgStep, arStep); }

void TScrollBar::setStep(Value aPgStep, Value aArStep) { setParams(value, minVal, maxVal, aPgStep, aArStep); }

void TScrollBar::setValue(Value aValue) { setParams(aValue, minVal, maxVal, pgStep, arStep); }

// ----- streaming -----

const char *const TScrollBar::name = "TScrollBar";

TStreamable *TScrollBar::build() { return new TScrollBar(streamableInit); }

TScrollBar::TScrollBar(StreamableInit) : TView(streamableInit)
{
    // A built bar starts with the vertical characters until read overwrites them from the stream.
    std::memcpy(chars, vChars, sizeof(chars));
}

void TScrollBar::write(opstream &os)
{
    TView::write(os);
    os << value << minVal << maxVal << pgStep << arStep;
    os.writeBytes(chars, sizeof(chars));
}

void *TScrollBar::read(ipstream &is)
{
    TView::read(is);
    is >> value >> minVal >> maxVal >> pgStep >> arStep;
    is.readBytes(chars, sizeof(chars));
    // A bar is drawn as one row or one column of a draw buffer.
    if ((size.x != 1 && size.y > 1) || std::max(size.x, size.y) > maxViewWidth) {
        // A shape that cannot be drawn is shrunk to 0x0 and the stream is marked broken.
        size = {0, 0};
        is.error(pstream::peInvalidType);
    }
    // Values from the stream are brought back to a consistent range, as setParams would do.
    maxVal = std::max(maxVal, minVal);
    value = std::clamp(value, minVal, maxVal);
    return this;
}
