#pragma once
// Turns the cells that changed on a character terminal into the terminal's own sequences.
// It remembers what the terminal shows, where its cursor is and which colours and modes
// are set, so that an update sends each changed cell once, moves the cursor only where a
// cell is skipped and sets only the colours that differ from the ones already set.
#include <string>
#include <vector>

#include "tvision/geometry.h"
#include "tvision/screen_backend.h"

// How an attribute is shown: colour numbers of the terminal (-1: its default colours)
// and the modes it needs.
struct TTerminalPen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    friend bool operator==(const TTerminalPen &, const TTerminalPen &) = default;
};

// The terminal's sequences (terminfo strings, already expanded where they take no
// parameter); an empty one is a capability the terminal lacks.
struct TTerminalSequences {
    std::string resetModes;                 // sgr0
    std::string defaultColours;             // op
    std::vector<std::string> foreground;    // setaf for each colour number in use
    std::vector<std::string> background;    // setab
    std::string bold, reverse, underline;
    // cup: the sequence that puts the cursor at (x, y).
    std::string (*moveTo)(int x, int y) = nullptr;
    // ech on a terminal that erases in the current background (bce): blanks `count`
    // cells from the cursor on without moving it. Null when the terminal cannot.
    std::string (*eraseCells)(int count) = nullptr;
    // rep: the bytes that show `glyph` `count` times from the cursor on, moving it past
    // them; empty for a glyph it cannot repeat. Null when the terminal cannot.
    std::string (*repeatGlyph)(const std::string &glyph, int count) = nullptr;
    // Writing the last column leaves the cursor where it cannot be relied on; without
    // the newline glitch it scrolls when it is the bottom-right cell.
    bool newlineGlitch = true;
};

// The bytes of a glyph where they can be copied in one go.
struct TGlyphBytes {
    char bytes[8] = {};
    uchar length = 0;
};

class TTerminalPainter {
public:
    void setSequences(TTerminalSequences sequences) { seq_ = std::move(sequences); }
    // What each of the 256 attributes looks like, and the bytes of each of the 256 glyphs.
    void setPens(const std::vector<TTerminalPen> &pens) { pens_ = pens; }
    // Cells of text from outside may carry UTF-8 characters (TScreenCell): they are sent as
    // such, a double-width one across its cell and the next.
    void setGlyphs(const std::vector<std::string> &glyphs);

    // The terminal shows `cells` (size.x per row); its pen and cursor are not known (after
    // someone else repainted it).
    void adopt(TPoint size, const std::vector<TScreenCell> &cells);
    // The cursor is where it is said to be (after someone else moved it).
    void cursorMovedTo(TPoint where) { cursor_ = where; cursorKnown_ = true; }
    void forgetCursor() { cursorKnown_ = false; }

    // The bytes that make the terminal show `wanted` (same size as adopted) where
    // cells in the dirty rows differ, then put the cursor at `cursor` (when it is shown).
    // Rows not marked dirty are not looked at.
    void markDirty(int y, int firstX, int endX);
    std::string paint(const std::vector<TScreenCell> &wanted, const TPoint *cursor);

private:
    void setPen(const TTerminalPen &pen, std::string &out);
    void moveTo(int x, int y, const std::vector<TScreenCell> &wanted, std::string &out);
    // Writes what cell x of row y shows; the number of cells done (2 for a double-width
    // character).
    int putCell(int x, int y, int &end, const std::vector<TScreenCell> &wanted, std::string &out);
    // Writes the run of equal cells that starts at (x, y) at most `end` cells wide the
    // cheapest way (erased, repeated or written cell by cell); the number of cells done.
    int putRun(int x, int y, int &end, const std::vector<TScreenCell> &wanted, std::string &out);
    // Writes cells x .. x + count - 1 of row y, code page 437 in one colour, and the
    // changed cells after them that can go the same way; the number of cells done.
    int putText(int x, int y, int count, int &end, const std::vector<TScreenCell> &wanted, std::string &out);
    // Appends the glyphs of `count` code page 437 cells.
    void appendGlyphs(const TScreenCell *cells, int count, std::string &out) const;
    // Whether a run of `cell` may be sent shorter than written out (erased or repeated).
    bool mayShortenRun(const TScreenCell &cell) const;
    // Cells x .. x + count - 1 of row y are written: shown_ takes them. When the terminal
    // showed a double-width character across the last of them and the next cell, it has
    // blanked that next cell, which is then written too (end grows to take it in).
    void written(int x, int y, int count, int &end, const std::vector<TScreenCell> &wanted);
    bool canErase(const TScreenCell &cell) const;
    // Characters were written up to column x of the cursor's row.
    void cursorPast(int x);

    TTerminalSequences seq_;
    std::vector<TTerminalPen> pens_;
    std::vector<std::string> glyphs_;
    std::vector<TGlyphBytes> glyphBytes_;     // glyphs_ again, for text written in one go
    size_t longestGlyph_ = 0;                 // bytes of the longest of glyphs_
    TPoint size_{0, 0};
    std::vector<TScreenCell> shown_;          // what the terminal shows
    std::vector<std::pair<int, int>> dirty_;  // per row: first column, end column (empty: first >= end)
    int rowLimit_ = 0;                        // the end of the row being painted
    TTerminalPen pen_;
    bool penKnown_ = false;
    TPoint cursor_{0, 0};
    bool cursorKnown_ = false;
};
