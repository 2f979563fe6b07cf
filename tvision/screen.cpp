/*
 * Static screen state shared by the views: a buffer of cells sized after the back end, the cursor
 * to show, a suspend depth and the table between screen modes and sizes. Setting a back end resets
 * the depth and resizes the buffer; showCells and setShownAttribute go straight to the back end,
 * while setCursor only stores the cursor and flush sends it. suspend and resume nest, calling the
 * back end only on the outermost pair.
 */
#include "tvision/screen.h"
#include <algorithm>
#include <vector>
#include "tvision/draw_buffer.h"

TScreenCell *TScreen::screenBuffer = nullptr;
ushort TScreen::screenWidth = 0;
ushort TScreen::screenHeight = 0;
ushort TScreen::screenMode = 0x0003;
TScreenBackend *TScreen::backend_ = nullptr;
int TScreen::suspendDepth_ = 0;
TPoint TScreen::cursorWhere_;
bool TScreen::cursorVisible_ = false;
bool TScreen::cursorInsert_ = false;

namespace {

struct ModeSize {
    ushort mode;
    int columns;
    int rows;
};

constexpr ModeSize modeSizes[] = {
    {0x0003, 80, 25}, {0x0103, 80, 28}, {0x0203, 80, 35}, {0x0303, 80, 40},
    {0x0403, 80, 43}, {0x0503, 80, 50}, {0x0703, 80, 30}, {0x0803, 80, 34},
    {0x0903, 90, 30}, {0x0A03, 90, 34}, {0x0B03, 94, 30}, {0x0C03, 94, 34},
};

// Keeps the storage alive for the whole program; screenBuffer points into it and is set again
// after each assign, since assign may reallocate.
std::vector<TScreenCell> &bufferStore()
{
    static std::vector<TScreenCell> store;
    return store;
}

} // namespace

void TScreen::setBackend(TScreenBackend *backend)
{
    backend_ = backend;
    suspendDepth_ = 0;
    resize();
}

void TScreen::resize()
{
    // Without a back end the size is 80x25; width is clamped to 1..maxViewWidth and height to at
    // least 1, so even a 0x0 back end gives a one-cell buffer.
    TPoint size = backend_ ? backend_->size() : TPoint{80, 25};
    screenWidth = ushort(std::clamp(size.x, 1, maxViewWidth));
    screenHeight = ushort(std::max(size.y, 1));
    screenMode = modeOfSize({screenWidth, screenHeight});
    auto &store = bufferStore();
    // Each resize refills the buffer with blank cells of attribute 0x07, dropping whatever was
    // drawn.
    store.assign(size_t(screenWidth) * screenHeight, makeCell(' ', 0x07));
    screenBuffer = store.data();
}

void TScreen::showCells(int x, int y, const TScreenCell *cells, int count)
{
    if (backend_ == nullptr || count <= 0)
        return;
    // The clamp keeps the loop below inside the static row.
    count = std::min(count, maxViewWidth);
    if (backend_->showsUtf8Text()) {
        backend_->writeCells(x, y, cells, count);
        return;
    }
    // Outside a UTF-8 locale every byte is code page 437. Only the cells shown are
    // converted: the row is not cleared first.
    static TScreenCell row[maxViewWidth];
    for (int i = 0; i < count; ++i)
        row[i] = cellAsCp437(cells[i]);
    backend_->writeCells(x, y, row, count);
}

void TScreen::setShownAttribute(int x, int y, uchar attr)
{
    if (backend_ == nullptr)
        return;
    TScreenCell cell = backend_->shownCell(x, y);
    cell.attr = attr;
    backend_->writeCells(x, y, &cell, 1);
}

// A cursor in the tail of a character shows on the character's first cell.
TPoint TScreen::shownCursorPosition()
{
    const TPoint where = cursorWhere_;
    // Walks left over at most three tail cells: a cursor at x=5 where cells 4 and 5 are tails and
    // cell 3 is a start moves to x=3; when no start is found the position stays as it was.
    for (int x = where.x; x > 0 && where.x - x < 3 && backend_->shownCell(x, where.y).text == TCellText::utf8Tail; --x)
        if (backend_->shownCell(x - 1, where.y).text == TCellText::utf8Start)
            return {x - 1, where.y};
    return where;
}

void TScreen::setCursor(TPoint where, bool visible, bool insertShape)
{
    cursorWhere_ = where;
    cursorVisible_ = visible;
    cursorInsert_ = insertShape;
}

void TScreen::flush()
{
    if (backend_ == nullptr || suspendDepth_ > 0)
        return;
    backend_->setCursor(shownCursorPosition(), cursorVisible_, cursorInsert_);
    backend_->flush();
}

void TScreen::suspend()
{
    // Only the step from zero to one gives the terminal back; resume ignores an unmatched call, so
    // the depth never goes below zero.
    if (suspendDepth_++ == 0 && backend_)
        backend_->suspend();
}

void TScreen::emergencyRestore()
{
    // Skipped while suspended, since the terminal has then been given back already.
    if (suspendDepth_ == 0 && backend_)
        backend_->emergencyRestore();
}

void TScreen::resume()
{
    if (suspendDepth_ == 0)
        return;
    if (--suspendDepth_ == 0 && backend_)
        backend_->resume();
}

bool TScreen::sizeOfMode(ushort mode, TPoint &size)
{
    for (const ModeSize &m : modeSizes)
        if (m.mode == mode) {
            size = {m.columns, m.rows};
            return true;
        }
    return false;
}

ushort TScreen::modeOfSize(TPoint size)
{
    for (const ModeSize &m : modeSizes)
        if (m.columns == size.x && m.rows == size.y)
            return m.mode;
    return smNonStandard;
}

bool TScreen::setScreenMode(ushort mode)
{
    TPoint size;
    if (backend_ == nullptr || !sizeOfMode(mode, size))
        return false;
    // The back end is asked only when the size differs; resize runs either way, so screenMode and
    // the buffer follow the mode and the buffer is blanked.
    if (size != backend_->size() && !backend_->setScreenSize(size))
        return false;
    resize();
    return true;
}

void TScreen::ringBell()
{
    if (backend_)
        backend_->ringBell();
}
