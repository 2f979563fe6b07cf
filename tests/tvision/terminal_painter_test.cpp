#include "tvision/terminal_painter.h"

#include <gtest/gtest.h>

namespace {

std::string moveTo(int x, int y) { return "<" + std::to_string(x) + "," + std::to_string(y) + ">"; }
std::string erase(int count) { return "{ech" + std::to_string(count) + "}"; }

// A 6x3 terminal whose sequences are readable tags: attribute 0x1E is colours 14 on 4,
// 0x1F colours 15 on 4, 0x70 reverse, 0x07 the default colours.
class PainterTest : public testing::Test {
protected:
    explicit PainterTest(int width = 6, bool canErase = false) : width(width)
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
        seq.newlineGlitch = false;
        painter.setSequences(seq);
        std::vector<TTerminalPen> pens(256);
        pens[0x1E] = {14, 4};
        pens[0x1F] = {15, 4};
        pens[0x70].reverse = true;
        painter.setPens(pens);
        std::vector<std::string> glyphs(256);
        for (int ch = 0; ch < 256; ++ch)
            glyphs[size_t(ch)] = std::string(1, char(ch));
        painter.setGlyphs(glyphs);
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

TEST_F(ErasingPainterTest, LongRunsOfBlanksAreErasedAndShortOnesWritten)
{
    putRun(0, 0, 30, ' ', 0x1E);
    put(30, 0, 'x', 0x1E);
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,0>{reset}{fg14}{bg4}{ech30}<30,0>x");
    EXPECT_EQ(painter.paint(wanted, nullptr), "") << "the erased cells are known to show blanks";

    putRun(0, 1, 15, ' ', 0x1F);   // shorter than an erase and the move after it are worth
    EXPECT_EQ(painter.paint(wanted, nullptr), "<0,1>{fg15}" + std::string(15, ' '));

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

} // namespace
