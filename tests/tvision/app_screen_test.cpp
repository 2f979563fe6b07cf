// The application and the screen: modes, terminal size changes, small and
// colourless terminals, and handing the terminal over.
#include "test_app.h"

namespace tvtest {
namespace {

using AppScreenTest = AppTest;

TEST_F(AppScreenTest, ScreenModeChangesOnlyWhenTheBackEndTakesTheSize)
{
    screen->setAllowedSizes({{80, 50}});
    EXPECT_EQ(TScreen::screenMode, 0x0003);
    app->setScreenMode(0x0903);  // 90x30: refused
    EXPECT_EQ(TScreen::screenMode, 0x0003);
    EXPECT_EQ(app->size, TPoint({80, 25}));
    app->setScreenMode(0x1234);  // names no size
    EXPECT_EQ(TScreen::screenMode, 0x0003);

    app->setScreenMode(0x0503);
    EXPECT_EQ(TScreen::screenMode, 0x0503);
    EXPECT_EQ(screen->size(), TPoint({80, 50}));
    EXPECT_EQ(app->size, TPoint({80, 50}));
    EXPECT_EQ(app->deskTop->size, TPoint({80, 48}));
    // Everything is drawn again at the new size: the status line is on the last row.
    EXPECT_EQ(row(49).substr(0, 10), " F2 Other ");
}

TEST_F(AppScreenTest, ATerminalThatChangesSizeIsFollowed)
{
    screen->resize({100, 30});
    app->pump();
    EXPECT_EQ(app->size, TPoint({100, 30}));
    EXPECT_EQ(TScreen::screenMode, smNonStandard);
    EXPECT_EQ(row(29).substr(0, 10), " F2 Other ");
    EXPECT_EQ(screen->charAt(99, 1), 0xB0);
}

TEST_F(AppScreenTest, ASmallTerminalStillDraws)
{
    stop();
    start({30, 8});
    EXPECT_EQ(app->size, TPoint({30, 8}));
    EXPECT_EQ(row(0).substr(0, 14), "  File  Window");
    EXPECT_EQ(row(7).substr(0, 10), " F2 Other ");
    // Window Two reaches past the screen; what fits is drawn.
    TPoint corner = two->makeGlobal({0, 0});
    EXPECT_EQ(screen->charAt(corner.x, corner.y), 0xC9);
    key(kbF5);
    EXPECT_EQ(two->size, app->deskTop->size);
}

TEST_F(AppScreenTest, ATerminalWithoutColoursGetsTheMonochromePalette)
{
    stop();
    screen = std::make_unique<TMemoryScreen>(TPoint{80, 25});
    screen->setColours(false);
    TScreen::setBackend(screen.get());
    app = new TestApp;
    app->pump();
    EXPECT_EQ(TProgram::appPalette, apMonochrome);
    EXPECT_EQ(screen->attrAt(3, 0), 0x07);
    stop();
    start({80, 25});
    EXPECT_EQ(TProgram::appPalette, apColor);
}

TEST_F(AppScreenTest, SuspendGivesTheTerminalBackAndResumeRedraws)
{
    app->suspend();
    EXPECT_TRUE(screen->suspended());
    app->suspend();  // nested
    app->resume();
    EXPECT_TRUE(screen->suspended());
    screen->resize({80, 25});  // the terminal forgot what it showed
    app->resume();
    EXPECT_FALSE(screen->suspended());
    EXPECT_EQ(row(24).substr(0, 10), " F2 Other ");
}

TEST(ScreenWithoutApplication, SuspendAndResumeWorkBeforeTheApplicationExists)
{
    TMemoryScreen screen({80, 25});
    TScreen::setBackend(&screen);
    TScreen::suspend();
    EXPECT_TRUE(screen.suspended());
    TScreen::resume();
    EXPECT_FALSE(screen.suspended());
    TScreen::resume();  // unbalanced: nothing happens
    EXPECT_FALSE(screen.suspended());
    TScreen::setBackend(nullptr);
    TScreen::suspend();
    TScreen::resume();
}

TEST_F(AppScreenTest, TheCursorOfTheFocusedViewReachesTheScreen)
{
    twoInterior->setCursor(3, 2);
    twoInterior->showCursor();
    app->pump();
    EXPECT_TRUE(screen->cursorVisible());
    EXPECT_EQ(screen->cursorPos(), twoInterior->makeGlobal({3, 2}));
    EXPECT_FALSE(screen->cursorInsertShape());
    twoInterior->blockCursor();
    app->pump();
    EXPECT_TRUE(screen->cursorInsertShape());
    // Under another window the cursor is hidden.
    key(alt(kb1));
    EXPECT_FALSE(screen->cursorVisible());
}

TEST_F(AppScreenTest, QuitEndsTheEventLoop)
{
    screen->pushKey(alt(kbX));
    app->run();
    EXPECT_EQ(app->endState, cmQuit);
}

} // namespace
} // namespace tvtest
