#include <gtest/gtest.h>

#include "dialogs/cell_colours.h"
#include "tests/tvision/test_app.h"

namespace {

using tvtest::AppTest;

// Window "One" lies at (0,0)-(40,12) on the desktop, "Two" in front of it at
// (20,5)-(70,20), with its shadow two columns right and one row below.
class CellColours : public AppTest {
protected:
    uchar shown(TView *view, int x, int y)
    {
        TPoint p = view->makeGlobal(TPoint{x, y});
        return screen->attrAt(p.x, p.y);
    }
};

TEST_F(CellColours, AVisibleCellChangesOnTheScreenOnly)
{
    const ushort *bufferBefore = one->buffer;
    ASSERT_NE(bufferBefore, nullptr);
    EXPECT_EQ(SetCellAttribute(oneInterior, 2, 1, 0x5E), 0);
    EXPECT_EQ(shown(oneInterior, 2, 1), 0x5E);
    uchar attr = 0;
    EXPECT_EQ(GetRowAttributes(oneInterior, 2, 2, 1, &attr), 0);
    EXPECT_EQ(attr, 0x5E) << "the window's own cell cache holds the new colour";
    // A redraw puts the view's own colours back.
    oneInterior->drawView();
    EXPECT_NE(shown(oneInterior, 2, 1), 0x5E);
}

TEST_F(CellColours, CellsThatAreNotVisibleAreLeftAlone)
{
    // A small window in front of "One": its shadow falls on "One" too.
    auto *three = new TWindow(TRect(5, 2, 15, 6), "Three", 3);
    app->deskTop->insert(three);
    app->pump();
    struct Case {
        const char *what;
        int x, y;
        int result;
    } cases[] = {
        {"under the window in front", 10, 3, 1},
        {"under its shadow, right of it", 16, 4, 1},
        {"under its shadow, below it", 10, 6, 1},
        {"beside the shadow", 18, 4, 0},
        {"outside the window", 40, 3, 1},
    };
    for (const Case &c : cases) {
        TPoint p = one->makeGlobal(TPoint{c.x, c.y});
        uchar before = screen->attrAt(p.x, p.y);
        EXPECT_EQ(SetCellAttribute(one, c.x, c.y, 0x5E), c.result) << c.what;
        EXPECT_EQ(screen->attrAt(p.x, p.y), c.result == 0 ? 0x5E : before) << c.what;
    }
    // Inside "One" the cell is handled, but "Two" covers it on the screen.
    TPoint p = oneInterior->makeGlobal(TPoint{30, 8});
    uchar before = screen->attrAt(p.x, p.y);
    SetCellAttribute(oneInterior, 30, 8, 0x5E);
    EXPECT_EQ(screen->attrAt(p.x, p.y), before);

    oneInterior->hide();
    EXPECT_EQ(SetCellAttribute(oneInterior, 1, 1, 0x5E), 1);
    TView loose(TRect(0, 0, 5, 5));
    EXPECT_EQ(SetCellAttribute(&loose, 1, 1, 0x5E), 1);
    uchar attr = 0;
    EXPECT_EQ(GetColumnAttributes(&loose, 0, 0, 1, &attr), 1);
}

TEST_F(CellColours, ALockedOwnerKeepsTheChangeInItsBuffer)
{
    uchar before = shown(twoInterior, 3, 3);
    two->lock();
    EXPECT_EQ(SetCellAttribute(twoInterior, 3, 3, 0x5E), 0);
    EXPECT_EQ(shown(twoInterior, 3, 3), before);
    uchar column[3] = {};
    EXPECT_EQ(GetColumnAttributes(twoInterior, 3, 2, 4, column), 0);
    EXPECT_EQ(column[1], 0x5E);
    EXPECT_EQ(column[0], before);
    two->unlock();
    EXPECT_EQ(shown(twoInterior, 3, 3), 0x5E);
}

} // namespace
