/*
 * Draws a one-row progress bar: a row of fillChar with a percentage near its middle, whose first
 * filledCells cells show in swapped colours. update turns a value into a whole percentage of total
 * and redraws only when that percentage changes. setTotal resets the progress and rebuilds the
 * fill text. write and read stream the fields in the same fixed order. TNoStaticText replaces its
 * text in place, within the length it was created with.
 */
#include "dialogs/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tvision/draw_buffer.h"
#include "tvision/pstream.h"
#include "tvision/utf8_text.h"

TProgressBar::TProgressBar(const TRect &bounds, uint32_t aTotal, char aFillChar)
    : TView(bounds), fillChar(aFillChar), total(aTotal), textColumn(size.x / 2 - 3),
      percentPerCell(size.x > 0 ? 100.0 / size.x : 100.0)
{
    fillBarText();
}

TProgressBar::~TProgressBar() { delete[] barText; }

// ---- streaming ----

const char *const TProgressBar::name = "TProgressBar";

TProgressBar::TProgressBar(StreamableInit)
    : TView(streamableInit), fillChar(0), total(0), textColumn(0), percentPerCell(0)
{
}

TStreamable *TProgressBar::build() { return new TProgressBar(streamableInit); }

void TProgressBar::write(opstream &os)
{
    TView::write(os);
    os.writeString(barText);
    os.writeByte(uchar(fillChar));
    // The order must match read; the third value fills the slot read back as reserved.
    for (uint32_t value : {total, current, uint32_t(0), percentage, filledCells, uint32_t(textColumn)})
        os.writeLong(value);
    os << percentPerCell;
}

void *TProgressBar::read(ipstream &is)
{
    TView::read(is);
    delete[] barText;
    barText = is.readString();
    fillChar = char(is.readByte());
    total = is.readLong();
    current = is.readLong();
    reserved = int32_t(is.readLong());
    percentage = is.readLong();
    filledCells = is.readLong();
    // The percentage is drawn at this column of a draw buffer.
    textColumn = std::clamp(int32_t(is.readLong()), -maxViewWidth, maxViewWidth);
    is >> percentPerCell;
    return this;
}

const TStreamableClass RProgressBar(TProgressBar::name, &TProgressBar::build);

void TProgressBar::fillBarText()
{
    delete[] barText;
    size_t width = size_t(std::max(size.x, 0));
    barText = new char[width + 1];
    std::memset(barText, fillChar, width);
    barText[width] = '\0';
}

uint32_t TProgressBar::percentageOf(uint32_t value) const
{
    if (total == 0)
        return 0;
    // Whole numbers throughout: 29 of 100 is 29 %, not 28.
    return uint32_t(uint64_t(std::min(value, total)) * 100 / total);
}

void TProgressBar::update(uint32_t value)
{
    current = value;
    uint32_t now = percentageOf(value);
    // An unchanged percentage skips the redraw.
    if (now == percentage)
        return;
    percentage = now;
    // Example: 50 % of a 40-cell bar fills 20 cells.
    filledCells = uint32_t(uint64_t(percentage) * uint32_t(std::max(size.x, 0)) / 100);
    drawView();
}

void TProgressBar::setTotal(uint32_t aTotal)
{
    uint32_t previous = total;
    total = aTotal;
    fillBarText();
    current = percentage = filledCells = 0;
    // A bar that had no total yet is not redrawn.
    if (previous != 0)
        drawView();
}

void TProgressBar::draw()
{
    ushort bar = getColor(1) & 0xFF;
    // Swaps the foreground and background nibbles, so 0x1E becomes 0xE1 for the done part.
    ushort done = ushort(((bar & 0x0F) << 4) | (bar >> 4));
    TDrawBuffer b;
    b.moveChar(0, fillChar, bar, ushort(size.x));
    char text[16];
    // "%3d" right-aligns the number in three cells.
    std::snprintf(text, sizeof text, "%3d", int(std::min(percentage, 100u)));
    b.moveStr(ushort(std::max(textColumn, 0)), text, bar);
    b.moveStr(ushort(std::max(textColumn + 3, 0)), " %", bar);
    int filled = std::min(int(filledCells), int(size.x));
    for (int i = 0; i < filled; ++i)
        b.putAttribute(ushort(i), done);
    writeLine(0, 0, size.x, 1, b);
}

TPalette &TProgressBar::getPalette() const
{
    static TPalette palette("\x04", 1);
    return palette;
}

TNoStaticText::TNoStaticText(const TRect &bounds, const char *aText)
    : TStaticText(bounds, aText), capacity(aText ? int(std::strlen(aText)) : 0)
{
}

void TNoStaticText::setText(const char *aText)
{
    if (text == nullptr)
        return;
    const std::string_view shown = aText ? aText : "";
    // A name cut to the room is cut between its characters.
    const int n = int(utf8BoundaryBefore(shown, std::min(shown.size(), size_t(capacity))));
    std::memcpy(text, shown.data(), size_t(n));
    // The rest is padded with spaces, so a longer earlier name leaves no trace.
    std::memset(text + n, ' ', size_t(capacity - n));
    drawView();
}
