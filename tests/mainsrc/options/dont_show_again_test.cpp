// Message boxes the user silences with their check box, on the in-memory screen.
#include "mainsrc/options/dont_show_again.h"

#include <string>

#include "mainsrc/syntax/editor_variables.h"
#include "tests/tvision/test_app.h"
#include "tvision/msg_box.h"

namespace {

using tvtest::alt;

class DontShowAgainTest : public tvtest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        FreeEditorVariables();
    }
    void TearDown() override
    {
        FreeEditorVariables();
        AppTest::TearDown();
    }
    // Keys for the next box; the box's screen is kept when the keys run dry.
    void keys(std::initializer_list<ushort> codes)
    {
        for (ushort code : codes)
            screen->pushKey(code);
    }
    // A box was shown since the last call (it ended by running out of keys or not).
    bool shownUntilDry()
    {
        bool shown = !app->dryScreens.empty();
        app->dryScreens.clear();
        return shown;
    }
};

TEST_F(DontShowAgainTest, ACheckedBoxIsNotShownAgain)
{
    const char *text = "Overwrite the file?";
    keys({alt(kbN)});  // shown, left unchecked: "~N~o"
    EXPECT_EQ(MessageBoxDontShowAgain(text, mfConfirmation | mfYesNoCancel, "SkipOverwrite", cmYes), cmNo);
    EXPECT_STREQ(GetEditorVariable("SkipOverwrite", "unset"), "unset");

    // Shown again; this time the box is checked before No.
    EXPECT_EQ(MessageBoxDontShowAgain(text, mfConfirmation | mfYesNoCancel, "SkipOverwrite", cmYes), cmCancel);
    ASSERT_TRUE(shownUntilDry());
    keys({alt(kbD), alt(kbN)});
    EXPECT_EQ(MessageBoxDontShowAgain(text, mfConfirmation | mfYesNoCancel, "SkipOverwrite", cmYes), cmNo);
    EXPECT_STREQ(GetEditorVariable("SkipOverwrite", ""), "1");

    // Now the given answer comes back without a box.
    EXPECT_EQ(MessageBoxDontShowAgain(text, mfConfirmation | mfYesNoCancel, "SkipOverwrite", cmYes), cmYes);
    EXPECT_FALSE(shownUntilDry());
}

TEST_F(DontShowAgainTest, TheBoxOffersItsCheckBoxOverTheButtons)
{
    EXPECT_EQ(MessageBoxDontShowAgain("Read the notes.", mfInformation | mfOKButton, "NotesShown", cmOK), cmCancel);
    ASSERT_EQ(app->dryScreens.size(), 1u);
    const std::string &box = app->dryScreens[0];
    const size_t text = box.find("Read the notes.");
    const size_t check = box.find("[ ] Don't show this message again");
    const size_t ok = box.find("OK");
    ASSERT_NE(text, std::string::npos);
    ASSERT_NE(check, std::string::npos);
    EXPECT_LT(text, check);
    EXPECT_LT(check, ok);
    EXPECT_STREQ(GetEditorVariable("NotesShown", "unset"), "unset") << "Esc with the box unchecked";
}

TEST_F(DontShowAgainTest, TheBitFormSkipsWhileAnyOfItsBitsIsSet)
{
    StoreEditorVariableInt("Quiet", 0x1);
    EXPECT_EQ(MessageBoxDontShowAgain("Two", mfWarning | mfOKButton, "Quiet", 0x6, cmOK), cmCancel);
    EXPECT_TRUE(shownUntilDry()) << "no bit of 0x6 was set";

    keys({alt(kbD), alt(kbK)});
    EXPECT_EQ(MessageBoxDontShowAgain("Two", mfWarning | mfOKButton, "Quiet", 0x6, cmYes), cmOK);
    EXPECT_EQ(GetEditorVariableInt("Quiet", 0), 0x7);

    EXPECT_EQ(MessageBoxDontShowAgain("Four", mfWarning | mfOKButton, "Quiet", 0x4, cmYes), cmYes);
    EXPECT_FALSE(shownUntilDry());
}

}  // namespace
