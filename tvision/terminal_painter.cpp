#include "tvision/terminal_painter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "tvision/utf8_text.h"

namespace {

// Skipped cells shorter than this are written again rather than jumped over.
constexpr int longestRewrite = 4;

// What a cell the terminal blanked on its own is taken to hold: no view draws it.
const TScreenCell unknownCell{0, 0, TCellText::utf8Start, 0};

bool isCp437(const TScreenCell &cell) { return cell.text == TCellText::cp437; }

// Whether cell x of a row is the second half of a double-width character.
bool covered(const TScreenCell *row, int width, int x)
{
    return x > 0 && row[x].text == TCellText::utf8Tail && shownGlyph(row, width, x).cells == 0;
}

} // namespace

void TTerminalPainter::adopt(TPoint size, const std::vector<TScreenCell> &cells)
{
    size_ = size;
    shown_ = cells;
    dirty_.assign(size_t(std::max(size.y, 0)), {0, 0});
    pen_ = TTerminalPen{};
    penKnown_ = false;
    cursorKnown_ = false;
}

void TTerminalPainter::setGlyphs(const std::vector<std::string> &glyphs)
{
    glyphs_ = glyphs;
    longestGlyph_ = 0;
    glyphBytes_.assign(256, TGlyphBytes{});
    for (size_t ch = 0; ch < glyphs_.size(); ++ch) {
        const std::string &glyph = glyphs_[ch];
        longestGlyph_ = std::max(longestGlyph_, glyph.size());
        if (ch < glyphBytes_.size() && glyph.size() <= sizeof glyphBytes_[ch].bytes) {
            glyphBytes_[ch].length = uchar(std::min(glyph.size(), sizeof glyphBytes_[ch].bytes));
            std::memcpy(glyphBytes_[ch].bytes, glyph.data(), glyphBytes_[ch].length);
        }
    }
}

void TTerminalPainter::markDirty(int y, int firstX, int endX)
{
    if (y < 0 || y >= size_.y || firstX >= endX)
        return;
    auto &range = dirty_[size_t(y)];
    if (range.first >= range.second)
        range = {firstX, endX};
    else
        range = {std::min(range.first, firstX), std::max(range.second, endX)};
}

void TTerminalPainter::setPen(const TTerminalPen &pen, std::string &out)
{
    if (penKnown_ && pen == pen_)
        return;
    bool dropsMode = (pen_.bold && !pen.bold) || (pen_.reverse && !pen.reverse) || (pen_.underline && !pen.underline);
    if (!penKnown_ || dropsMode) {
        out += seq_.resetModes;
        pen_ = TTerminalPen{};
        penKnown_ = !seq_.resetModes.empty();
        if (penKnown_ && !seq_.defaultColours.empty())
            pen_.fg = pen_.bg = -2;   // what sgr0 does to colours is not known: set them again
    }
    if (pen.bold && !pen_.bold)
        out += seq_.bold;
    if (pen.reverse && !pen_.reverse)
        out += seq_.reverse;
    if (pen.underline && !pen_.underline)
        out += seq_.underline;
    if (pen.fg < 0 || pen.bg < 0) {
        if (pen_.fg != -1 || pen_.bg != -1)
            out += seq_.defaultColours;
    }
    if (pen.fg >= 0 && pen.fg != pen_.fg && size_t(pen.fg) < seq_.foreground.size())
        out += seq_.foreground[size_t(pen.fg)];
    if (pen.bg >= 0 && pen.bg != pen_.bg && size_t(pen.bg) < seq_.background.size())
        out += seq_.background[size_t(pen.bg)];
    pen_ = pen;
    penKnown_ = true;
}

