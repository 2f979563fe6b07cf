// Windows of the test application: selected, moved, resized, zoomed and closed with
// keys and the mouse; the colours their palettes give.
#include "test_app.h"

namespace tvtest {
namespace {

using WindowTest = AppTest;

// Desktop co-ordinates sit one row below screen co-ordinates.
TPoint onScreen(TWindow *w, int x, int y) { return w->makeGlobal({x, y}); }

TEST_F(WindowTest, AltNumberSelectsTheWindowWithThatNumber)
{
    ASSERT_EQ(app->deskTop->current, two);
    key(alt(kb1));
    EXPECT_EQ(app->deskTop->current, one);
    EXPECT_EQ(app->deskTop->first(), one);
    EXPECT_TRUE(one->getState(sfActive));
    EXPECT_FALSE(two->getState(sfActive));
    key(alt(kb2));
    EXPECT_EQ(app->deskTop->current, two);
    // A number without a window changes nothing.
    key(alt(kb7));
    EXPECT_EQ(app->deskTop->current, two);
}

TEST_F(WindowTest, ClickingAWindowSelectsItAndBringsItToTheFront)
{
    click(onScreen(one, 5, 5));
    EXPECT_EQ(app->deskTop->current, one);
    EXPECT_EQ(app->deskTop->first(), one);
    // Window One now covers Two where they overlap: its frame shows at (39, 6).
    TPoint corner = onScreen(one, 39, 5);
    EXPECT_EQ(screen->charAt(corner.x, corner.y), 0xBA);
}

TEST_F(WindowTest, FrameColoursFollowTheBlueWindowPalette)
{
    TPoint active = onScreen(two, 0, 0);
    EXPECT_EQ(screen->charAt(active.x, active.y), 0xC9);
    EXPECT_EQ(screen->attrAt(active.x, active.y), 0x1F);
    TPoint closeIcon = onScreen(two, 3, 0);
    EXPECT_EQ(screen->charAt(closeIcon.x, closeIcon.y), 0xFE);
    EXPECT_EQ(screen->attrAt(closeIcon.x, closeIcon.y), 0x1A);
    TPoint passive = onScreen(one, 0, 0);
    EXPECT_EQ(screen->charAt(passive.x, passive.y), 0xDA);
    EXPECT_EQ(screen->attrAt(passive.x, passive.y), 0x17);
    // The desktop pattern and the shadow right of window Two.
    EXPECT_EQ(screen->charAt(79, 10), 0xB0);
    EXPECT_EQ(screen->attrAt(79, 10), 0x71);
    TPoint shadow = onScreen(two, 50, 5);
    EXPECT_EQ(screen->attrAt(shadow.x, shadow.y), 0x08);
    EXPECT_EQ(screen->charAt(shadow.x, shadow.y), 0xB0);
}

TEST_F(WindowTest, DraggingTheTitleMovesTheWindow)
{
    drag(onScreen(two, 10, 0), onScreen(two, 5, -2));
    EXPECT_EQ(two->getBounds(), TRect(15, 3, 65, 18));
    TPoint corner = onScreen(two, 0, 0);
    EXPECT_EQ(screen->charAt(corner.x, corner.y), 0xC9);
}

TEST_F(WindowTest, DraggingTheLowerRightCornerResizesTheWindow)
{
    drag(onScreen(two, 49, 14), onScreen(two, 39, 10));
    EXPECT_EQ(two->getBounds(), TRect(20, 5, 60, 16));
    // The interior followed its grow mode.
    EXPECT_EQ(twoInterior->size, TPoint({38, 9}));
}

TEST_F(WindowTest, ResizeCommandMovesWithArrowsAndGrowsWithShiftArrows)
{
    key(alt(kb1));  // window One: its help context has the Ctrl+F5 status key
    screen->pushKey(ctrl(kbF5));
    screen->pushKey(kbRight);
    screen->pushKey(kbRight);
    screen->pushKey(kbDown);
    screen->pushKey(kbUp);
    screen->pushKey(kbUp);  // stops at the desktop's top
    screen->pushKey(kbDown);
    screen->pushKey(shift(kbRight));
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_EQ(one->getBounds(), TRect(2, 1, 43, 13));

    // Esc puts the window back where the drag began.
    screen->pushKey(ctrl(kbF5));
    screen->pushKey(kbDown);
    screen->pushKey(kbEsc);
    app->pump();
    EXPECT_EQ(one->getBounds(), TRect(2, 1, 43, 13));
}

TEST_F(WindowTest, StatusKeysFollowTheHelpContextOfTheFocusedView)
{
    // Window Two's interior (help context 150) has no Ctrl+F5 key.
    key(ctrl(kbF5));
    EXPECT_EQ(two->getBounds(), TRect(20, 5, 70, 20));
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(WindowTest, ZoomFillsTheDesktopAndZoomingAgainRestores)
{
    key(kbF5);
    EXPECT_EQ(two->getBounds(), app->deskTop->getExtent());
    TPoint unzoom = onScreen(two, two->size.x - 4, 0);
    EXPECT_EQ(screen->charAt(unzoom.x, unzoom.y), 0x12);
    key(kbF5);
    EXPECT_EQ(two->getBounds(), TRect(20, 5, 70, 20));

    // The zoom icon does the same.
    click(onScreen(two, two->size.x - 4, 0));
    EXPECT_EQ(two->getBounds(), app->deskTop->getExtent());
}

TEST_F(WindowTest, ADoubleClickOnTheTitleZooms)
{
    TPoint title = onScreen(two, 10, 0);
    screen->pushClick(title);
    screen->pushClick(title);
    app->pump();
    EXPECT_EQ(two->getBounds(), app->deskTop->getExtent());
}

TEST_F(WindowTest, AltF3ClosesTheSelectedWindowAndTheCloseIconTheClickedOne)
{
    key(alt(kbF3));
    EXPECT_FALSE(isWindow(two));
    EXPECT_EQ(app->deskTop->current, one);
    EXPECT_TRUE(one->getState(sfActive));

    click(onScreen(one, 3, 0));
    EXPECT_FALSE(isWindow(one));
    // With no window left the window commands are off.
    EXPECT_FALSE(TView::commandEnabled(cmClose));
    EXPECT_FALSE(TView::commandEnabled(cmZoom));
    EXPECT_EQ(screen->charAt(10, 5), 0xB0);
}

TEST_F(WindowTest, ReleasingTheMouseAwayFromTheCloseIconKeepsTheWindow)
{
    drag(onScreen(two, 3, 0), onScreen(two, 10, 5));
    EXPECT_TRUE(isWindow(two));
}

TEST_F(WindowTest, TheWheelNeitherSelectsNorDragsAWindow)
{
    for (TPoint where : {onScreen(one, 5, 0), onScreen(one, 5, 5), TPoint{30, 24}, TPoint{2, 0}}) {
        screen->pushMouse(evMouseDown, where, mbButton4);
        app->pump();
    }
    EXPECT_EQ(app->deskTop->current, two);
    EXPECT_EQ(one->getBounds(), TRect(0, 0, 40, 12));
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(WindowTest, NextAndPrevCycleThroughTheWindows)
{
    key(kbF6);  // cmNext through the Window menu's hot key
    EXPECT_EQ(app->deskTop->current, one);
    key(kbF6);
    EXPECT_EQ(app->deskTop->current, two);
}

TEST_F(WindowTest, TileAndCascadeLayOutTheWindows)
{
    one->options |= ofTileable;
    two->options |= ofTileable;
    app->tile();
    TRect desk = app->deskTop->getExtent();
    // The front window takes the last place.
    EXPECT_EQ(one->getBounds(), TRect(0, 0, desk.b.x, desk.b.y / 2));
    EXPECT_EQ(two->getBounds(), TRect(0, desk.b.y / 2, desk.b.x, desk.b.y));
    app->cascade();
    EXPECT_EQ(one->getBounds(), TRect(0, 0, desk.b.x, desk.b.y));
    EXPECT_EQ(two->getBounds(), TRect(1, 1, desk.b.x, desk.b.y));
}

} // namespace
} // namespace tvtest
