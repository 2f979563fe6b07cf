/*
 * Tests for the user words file, whose ".Name" lines start sections and whose "+word" lines list
 * words. LoadUserWords reads the section matching a definition into its userWords list and lookup
 * table. The fixture loads three definitions and saves and restores the global userWordsFileName,
 * and use() writes a file and points that global at it, so a test must call use() or set the name
 * before loading.
 */
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/keyword_table.h"
#include "mainsrc/syntax/user_words.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/shl_test_languages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class UserWordsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Pascal\nEnd\nName=Cs\nCase=1\nEnd\nName=None here\nEnd\n", "",
                                                languages.list),
                  shlLoaded);
        saved = userWordsFileName;
    }
    void TearDown() override { userWordsFileName = saved; }

    void use(const std::string &contents)
    {
        path = dir.write("userword.txt", contents);
        userWordsFileName = path.c_str();
    }

    TestLanguageList languages;
    pelix::test::TempDir dir;
    std::string path;
    const char *saved;
};

// Words before any section and in other sections are ignored, and so are the later "pascal"
// section and lines not starting with '+'. The section name matches without case. "+" gives an
// empty word, " word" keeps its blank, and duplicates are dropped. Sorting by byte gives "", "
// word", "Word", "word", and lookups ignore case because Pascal has no Case=1.
TEST_F(UserWordsFile, SectionWordsSortedAndDeduplicated)
{
    use("+outside\n.other\n+no\n.PASCAL\n+ word\n+\n+word\n+word\n+Word\nnot a word\n.next\n+after\n.pascal\n+second\n");
    SyntaxDefinition &pascal = syntaxDefinitions[0];
    LoadUserWords(pascal, 0);
    EXPECT_TRUE(pascal.flagsA & shlUserWordsLoaded);
    ASSERT_TRUE(pascal.userWords);
    EXPECT_EQ(*pascal.userWords, (std::vector<std::string>{"", " word", "Word", "word"}));
    EXPECT_NE(findKeyword("word", 4, false, pascal.userWordTable), 0);
    EXPECT_NE(findKeyword("WORD", 4, false, pascal.userWordTable), 0);
}

TEST_F(UserWordsFile, CaseSensitiveDefinitionKeepsSpelling)
{
    use(".cs\n+Main\n");
    SyntaxDefinition &cs = syntaxDefinitions[1];
    LoadUserWords(cs, 1);
    ASSERT_TRUE(cs.userWords);
    EXPECT_NE(findKeyword("Main", 4, true, cs.userWordTable), 0);
    EXPECT_EQ(findKeyword("main", 4, true, cs.userWordTable), 0);
}

TEST_F(UserWordsFile, MissingSectionOrFileGivesNoList)
{
    // A trailing blank after the section name prevents a match. A missing file still sets
    // shlUserWordsLoaded, but no list is created.
    use(".Pascal \n+blank after the name\n");
    LoadUserWords(syntaxDefinitions[0], 0);
    EXPECT_FALSE(syntaxDefinitions[0].userWords);
    userWordsFileName = "/nonexistent/userword.txt";
    LoadUserWords(syntaxDefinitions[2], 2);
    EXPECT_TRUE(syntaxDefinitions[2].flagsA & shlUserWordsLoaded);
    EXPECT_FALSE(syntaxDefinitions[2].userWords);
}

// Sorting puts the 300-byte word of 'w' after "short".
TEST_F(UserWordsFile, AWordLongerThanTheEditorTakesIsReadWhole)
{
    std::string word(300, 'w');
    use(".Pascal\n+" + word + "\n+short\n");
    LoadUserWords(syntaxDefinitions[0], 0);
    ASSERT_TRUE(syntaxDefinitions[0].userWords);
    EXPECT_EQ(*syntaxDefinitions[0].userWords, (std::vector<std::string>{"short", word}));
    EXPECT_GT(findKeyword(word.c_str(), int(word.size()), syntaxDefinitions[0].userWordTable), 0);
}

TEST_F(UserWordsFile, WriteUserWordsWritesASectionReadBackTheSame)
{
    std::string out = dir.path() + "/written.txt";
    std::FILE *file = std::fopen(out.c_str(), "w");
    ASSERT_NE(file, nullptr);
    WriteUserWords("Pascal", {"alpha", "beta"}, file);
    std::fclose(file);
    userWordsFileName = out.c_str();
    LoadUserWords(syntaxDefinitions[0], 0);
    ASSERT_TRUE(syntaxDefinitions[0].userWords);
    EXPECT_EQ(*syntaxDefinitions[0].userWords, (std::vector<std::string>{"alpha", "beta"}));
}

// Loading from a fifo must return without blocking and must create no list.
TEST_F(UserWordsFile, AFifoIsNoFile)
{
    pelix::test::Fifo fifo(dir.path() + "/userword.txt");
    userWordsFileName = fifo.path().c_str();
    EXPECT_TRUE(fifo.returnsPromptly([] { LoadUserWords(syntaxDefinitions[0], 0); }));
    EXPECT_FALSE(syntaxDefinitions[0].userWords.has_value());
}

} // namespace
