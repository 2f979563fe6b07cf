// Editing the default options of a language in dialogs and writing them back, on
// the in-memory screen with the files in a temporary directory.
#include "mainsrc/options/default_option_editor.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/option_dialogs_support.h"
#include "tests/mainsrc/support/shl_test_languages.h"
#include "tests/tvision/test_app.h"
#include "tvision/keys.h"

namespace {

using tvtest::AppTest;

// Passes one less than the buffer size, leaving room for the terminating zero.
std::vector<std::string> settingTexts(TSetting &settings)
{
    std::vector<std::string> texts;
    char text[300];
    for (uint32_t i = 0; i < settings.getCount(); ++i) {
        settings.getText(text, i, int(sizeof text) - 1);
        texts.push_back(text);
    }
    return texts;
}

// Sets three options and one marker list, so the record lists as four lines.
DefaultOptions sampleRecord()
{
    DefaultOptions record;
    record.setMask = 0x2;                    // AutoIndent
    record.keepMask = ~std::uint32_t(0x2000); // SeeTabs off
    record.tabSize = 4;
    record.columnMarkers = {10, 20};
    return record;
}

bool sameRecord(const DefaultOptions &a, const DefaultOptions &b)
{
    return a.setMask == b.setMask && a.keepMask == b.keepMask && a.tabSize == b.tabSize &&
           a.indentSize == b.indentSize && a.wrapColumn == b.wrapColumn && a.columnMarkers == b.columnMarkers;
}

TEST(Settings, ListTheRecordByNameAndRebuildIt)
{
    TSetting settings(sampleRecord());
    // Lines are listed in name order, each with + or - for on or off and =value for a value.
    EXPECT_EQ(settingTexts(settings), (std::vector<std::string>{"+AutoIndent", "+ColMarkersArray=\"10 20\"",
                                                                 "-SeeTabs", "+TabSize=4"}));
    EXPECT_TRUE(sameRecord(settings.toRecord(), sampleRecord()));
    // The name lookup ignores case, and an option not in the record gives -1.
    EXPECT_EQ(settings.indexOf("seetabs"), 2);
    EXPECT_EQ(settings.indexOf("WrapCol"), -1);

    char cut[4];
    // A limit of 3 cuts the line to its first three characters.
    settings.getText(cut, 1, 3);
    EXPECT_STREQ(cut, "+Co");
}

TEST(Settings, AddOffersOnlyOptionsNotYetSet)
{
    TSetting settings(sampleRecord());
    auto offered = [&](const char *name) {
        for (const char *available : AvailableOptionNames(settings))
            if (std::strcmp(available, name) == 0)
                return true;
        return false;
    };
    EXPECT_FALSE(offered("AutoIndent"));
    EXPECT_TRUE(offered("WrapCol"));
    // 22 names in all, less the four options the sample record sets.
    EXPECT_EQ(AvailableOptionNames(settings).size(), 22u - 4u);
    settings.remove(settings.indexOf("AutoIndent"));
    EXPECT_TRUE(offered("AutoIndent"));
}

class DefaultOptionEditorTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_NE(getcwd(oldDirectory, sizeof oldDirectory), nullptr);
        // The data files are looked up in the working directory, so the test moves into the
        // temporary one and restores the old one in TearDown.
        ASSERT_EQ(chdir(dir.path().c_str()), 0); // where the data-file lookup finds deflopts.txt
        path = dir.write("deflopts.txt", original);
        // Languages load in the order Pascal, Cs, Tcl, so syntaxDefinitions[1] is Cs and [0] is
        // Pascal.
        ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Pascal\nEnd\nName=Cs\nEnd\nName=Tcl\nEnd\n", "", languages.list),
                  shlLoaded);
    }
    void TearDown() override
    {
        // Cleared before the fixture's language list is destroyed, so the global does not point
        // into freed memory for the next test.
        syntaxLanguages = nullptr;
        EXPECT_EQ(chdir(oldDirectory), 0);
        AppTest::TearDown();
    }
    // The language dialog lists Cs, Pascal, Tcl; it ends when its keys run out.
    void run(std::initializer_list<ushort> keys)
    {
        for (ushort k : keys)
            screen->pushKey(k);
        // Runs modally, feeding the pushed keys, and returns when they run out.
        DefaultOptionsDialog(path.c_str(), 0x2222);
    }

    const std::string original = ".Pascal\n+AutoIndent\n\n.Cs\n-SeeTabs\n+TabSize=3\n\n.Tcl\n+WrapLine\n\n";
    pelix::test::TempDir dir;
    std::string path;
    TestLanguageList languages;
    char oldDirectory[4096];
};

