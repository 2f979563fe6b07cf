#include "tvision/terminal_painter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "tvision/utf8_text.h"

namespace {

std::string moveTo(int x, int y) { return "<" + std::to_string(x) + "," + std::to_string(y) + ">"; }
std::string erase(int count) { return "{ech" + std::to_string(count) + "}"; }
std::string repeat(const std::string &glyph, int count) { return glyph + "{rep" + std::to_string(count - 1) + "}"; }

// Readable tags in place of the terminal's sequences.
TTerminalSequences tagSequences(bool canErase, bool canRepeat)
{
    TTerminalSequences seq;
    seq.resetModes = "{reset}";
    seq.defaultColours = "{default}";
    seq.bold = "{bold}";
    seq.reverse = "{rev}";
    seq.underline = "{ul}";
    for (int c = 0; c < 16; ++c) {
        seq.foreground.push_back("{fg" + std::to_string(c) + "}");
        seq.background.push_back("{bg" + std::to_string(c) + "}");
    }
    seq.moveTo = &moveTo;
    seq.eraseCells = canErase ? &erase : nullptr;
    seq.repeatGlyph = canRepeat ? &repeat : nullptr;
    seq.newlineGlitch = false;
    return seq;
}

std::vector<std::string> oneByteGlyphs()
{
    std::vector<std::string> glyphs(256);
    for (int ch = 0; ch < 256; ++ch)
        glyphs[size_t(ch)] = std::string(1, char(ch));
    return glyphs;
}

// A 6x3 terminal whose sequences are readable tags: attribute 0x1E is colours 14 on 4,
// 0x1F colours 15 on 4, 0x70 reverse, 0x07 the default colours.
class PainterTest : public testing::Test {
protected:
    explicit PainterTest(int width = 6, bool canErase = false) : width(width)
    {
        painter.setSequences(tagSequences(canErase, false));
        std::vector<TTerminalPen> pens(256);
        pens[0x1E] = {14, 4};
        pens[0x1F] = {15, 4};
        pens[0x70].reverse = true;
        painter.setPens(pens);
        painter.setGlyphs(oneByteGlyphs());
        wanted.assign(size_t(width) * 3, TScreenCell{'.', 0x1E});
        painter.adopt({width, 3}, wanted);
    }

    void put(int x, int y, char ch, TColorAttr attr)
    {
        wanted[size_t(y * width + x)] = {uchar(ch), attr};
        painter.markDirty(y, x, x + 1);
    }