void TTerminalPainter::moveTo(int x, int y, const std::vector<TScreenCell> &wanted, std::string &out)
{
    if (cursorKnown_ && cursor_.y == y && cursor_.x <= x && x - cursor_.x < longestRewrite) {
        // Writing the few cells in between again is shorter than a move; they must show
        // with the pen that is set.
        bool samePen = true;
        for (int col = cursor_.x; col < x && samePen; ++col)
            samePen = pens_[wanted[size_t(y) * size_.x + col].attr] == pen_ &&
                      shown_[size_t(y) * size_.x + col] == wanted[size_t(y) * size_.x + col] &&
                      isCp437(wanted[size_t(y) * size_.x + col]);
        if (samePen) {
            for (int col = cursor_.x; col < x; ++col)
                out += glyphs_[wanted[size_t(y) * size_.x + col].ch];
            cursor_.x = x;
            return;
        }
    }
    out += seq_.moveTo(x, y);
    cursor_ = {x, y};
    cursorKnown_ = true;
}

void TTerminalPainter::written(int x, int y, int count, int &end, const std::vector<TScreenCell> &wanted)
{
    const size_t row = size_t(y) * size_.x;
    const int last = x + count - 1;
    const bool cutWide = last + 1 < size_.x && covered(shown_.data() + row, size_.x, last + 1);
    std::copy_n(wanted.begin() + std::ptrdiff_t(row + x), count, shown_.begin() + std::ptrdiff_t(row + x));
    if (cutWide) {
        shown_[row + last + 1] = unknownCell;
        end = std::max(end, std::min(last + 2, rowLimit_));
    }
}

int TTerminalPainter::putCell(int x, int y, int &end, const std::vector<TScreenCell> &wanted, std::string &out)
{
    const size_t row = size_t(y) * size_.x;
    const TScreenCell &cell = wanted[row + x];
    setPen(pens_[cell.attr], out);
    int columns = 1;
    if (isCp437(cell)) {
        out += glyphs_[cell.ch];
    } else {
        TShownGlyph glyph = shownGlyph(wanted.data() + row, size_.x, x);
        if (x + glyph.cells > rowLimit_)
            glyph = {U' ', 1};   // its second half would be the bottom-right cell
        out += encodeUtf8(glyph.glyph);
        columns = glyph.cells;
    }
    written(x, y, columns, end, wanted);
    cursorPast(x + columns);
    return columns;
}

void TTerminalPainter::cursorPast(int x)
{
    if (x < size_.x)
        cursor_.x = x;
    else
        cursorKnown_ = false;   // at the margin: where the next character goes is the terminal's choice
}

bool TTerminalPainter::canErase(const TScreenCell &cell) const
{
    const TTerminalPen &pen = pens_[cell.attr];
    // An erased cell shows the background only: no underline, and reverse video would
    // swap in the foreground colour.
    return seq_.eraseCells && glyphs_[cell.ch] == " " && !pen.reverse && !pen.underline;
}

bool TTerminalPainter::mayShortenRun(const TScreenCell &cell) const
{
    return seq_.repeatGlyph || canErase(cell);
}

void TTerminalPainter::appendGlyphs(const TScreenCell *cells, int count, std::string &out) const
{
    if (longestGlyph_ > sizeof(TGlyphBytes::bytes)) {
        for (int i = 0; i < count; ++i)
            out += glyphs_[cells[i].ch];
        return;
    }
    // Each glyph is copied whole into room kept for the longest; the end of the text moves
    // on by its length.
    const size_t before = out.size();
    out.resize(before + size_t(count) * longestGlyph_ + sizeof(TGlyphBytes::bytes));
    char *next = out.data() + before;
    for (int i = 0; i < count; ++i) {
        const TGlyphBytes &glyph = glyphBytes_[cells[i].ch];
        std::memcpy(next, glyph.bytes, sizeof glyph.bytes);
        next += glyph.length;
    }
    out.resize(size_t(next - out.data()));
}

