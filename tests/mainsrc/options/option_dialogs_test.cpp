// The option dialogs for a host: data records, the nested syntax-highlighting choice,
// the collision choice and the messages that show a path.
#include "mainsrc/options/editor_option_dialogs.h"

#include <cstring>

#include "dialogs/sos_collections.h"
#include "dialogs/stringable_list.h"
#include "mainsrc/options/editor_global_options.h"
#include "mainsrc/options/local_options_record.h"
#include "tests/mainsrc/support/option_dialogs_support.h"
#include "tests/tvision/test_app.h"
#include "tvision/input_line.h"
#include "tvision/keys.h"
#include "tvision/label.h"
#include "tvision/msg_box.h"

namespace {

using tvtest::AppTest;

using OptionDialogsTest = DialogTest;

// Text fields are padded with leading spaces as fillGlobalOptions writes them (" 1", "  8"), so
// each input line's text can be matched exactly.
GlobalOptionsRecord sampleOptions()
{
    GlobalOptionsRecord record{};
    record.options = 0x100801;
    std::strcpy(record.tabSize, " 8");
    std::strcpy(record.indentSize, " 4");
    std::strcpy(record.wrapColumn, " 72");
    std::strcpy(record.columnMarkers, "10 20 80");
    return record;
}

// The text of the input line that the label with this text (hot-key marks
// included) points at.
std::string lineOfLabel(TGroup *dialog, const char *labelText)
{
    // Label texts are compared whole, hot-key marks included; the sentinel string makes a failed
    // lookup show in the comparison.
    for (TLabel *label : viewsOf<TLabel>(dialog))
        if (label->text && std::strcmp(label->text, labelText) == 0)
            if (auto *line = dynamic_cast<TInputLine *>(label->link))
                return line->data;
    return "<no such line>";
}

TEST_F(OptionDialogsTest, OptionDialogsShowEachSizeBesideItsOwnLabel)
{
    for (bool local : {true, false}) {
        LocalOptionsRecord syntax{};
        dialog = local ? BuildLocalOptionsDialog(&syntax) : BuildGlobalOptionsDialog();
        GlobalOptionsRecord record = sampleOptions();
        // Both dialogs' data ends with columnMarkers, so setData and getData move only that
        // leading part of the record, in field order.
        EXPECT_EQ(dialog->dataSize(), offsetof(GlobalOptionsRecord, columnMarkers) + sizeof record.columnMarkers);
        dialog->setData(&record);
        EXPECT_EQ(lineOfLabel(dialog, "Wrap co~l~umn"), " 72");
        EXPECT_EQ(lineOfLabel(dialog, "Indent si~z~e"), " 4");
        EXPECT_EQ(lineOfLabel(dialog, "~T~ab size"), " 8");
        EXPECT_EQ(lineOfLabel(dialog, "Column markers"), "10 20 80");
        GlobalOptionsRecord back{};
        dialog->getData(&back);
        // Only dataSize bytes are compared; local in the message names which dialog failed.
        EXPECT_EQ(std::memcmp(&back, &record, dialog->dataSize()), 0) << local;
        TObject::destroy(dialog);
        dialog = nullptr;
    }
}

TEST_F(OptionDialogsTest, OptionDialogsHaveTheirButtonsAndHelp)
{
    LocalOptionsRecord syntax{};
    dialog = BuildLocalOptionsDialog(&syntax);
    // Titles keep their ~ hot-key marks.
    EXPECT_EQ(buttonTitles(dialog), (std::vector<std::string>{"O~K~", "Cancel", "Syntax ~H~L Options"}));
    EXPECT_EQ(dialog->helpCtx, hcLocalOptions);
    TObject::destroy(dialog);
    dialog = BuildGlobalOptionsDialog();
    EXPECT_EQ(buttonTitles(dialog), (std::vector<std::string>{"T~o~ all", "O~K~", "Cancel"}));
    EXPECT_EQ(dialog->helpCtx, hcGlobalOptions);
    // Alt+O presses "T~o~ all", which ends the global dialog with cmYes.
    screen->pushKey(tvtest::alt(kbO));
    EXPECT_EQ(app->deskTop->execView(dialog), cmYes);
}

// Holds three language names by address in the collection and builds the local options dialog on a
// record that points at it, with kind 0 and position 1.
class SyntaxHighlightingChoiceTest : public OptionDialogsTest {
protected:
    void SetUp() override
    {
        OptionDialogsTest::SetUp();
        for (const char *name : names)
            languages.insert(sosItem(reinterpret_cast<intptr_t>(name)));
        record.highlightKind = 0;
        record.languages = &languages;
        record.syntaxPosition = 1;
        dialog = BuildLocalOptionsDialog(&record);
    }
    // Positions are indexes into this order: 1 is C/C++, 2 is Python.
    static constexpr const char *names[] = {"Assembler", "C/C++", "Python"};
    TNoCaseSOSStringCollection languages{4, 4, nullptr};
    LocalOptionsRecord record{};
};

// Enter keeps the choice, so kind 0 becomes 1 and position 1 becomes 2; the second run ends with
// Esc, so its Down is dropped. Both runs return 0.
TEST_F(SyntaxHighlightingChoiceTest, ChoiceIsWrittenBackUnlessCancelled)
{
    screen->pushKey(kbDown); // the kind: C++ style
    screen->pushKey(kbTab);  // the list
    screen->pushKey(kbDown); // Python
    screen->pushKey(kbEnter);
    EXPECT_EQ(SyntaxHighlightingDialog(), 0);
    EXPECT_EQ(record.highlightKind, 1u);
    EXPECT_EQ(record.syntaxPosition, 2u);
    EXPECT_EQ(record.languages, &languages);

    screen->pushKey(kbDown);
    screen->pushKey(kbEsc);
    EXPECT_EQ(SyntaxHighlightingDialog(), 0);
    EXPECT_EQ(record.highlightKind, 1u);
    EXPECT_EQ(record.syntaxPosition, 2u);
    EXPECT_EQ(languages.getCount(), 3); // the list box left the names alone
}

TEST_F(SyntaxHighlightingChoiceTest, SyntaxButtonOfTheLocalOptionsRunsTheChoice)
{
    // Alt+H opens the choice from inside the options dialog; two Downs take the kind from 0 to 2,
    // which Enter writes to the record even though Esc then cancels the options.
    screen->pushKey(tvtest::alt(kbH));
    screen->pushKey(kbDown);
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter); // ends the choice
    screen->pushKey(kbEsc);   // ends the options
    EXPECT_EQ(app->deskTop->execView(dialog), cmCancel);
    EXPECT_EQ(record.highlightKind, 2u);
}

