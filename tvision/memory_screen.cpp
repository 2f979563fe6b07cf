/*
 * Implements an in-memory screen backend for tests. Cells live in one row-major vector of width
 * times height; writeCells stores them with clipping and counts them, and shownCell, rowText,
 * shownRow and screenText read them back. Input is a queue that the test fills with pushEvent and
 * its helpers. waitEvent and takeEventIf take from it without blocking, and a timed wait on an
 * empty queue advances the clock. resize clears the cells and sets a flag that takeResize reports
 * once.
 */
#include "tvision/memory_screen.h"

#include <algorithm>

#include "tvision/utf8_text.h"

TMemoryScreen::TMemoryScreen(TPoint size)
    : size_{std::max(size.x, 0), std::max(size.y, 0)}, cells_(size_t(size_.x) * size_.y)
{
}

void TMemoryScreen::writeCells(int x, int y, const TScreenCell *cells, int count)
{
    if (y < 0 || y >= size_.y)
        return;
    // Clipped to the row; e.g. x = -2, count 5, width 80 writes columns 0..2 from cells[2..4].
    int first = std::max(x, 0);
    int last = std::min(x + count, size_.x);
    for (int col = first; col < last; ++col) {
        TScreenCell &shown = cells_[size_t(y) * size_.x + col];
        const TScreenCell &cell = cells[col - x];
        ++cellsWritten_;
        // Only cells that differ from what was shown count as changed.
        if (shown != cell) {
            shown = cell;
            ++cellsChanged_;
        }
    }
}

TScreenCell TMemoryScreen::shownCell(int x, int y) const
{
    return inside(x, y) ? cells_[size_t(y) * size_.x + x] : TScreenCell{};
}

void TMemoryScreen::setCursor(TPoint where, bool visible, bool insertShape)
{
    cursor_ = where;
    cursorVisible_ = visible;
    cursorInsert_ = insertShape;
}

bool TMemoryScreen::waitEvent(TEvent &event, int timeoutMs)
{
    if (input_.empty()) {
        // A zero or negative timeout leaves the clock alone.
        if (timeoutMs > 0)
            clock_ += timeoutMs;
        return false;
    }
    event = input_.front();
    input_.pop_front();
    return true;
}

bool TMemoryScreen::takeEventIf(TEvent &event, const std::function<bool(const TEvent &)> &wanted)
{
    // Takes the first matching event wherever it sits; the others keep their order.
    auto found = std::find_if(input_.begin(), input_.end(), wanted);
    if (found == input_.end())
        return false;
    event = *found;
    input_.erase(found);
    return true;
}

bool TMemoryScreen::takeResize()
{
    bool was = resized_;
    resized_ = false;
    return was;
}

bool TMemoryScreen::setScreenSize(TPoint newSize)
{
    if (newSize == size_)
        return true;
    // Any other size must be one that was given to setAllowedSizes.
    if (std::find(allowedSizes_.begin(), allowedSizes_.end(), newSize) == allowedSizes_.end())
        return false;
    resize(newSize);
    resized_ = false;  // asked for, so not news to the caller
    return true;
}

void TMemoryScreen::resize(TPoint newSize)
{
    size_ = {std::max(newSize.x, 0), std::max(newSize.y, 0)};
    cells_.assign(size_t(size_.x) * size_.y, TScreenCell{});
    resized_ = true;
}

void TMemoryScreen::pushKey(ushort keyCode, uchar charCode)
{
    pushEvent(keyDownEvent(keyCode, charCode));
}

void TMemoryScreen::pushText(const std::string &text)
{
    for (char ch : text)
        pushKey(keyCodeOfChar(uchar(ch)), uchar(ch));
}

void TMemoryScreen::pushMouse(ushort what, TPoint where, uchar buttons, ushort controlKeyState)
{
    TEvent event;
    event.what = what;
    event.mouse = MouseEventType{where, buttons, false, controlKeyState};
    pushEvent(event);
}

void TMemoryScreen::pushClick(TPoint where, uchar buttons)
{
    pushMouse(evMouseDown, where, buttons);
    pushMouse(evMouseUp, where, 0);
}

std::string TMemoryScreen::rowText(int y) const
{
    std::string text;
    if (y < 0 || y >= size_.y)
        return text;
    text.reserve(size_.x);
    for (int x = 0; x < size_.x; ++x)
        text += char(cells_[size_t(y) * size_.x + x].ch);
    return text;
}

std::string TMemoryScreen::shownRow(int y) const
{
    std::string text;
    if (y < 0 || y >= size_.y)
        return text;
    const TScreenCell *row = cells_.data() + size_t(y) * size_.x;
    for (int x = 0; x < size_.x; ++x) {
        TShownGlyph glyph = shownGlyph(row, size_.x, x);
        // Cells that shownGlyph reports with no width, such as the second cell of a double-width
        // character, add nothing.
        if (glyph.cells > 0)
            text += encodeUtf8(glyph.glyph);
    }
    return text;
}

std::string TMemoryScreen::screenText() const
{
    std::string text;
    for (int y = 0; y < size_.y; ++y)
        text += rowText(y) + '\n';
    return text;
}
