// The edit window's state record: 52 bytes, little-endian.
//   0 version   2 highlighting kind (0xFF none)   3 syntax definition
//   4 origin x, y   8 size x, y   12 cursor column, line   16 zoom a.x, a.y, b.x, b.y
//     (16-bit each; places and sizes in 16384ths of the screen)
//   24 local option mask   28 reserved   32 tab size   36 indent size   40 wrap column
//   44 the value 4   48 when the record was made (seconds since 1970)
#include <algorithm>
#include <cstring>
#include <ctime>

#include "mainsrc/syntax/default_options.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/view/edit_window.h"
#include "tvision/screen.h"

namespace {

// Places and sizes are kept as shares of the screen: 16384 units span the full width or height, so
// a window saved on an 80x25 screen comes back in the same proportions on a larger one.
constexpr int scale = 16384;
// Highlighting kind 0 (none) is stored as this byte, and on restore this byte turns back into 0.
constexpr uint8_t noHighlighting = 0xFF;

// A screen size of 0 falls back to 80 columns or 25 rows, so scaling never divides by zero.
int screenWidth() { return TScreen::screenWidth ? TScreen::screenWidth : 80; }
int screenHeight() { return TScreen::screenHeight ? TScreen::screenHeight : 25; }

// Example: column 40 of 80 gives 40 * 16384 / 80 = 8192. The division truncates toward zero, and
// results beyond 16 bits are clamped.
int16_t scaled(int value, int extent) { return int16_t(std::clamp(value * scale / extent, -32768, 32767)); }
// Rounds to the nearest column or row by adding half a unit, or subtracting it for negative
// values, before the truncating division. Example: 8192 on a 100-wide screen gives 819200 / 16384
// = 50, and 8200 also rounds to 50.
int unscaled(int16_t value, int extent) { return (value * extent + (value < 0 ? -scale / 2 : scale / 2)) / scale; }

void put16(uint8_t *at, int value)
{
    // Out-of-range values are clamped before the two's-complement bits are taken, so -1 is written
    // as FF FF, low byte first.
    const auto bits = uint16_t(std::clamp(value, -32768, 32767));
    at[0] = uint8_t(bits);
    at[1] = uint8_t(bits >> 8);
}

void put32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

// Reads the low byte first and reinterprets the 16 bits as signed, the inverse of put16.
int16_t get16(const uint8_t *at) { return int16_t(uint16_t(at[0] | at[1] << 8)); }

uint32_t get32(const uint8_t *at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }

// x is scaled against the screen width and y against its height; getPoint reverses both.
void putPoint(uint8_t *at, TPoint point)
{
    put16(at, scaled(point.x, screenWidth()));
    put16(at + 2, scaled(point.y, screenHeight()));
}

TPoint getPoint(const uint8_t *at) { return {unscaled(get16(at), screenWidth()), unscaled(get16(at + 2), screenHeight())}; }

} // namespace

void TCEditWindow::storeState(uint8_t (&record)[stateSize]) const
{
    // Zeroing first leaves byte 1 and the reserved field at 28 as 0.
    std::memset(record, 0, stateSize);
    record[0] = stateVersion;
    // Kind 0 is written as 0xFF; every other kind is written as its own byte.
    record[2] = editor->highlightKind == 0 ? noHighlighting : uint8_t(editor->highlightKind);
    record[3] = uint8_t(editor->syntaxIndex);
    putPoint(record + 4, origin);
    putPoint(record + 8, size);
    put16(record + 12, editor->cursorX);
    put16(record + 14, editor->cursorY);
    putPoint(record + 16, zoomRect.a);
    putPoint(record + 20, zoomRect.b);
    put32(record + 24, editor->packLocalOptions());
    put32(record + 32, editor->TabSize);
    put32(record + 36, editor->IndentSize);
    put32(record + 40, editor->WrapCol);
    put32(record + 44, 4);
    // Only the low 32 bits of the current time are kept.
    put32(record + 48, uint32_t(std::time(nullptr)));
}

bool TCEditWindow::restoreState(const uint8_t *record, size_t length)
{
    // An empty record, version 0 or a version above stateVersion is refused before anything is
    // touched.
    if (length < 1 || record[0] == 0 || record[0] > stateVersion)
        return false;
    // has(end) tells whether the record reaches byte `end`, so a short record restores only the
    // fields it holds. Example: a 12-byte record sets highlighting and bounds, leaves zoom,
    // options and cursor alone, and tab, indent and wrap take the class defaults.
    auto has = [length](size_t end) { return length >= end; };
    if (has(4)) {
        const int kind = record[2] == noHighlighting ? 0 : record[2];
        const int definition = record[3];
        // Kinds 1-3 need no syntax definition; kind 4 needs an index below
        // syntaxDefinitionCount(); anything else, including an unknown definition, turns
        // highlighting off.
        if (kind >= 1 && kind <= 3)
            editor->setHighlighting(kind, -1);
        else if (kind == 4 && definition < syntaxDefinitionCount())
            editor->setHighlighting(kind, definition);
        else
            editor->setHighlighting(0, -1);
    }
    if (has(12)) {
        // Both corners start at the stored origin and b is then moved by the stored size, kept at
        // least 1, so a zero or negative size still gives a non-empty rectangle.
        TRect bounds(getPoint(record + 4), getPoint(record + 4));
        TPoint extent = getPoint(record + 8);
        bounds.b.x += std::max(extent.x, 1);
        bounds.b.y += std::max(extent.y, 1);
        locate(bounds); // keeps to the size limits
    }
    if (has(24))
        zoomRect = TRect(getPoint(record + 16), getPoint(record + 20));
    if (has(28))
        editor->applyLocalOptions(get32(record + 24), false);
    const EditorOptionDefaults &defaults = EditorText::classDefaults;
    // Stored values are clamped into range. Example: a tab size of 0 becomes 1, and a wrap column
    // of 3 becomes 8.
    editor->TabSize = std::clamp<uint32_t>(has(36) ? get32(record + 32) : defaults.TabSize, 1, largestTabSize);
    editor->IndentSize =
        std::clamp<uint32_t>(has(40) ? get32(record + 36) : defaults.IndentSize, 1, EditorText::maxLineLength);
    editor->WrapCol = std::clamp<uint32_t>(has(44) ? get32(record + 40) : defaults.WrapCol, 8, EditorText::maxLineLength);
    // Negative stored cursor positions are raised to 0.
    if (has(16))
        editor->gotoPosition(std::max<int>(get16(record + 12), 0), std::max<int>(get16(record + 14), 0), false);
    // One full redraw covers the highlighting, options and position changed above.
    editor->update(updateWholeView);
    return true;
}