TEST_F(OptionDialogsTest, ListAndTextDialogsCarryTheirRecords)
{
    dialog = BuildExportOptionsDialog();
    ExportOptionsRecord exportRecord{0x15, 1}, exportBack{};
    EXPECT_EQ(dialog->dataSize(), sizeof exportRecord);
    dialog->setData(&exportRecord);
    dialog->getData(&exportBack);
    EXPECT_EQ(exportBack.options, 0x15u);
    EXPECT_EQ(exportBack.colors, 1u);
    TObject::destroy(dialog);

    dialog = BuildPseudoMacrosDialog();
    EXPECT_EQ(dialog->dataSize(), sizeof(TStringableListBoxRec));
    auto lists = viewsOf<TStringableListBox>(dialog);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->size.x + 1, 40); // the scroll bar takes the last column
    TObject::destroy(dialog);

    // The arbitrary-indent dialog's data is as long as the size given, 33 bytes here; typed text
    // and Enter end it with cmOK.
    dialog = BuildArbitraryIndentDialog(33);
    EXPECT_EQ(dialog->dataSize(), 33);
    char text[33] = "";
    screen->pushText("\t  ");
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->deskTop->execView(dialog), cmOK);
    dialog->getData(text);
    EXPECT_EQ(dialog->helpCtx, hcArbitraryIndent);
}

