/*
 * Implements a label that draws its text in one of two colour pairs, chosen by whether its linked
 * view has the focus. It watches focus broadcasts to keep `light` in step with the link's
 * sfFocused state. It turns a mouse press or its hot key into focusing that link. The link is a
 * peer pointer: it is streamed with putPeerViewPtr/getPeerViewPtr and set to null in shutDown, and
 * every use checks it first.
 */
#include "tvision/label.h"
#include "tvision/pstream.h"
#include "tvision/control_keys.h"
#include "tvision/group.h"

TLabel::TLabel(const TRect &bounds, const char *aText, TView *aLink) : TStaticText(bounds, aText), link(aLink)
{
    // Pre- and post-processing let the label see key presses that are routed to the focused view,
    // so its hot key works while another view holds the focus.
    options |= ofPreProcess | ofPostProcess;
    // Broadcasts carry the cmReceivedFocus/cmReleasedFocus messages that handleEvent uses to
    // follow the link's focus.
    eventMask |= evBroadcast;
}

void TLabel::shutDown()
{
    link = nullptr;
    TStaticText::shutDown();
}

void TLabel::draw()
{
    static constexpr uchar specialChars[] = {175, 174, 26, 27, ' ', ' '};
    // Each word packs two palette indexes, one per byte; light chooses between the two pairs.
    ushort color = light ? getColor(0x0402) : getColor(0x0301);
    int scOff = light ? 0 : 4;
    TDrawBuffer b;
    b.moveChar(0, ' ', color, ushort(size.x));
    if (text)
        b.moveCStr(1, text, color);
    if (showMarkers)
        b.putChar(0, specialChars[scOff]);
    writeLine(0, 0, size.x, 1, b);
}

TPalette &TLabel::getPalette() const
{
    static TPalette palette("\x07\x08\x09\x09", 4);
    return palette;
}

void TLabel::focusLink()
{
    if (link && (link->options & ofSelectable) && !(link->state & sfDisabled))
        link->focus();
}

void TLabel::handleEvent(TEvent &event)
{
    TStaticText::handleEvent(event);
    if (isMousePress(event)) {
        focusLink();
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        // `plain` is true only while the owner is in its post-process phase; isHotKeyPress uses it
        // to decide how the key must be pressed.
        bool plain = owner && owner->phase == phPostProcess;
        if (isHotKeyPress(event, hotKey(text), plain)) {
            focusLink();
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && link &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        // After any focus change, light copies the link's sfFocused bit and the label repaints.
        light = (link->state & sfFocused) != 0;
        drawView();
    }
}

// ----- streaming -----

const char *const TLabel::name = "TLabel";

TStreamable *TLabel::build() { return new TLabel(streamableInit); }

TLabel::TLabel(StreamableInit) : TStaticText(streamableInit), link(nullptr) {}

void TLabel::write(opstream &os)
{
    TStaticText::write(os);
    putPeerViewPtr(os, link);
    os << uchar(light);
}

void *TLabel::read(ipstream &is)
{
    TStaticText::read(is);
    getPeerViewPtr(is, link);
    uchar wasLight;
    is >> wasLight;
    light = wasLight != 0;
    return this;
}
