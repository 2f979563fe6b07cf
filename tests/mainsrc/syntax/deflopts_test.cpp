/*
 * Tests how the default-options file fills the per-language records. A line starting with a dot
 * picks a record by its exact name, or the None record. Each following +Name or -Name line goes
 * through ParseOptionLine into that record's set and keep masks, sizes and column markers. The
 * fixture loads two definitions, C then Pascal, so record 0 is C and record 1 is Pascal. It clears
 * the None record before and after each test, because that record lives outside the definition
 * list. The tests also check that a load resets masks and tab size, reads long lines in pieces and
 * gathers its own refusal messages.
 */
#include "mainsrc/syntax/default_options.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/shl_test_languages.h"

#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <cstring>
#include <string>

namespace {

class DefaultOptionsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Definitions are stored in text order, which is what lets c() and pascal() use indexes 0
        // and 1; a failed load stops the test before any record is touched.
        ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=C\nEnd\nName=Pascal\nEnd\n", "", languages.list), shlLoaded);
        // The None record is shared state that outlives the fixture, so it is cleared here and
        // again in TearDown to keep tests independent.
        noneDefaultOptions() = DefaultOptions();
    }
    void TearDown() override { noneDefaultOptions() = DefaultOptions(); }

    void load(const std::string &contents)
    {
        // Each call rewrites the same file name, so a second load in one test reads only the new
        // contents.
        std::string path = dir.write("deflopts.txt", contents);
        LoadDefaultOptions(syntaxDefinitions.data(), syntaxDefinitionCount(), path.c_str());
    }
    DefaultOptions &c() { return syntaxDefinitions[0].defaultOptions; }
    DefaultOptions &pascal() { return syntaxDefinitions[1].defaultOptions; }

    TestLanguageList languages;
    pelix::test::TempDir dir;
};

TEST_F(DefaultOptionsFile, SectionsSelectRecords)
{
    // None ends with 0x4 | 0x1000 from its two sections, UseTabs and WrapLine. C ends with 0x2 set
    // and ~0x2 kept: the later + sets the bit without restoring the keep bit the - cleared. Pascal
    // is never named and stays untouched.
    load("+UseTabs\n"           // before any section: ignored
         ".None\n+UseTabs\n"
         ".c\n+SeeTabs\n"       // no definition named "c": ignored
         ".C \n+SeeTabs\n"      // the blank is part of the name
         ".C\n-AutoIndent\n+AutoIndent\n"
         ".NONE\n+WrapLine\n"); // a section may come back
    EXPECT_EQ(noneDefaultOptions().setMask, 0x4u | 0x1000u);
    EXPECT_EQ(c().setMask, 0x2u);
    EXPECT_EQ(c().keepMask, ~0x2u);
    EXPECT_EQ(pascal().setMask, 0u);
    EXPECT_EQ(pascal().keepMask, 0xFFFFFFFFu);
}

struct OptionLineCase {
    const char *line;
    std::uint32_t setMask, keepMask;
    std::uint16_t tabSize, indentSize, wrapColumn;
    std::vector<int> markers;
};

// Prints only the option line, so a failing case is told apart by its text.
void PrintTo(const OptionLineCase &c, std::ostream *os) { *os << c.line; }

class OptionLines : public ::testing::TestWithParam<OptionLineCase> {};

TEST_P(OptionLines, ApplyToARecord)
{
    const OptionLineCase &c = GetParam();
    DefaultOptions record;
    // The first character goes in as the sign and the rest as the option text, so "-TabSize=4"
    // still stores 4; for size options the sign makes no difference.
    ParseOptionLine(c.line + 1, record, c.line[0]);
    EXPECT_EQ(record.setMask, c.setMask);
    EXPECT_EQ(record.keepMask, c.keepMask);
    EXPECT_EQ(record.tabSize, c.tabSize);
    EXPECT_EQ(record.indentSize, c.indentSize);
    EXPECT_EQ(record.wrapColumn, c.wrapColumn);
    EXPECT_EQ(record.columnMarkers, c.markers);
}

// All keep bits set: no option was cleared.
constexpr std::uint32_t all = 0xFFFFFFFF;

