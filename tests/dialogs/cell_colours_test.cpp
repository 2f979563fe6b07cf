// Recolouring single cells of a view on the in-memory screen: only what is really
// visible changes, the library's screen buffer stays as drawn, and a redraw puts the
// view's own colours back.
#include "dialogs/cell_colours.h"

#include "tests/tvision/test_app.h"

namespace {

using tvtest::AppTest;

constexpr uchar highlight = 0x4E;

class CellColoursTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A small window in front of One, away from Two; its shadow falls on One.
        three = new TWindow(TRect(2, 2, 12, 6), "Three", 3);
        app->deskTop->insert(three);
        app->pump();
    }

    uchar shown(TView *view, int x, int y) const
    {
        TPoint p = view->makeGlobal({x, y});
        return screen->attrAt(p.x, p.y);
    }
    uchar buffered(TView *view, int x, int y) const
    {
        TPoint p = view->makeGlobal({x, y});
        return cellAttr(TScreen::screenBuffer[p.y * TScreen::screenWidth + p.x]);
    }

    TWindow *three = nullptr;
};

TEST_F(CellColoursTest, AVisibleCellChangesOnTheScreenOnlyUntilTheNextRedraw)
{
    uchar own = shown(twoInterior, 3, 2);
    ASSERT_NE(own, highlight);
    EXPECT_EQ(SetCellAttribute(twoInterior, 3, 2, highlight), 0);
    EXPECT_EQ(shown(twoInterior, 3, 2), highlight);
    EXPECT_EQ(buffered(twoInterior, 3, 2), own);
    EXPECT_EQ(shown(twoInterior, 4, 2), own);

    uchar row[3];
    ASSERT_EQ(GetRowAttributes(twoInterior, 2, 4, 2, row), 0);
    EXPECT_EQ(row[1], highlight);  // the window's own cache has the new colour
    EXPECT_EQ(row[0], own);

    twoInterior->drawView();
    EXPECT_EQ(shown(twoInterior, 3, 2), own);
    EXPECT_EQ(GetRowAttributes(twoInterior, 2, 4, 2, row), 0);
    EXPECT_EQ(row[1], own);
}

TEST_F(CellColoursTest, CellsThatAreNotVisibleAreLeftAlone)
{
    // One's interior at desktop (12, 4) lies in Three's shadow, (5, 3) under Three
    // itself, (30, 8) under Two; (1, 1) is free.
    struct Case {
        const char *what;
        TPoint desktopCell;
        int result;
    };
    const Case cases[] = {
        {"free", {1, 1}, 0},
        {"under a window", {5, 3}, 1},
        {"in the shadow's column", {12, 4}, 1},
        {"in the shadow's row", {8, 6}, 1},
        {"under the other window", {30, 8}, 1},
    };
    for (const Case &c : cases) {
        TPoint screenCell = app->deskTop->makeGlobal(c.desktopCell);
        uchar before = screen->attrAt(screenCell.x, screenCell.y);
        // The interior's cell goes into One's own cache; whether it reaches the
        // screen is decided among the desktop's windows.
        TPoint inInterior = oneInterior->makeLocal(screenCell);
        EXPECT_EQ(SetCellAttribute(oneInterior, inInterior.x, inInterior.y, highlight), 0) << c.what;
        EXPECT_EQ(screen->attrAt(screenCell.x, screenCell.y), c.result == 0 ? highlight : before) << c.what;
        TPoint inWindow = one->makeLocal(screenCell);
        EXPECT_EQ(SetCellAttribute(one, inWindow.x, inWindow.y, highlight), c.result) << c.what;
    }
}

TEST_F(CellColoursTest, RefusedViewsAndCellsChangeNothing)
{
    TView loose(TRect(0, 0, 5, 1));
    EXPECT_EQ(SetCellAttribute(&loose, 0, 0, highlight), 1);
    uchar dest[2] = {1, 2};
    EXPECT_EQ(GetRowAttributes(&loose, 0, 1, 0, dest), 1);
    EXPECT_EQ(GetColumnAttributes(&loose, 0, 0, 1, dest), 1);
    EXPECT_EQ(dest[0], 1);

    for (TPoint outside : {TPoint{-1, 0}, TPoint{0, -1}, twoInterior->size, TPoint{twoInterior->size.x, 0}})
        EXPECT_EQ(SetCellAttribute(twoInterior, outside.x, outside.y, highlight), 1);

    uchar own = shown(twoInterior, 0, 0);
    twoInterior->hide();
    EXPECT_EQ(SetCellAttribute(twoInterior, 0, 0, highlight), 1);
    twoInterior->show();
    EXPECT_EQ(shown(twoInterior, 0, 0), own);
}

TEST_F(CellColoursTest, ALockedOwnerKeepsTheChangeInItsBuffer)
{
    uchar own = shown(twoInterior, 1, 1);
    two->lock();
    EXPECT_EQ(SetCellAttribute(twoInterior, 1, 1, highlight), 0);
    EXPECT_EQ(shown(twoInterior, 1, 1), own);
    uchar column[2];
    ASSERT_EQ(GetColumnAttributes(twoInterior, 1, 0, 1, column), 0);
    EXPECT_EQ(column[1], highlight);
    EXPECT_EQ(column[0], own);
    two->unlock();
}

} // namespace
