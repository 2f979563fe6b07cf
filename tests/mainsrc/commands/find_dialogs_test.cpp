// The search dialogs for a host: layout, data records and the nested
// regular-expression options, on the in-memory screen.
#include "mainsrc/commands/find_dialogs.h"

#include <cstring>

#include "tests/mainsrc/support/option_dialogs_support.h"
#include "tests/tvision/test_app.h"
#include "tvision/history.h"
#include "tvision/input_line.h"
#include "tvision/keys.h"

namespace {

using tvtest::AppTest;

using FindDialogsTest = DialogTest;

// The expected width fits the test name on an 80-column desktop: 80 / 2 + 2 = 42.
TEST_F(FindDialogsTest, FindLineIsHalfTheDesktopPlusTwoBesideItsHistory)
{
    FindDialogRecord record{};
    dialog = BuildFindDialog(&record);
    auto lines = viewsOf<TInputLine>(dialog);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->size.x, 42);
    auto histories = viewsOf<THistory>(dialog);
    ASSERT_EQ(histories.size(), 1u);
    // The history icon sits right after the input line: its x is the line's x plus the line's
    // width.
    EXPECT_EQ(histories[0]->origin.x, lines[0]->origin.x + 42);
    EXPECT_EQ(buttonTitles(dialog), (std::vector<std::string>{"O~K~", "Cancel", "RegEx ~O~ps"}));
    EXPECT_EQ(dialog->helpCtx, hcFindDialog);
    EXPECT_EQ(dialog->options & ofCentered, ofCentered);
}

TEST_F(FindDialogsTest, FindAndReplaceRecordsGoInAndComeBackWhole)
{
    FindDialogRecord find{};
    std::strcpy(find.text, "needle");
    // Nonzero values in every field, so a field dropped or shifted in the transfer shows up in the
    // byte comparison.
    find.options = 0x25;
    find.scope = 1;
    find.origin = 1;
    dialog = BuildFindDialog(&find);
    // dataSize stops where regEx begins, so setData and getData never move the nested
    // regular-expression options; the memcmp compares only that prefix.
    EXPECT_EQ(dialog->dataSize(), offsetof(FindDialogRecord, regEx));
    dialog->setData(&find);
    FindDialogRecord back{};
    dialog->getData(&back);
    EXPECT_EQ(std::memcmp(&back, &find, offsetof(FindDialogRecord, regEx)), 0);
    TObject::destroy(dialog);

    ReplaceDialogRecord replace{};
    std::strcpy(replace.text, "old");
    std::strcpy(replace.newText, "new");
    replace.options = searchPromptOnReplace | searchReplaceAll | 1;
    replace.scope = 0;
    replace.origin = 1;
    dialog = BuildReplaceDialog(&replace);
    EXPECT_EQ(dialog->dataSize(), offsetof(ReplaceDialogRecord, regEx));
    dialog->setData(&replace);
    ReplaceDialogRecord replaceBack{};
    dialog->getData(&replaceBack);
    EXPECT_EQ(std::memcmp(&replaceBack, &replace, offsetof(ReplaceDialogRecord, regEx)), 0);
    auto lines = viewsOf<TInputLine>(dialog);
    ASSERT_EQ(lines.size(), 2u);
    // Both input lines are (80 - 12) / 2 = 34 columns wide and stand side by side, the old text on
    // the left.
    EXPECT_EQ(lines[0]->size.x, (80 - 12) / 2);
    EXPECT_EQ(lines[1]->size.x, (80 - 12) / 2);
    EXPECT_LT(lines[0]->origin.x, lines[1]->origin.x);
    EXPECT_EQ(buttonTitles(dialog),
              (std::vector<std::string>{"O~K~", "Replace ~A~ll", "Cancel", "RegEx ~O~ps"}));
}

TEST_F(FindDialogsTest, RegExOpsButtonEditsTheRecordOfTheDialogBuiltLast)
{
    FindDialogRecord find{};
    ReplaceDialogRecord replace{};
    dialog = BuildFindDialog(&find);
    // The Find dialog is built and destroyed first, so the button in the Replace dialog must act
    // on the record given last.
    TObject::destroy(dialog);
    dialog = BuildReplaceDialog(&replace);
    dialog->setData(&replace);
    // Inside the running Replace dialog: the button, then in the nested dialog the
    // style goes one down and OK ends it; Esc ends Replace.
    screen->pushKey(tvtest::alt(kbO));
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter);
    screen->pushKey(kbEsc);
    // Replace ends with Esc, yet the style chosen in the nested dialog is already in
    // replace.regEx, so the nested dialog writes the record directly and not through Replace's
    // getData; find.regEx stays 0.
    EXPECT_EQ(app->deskTop->execView(dialog), cmCancel);
    EXPECT_EQ(replace.regEx.style, 1u);
    EXPECT_EQ(find.regEx.style, 0u);

    replace.regEx = {2, 1, 1};
    screen->pushKey(kbEsc);
    // Called directly, the options dialog still acts on the Replace record; Esc leaves every field
    // as it was.
    EXPECT_EQ(RunRegExOptionsDialog(), cmCancel);
    EXPECT_EQ(replace.regEx.style, 2u); // cancelled: untouched
    EXPECT_EQ(replace.regEx.optimize, 1u);
}

TEST_F(FindDialogsTest, GotoLineTakesTheLineAsText)
{
    dialog = BuildGotoLineDialog();
    // The dialog's data is a text buffer of gotoLineTextSize bytes, not a number.
    EXPECT_EQ(dialog->dataSize(), gotoLineTextSize);
    char line[gotoLineTextSize] = "";
    screen->pushText("1234");
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->deskTop->execView(dialog), cmOK);
    dialog->getData(line);
    EXPECT_STREQ(line, "1234");
    EXPECT_EQ(dialog->helpCtx, hcGotoLine);
}

TEST_F(FindDialogsTest, SearchHitPromptKeepsClearOfTheHitRow)
{
    dialog = BuildSearchHitDialog({80, 25}, {0, 0});
    const int height = dialog->size.y;
    // Example: a prompt 7 rows high would be centred at (25 - 7) / 2 = 9.
    const int centredY = (25 - height) / 2;
    EXPECT_EQ(dialog->origin.x, (80 - dialog->size.x) / 2);
    EXPECT_EQ(dialog->origin.y, centredY);
    EXPECT_EQ(buttonTitles(dialog), (std::vector<std::string>{"~Y~es", "~N~o", "~A~ll", "Cancel"}));
    TObject::destroy(dialog);
    dialog = nullptr;

    // The prompt starts one row below the hit when the hit falls from the centred top row to two
    // rows under the centred prompt; a hit above or further down leaves it centred.
    struct Case {
        int hitRow;
        int expectedY;
    } cases[] = {
        {centredY - 1, centredY},
        {centredY, centredY + 1},
        {centredY + height, centredY + height + 1},     // the row just under the prompt
        {centredY + height + 1, centredY + height + 2}, // and the one after
        {centredY + height + 2, centredY},
    };
    for (const Case &c : cases) {
        // The hit column, 10, has no effect on the row checked here.
        dialog = BuildSearchHitDialog({80, 25}, {10, c.hitRow});
        EXPECT_EQ(dialog->origin.y, c.expectedY) << "hit row " << c.hitRow;
        TObject::destroy(dialog);
        dialog = nullptr;
    }
}

} // namespace
