/*
 * Captures each key press the view receives, stores its scan and character codes, redraws the view
 * and swallows the event. In dialog data the pair travels as one packed 16-bit value, and in
 * streams it travels as two bytes after the view's own fields. The registration at file scope lets
 * streams rebuild the view by name through build.
 */
#include "dialogs/scan_key.h"

#include <cstdio>

#include "tvision/draw_buffer.h"
#include "tvision/packed_data.h"
#include "tvision/palette.h"
#include "tvision/pstream.h"

namespace {

constexpr int scanKeyWidth = 20;

const TStreamableClass registerScanKey(TInputScanKey::name, &TInputScanKey::build);

} // namespace

TInputScanKey::TInputScanKey(const TPoint &origin)
    : TView(TRect(origin.x, origin.y, origin.x + scanKeyWidth, origin.y + 1))
{
    options |= ofSelectable | ofFirstClick;
}

TInputScanKey::TInputScanKey(StreamableInit) : TView(TRect(0, 0, scanKeyWidth, 1))
{
    options |= ofSelectable | ofFirstClick;
}

TStreamable *TInputScanKey::build() { return new TInputScanKey(streamableInit); }

void TInputScanKey::draw()
{
    // Palette entry 2 is used while the view is focused and entry 1 otherwise.
    ushort color = getColor((state & sfFocused) ? 2 : 1);
    char text[32];
    // With two hex digits per code the text is exactly 20 characters, the view's width.
    std::snprintf(text, sizeof text, " Scan: %02X ASCII: %02X ", scanCode, charCode);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, ushort(size.x));
    b.moveStr(0, text, color);
    writeLine(0, 0, size.x, 1, b);
}

size_t TInputScanKey::dataSize() { return sizeof(ushort); }

// For example, scan code 0x1C and character 0x0D give 0x1C0D, which setData splits back into the
// two bytes.
void TInputScanKey::getData(void *rec) { WritePackedData(rec, ushort((scanCode << 8) | charCode)); }

void TInputScanKey::setData(void *rec)
{
    auto value = ReadPackedData<ushort>(rec);
    scanCode = uchar(value >> 8);
    charCode = uchar(value & 0xFF);
    drawView();
}

void TInputScanKey::handleEvent(TEvent &event)
{
    // The base handler runs first, so mouse selection still works. Every key that reaches this
    // point, Tab and Esc included, is then taken and cleared.
    TView::handleEvent(event);
    if (event.what != evKeyDown)
        return;
    scanCode = event.keyDown.scanCode;
    charCode = event.keyDown.charCode;
    drawView();
    clearEvent(event);
}

TPalette &TInputScanKey::getPalette() const
{
    static TPalette palette("\x13\x13\x14\x15", 4);
    return palette;
}

void TInputScanKey::write(opstream &os)
{
    TView::write(os);
    os << scanCode << charCode;
}

void *TInputScanKey::read(ipstream &is)
{
    TView::read(is);
    is >> scanCode >> charCode;
    return this;
}
