/*
 * Tests for the reader of syntax definition text. Each test passes text through ShlFile, which
 * loads it into the shared syntaxDefinitions table and a TestLanguageList, then checks the loaded
 * names, flags, character classes, delimiters, keyword lists and lookup helpers. Every load
 * replaces what the table held before, so a test only reads syntaxDefinitions after its own load,
 * and syntaxDefinitionCount reflects that load alone. The keyword tests cover keywords read during
 * loading, keywords read later from the file, and buildKeywordTable and findKeyword used directly.
 */
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/harness/fixtures.h"
#include "tests/mainsrc/support/shl_test_languages.h"

#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <cstring>
#include <string>

namespace {

// Loads the given text with an empty second argument and keeps the loader's return code in result,
// so a test can check the code and then read the global table.
struct ShlFile {
    TestLanguageList languages;
    int result;
    explicit ShlFile(const std::string &text) { result = loadSyntaxDefinitionsFromText(text, "", languages.list); }
};

// A Delimiter holds its bytes with an explicit length, so exactly length bytes are copied and the
// comparison never depends on a terminator.
std::string delimiterText(const Delimiter &d)
{
    return std::string(d.text, d.length);
}

// internalSyntaxIndex maps an internal kind to a definition index: kind 1 maps to definition 0
// (C/C++) and kind 2 to definition 1 (Pascal), while slot 0, the generic kind, stays -1 because
// neither default definition is generic.
TEST(ShlReader, DefaultDefinitionsAreExactlyCAndPascal)
{
    ShlFile shl(defaultSyntaxDefinitionText);
    ASSERT_EQ(shl.result, shlLoaded);
    ASSERT_EQ(syntaxDefinitionCount(), 2);
    EXPECT_EQ(syntaxDefinitions[0].name, "C/C++");
    EXPECT_EQ(syntaxDefinitions[0].extensions, "C,c,cpp,cxx,cc,h,hpp,i,ii");
    EXPECT_EQ(syntaxDefinitions[0].internalKind, kindC);
    EXPECT_EQ(syntaxDefinitions[1].name, "Pascal");
    EXPECT_EQ(syntaxDefinitions[1].internalKind, kindPascal);
    EXPECT_EQ(shl.languages.names(), (std::vector<std::string>{"C/C++", "Pascal"}));
    EXPECT_EQ(internalSyntaxIndex[1], 0);
    EXPECT_EQ(internalSyntaxIndex[2], 1);
    EXPECT_EQ(internalSyntaxIndex[0], -1);
}

// Text with no End line, or with only comment lines, gives shlNoDefinition and leaves the table
// empty, and a path that cannot be opened gives shlCannotOpen.
TEST(ShlReader, ResultCodes)
{
    EXPECT_EQ(ShlFile("Name=X\nFiles=x\n").result, shlNoDefinition);
    EXPECT_EQ(syntaxDefinitionCount(), 0);
    EXPECT_EQ(ShlFile("# only comments\n#End\n").result, shlNoDefinition);
    TestLanguageList languages;
    EXPECT_EQ(loadSyntaxDefinitions("/nonexistent/syntaxhl.shl", languages.list), shlCannotOpen);
}

// Only the start of the line is compared with End, ignoring case, so "end", "ENDING" and "Endless"
// each close a definition, and the Name after the last one never becomes a fourth definition.
TEST(ShlReader, EndLinesAnyCaseAndLongerWordsEndDefinitions)
{
    ShlFile shl("Name=A\nend\nName=B\nENDING\nName=C\nEndless\nName=ignored after last End\n");
    ASSERT_EQ(syntaxDefinitionCount(), 3);
    EXPECT_EQ(syntaxDefinitions[2].name, "C");
}

// Keys match as prefixes, so a longer key must be tried before a shorter one it begins with.
// EscapeAnywhere must not set Escape, Preprocessor2 leaves preprocessor at 0, SpecialSymbolCont
// does not mark '=' as ccSpecialSymbol, and EOLCInFirstCol2 sets only the second flag. Unknown
// keys and indented lines are ignored, so the indented Name does not replace "Lang".
TEST(ShlReader, KeysArePrefixesTestedLongestFirst)
{
    ShlFile shl("NameX=Lang\n"
                "EscapeAnywhere=1\n"
                "Escape=\\\n"
                "Preprocessor2=%\n"
                "SpecialSymbolCont==\n"
                "SpecialSymbol=:\n"
                "EOLCInFirstCol2=1\n"
                "unknown=1\n"
                " Name=indented lines are ignored\n"
                "End\n");
    const SyntaxDefinition &d = syntaxDefinitions[0];
    EXPECT_EQ(d.name, "Lang");
    EXPECT_EQ(d.flagsB & shlEscapeAnywhere, shlEscapeAnywhere);
    EXPECT_EQ(d.escape, '\\');
    EXPECT_EQ(d.preprocessor2, '%');
    EXPECT_EQ(d.preprocessor, 0);
    EXPECT_TRUE(d.charClass[(unsigned char)'='] & ccSpecialSymbolCont);
    EXPECT_FALSE(d.charClass[(unsigned char)'='] & ccSpecialSymbol);
    EXPECT_TRUE(d.charClass[(unsigned char)':'] & ccSpecialSymbol);
    EXPECT_EQ(d.flagsA & (shlEolcInFirstCol1 | shlEolcInFirstCol2), shlEolcInFirstCol2);
}

// Blanks in a value count as characters, so the space gets ccSymbol1 but CR does not, because CR
// ends the value. Any value other than "1" leaves a flag off, so Case=yes keeps names
// case-insensitive. Files is stored exactly as written, and an empty Escape gives 0. The last four
// checks are the name character classes set without any key: letters, '_' and the byte 0x82.
TEST(ShlReader, ValuesAndFlags)
{
    ShlFile shl("Name=L\n"
                "Symbols1 = ()  \r\n"   // trailing blanks belong to the value, CR ends it
                "Case=yes\n"            // only "1" switches a flag on
                "RelaxNumberCheck=1\n"
                "Files=c, h,,x\n"       // items as written, empty ones skipped
                "Escape=\n"
                "End\n");
    const SyntaxDefinition &d = syntaxDefinitions[0];
    EXPECT_TRUE(d.charClass[(unsigned char)'('] & ccSymbol1);
    EXPECT_TRUE(d.charClass[(unsigned char)' '] & ccSymbol1);
    EXPECT_FALSE(d.charClass[(unsigned char)'\r'] & ccSymbol1);
    EXPECT_FALSE(d.caseSensitive());
    EXPECT_TRUE(d.flagsA & shlRelaxNumberCheck);
    EXPECT_EQ(d.extensions, "c, h,,x");
    EXPECT_EQ(d.escape, 0);
    EXPECT_TRUE(d.charClass[(unsigned char)'a'] & ccInsideName);
    EXPECT_TRUE(d.charClass[(unsigned char)'_'] & ccStartsName);
    EXPECT_TRUE(d.charClass[0x82] & ccStartsName);
    EXPECT_FALSE(d.charClass[(unsigned char)'-'] & ccInsideName);
}

// settings holds lines placed between Name=D and End, stored is the expected OpenComment1 text,
// and the two flags say whether 'R' and 'r' get the ccOpenComment1 bit.
struct DelimiterCase {
    const char *settings;
    const char *stored;
    bool upperHasBit, lowerHasBit;
};

// Prints a case by its settings text, so each failure names the lines that produced it.
void PrintTo(const DelimiterCase &c, std::ostream *os) { *os << testing::PrintToString(std::string(c.settings)); }

class ShlDelimiters : public ::testing::TestWithParam<DelimiterCase> {};

TEST_P(ShlDelimiters, StoredFormAndClassBits)
{
    const DelimiterCase &c = GetParam();
    ShlFile shl(std::string("Name=D\n") + c.settings + "End\n");
    const SyntaxDefinition &d = syntaxDefinitions[0];
    EXPECT_EQ(delimiterText(d.openComment1), c.stored);
    EXPECT_EQ(bool(d.charClass[(unsigned char)'R'] & ccOpenComment1), c.upperHasBit);
    EXPECT_EQ(bool(d.charClass[(unsigned char)'r'] & ccOpenComment1), c.lowerHasBit);
}

// The order of keys matters. OpenComment1 read before Case=1 is stored in upper case and marks
// both letters, while Case=1 read first keeps the spelling and marks only that letter.
// PartialKeywords=1 also keeps the spelling. A quoted value keeps a backslash-escaped quote (R"X)
// and a comma (R,). The value "remarks" is cut to four bytes, giving "REMA".
INSTANTIATE_TEST_SUITE_P(
    Cases, ShlDelimiters,
    ::testing::Values(DelimiterCase{"OpenComment1=REM\nCase=1\n", "REM", true, true},
                      DelimiterCase{"Case=1\nOpenComment1=REM\n", "REM", true, false},
                      DelimiterCase{"OpenComment1=rem\n", "REM", true, true},
                      DelimiterCase{"Case=1\nOpenComment1=rem\n", "rem", false, true},
                      DelimiterCase{"PartialKeywords=1\nOpenComment1=rem\n", "rem", false, true},
                      DelimiterCase{"OpenComment1=\"r\\\"x\"\n", "R\"X", true, true},
                      DelimiterCase{"OpenComment1=remarks\n", "REMA", true, true},
                      DelimiterCase{"OpenComment1=\"r,\n", "R,", true, true}),
                         pelix::test::namedBy(&DelimiterCase::settings));

// UseInternal=7 is outside the known kinds, so A becomes generic and slot 0 points to it. B and C
// both claim kind 3, and slot 3 ends at 2 because the later definition overwrites it.
TEST(ShlReader, UseInternalOutOfRangeIsGenericAndEntryZero)
{
    ShlFile shl("Name=A\nUseInternal=7\nEnd\nName=B\nUseInternal=3\nEnd\nName=C\nUseInternal=3\nEnd\n");
    EXPECT_EQ(syntaxDefinitions[0].internalKind, kindGeneric);
    EXPECT_EQ(internalSyntaxIndex[0], 0);
    EXPECT_EQ(internalSyntaxIndex[3], 2); // the last declaration wins
    EXPECT_EQ(internalSyntaxIndex[1], -1);
}

// A pattern that fails to compile is dropped without failing the load. The vector shared by all
// patterns must hold at least 12 entries for the pattern's three groups, otherwise
// namePatternMatches would have no room for the groups.
TEST(ShlReader, NamePatternsWidenTheSharedMatchVector)
{
    ShlFile shl("Name=P\nNameMatch=^(a)(b)(c)\\.x$\nFullNameMatch=(\nEnd\n");
    const SyntaxDefinition &d = syntaxDefinitions[0];
    ASSERT_TRUE(d.namePattern);
    EXPECT_FALSE(d.fullNamePattern); // does not compile: dropped
    EXPECT_GE(patternMatchVectorSize(), 12);
    EXPECT_TRUE(namePatternMatches("abc.x", 5, d.namePattern.get()));
    EXPECT_FALSE(namePatternMatches("abd.x", 5, d.namePattern.get()));
}

// With Case=1 the words keep their spelling and are sorted by byte value, so upper-case words come
// first: Abc, Abe, abd, abe. The second "abd" is dropped, and a case-sensitive lookup of "ABE"
// finds nothing.
TEST(ShlReader, PreloadedKeywordsWithCaseAreSortedAndDeduplicatedByBytes)
{
    ShlFile shl("Name=K\nCase=1\nPreload=1\nKeywords=abe,Abc,abd,Abe,abd\nEnd\n");
    SyntaxDefinition &d = syntaxDefinitions[0];
    ASSERT_TRUE(d.keywords);
    EXPECT_EQ(*d.keywords, (std::vector<std::string>{"Abc", "Abe", "abd", "abe"}));
    for (const char *word : {"Abc", "Abe", "abd", "abe"})
        EXPECT_NE(findKeyword(word, 3, true, d.keywordTable), 0) << word;
    EXPECT_EQ(findKeyword("ABE", 3, true, d.keywordTable), 0);
}

// Keywords listed before Preload=1 are not kept, so "skipped" is missing. Without Case the words
// are lower-cased, so "END" and "end" become one entry. " end" keeps its leading blank and sorts
// first, because a space has a lower byte value than any letter.
TEST(ShlReader, PreloadedKeywordsWithoutCaseAreLowerCased)
{
    ShlFile shl("Name=K\nKeywords=skipped\nPreload=1\nKeywords=Begin,END, end\nEnd\n");
    SyntaxDefinition &d = syntaxDefinitions[0];
    ASSERT_TRUE(d.keywords);
    EXPECT_EQ(*d.keywords, (std::vector<std::string>{" end", "begin", "end"}));
    EXPECT_NE(findKeyword("BEGIN", 5, false, d.keywordTable), 0);
    EXPECT_EQ(findKeyword("skipped", 7, false, d.keywordTable), 0);
}

// Without Preload the keyword list stays empty after loading, and loadDefinitionKeywords rereads
// the file later, returning 0 on success. Only the Lazy definition's lines are used, across CRLF
// and comment lines. Its Case=1 applies even though it follows the first Keywords line, which is
// why "if" and "If" stay separate.
TEST(ShlReader, KeywordsWithoutPreloadAreReadOnFirstUse)
{
    pelix::test::TempDir dir;
    std::string path = dir.write("lazy.shl", "Name=First\nKeywords=no\nEnd\n"
                                             "Name=Lazy\r\n# comment\nKeywords=if, else\nCase=1\nKeywords=If\nEnd\n"
                                             "Name=After\nKeywords=never\nEnd\n");
    TestLanguageList languages;
    ASSERT_EQ(loadSyntaxDefinitions(path.c_str(), languages.list), shlLoaded);
    SyntaxDefinition &d = syntaxDefinitions[1];
    EXPECT_FALSE(d.keywords);
    EXPECT_EQ(loadDefinitionKeywords(d), 0);
    ASSERT_TRUE(d.keywords);
    EXPECT_EQ(*d.keywords, (std::vector<std::string>{" else", "If", "if"}));
}

// Text loaded from memory has no file to reread, so the later load returns 1 and sets an empty
// list rather than none.
TEST(ShlReader, LazyKeywordsFromAMissingFileLeaveAnEmptyList)
{
    ShlFile shl("Name=X\nKeywords=a\nEnd\n");
    EXPECT_EQ(loadDefinitionKeywords(syntaxDefinitions[0]), 1);
    ASSERT_TRUE(syntaxDefinitions[0].keywords);
    EXPECT_TRUE(syntaxDefinitions[0].keywords->empty());
}

// Indexes follow the order of the text, and syntaxIndexByName compares with case. List positions
// follow the sorted names Alpha, beta, zeta: definition 0 (zeta) is at position 2, and position 1
// holds definition 2 (beta). Indexes out of range give an empty name.
TEST(ShlReader, LookupsByIndexNameAndListPosition)
{
    ShlFile shl("Name=zeta\nEnd\nName=Alpha\nEnd\nName=beta\nEnd\n");
    EXPECT_STREQ(syntaxNameByIndex(1), "Alpha");
    EXPECT_STREQ(syntaxNameByIndex(3), "");
    EXPECT_STREQ(syntaxNameByIndex(-1), "");
    EXPECT_EQ(syntaxIndexByName("beta"), 2);
    EXPECT_EQ(syntaxIndexByName("Beta"), -1);
    EXPECT_EQ(syntaxListPosition(0), 2);
    EXPECT_EQ(syntaxListPosition(1), 0);
    EXPECT_EQ(syntaxByListPosition(1), 2);
}

// findKeyword returns a 1-based index into table.words, so subtracting 1 gives the word, and 0
// means not found. The words cover lengths one to six, and the misses are prefixes, extensions or
// near spellings of those words.
TEST(KeywordTable, FindsEveryWordOfEveryLengthAndNothingElse)
{
    std::vector<std::string> words{"if", "in", "int", "for", "float", "do", "double", "else", "enum", "i"};
    KeywordTable table;
    buildKeywordTable(table, true, words);
    for (const std::string &word : words)
        EXPECT_EQ(table.words[findKeyword(word.c_str(), int(word.size()), true, table) - 1], word);
    for (const char *other : {"iff", "fo", "flo", "doubles", "x", "enun"})
        EXPECT_EQ(findKeyword(other, int(std::strlen(other)), true, table), 0) << other;
    KeywordTable empty;
    EXPECT_EQ(findKeyword("if", 2, true, empty), 0);
}

} // namespace
