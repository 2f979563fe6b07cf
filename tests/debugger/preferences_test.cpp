/*
 * Runs the preferences dialog on queued keys and checks what it writes: the screen mode, the
 * editor tab size and the verboseGdb and useDualDisplay flags. SetUp saves the tab size and clears
 * both flags, and TearDown puts them back, because the dialog changes these globals, which later
 * tests share. The last test builds the dialog directly to see how the mode buttons and the mode
 * line work together.
 */
#include "debugger/views/preferences_dialog.h"

#include "debugger/gdbbridge/bridge.h"
#include "debugger/session_state.h"
#include "mainsrc/text/editor_text.h"
#include "tests/debugger/views_test_app.h"
#include "tvision/screen.h"

#include <cstring>

namespace {

class Preferences : public tvtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The in-memory screen accepts only these two sizes.
        screen->setAllowedSizes({{80, 25}, {80, 50}});
        savedTabSize = EditorText::classDefaults.TabSize;
        verboseGdb = 0;
        useDualDisplay = 0;
    }
    void TearDown() override
    {
        EditorText::classDefaults.TabSize = savedTabSize;
        verboseGdb = 0;
        useDualDisplay = 0;
        AppTest::TearDown();
    }
    // Runs the dialog on the keys queued before.
    void run()
    {
        RunPreferences();
        app->pump();
    }
    uint32_t savedTabSize = 8;
};

TEST_F(Preferences, AChosenModeTabSizeAndFlagsAreTaken)
{
    EditorText::classDefaults.TabSize = 8;
    // The keys choose mode 0x0503, type tab size 4 after Alt+T, press Alt+D and close with Alt+O;
    // verboseGdb ends set and dual display stays off.
    screen->pushText("5");
    screen->pushKey(tvtest::alt(kbT));
    screen->pushText("4");
    screen->pushKey(tvtest::alt(kbD));
    screen->pushKey(tvtest::alt(kbO));
    run();
    EXPECT_EQ(TScreen::screenMode, 0x0503);
    EXPECT_EQ(screen->size(), (TPoint{80, 50}));
    EXPECT_EQ(EditorText::classDefaults.TabSize, 4u);
    EXPECT_EQ(verboseGdb, 1);
    EXPECT_EQ(useDualDisplay, 0);
}

TEST_F(Preferences, OtherModesAreTypedAndRefusedModesKeepTheDialogOpen)
{
    // Six downs reach button 6, the one that makes the mode line selectable, so Tab can reach the
    // line and the typed number goes into it.
    for (int i = 0; i < 6; ++i)
        screen->pushKey(kbDown);
    screen->pushKey(kbTab);
    screen->pushText("0x108");
    screen->pushKey(tvtest::alt(kbO));
    run();
    // The refusal message is seen on a screen drawn while the dialog stayed open, and the mode
    // remains 0x0003.
    EXPECT_TRUE(viewtest::SawOnScreen(*app, "This video mode (0x108)")) << app->dryScreens.size();
    EXPECT_EQ(TScreen::screenMode, 0x0003);
}

TEST_F(Preferences, TabSizesOutsideOneToHundredAreRefused)
{
    EditorText::classDefaults.TabSize = 8;
    screen->pushKey(tvtest::alt(kbT));
    // A tab size of 0 is refused, so the earlier 8 stays.
    screen->pushText("0");
    screen->pushKey(tvtest::alt(kbO));
    run();
    EXPECT_EQ(EditorText::classDefaults.TabSize, 8u);
}

TEST_F(Preferences, OnlyOtherMakesTheModeLineSelectable)
{
    auto *dialog = new TPreferencesDialog;
    app->deskTop->insert(dialog);
    EXPECT_FALSE(dialog->modeInput->options & ofSelectable);
    dialog->modeButtons->press(6);
    EXPECT_TRUE(dialog->modeInput->options & ofSelectable);
    dialog->modeButtons->press(5);
    EXPECT_FALSE(dialog->modeInput->options & ofSelectable);
    // While another button is pressed, chosenMode gives that button's mode; with button 6 it reads
    // the typed number, "0x108" as hex and "259" as decimal, which gives 0x0103.
    EXPECT_EQ(dialog->chosenMode(), 0x0503);
    dialog->modeButtons->press(6);
    std::strcpy(dialog->modeInput->data, "0x108");
    EXPECT_EQ(dialog->chosenMode(), 0x0108);
    std::strcpy(dialog->modeInput->data, "259");
    EXPECT_EQ(dialog->chosenMode(), 0x0103);
    TObject::destroy(dialog);
}

} // namespace
