// The status line: keys become commands by the focused view's help context, before
// any view sees them; its items can be clicked.
#include "test_app.h"

namespace tvtest {
namespace {

using StatusLineTest = AppTest;

// Takes every key it sees.
class KeyEater : public TView {
public:
    explicit KeyEater(const TRect &r) : TView(r) { options |= ofSelectable; }
    void handleEvent(TEvent &event) override
    {
        TView::handleEvent(event);
        if (event.what == evKeyDown) {
            keys.push_back(event.keyDown.keyCode);
            clearEvent(event);
        }
    }
    std::vector<ushort> keys;
};

TEST_F(StatusLineTest, KeysBecomeCommandsByHelpContext)
{
    key(kbF2);  // Window Two's interior: help context 150
    key(alt(kb1));
    key(kbF2);  // Window One: help context 0
    EXPECT_EQ(app->commands, (std::vector<ushort>{cmTestOther, cmTestSave}));
}

TEST_F(StatusLineTest, TheLineShowsTheItemsOfTheCurrentHelpContext)
{
    EXPECT_EQ(row(24).substr(0, 10), " F2 Other ");
    EXPECT_EQ(screen->attrAt(1, 24), 0x74);  // the key, highlighted
    EXPECT_EQ(screen->attrAt(4, 24), 0x70);
    key(alt(kb1));
    EXPECT_EQ(row(24).substr(0, 21), " F2 Save  Alt+X Exit ");
}

TEST_F(StatusLineTest, StatusKeysReachNoViewButOtherKeysDo)
{
    auto *eater = new KeyEater(TRect(1, 1, 10, 3));
    one->insert(eater);
    key(alt(kb1));
    eater->focus();
    key(kbF2);
    key(kbA, 'a');
    EXPECT_EQ(app->commands, std::vector<ushort>{cmTestSave});
    EXPECT_EQ(eater->keys, std::vector<ushort>{kbA});
}

TEST_F(StatusLineTest, ClickingAnItemRunsItsCommand)
{
    key(alt(kb1));
    click({3, 24});  // "F2 Save"
    click({14, 24});  // "Alt+X Exit" ends the application's loop
    EXPECT_EQ(app->commands, std::vector<ushort>{cmTestSave});
    EXPECT_EQ(app->endState, cmQuit);
}

TEST_F(StatusLineTest, DisabledCommandsAreNotConvertedAndAreDrawnDisabled)
{
    key(alt(kb1));
    TView::disableCommand(cmTestSave);
    app->pump();
    EXPECT_EQ(screen->attrAt(4, 24), 0x78);
    key(kbF2);
    EXPECT_TRUE(app->commands.empty());
    TView::enableCommand(cmTestSave);
}

// Counts cmCommandSetChanged broadcasts.
class SetWatcher : public TView {
public:
    SetWatcher() : TView(TRect(0, 0, 0, 0)) { eventMask |= evBroadcast; }
    void handleEvent(TEvent &event) override
    {
        if (event.what == evBroadcast && event.message.command == cmCommandSetChanged)
            ++changes;
    }
    int changes = 0;
};

TEST_F(StatusLineTest, CommandSetChangesAreBroadcastOnlyWhenTheSetReallyChanged)
{
    auto *watcher = new SetWatcher;
    app->insert(watcher);
    ushort command = 1000;
    TView::enableCommand(command);
    app->pump();
    int before = watcher->changes;
    TView::enableCommand(command);  // already on
    app->pump();
    EXPECT_EQ(watcher->changes, before);
    TView::disableCommand(command);
    TView::enableCommand(command);  // back as it was, still a change to tell
    TView::disableCommand(command);
    app->pump();
    EXPECT_EQ(watcher->changes, before + 1);
    TCommandSet same;
    TView::getCommands(same);
    TView::setCommands(same);
    app->pump();
    EXPECT_EQ(watcher->changes, before + 1);
    TView::enableCommand(command);
}

} // namespace
} // namespace tvtest
