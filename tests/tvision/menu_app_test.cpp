// Menus of the test application: opened by F10, Alt+letter and the mouse.
#include "test_app.h"

namespace tvtest {
namespace {

using MenuTest = AppTest;

TEST_F(MenuTest, F10ThenEnterOpensTheFirstMenuAndEnterRunsItsFirstItem)
{
    screen->pushKey(kbF10);
    screen->pushKey(kbEnter);
    screen->pushKey(kbDown);
    screen->pushKey(kbUp);
    app->pump();
    ASSERT_EQ(app->dryScreens.size(), 1u);
    // The drop-down lies under "File", with the key text right-aligned.
    EXPECT_NE(app->dryScreens[0].find("Open     F3"), std::string::npos) << app->dryScreens[0];
    EXPECT_TRUE(app->commands.empty());
    // Row 2 holds "Open", the selected item: its letter 0x24, its text 0x20, the frame 0x70.
    auto attrAt = [&](int x, int y) { return uchar(app->dryAttrs[0][size_t(y) * 81 + size_t(x)]); };
    EXPECT_EQ(app->dryScreens[0][2 * 81 + 3], 'O');
    EXPECT_EQ(attrAt(3, 2), 0x24);
    EXPECT_EQ(attrAt(4, 2), 0x20);
    EXPECT_EQ(attrAt(1, 2), 0x70);
    // The box's shadow.
    EXPECT_EQ(attrAt(17, 3), 0x08);
    EXPECT_EQ(attrAt(16, 3), 0x70);

    screen->pushKey(kbF10);
    screen->pushKey(kbEnter);
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_EQ(app->commands, std::vector<ushort>{cmTestOpen});
    // The menu is gone again: the row under the bar shows the desktop.
    EXPECT_EQ(row(1).find("Open"), std::string::npos);
}

TEST_F(MenuTest, AltLetterOpensAMenuAndItsHotLetterRunsTheItem)
{
    screen->pushKey(alt(kbF));
    screen->pushKey(kbO, 'o');
    app->pump();
    EXPECT_EQ(app->commands, std::vector<ushort>{cmTestOpen});
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(MenuTest, ArrowsMoveBetweenMenusAndItems)
{
    // F10 highlights File; Right moves to Window; Down opens it; Down to Next; Enter.
    // cmNext selects the other window.
    ASSERT_EQ(app->deskTop->current, two);
    screen->pushKey(kbF10);
    screen->pushKey(kbRight);
    screen->pushKey(kbDown);
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter);
    app->pump();
    EXPECT_TRUE(app->dryScreens.empty());
    EXPECT_EQ(app->deskTop->current, one);
}

TEST_F(MenuTest, MouseOpensAMenuAndRunsTheClickedItem)
{
    click({2, 0});  // "File" on the bar
    ASSERT_EQ(app->dryScreens.size(), 1u);
    EXPECT_NE(app->dryScreens[0].find("Open"), std::string::npos);

    screen->pushClick({2, 0});
    screen->pushClick({4, 2});  // "Open", the first row of the box
    app->pump();
    EXPECT_EQ(app->commands, std::vector<ushort>{cmTestOpen});
}

TEST_F(MenuTest, HotKeysRunCommandsWithoutOpeningTheMenu)
{
    key(kbF3);
    EXPECT_EQ(app->commands, std::vector<ushort>{cmTestOpen});
    EXPECT_TRUE(app->dryScreens.empty());
}

TEST_F(MenuTest, DisabledItemsAreDrawnDisabledAndDoNothing)
{
    TView::disableCommand(cmTestDisabled);
    app->pump();  // idle broadcasts the change; the menus follow it
    screen->pushKey(alt(kbF));
    screen->pushKey(kbD, 'd');
    app->pump();
    EXPECT_TRUE(app->commands.empty());
    ASSERT_EQ(app->dryScreens.size(), 1u);
    // Disabled items are drawn in the menu's disabled colour (0x78).
    auto at = app->dryScreens[0].find("Disabled");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(uchar(app->dryAttrs[0][at]), 0x78);
    TView::enableCommand(cmTestDisabled);
}

TEST_F(MenuTest, MenuBarColoursComeFromTheApplicationPalette)
{
    EXPECT_EQ(screen->charAt(2, 0), 'F');
    EXPECT_EQ(screen->attrAt(2, 0), 0x74);  // highlighted letter
    EXPECT_EQ(screen->attrAt(3, 0), 0x70);  // normal text
    EXPECT_EQ(screen->attrAt(79, 0), 0x70);
}

} // namespace
} // namespace tvtest
