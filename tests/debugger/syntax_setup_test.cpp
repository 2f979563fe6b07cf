/*
 * Tests SetupSyntaxHighlighting, which fills the global syntaxLanguages collection from a
 * syntaxhl.shl file, or from the built-in C/C++ and Pascal definitions when no usable file is
 * found, and sets up the reserved-word tables. The fixture runs each test in an empty temporary
 * directory with DJDIR unset and restores both afterwards. The tests cover an absent file, a file
 * of comments only, a valid file, a directory in the file's place and FIFOs where the syntax or
 * default-options file belongs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "debugger/syntax_setup.h"
#include "dialogs/sos_collections.h"
#include "mainsrc/syntax/builtin_keywords.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"

namespace {

// Runs the set-up inside an empty working directory with DJDIR unset, so that only
// the files a test writes there can be found.
class SyntaxSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        if (const char *djdir = std::getenv("DJDIR"))
            savedDjdir = djdir;
        // With DJDIR unset, no data file from an installed copy can be found in place of the
        // test's own.
        unsetenv("DJDIR");
    }
    void TearDown() override
    {
        std::filesystem::current_path(previousDirectory);
        // An empty saved value stands for "was unset", so DJDIR is only set again when it had
        // text.
        if (!savedDjdir.empty())
            setenv("DJDIR", savedDjdir.c_str(), 1);
    }

    std::vector<std::string> languageNames() const
    {
        std::vector<std::string> names;
        // Collects the name of each loaded language, in the collection's order.
        for (ccIndex i = 0; i < syntaxLanguages->getCount(); ++i)
            names.emplace_back(syntaxLanguages->itemAddress(syntaxLanguages->at(i)));
        return names;
    }

    pelix::test::TempDir dir;
    std::filesystem::path previousDirectory;
    std::string savedDjdir;
};

TEST_F(SyntaxSetup, WithoutAFileTheBuiltInLanguagesAreUsedAndNothingIsWritten)
{
    SetupSyntaxHighlighting();
    EXPECT_EQ(languageNames(), (std::vector<std::string>{"C/C++", "Pascal"}));
    // Slots 1 and 2 are found by name lookup, so they hold the right languages whatever order the
    // collection has.
    EXPECT_EQ(internalSyntaxIndex[1], syntaxIndexByName("C/C++"));
    EXPECT_EQ(internalSyntaxIndex[2], syntaxIndexByName("Pascal"));
    // The built-ins are used from memory and are not written out: the directory stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    ASSERT_NE(cReservedWords, nullptr);
    EXPECT_EQ(cReservedWords->getCount(), 128);
    EXPECT_EQ(pascalReservedWords->getCount(), 136);
}

TEST_F(SyntaxSetup, ReservedWordsAreFoundAsEachLanguageCompares)
{
    SetupSyntaxHighlighting();
    for (const char *word : {"end", "END", "End", "wordbool"})
        EXPECT_NE(findKeyword(word, int(std::strlen(word)), false, pascalKeywordTable), 0) << word;
    EXPECT_NE(findKeyword("bool", 4, true, cKeywordTable), 0);
    EXPECT_EQ(findKeyword("Bool", 4, true, cKeywordTable), 0);
    EXPECT_NE(findKeyword("__attribute__", 13, true, cKeywordTable), 0);
    EXPECT_EQ(findKeyword("main", 4, true, cKeywordTable), 0);
}

TEST_F(SyntaxSetup, AFileOfCommentsOnlyGivesTheBuiltInLanguages)
{
    // A file holding only comments defines no language, and the built-ins are used as if it were
    // absent.
    dir.write("syntaxhl.shl", "# nothing here\n#\n");
    SetupSyntaxHighlighting();
    EXPECT_EQ(languageNames(), (std::vector<std::string>{"C/C++", "Pascal"}));
}

TEST_F(SyntaxSetup, AValidFileIsUsedAsItStands)
{
    // A valid file replaces the built-ins instead of being added to them.
    dir.write("syntaxhl.shl", "Name=Shell\nFiles=sh\nEnd\n");
    SetupSyntaxHighlighting();
    EXPECT_EQ(languageNames(), (std::vector<std::string>{"Shell"}));
}

TEST_F(SyntaxSetup, ADirectoryNamedLikeTheFileGivesTheBuiltInLanguages)
{
    // A directory with the file's name cannot be read as the file, so the set-up falls back to the
    // built-ins.
    std::filesystem::create_directory(dir.path() + "/syntaxhl.shl");
    SetupSyntaxHighlighting();
    EXPECT_EQ(languageNames(), (std::vector<std::string>{"C/C++", "Pascal"}));
}

// A FIFO where the syntax or default-options file belongs is no file: the set-up
// neither waits for a writer nor fails.
TEST_F(SyntaxSetup, AFifoWhereADataFileBelongsIsPassedOver)
{
    for (const char *name : {"syntaxhl.shl", "deflopts.txt"}) {
        // In the second round a valid syntax file exists, so the set-up goes on to the
        // default-options file and meets the FIFO there.
        if (std::string(name) == "deflopts.txt")
            dir.write("syntaxhl.shl", "Name=Shell\nFiles=sh\nEnd\n");
        pelix::test::Fifo fifo(dir.path() + "/" + name);
        // Opening a FIFO for reading blocks until a writer appears, so returnsPromptly fails if
        // the set-up opens it like a file.
        EXPECT_TRUE(fifo.returnsPromptly([] { SetupSyntaxHighlighting(); })) << name;
        EXPECT_FALSE(languageNames().empty()) << name;
    }
}

} // namespace
