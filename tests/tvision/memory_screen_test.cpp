/*
 * Tests TMemoryScreen, a screen kept in memory. writeCells stores cells clipped to the screen, and
 * rowText, attrAt and screenText read them back. cellsWritten and cellsChanged count the cells
 * since the last resetCounts. Events fed by pushKey, pushText and pushClick come back from
 * waitEvent in order, with key fields derived from the key code. An empty timed wait moves a
 * virtual clock. Size changes go through setScreenSize against an allowed list, or through resize,
 * which takeResize reports.
 */
#include "tvision/memory_screen.h"

#include <gtest/gtest.h>

namespace {

// Builds one cell per byte. The uchar cast keeps bytes above 0x7F from sign-extending.
std::vector<TScreenCell> cellsOf(const std::string &text, TColorAttr attr)
{
    std::vector<TScreenCell> cells;
    for (char ch : text)
        cells.push_back({uchar(ch), attr});
    return cells;
}

TEST(MemoryScreen, ShowsWrittenCellsAsTextAndAttributes)
{
    TMemoryScreen screen({10, 3});
    auto cells = cellsOf("File", 0x70);
    screen.writeCells(1, 0, cells.data(), int(cells.size()));
    EXPECT_EQ(screen.rowText(0), " File     ");
    EXPECT_EQ(screen.attrAt(1, 0), 0x70);
    // Cells that were never written are blanks with attribute 0x07.
    EXPECT_EQ(screen.attrAt(0, 0), 0x07);
    EXPECT_EQ(screen.screenText(), " File     \n          \n          \n");
}

TEST(MemoryScreen, ClipsWritesAtEveryEdge)
{
    TMemoryScreen screen({4, 2});
    auto cells = cellsOf("abcdef", 0x1F);
    screen.writeCells(-2, 0, cells.data(), 6);  // "ab" falls off the left, "f" off the right
    screen.writeCells(0, 2, cells.data(), 6);   // below the screen
    screen.writeCells(0, -1, cells.data(), 6);  // above it
    EXPECT_EQ(screen.rowText(0), "cdef");
    EXPECT_EQ(screen.rowText(1), "    ");
    // Only cells that land on the screen are counted: the four from the first write, and none from
    // the rows above or below.
    EXPECT_EQ(screen.cellsWritten(), 4);
}

TEST(MemoryScreen, CountsOnlyChangedCellsAsChanged)
{
    TMemoryScreen screen({8, 1});
    auto cells = cellsOf("abcd", 0x07);
    screen.writeCells(0, 0, cells.data(), 4);
    // Zeroes both counters, so the next write is measured on its own.
    screen.resetCounts();
    cells[2].attr = 0x4F;
    screen.writeCells(0, 0, cells.data(), 4);
    EXPECT_EQ(screen.cellsWritten(), 4);
    // All four cells are rewritten, but only cell 2's attribute differs, so 4 are written and 1 is
    // changed.
    EXPECT_EQ(screen.cellsChanged(), 1);
}

TEST(MemoryScreen, PokeAttributeRecoloursOneShownCell)
{
    TMemoryScreen screen({8, 1});
    auto cells = cellsOf("abcd", 0x07);
    screen.writeCells(0, 0, cells.data(), 4);
    screen.pokeAttribute(2, 0, 0x4E);
    EXPECT_EQ(screen.rowText(0), "abcd    ");
    EXPECT_EQ(screen.attrAt(2, 0), 0x4E);
    EXPECT_EQ(screen.attrAt(1, 0), 0x07);
    screen.pokeAttribute(20, 0, 0x4E);  // off the screen: nothing happens
    // Writing the view's own cells again puts the colour back.
    screen.writeCells(0, 0, cells.data(), 4);
    EXPECT_EQ(screen.attrAt(2, 0), 0x07);
}

TEST(MemoryScreen, FedEventsComeBackInOrderWithDerivedKeyFields)
{
    TMemoryScreen screen;
    screen.pushKey(kbEnter, '\r');
    // Each character becomes a key event: 'a' gives kbA, and 'Z' gives kbShiftCode | kbZ with
    // kbLeftShift set.
    screen.pushText("aZ");
    // A click queues a left-button press and then a release at the same point.
    screen.pushClick({3, 4});
    TEvent event;
    ASSERT_TRUE(screen.waitEvent(event, 0));
    EXPECT_EQ(event.what, evKeyDown);
    EXPECT_EQ(event.keyDown.keyCode, kbEnter);
    EXPECT_EQ(event.keyDown.scanCode, 0x1C);
    ASSERT_TRUE(screen.waitEvent(event, 0));
    EXPECT_EQ(event.keyDown.keyCode, kbA);
    EXPECT_EQ(event.keyDown.charCode, 'a');
    EXPECT_EQ(event.keyDown.scanCode, 0x1E);
    ASSERT_TRUE(screen.waitEvent(event, 0));
    EXPECT_EQ(event.keyDown.keyCode, kbShiftCode | kbZ);
    EXPECT_EQ(event.keyDown.shiftState, kbLeftShift);
    ASSERT_TRUE(screen.waitEvent(event, 0));
    EXPECT_EQ(event.what, evMouseDown);
    EXPECT_EQ(event.mouse.where, (TPoint{3, 4}));
    EXPECT_EQ(event.mouse.buttons, mbLeftButton);
    ASSERT_TRUE(screen.waitEvent(event, 0));
    EXPECT_EQ(event.what, evMouseUp);
    // With the queue empty, even a timeout of -1 returns false at once.
    EXPECT_FALSE(screen.waitEvent(event, -1));  // empty: never blocks
}

TEST(MemoryScreen, EmptyTimedWaitMovesTheClock)
{
    TMemoryScreen screen;
    TEvent event;
    // A 50 ms wait on an empty queue returns false and advances the clock by 50. advanceClock then
    // adds 10 more, giving 60.
    EXPECT_FALSE(screen.waitEvent(event, 50));
    EXPECT_EQ(screen.clockMs(), 50);
    screen.advanceClock(10);
    EXPECT_EQ(screen.clockMs(), 60);
}

TEST(MemoryScreen, ScreenSizeChangesOnlyToAllowedSizes)
{
    TMemoryScreen screen({80, 25});
    screen.setAllowedSizes({{80, 50}});
    // The current size is accepted, though the allowed list holds only 80 x 50.
    EXPECT_TRUE(screen.setScreenSize({80, 25}));
    EXPECT_FALSE(screen.setScreenSize({132, 43}));
    EXPECT_EQ(screen.size(), (TPoint{80, 25}));
    EXPECT_TRUE(screen.setScreenSize({80, 50}));
    EXPECT_EQ(screen.size(), (TPoint{80, 50}));
    // The row storage takes the new size, so row 49 exists and is 80 cells wide.
    EXPECT_EQ(screen.rowText(49).size(), 80u);
}

TEST(MemoryScreen, TerminalResizeIsReportedOnce)
{
    TMemoryScreen screen({80, 25});
    EXPECT_FALSE(screen.takeResize());
    // resize sets the size directly and raises a flag. takeResize returns the flag and clears it.
    screen.resize({60, 20});
    EXPECT_TRUE(screen.takeResize());
    EXPECT_FALSE(screen.takeResize());
    EXPECT_EQ(screen.size(), (TPoint{60, 20}));
}

} // namespace