TEST_F(DefaultOptionEditorTest, AddedOptionIsWrittenFirstAndTheOtherSectionsKeepTheirOrder)
{
    // Cs: Edit; Add, the first option offered (AutoIndent), OK, Enable; OK.
    run({kbEnter, kbInsert, kbEnter, kbEnter, kbEnter});
    // Cs is first in the dialog's list, so the first Enter edits it; the rewritten Cs section
    // moves to the front while Pascal and Tcl keep their order, and the old file becomes the
    // backup.
    EXPECT_EQ(readFile(path), ".Cs\n+AutoIndent\n-SeeTabs\n+TabSize=3\n\n.Pascal\n+AutoIndent\n\n.Tcl\n+WrapLine\n\n");
    EXPECT_EQ(readFile(dir.path() + "/deflopts.bkp"), original);
    ASSERT_FALSE(app->dryScreens.empty());
    EXPECT_NE(app->dryScreens.front().find("Data saved to file:"), std::string::npos);

    // The record changed with the file, and reading the file again gives it back.
    DefaultOptions edited = syntaxDefinitions[1].defaultOptions;
    EXPECT_EQ(edited.setMask, 0x2u);
    // Reloading the written file must reproduce the edited record, and Pascal's AutoIndent (0x2)
    // must survive the rewrite.
    LoadDefaultOptions(syntaxDefinitions.data(), syntaxDefinitionCount(), path.c_str());
    EXPECT_TRUE(sameRecord(syntaxDefinitions[1].defaultOptions, edited));
    EXPECT_EQ(syntaxDefinitions[0].defaultOptions.setMask, 0x2u);
}

TEST_F(DefaultOptionEditorTest, NoSHLEditsTheSectionOfFilesWithoutLanguage)
{
    // No SHL; Add, the second option offered (ColMarkersArray), "5 9"; OK.
    screen->pushKey(tvtest::alt(kbN));
    screen->pushKey(kbInsert);
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter);
    screen->pushText("5 9");
    screen->pushKey(kbEnter);
    screen->pushKey(kbEnter);
    DefaultOptionsDialog(path.c_str(), 0);
    EXPECT_EQ(readFile(path), ".None\n+ColMarkersArray=\"5 9\"\n\n" + original);
    EXPECT_EQ(noneDefaultOptions().columnMarkers, (std::vector<int>{5, 9}));
    // These options outlive the test, so they are reset for the tests that follow.
    noneDefaultOptions() = DefaultOptions();
}

TEST_F(DefaultOptionEditorTest, CancelOrCloseWithoutChangesWritesNothing)
{
    const DefaultOptions before = syntaxDefinitions[1].defaultOptions;
    // Edit, OK without a change.
    run({kbEnter, kbEnter});
    // Edit, Delete, Esc asks: Esc (not Yes) keeps the dialog; Esc again, Yes discards.
    run({kbEnter, kbDelete, kbEsc, kbEsc, kbEsc, tvtest::alt(kbY)});
    // Neither run may touch the file: no rewrite, no backup and an unchanged Cs record.
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(readFile(dir.path() + "/deflopts.bkp"), "<missing>");
    EXPECT_TRUE(sameRecord(syntaxDefinitions[1].defaultOptions, before));
}

TEST_F(DefaultOptionEditorTest, IntegerValuesOutsideTheFileRangeAreRefused)
{
    // Add, IndentSize (eighth offered after -SeeTabs and +TabSize are set), 0.
    std::vector<ushort> keys = {kbEnter, kbInsert};
    auto names = AvailableOptionNames(TSetting(syntaxDefinitions[1].defaultOptions));
    // Sorts the names the same way as the dialog, ignoring case, so the count of Down presses
    // lands on IndentSize.
    std::sort(names.begin(), names.end(), [](const char *a, const char *b) { return strcasecmp(a, b) < 0; });
    int indentSize = int(std::find_if(names.begin(), names.end(),
                                      [](const char *n) { return std::strcmp(n, "IndentSize") == 0; }) -
                         names.begin());
    for (int i = 0; i < indentSize; ++i)
        keys.push_back(kbDown);
    keys.push_back(kbEnter);
    for (ushort k : keys)
        screen->pushKey(k);
    screen->pushText("0");
    screen->pushKey(kbEnter);
    DefaultOptionsDialog(path.c_str(), 0);
    EXPECT_EQ(readFile(path), original);
    bool refused = false;
    for (const std::string &s : app->dryScreens)
        refused = refused || s.find("65535") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST_F(DefaultOptionEditorTest, NothingHappensWithoutALanguageList)
{
    syntaxLanguages = nullptr;
    DefaultOptionsDialog(path.c_str(), 0);
    // With no language list the dialog returns before drawing anything.
    EXPECT_TRUE(app->dryScreens.empty());
}

} // namespace