int TTerminalPainter::putText(int x, int y, int count, int &end, const std::vector<TScreenCell> &wanted, std::string &out)
{
    const size_t row = size_t(y) * size_.x;
    const TScreenCell *cells = wanted.data() + row;
    const TScreenCell *shown = shown_.data() + row;
    const TColorAttr attr = cells[x].attr;
    // Take in the changed cells after the first `count` that go the same way: code page
    // 437 in the same colours, over no half of a double-width character, and none where a
    // run begins that may be sent shorter.
    int stop = x + count;
    while (stop < end) {
        const TScreenCell &cell = cells[stop];
        if (!isCp437(cell) || cell.attr != attr || cell == shown[stop] || shown[stop].text == TCellText::utf8Tail)
            break;
        if (stop + 1 < end && cells[stop + 1] == cell && shown[stop + 1] != cell && mayShortenRun(cell))
            break;
        ++stop;
    }
    count = stop - x;
    setPen(pens_[attr], out);
    appendGlyphs(cells + x, count, out);
    written(x, y, count, end, wanted);
    cursorPast(stop);
    return count;
}

int TTerminalPainter::putRun(int x, int y, int &end, const std::vector<TScreenCell> &wanted, std::string &out)
{
    const size_t row = size_t(y) * size_.x;
    const TScreenCell &first = wanted[row + x];
    if (!isCp437(first))
        return putCell(x, y, end, wanted, out);
    int run = 1;
    if (mayShortenRun(first))
        while (x + run < end && wanted[row + x + run] == first && shown_[row + x + run] != first)
            ++run;
    if (run == 1)
        return putText(x, y, 1, end, wanted, out);
    const std::string &glyph = glyphs_[first.ch];
    const size_t writeCost = glyph.size() * size_t(run);
    // An erase leaves the cursor where it began: what follows in the row needs a move.
    std::string erase = canErase(first) ? seq_.eraseCells(run) : std::string();
    size_t eraseCost = erase.empty() ? SIZE_MAX : erase.size();
    // The move after it counts only where the erase could be the cheapest way.
    if (eraseCost < writeCost && x + run < end)
        eraseCost += seq_.moveTo(x + run, y).size();
    std::string repeat = seq_.repeatGlyph ? seq_.repeatGlyph(glyph, run) : std::string();
    size_t repeatCost = repeat.empty() ? SIZE_MAX : repeat.size();
    if (std::min(eraseCost, repeatCost) >= writeCost)
        return putText(x, y, run, end, wanted, out);
    setPen(pens_[first.attr], out);
    written(x, y, run, end, wanted);
    if (eraseCost <= repeatCost) {
        out += erase;
        return run;
    }
    out += repeat;
    cursorPast(x + run);
    return run;
}

std::string TTerminalPainter::paint(const std::vector<TScreenCell> &wanted, const TPoint *cursor)
{
    std::string out;
    for (int y = 0; y < size_.y; ++y) {
        auto &range = dirty_[size_t(y)];
        int end = std::min(range.second, size_.x);
        rowLimit_ = y == size_.y - 1 && !seq_.newlineGlitch ? size_.x - 1 : size_.x;
        end = std::min(end, rowLimit_);   // the bottom-right cell would scroll the screen
        int backedUpFrom = -1;
        for (int x = std::max(range.first, 0); x < end; ++x) {
            const TScreenCell &cell = wanted[size_t(y) * size_.x + x];
            if (cell == shown_[size_t(y) * size_.x + x])
                continue;
            // The second half of a double-width character is written with its first (once:
            // when that shows it no more, the cell comes again and is written itself).
            if (x != backedUpFrom && (covered(wanted.data() + size_t(y) * size_.x, size_.x, x) ||
                                      covered(shown_.data() + size_t(y) * size_.x, size_.x, x)))
                backedUpFrom = x--;
            if (!cursorKnown_ || cursor_.y != y || cursor_.x != x)
                moveTo(x, y, wanted, out);
            x += putRun(x, y, end, wanted, out) - 1;
        }
        range = {0, 0};
    }
    if (cursor && (!cursorKnown_ || *cursor != cursor_)) {
        out += seq_.moveTo(cursor->x, cursor->y);
        cursor_ = *cursor;
        cursorKnown_ = true;
    }
    return out;
}
