// Editing the user words of a language in dialogs and writing them back, on the
// in-memory screen with the files in a temporary directory.
#include "mainsrc/options/user_word_editor.h"


#include "mainsrc/syntax/keyword_table.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/user_words.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/option_dialogs_support.h"
#include "tests/mainsrc/support/shl_test_languages.h"
#include "tests/tvision/test_app.h"
#include "tvision/keys.h"

namespace {

using tvtest::AppTest;

TEST(WordList, SortedOnceEachAndCutToTheBuffer)
{
    TStrStringable words({"zeta", "alpha", "zeta"});
    EXPECT_EQ(words.words, (std::vector<std::string>{"alpha", "zeta"}));
    EXPECT_FALSE(words.insert(""));
    EXPECT_FALSE(words.insert("alpha"));
    EXPECT_TRUE(words.insert("mid"));
    char cut[3];
    words.getText(cut, 1, 2);
    EXPECT_STREQ(cut, "mi");
}

class UserWordEditorTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        savedName = userWordsFileName;
        // Loads Pascal, Cs and Tcl in that order, so syntaxDefinitions index 0 is Pascal and 1 is
        // Cs, while the sorted language dialog shows Cs first.
        ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Pascal\nEnd\nName=Cs\nCase=1\nEnd\nName=Tcl\nEnd\n", "",
                                                languages.list),
                  shlLoaded);
    }
    void TearDown() override
    {
        userWordsFileName = savedName;
        syntaxLanguages = nullptr;
        AppTest::TearDown();
    }
    void use(const std::string &name)
    {
        // The path is kept as a member so that the pointer stored in userWordsFileName stays valid
        // while the test runs.
        path = dir.path() + "/" + name;
        userWordsFileName = path.c_str();
    }
    // The language dialog lists Cs, Pascal, Tcl; it ends when its keys run out.
    void run(std::initializer_list<ushort> keys, const char *typed = nullptr)
    {
        // typeNow marks where in the key sequence the typed text is queued, so it lands in
        // whatever prompt is open at that point.
        for (ushort k : keys) {
            if (k == typeNow)
                screen->pushText(typed);
            else
                screen->pushKey(k);
        }
        // All keys are queued before the dialog starts, and the dialog reads them in order.
        UserWordsDialog(path.c_str(), 0x2223);
    }
    static constexpr ushort typeNow = 0xFFFF;
    pelix::test::TempDir dir;
    std::string path;
    TestLanguageList languages;
    const char *savedName;
};

TEST_F(UserWordEditorTest, AddedWordIsHighlightedAndTheOtherSectionsKeepTheirOrder)
{
    // Each section is a ".Name" line followed by "+word" lines.
    const std::string original = ".Cs\n+Main\n.Pascal\n+begin\n.Tcl\n+proc\n";
    dir.write("userword.txt", original);
    use("userword.txt");
    // Pascal: Edit; Add "end"; OK.
    run({kbDown, kbEnter, kbInsert, typeNow, kbEnter, kbEnter}, "end");
    // The edited section is written first, and the other sections follow in their old order.
    EXPECT_EQ(readFile(path), ".Pascal\n+begin\n+end\n.Cs\n+Main\n.Tcl\n+proc\n");
    // The old file is kept as userword.bkp before the new one is written.
    EXPECT_EQ(readFile(dir.path() + "/userword.bkp"), original);
    SyntaxDefinition &pascal = syntaxDefinitions[0];
    ASSERT_TRUE(pascal.userWords);
    EXPECT_EQ(*pascal.userWords, (std::vector<std::string>{"begin", "end"}));
    // The new word is in Pascal's keyword table, looked up with its length of 3.
    EXPECT_NE(findKeyword("end", 3, false, pascal.userWordTable), 0);
    ASSERT_FALSE(app->dryScreens.empty());
    EXPECT_NE(app->dryScreens.front().find("Data saved to file:"), std::string::npos);

    // Read again, the file gives the same words.
    pascal.userWords.reset();
    LoadUserWords(pascal, 0);
    EXPECT_EQ(*pascal.userWords, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(UserWordEditorTest, TheLongestWordTypedIsReadBackWhole)
{
    use("userword.txt");
    // A word of 100 characters is cut to userWordMaxLength by the time it is stored.
    const std::string typed(100, 'w');
    // Without a Down key, the first entry, Cs, is edited.
    run({kbEnter, typeNow, kbEnter, kbEnter}, typed.c_str());
    SyntaxDefinition &cs = syntaxDefinitions[1];
    ASSERT_TRUE(cs.userWords);
    ASSERT_EQ(cs.userWords->size(), 1u);
    const std::string word = cs.userWords->front();
    EXPECT_EQ(word.size(), size_t(userWordMaxLength));
    cs.userWords.reset();
    // Reloading Cs, at index 1, from the file gives the cut word unchanged.
    LoadUserWords(cs, 1);
    ASSERT_TRUE(cs.userWords);
    EXPECT_EQ(*cs.userWords, std::vector<std::string>{word});
}

TEST_F(UserWordEditorTest, EmptyListStartsWithAddAndANewFileGetsOnlyThatSection)
{
    use("userword.txt"); // not there yet
    // Cs: Edit; the Add prompt opens by itself: "Main"; OK.
    run({kbEnter, typeNow, kbEnter, kbEnter}, "Main");
    EXPECT_EQ(readFile(path), ".Cs\n+Main\n");
    // There was no earlier file, so nothing was backed up.
    EXPECT_EQ(readFile(dir.path() + "/userword.bkp"), "<missing>");
}

TEST_F(UserWordEditorTest, CancelDeleteThenCancelOrOkWithoutChangesWriteNothing)
{
    const std::string original = ".Cs\n+Main\n";
    dir.write("userword.txt", original);
    use("userword.txt");
    // Delete removes "Main" from the list, but Esc cancels the dialog, so nothing is written.
    run({kbEnter, kbDelete, kbEsc});  // changed, then cancelled
    run({kbEnter, kbEnter});          // OK without a change
    // Insert opens the word prompt, Esc closes it with no word, and Enter is OK on the unchanged
    // list.
    run({kbEnter, kbInsert, kbEsc, kbEnter}); // the word prompt cancelled: no change
    EXPECT_EQ(readFile(path), original);
    // None of the three runs wrote, so no backup exists.
    EXPECT_EQ(readFile(dir.path() + "/userword.bkp"), "<missing>");
    EXPECT_EQ(*syntaxDefinitions[1].userWords, (std::vector<std::string>{"Main"}));
}

TEST_F(UserWordEditorTest, AFailedWriteIsReportedAndKeepsTheFile)
{
    const std::string original = ".Cs\n+Main\n";
    dir.write("userword.txt", original);
    use("userword.txt");
    screen->pushKey(kbEnter);
    screen->pushKey(kbDelete);
    screen->pushKey(kbEnter);
    std::string nowhere = dir.path() + "/missing/userword.txt";
    // The dialog is handed a file in a directory that does not exist, so its write fails.
    UserWordsDialog(nowhere.c_str(), 0);
    // The file named by userWordsFileName is left as it was.
    EXPECT_EQ(readFile(path), original);
    ASSERT_FALSE(app->dryScreens.empty());
    EXPECT_NE(app->dryScreens.front().find("Could not write"), std::string::npos);
}

} // namespace