TEST_F(OptionDialogsTest, CollisionChoiceOffersDifferencesOnlyWhenAsked)
{
    // Without differences there are only two buttons; with them, four of one width, the third and
    // fourth ending the dialog with cmYes and cmNo.
    dialog = BuildSolveCollisionDialog(false);
    EXPECT_EQ(buttonTitles(dialog), (std::vector<std::string>{"~L~oad file from disk (discard changes)",
                                                             "~A~bort operation"}));
    TObject::destroy(dialog);
    dialog = BuildSolveCollisionDialog(true);
    auto buttons = viewsOf<TButton>(dialog);
    ASSERT_EQ(buttons.size(), 4u);
    for (TButton *button : buttons)
        EXPECT_EQ(button->size.x, buttons[0]->size.x);
    EXPECT_EQ(buttons[2]->command, cmYes);
    EXPECT_EQ(buttons[3]->command, cmNo);
    // Enter presses the default button, which ends the dialog with cmOK.
    screen->pushKey(kbEnter);
    EXPECT_EQ(app->deskTop->execView(dialog), cmOK);
}

TEST(ShortenedPath, LongPathsKeepTheirLastNinetyCharacters)
{
    // Paths of up to 90 bytes come back as they are; longer ones keep their last 90 bytes behind
    // "~": 91 bytes "b" plus 90 'a' give "~" plus the 90 'a'.
    std::string ninety(90, 'a');
    std::string ninetyOne = "b" + ninety;
    EXPECT_EQ(ShortenedPath(ninety.c_str()), ninety);
    EXPECT_EQ(ShortenedPath(ninetyOne.c_str()), "~" + ninety);
    EXPECT_EQ(ShortenedPath(""), "");
}

// The cut never falls inside a character: one it would split is left out whole.
TEST(ShortenedPath, TheCutFallsBetweenCharacters)
{
    // name is 89 bytes, so with three bytes before it the cut falls 90 bytes from the end, on the
    // first or second byte of the two-byte "ï".
    const std::string name = "/" + std::string(86, 'a') + ".c";   // 89 bytes
    const std::string i = "\xC3\xAF";                               // "ï"
    struct Case {
        std::string path, shown;
    };
    // Worked cuts: "ï"+name is 91 bytes, the cut lands inside "ï", which is dropped; "x"+"ï"+name
    // is 92, again inside; with "y" after "ï" the cut lands on "y"; with "xy" first it lands on
    // the start of "ï", which is kept.
    const Case cases[] = {
        {i + name, "~" + name},                          // the cut splits the "ï"
        {"x" + i + name, "~" + name},
        {i + "y" + name, "~y" + name},
        {"xy" + i + name.substr(1), "~" + i + name.substr(1)},   // the cut falls before it
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShortenedPath(c.path.c_str()), c.shown) << c.path;
}

TEST_F(OptionDialogsTest, PathMessagesNeverReadFormatDirectivesOfThePath)
{
    // The message runs dry and is escaped by the test application.
    EXPECT_EQ(MessageBoxWithPath(mfError | mfOKButton, "100%% of %s %d", "/tmp/%s%n%d"), cmCancel);
    ASSERT_FALSE(app->dryScreens.empty());
    // Only the first %s takes the path: "%%" prints one "%", the path's own directives show as
    // text, and the format's trailing "%d" is left as text too.
    EXPECT_NE(app->dryScreens.back().find("100% of /tmp/%s%n%d %d"), std::string::npos);
    ShowDataSavedMessage("/home/u/deflopts.txt");
    EXPECT_NE(app->dryScreens.back().find("Data saved to file:"), std::string::npos); // the box wraps the path
    EXPECT_NE(app->dryScreens.back().find("/home/u/deflopts.txt"), std::string::npos);
}

} // namespace