// A tab size is taken only from 1 to 31; 65540 is refused rather than wrapped to 4. Blanks around
// the equals sign are allowed, and names match without case. A name with trailing letters,
// TabIndentsXYZ, still sets a flag, yet ShowMatchPairFly and ShowMatchPair get different bits.
// Column markers need closed double quotes and may be split by blanks or commas. They come out
// sorted and keep only values from 1 to 30000.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionLines,
    ::testing::Values(OptionLineCase{"+TabSize=0", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+TabSize=-3", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+TabSize = 4", 0, all, 4, 0, 0, {}},
                      OptionLineCase{"-TabSize=4", 0, all, 4, 0, 0, {}},
                      OptionLineCase{"+TabSize", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+TabSize=", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+TabSize=31", 0, all, 31, 0, 0, {}},
                      OptionLineCase{"+TabSize=32", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+TabSize=65540", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+tabsize=2", 0, all, 2, 0, 0, {}},
                      OptionLineCase{"+IndentSize=3", 0, all, 0, 3, 0, {}},
                      OptionLineCase{"+WrapColumn=72", 0, all, 0, 0, 72, {}},
                      OptionLineCase{"+WrapCol=99999", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+TabIndentsXYZ", 0x8000, all, 0, 0, 0, {}},
                      OptionLineCase{"+ShowMatchPairFly", 0x100, all, 0, 0, 0, {}},
                      OptionLineCase{"+ShowMatchPair", 0x80, all, 0, 0, 0, {}},
                      OptionLineCase{"-UseTabs", 0, ~0x4u, 0, 0, 0, {}},
                      OptionLineCase{"+Unknown", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+ColMarkersArray=\"16 8\"", 0, all, 0, 0, 0, {8, 16}},
                      OptionLineCase{"+ColMarkersArray= \"8,16,\"", 0, all, 0, 0, 0, {8, 16}},
                      OptionLineCase{"+ColMarkersArray=8 16", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+ColMarkersArray=\"8 16", 0, all, 0, 0, 0, {}},
                      OptionLineCase{"+ColMarkersArray=\"0 30000 30001 99999999999999 5\"", 0, all, 0, 0, 0,
                                     {5, 30000}}),
                         pelix::test::namedBy(&OptionLineCase::line));

TEST_F(DefaultOptionsFile, LongLinesAreReadInPieces)
{
    // 335 characters are one line; the rest of a 400-character line is another.
    std::string head = "+ColMarkersArray=\"7\"" + std::string(315, ' ');
    // head is 20 + 315 = 335 characters, the piece size, so rest is read as a line of its own and
    // its flag lands as 0x80000.
    std::string rest = "+ColumnMarkers" + std::string(51, ' ');
    ASSERT_EQ((head + rest).size(), 400u);
    load(".C\n" + head + rest + "\n");
    EXPECT_EQ(c().columnMarkers, std::vector<int>({7}));
    EXPECT_EQ(c().setMask, 0x80000u);

    // The opening quote and 320 blanks already fill 338 characters, so the first 335-character
    // piece ends inside the quotes and its marker list is refused.
    std::string cut = "+ColMarkersArray=\"" + std::string(320, ' ') + "9\"\n"; // the quote falls past 335
    load(".C\n" + cut);
    EXPECT_EQ(c().columnMarkers, std::vector<int>({7})); // the earlier value stays
}

TEST_F(DefaultOptionsFile, ReloadResetsMasksAndTabSize)
{
    // The second, empty load must undo the set mask and tab size from the first, while the indent
    // size survives.
    load(".C\n+UseTabs\n+TabSize=4\n+IndentSize=2\n");
    load("");
    EXPECT_EQ(c().setMask, 0u);
    EXPECT_EQ(c().tabSize, 0);
    EXPECT_EQ(c().indentSize, 2); // kept, as the record's indent size is never reset
    // A file that cannot be opened is not an error; the record keeps what the empty load left.
    LoadDefaultOptions(syntaxDefinitions.data(), syntaxDefinitionCount(), "/nonexistent/deflopts.txt");
    EXPECT_EQ(c().setMask, 0u);
}

TEST_F(DefaultOptionsFile, ATabSizeTheDrawingCannotTakeIsRefusedAndSaidSo)
{
    // 40 is refused with a message and 0 is refused silently, so the list holds exactly one entry
    // and the tab size stays 0.
    load(".C\n+TabSize=40\n+TabSize=0\n");
    EXPECT_EQ(c().tabSize, 0);
    EXPECT_EQ(defaultOptionsRefusals(),
              std::vector<std::string>{"TabSize=40 is ignored: a tab size is from 1 to 31."});
    load(".C\n+TabSize=8\n");
    EXPECT_TRUE(defaultOptionsRefusals().empty()) << "each load says its own";
}

TEST(StripLineEnd, CutsTheTextAtItsLineEnd)
{
    // Cuts at the carriage return, dropping the line feed and everything after it.
    char line[] = "abc\r\ndef";
    StripLineEnd(line);
    EXPECT_STREQ(line, "abc");
}

} // namespace