    int width;
    TTerminalPainter painter;
    std::vector<TScreenCell> wanted;
};

TEST_F(PainterTest, SendsChangedCellsOnceAndKeepsThePenAcrossUpdates)
{
    put(1, 1, 'a', 0x1E);
    put(2, 1, 'b', 0x1E);
    // The pen is not known after someone else painted: it is set in full once.
    EXPECT_EQ(painter.paint(wanted, nullptr), "<1,1>{reset}{fg14}{bg4}ab");
    put(4, 2, 'c', 0x1E);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<4,2>c");
    put(0, 0, 'd', 0x1F);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,0>{fg15}d");
    EXPECT_EQ(painter.paint(wanted, nullptr), "");
}

// Glyphs of any length come out whole and in order, also next to each other in one colour.
TEST_F(PainterTest, GlyphsOfAnyLengthAreSentWhole)
{
    struct Case {
        const char *name;
        std::string glyphA, glyphB;
    };
    const Case cases[] = {
        {"one byte", "a", "b"},
        {"UTF-8", "\u03b1", "\u2592"},
        {"longer than most", "[glyph-a-long]", "\u2592"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> glyphs = oneByteGlyphs();
        glyphs['a'] = c.glyphA;
        glyphs['b'] = c.glyphB;
        painter.setGlyphs(glyphs);
        wanted.assign(size_t(width) * 3, TScreenCell{'.', 0x1E});
        painter.adopt({width, 3}, wanted);
        const char *row = "abbab";
        for (int x = 0; row[x]; ++x)
            put(x, 1, row[x], 0x1F);
        EXPECT_EQ(painter.paint(wanted, nullptr),
                  "<0,1>{reset}{fg15}{bg4}" + c.glyphA + c.glyphB + c.glyphB + c.glyphA + c.glyphB);
    }
}

TEST_F(PainterTest, ShortGapsAreWrittenAgainAndACellChangedBackIsNotSent)
{
    put(0, 1, 'a', 0x1E);
    painter.paint(wanted, nullptr);
    put(3, 1, 'b', 0x1E);   // two unchanged cells in the same colours lie between
    put(5, 1, 'z', 0x1E);
    put(5, 1, '.', 0x1E);   // and back, before the update
    EXPECT_EQ(painter.paint(wanted, nullptr), "..b");
    put(1, 2, 'x', 0x1F);
    put(3, 2, 'y', 0x1F);   // the cell between has other colours: jump over it
    EXPECT_EQ(painter.paint(wanted, nullptr), "<1,2>{fg15}x<3,2>y");
}

TEST_F(PainterTest, DroppingAModeResetsAndSetsTheColoursAgain)
{
    put(0, 0, 'r', 0x70);
    put(1, 0, 'n', 0x1E);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,0>{reset}{rev}{default}r{reset}{fg14}{bg4}n");
}

TEST_F(PainterTest, CursorGoesWhereAskedAndTheBottomRightCellIsLeftAlone)
{
    put(5, 2, 'q', 0x1F);
    TPoint cursor{2, 0};
    EXPECT_EQ(painter.paint(wanted, &cursor), "<2,0>");
    EXPECT_EQ(painter.paint(wanted, &cursor), "");
    put(5, 1, 'e', 0x1E);   // the last column: where the cursor ends is not known
    EXPECT_EQ(painter.paint(wanted, &cursor), "<5,1>{reset}{fg14}{bg4}e<2,0>");
}

// A 40x3 terminal that erases in the background colour.
class ErasingPainterTest : public PainterTest {
protected:
    ErasingPainterTest() : PainterTest(40, true) {}
    void putRun(int x, int y, int count, char ch, TColorAttr attr)
    {
        for (int i = 0; i < count; ++i)
            put(x + i, y, ch, attr);
    }
};

TEST_F(ErasingPainterTest, RunsOfBlanksAreErasedWhereThatIsShorterThanWritingThem)
{
    putRun(0, 0, 30, ' ', 0x1E);
    put(30, 0, 'x', 0x1E);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,0>{reset}{fg14}{bg4}{ech30}<30,0>x");
    EXPECT_EQ(painter.paint(wanted, nullptr), "") << "the erased cells are known to show blanks";

    // Six blanks cost less than the erase and the move after it.
    putRun(0, 1, 6, ' ', 0x1F);
    put(6, 1, 'y', 0x1F);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,1>{fg15}      y");
    // A tail needs no move after it.
    putRun(30, 1, 10, ' ', 0x1F);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<30,1>{ech10}");

    // An erased cell would not show reverse video: such blanks are written.
    putRun(0, 2, 20, ' ', 0x70);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,2>{rev}{default}" + std::string(20, ' '));
}

TEST_F(PainterTest, WithoutAnEraseBlanksAreWritten)
{
    for (int x = 0; x < 6; ++x)
        put(x, 0, ' ', 0x1F);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,0>{reset}{fg15}{bg4}      ");
}

// A terminal that understands the tags and UTF-8: applying what the painter wrote must
// show the wanted screen, whatever was changed, however the runs fall. Like a real one, it
// shows a double-width character across two cells and blanks the other half of one that
// is partly overwritten.
class TagTerminal {
public:
    struct Cell {
        char32_t ch = '?';
        TTerminalPen pen;
        bool erased = false;
        bool secondHalf = false;   // covered by the double-width character to its left
    };

    TagTerminal(TPoint size, const std::vector<Cell> &cells) : size_(size), cells_(cells)
    {
        pen_ = {3, 5, true, true, true};   // whatever someone else left set
    }

    // Applies the bytes; false (with `fault` saying why) where they would go wrong.
    bool apply(const std::string &bytes, std::string &fault)
    {
        for (size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '<') {
                size_t end = bytes.find('>', i);
                std::sscanf(bytes.c_str() + i, "<%d,%d>", &cursor_.x, &cursor_.y);
                known_ = true;
                i = end + 1;
            } else if (bytes[i] == '{') {
                size_t end = bytes.find('}', i);
                if (!tag(bytes.substr(i + 1, end - i - 1), fault))
                    return false;
                i = end + 1;
            } else {
                char32_t ch = 0;
                int length = decodeUtf8(std::string_view(bytes).substr(i), ch);
                if (length == 0) {
                    fault = "a byte that is no UTF-8";
                    return false;
                }
                i += size_t(length);
                if (!put(ch, fault))
                    return false;
            }
        }
        return true;
    }
    const Cell &at(int x, int y) const { return cells_[size_t(y * size_.x + x)]; }
    bool cursorAt(TPoint where) const { return known_ && cursor_ == where; }

private:
    Cell &cell(int x) { return cells_[size_t(cursor_.y * size_.x + x)]; }
    // Overwriting half of a double-width character blanks its other half.
    void breakWide(int x)
    {
        if (cell(x).secondHalf)
            cell(x - 1) = {' ', cell(x - 1).pen};
        else if (x + 1 < size_.x && cell(x + 1).secondHalf)
            cell(x + 1) = {' ', cell(x).pen};
    }
    bool put(char32_t ch, std::string &fault)
    {
        const int width = ch < 0x80 ? 1 : unicodeColumns(ch);
        if (!known_ || cursor_.x + width > size_.x) {
            fault = "a character written where the cursor is not known";
            return false;
        }
        for (int i = 0; i < width; ++i)
            breakWide(cursor_.x + i);
        cell(cursor_.x) = {ch, pen_, false};
        if (width == 2)
            cell(cursor_.x + 1) = {' ', pen_, false, true};
        last_ = ch;
        cursor_.x += width;
        if (cursor_.x == size_.x)
            known_ = false;
        return true;
    }
    bool tag(const std::string &name, std::string &fault)
    {
        int n = 0;
        if (name == "reset")
            pen_ = {};
        else if (name == "default")
            pen_.fg = pen_.bg = -1;
        else if (name == "bold")
            pen_.bold = true;
        else if (name == "rev")
            pen_.reverse = true;
        else if (name == "ul")
            pen_.underline = true;
        else if (std::sscanf(name.c_str(), "fg%d", &n) == 1)
            pen_.fg = n;
        else if (std::sscanf(name.c_str(), "bg%d", &n) == 1)
            pen_.bg = n;
        else if (std::sscanf(name.c_str(), "rep%d", &n) == 1) {
            for (int i = 0; i < n; ++i)
                if (!put(last_, fault))
                    return false;
        } else if (std::sscanf(name.c_str(), "ech%d", &n) == 1) {
            if (!known_ || cursor_.x + n > size_.x) {
                fault = "an erase where the cursor is not known or past the margin";
                return false;
            }
            breakWide(cursor_.x);
            breakWide(cursor_.x + n - 1);
            for (int i = 0; i < n; ++i)
                cell(cursor_.x + i) = {' ', pen_, true};
        } else {
            fault = "unknown tag " + name;
            return false;
        }
        return true;
    }

    TPoint size_;
    std::vector<Cell> cells_;
    TTerminalPen pen_;
    TPoint cursor_{0, 0};
    bool known_ = false;
    char32_t last_ = 0;
};

// One letter a cell: the character, or S for a first cell, t for a tail.
std::string describeRow(const TScreenCell *row, int width)
{
    std::string out;
    for (int x = 0; x < width; ++x)
        out += row[x].text == TCellText::cp437 ? char(row[x].ch) : row[x].text == TCellText::utf8Start ? 'S' : 't';
    return out;
}

TEST(TerminalPainterOnATerminal, WhatIsWrittenShowsTheWantedScreen)
{
    const TPoint size{24, 4};
    const TColorAttr attrs[] = {0x07, 0x1E, 0x1F, 0x70, 0x2A, 0x01};
    // Code page 437 cells, and cells of text from outside: characters of one and of two
    // cells and tails, in any order.
    const TScreenCell glyphs[] = {{' '}, {' '}, {' '}, {'a'}, {'b'}, {'-'},
                                  {0xC3, 0, TCellText::utf8Start, U'é'}, {0xE4, 0, TCellText::utf8Start, U'中'},
                                  {0xA9, 0, TCellText::utf8Tail}, {0xB8, 0, TCellText::utf8Tail}};
    std::vector<TTerminalPen> pens(256);
    pens[0x1E] = {14, 4};
    pens[0x1F] = {15, 4};
    pens[0x70].reverse = true;
    pens[0x2A] = {10, 2, true};
    pens[0x01] = {-1, -1, false, false, true};
    struct Case {
        bool canErase, canRepeat;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "erase " << c.canErase << ", repeat " << c.canRepeat);
        std::mt19937 random(unsigned(c.canErase * 2 + c.canRepeat));
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        auto anyCell = [&] { return cellWithAttr(glyphs[pick(10)], attrs[pick(6)]); };
        std::vector<TScreenCell> wanted(size_t(size.x * size.y));
        for (TScreenCell &cell : wanted)
            cell = anyCell();
        wanted.back() = {'a', 0x07};   // never written, so no character can end there
        std::vector<TagTerminal::Cell> shown;
        for (int i = 0; i < size.x * size.y; ++i) {
            const TShownGlyph glyph = shownGlyph(wanted.data() + i / size.x * size.x, size.x, i % size.x);
            shown.push_back({glyph.glyph, pens[wanted[size_t(i)].attr], false, glyph.cells == 0});
        }
        TagTerminal terminal(size, shown);
        TTerminalPainter painter;
        painter.setSequences(tagSequences(c.canErase, c.canRepeat));
        painter.setPens(pens);
        painter.setGlyphs(oneByteGlyphs());
        painter.adopt(size, wanted);
        for (int round = 0; round < 300; ++round) {
            for (int edits = 1 + pick(4); edits > 0; --edits) {
                int y = pick(size.y), x = pick(size.x), length = 1 + pick(size.x - x);
                bool oneRun = pick(2) == 0;
                TScreenCell runCell = anyCell();
                for (int i = 0; i < length; ++i)
                    if (x + i != size.x - 1 || y != size.y - 1)   // the bottom-right cell is never written
                        wanted[size_t(y * size.x + x + i)] = oneRun ? runCell : anyCell();
                painter.markDirty(y, x, x + length);
            }
            TPoint cursor{pick(size.x), pick(size.y)};
            bool withCursor = pick(2) == 0;
            std::string bytes = painter.paint(wanted, withCursor ? &cursor : nullptr), fault;
            ASSERT_TRUE(terminal.apply(bytes, fault)) << fault << " in round " << round << ": " << bytes;
            if (withCursor) {
                EXPECT_TRUE(terminal.cursorAt(cursor)) << bytes;
            }
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) {
                    const TScreenCell &cell = wanted[size_t(y * size.x + x)];
                    const TShownGlyph glyph = shownGlyph(wanted.data() + y * size.x, size.x, x);
                    const TagTerminal::Cell &seen = terminal.at(x, y);
                    const TTerminalPen &pen = pens[cell.attr];
                    bool sameLook = glyph.cells == 0 ? seen.secondHalf
                                    : seen.erased    ? glyph.glyph == ' ' && !pen.reverse && !pen.underline && seen.pen.bg == pen.bg
                                                     : seen.ch == glyph.glyph && seen.pen == pen && !seen.secondHalf;
                    ASSERT_TRUE(sameLook) << "cell " << x << "," << y << " in round " << round << " after " << bytes
                                          << "\nwanted row: " << describeRow(wanted.data() + y * size.x, size.x);
                }
        }
    }
}

} // namespace
