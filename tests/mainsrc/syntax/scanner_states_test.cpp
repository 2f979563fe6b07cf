/*
 * Tests the per-line state scanners for C, Pascal, Clipper and the definition-driven generic
 * language. Each scanner reads one line from a start pointer and stops after its line end. It
 * returns the bytes consumed and rewrites a 32-bit state word that carries open strings, comments
 * and preprocessor lines into the next line. Table cases pin the end state for chosen lines.
 * Random tests check two things: rescanning from a changed line gives the same line table as a
 * full scan, and one probing pass gives the states that cutting the line at each place would. The
 * generic scanner reads the current syntax definition, so selectGeneric loads G and H and sets
 * that global before every generic run.
 */
#include "mainsrc/syntax/delimiter_match.h"
#include "mainsrc/syntax/line_scanners.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/mainsrc/support/shl_test_languages.h"

#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Two definition-driven languages: G (comment kinds, strings, first-column
// end-of-line comments) and H (case-insensitive word delimiters, continued
// end-of-line comments).
const char genericDefinitions[] = "Name=G\n"
                                  "EOLComment1=;\n"
                                  "EOLCInFirstCol1=1\n"
                                  "OpenComment1=/*\n"
                                  "CloseComment1=*/\n"
                                  "OpenComment2={\n"
                                  "CloseComment2=}\n"
                                  "String1=\"\n"
                                  "String2='\n"
                                  "Escape=\\\n"
                                  "Preprocessor=#\n"
                                  "End\n"
                                  "Name=H\n"
                                  "OpenComment1=rem\n"
                                  "CloseComment1=mer\n"
                                  "EOLComment2=//\n"
                                  "Escape=\\\n"
                                  "ShortString=`\n"
                                  "End\n";

// Loads G and H only when the list does not already start with G and holds two definitions, since
// other suites load their own. The static language list outlives each test.
void selectGeneric(int definition)
{
    static TestLanguageList languages;
    if (syntaxDefinitionCount() != 2 || syntaxDefinitions[0].name != "G") {
        ASSERT_EQ(loadSyntaxDefinitionsFromText(genericDefinitions, "", languages.list), shlLoaded);
    }
    // scanLineGeneric reads this global, so it must be set before each generic scan.
    currentSyntaxDefinition = &syntaxDefinitions[definition];
}

struct ScanCase {
    const char *name;
    LineScanner scanner;
    int definition; // for the generic scanner
    // State carried in from the line before.
    std::uint32_t previous;
    std::string line;
    std::uint32_t expected;
    std::uint32_t consumed; // 0: the whole line
};

std::ostream &operator<<(std::ostream &out, const ScanCase &c)
{
    return out << c.name;
}

class ScannerTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTable, EndStateAndBytesConsumed)
{
    const ScanCase &c = GetParam();
    if (c.scanner == scanLineGeneric)
        selectGeneric(c.definition);
    // Text after the line checks that the scanner stops at the first line end, not at the end of
    // the buffer.
    std::string text = c.line + "NEXT LINE\r\n";
    std::uint32_t state = c.previous;
    std::uint32_t consumed = c.scanner(text.data(), text.data() + text.size(), state, nullptr);
    // The count includes the line end, since each case's line carries its own CR LF.
    EXPECT_EQ(consumed, c.consumed ? c.consumed : c.line.size());
    EXPECT_EQ(state, c.expected) << std::hex << "got 0x" << state << " want 0x" << c.expected;
}

// Cases cover strings and comments continued by a trailing backslash, and block comments opened,
// carried and closed. They also cover markers hidden inside strings, character literals or other
// comments. A CR not followed by LF is ordinary text.
INSTANTIATE_TEST_SUITE_P(
    C, ScannerTable,
    ::testing::Values(
        ScanCase{"StringContinues", scanLineC, 0, 0, "char *s = \"a\\\r\n", 0x2000},
        ScanCase{"LineBeginsInString", scanLineC, 0, 0x2000, "b\";\r\n", 0x4000},
        ScanCase{"UnterminatedString", scanLineC, 0, 0, "a = \"open\r\n", 0x2000},
        ScanCase{"PreprocessorContinues", scanLineC, 0, 0, "#define X 1 \\\r\n", 0xC},
        ScanCase{"ContinuedPreprocessorLine", scanLineC, 0, 0xC, "  + 2\r\n", 0x4},
        ScanCase{"TrailingLineComment", scanLineC, 0, 0, "x = 1; // note\r\n", 0x1},
        ScanCase{"WholeLineComment", scanLineC, 0, 0, "   // note\r\n", 0x3},
        ScanCase{"ClosedBlockComment", scanLineC, 0, 0, "/* a */ b\r\n", 0x30},
        ScanCase{"OpenBlockComment", scanLineC, 0, 0, "/* open\r\n", 0x52},
        ScanCase{"InsideBlockComment", scanLineC, 0, 0x52, "inside\r\n", 0xC2},
        ScanCase{"ClosingBlockComment", scanLineC, 0, 0x52, "still */ x\r\n", 0xA0},
        ScanCase{"LineCommentContinues", scanLineC, 0, 0, "// comment \\\r\n", 0x803},
        ScanCase{"ContinuedLineComment", scanLineC, 0, 0x803, "more\r\n", 0x82},
        ScanCase{"QuoteInCharacterLiteral", scanLineC, 0, 0, "'\"' \"x\" /* c */\r\n", 0x30},
        ScanCase{"EscapedQuoteInString", scanLineC, 0, 0, "\"a\\\"b\" // c\r\n", 0x1},
        ScanCase{"PreprocessorWithOpenComment", scanLineC, 0, 0, "#if 1 /* c\r\n", 0x5C},
        ScanCase{"CommentCloserInLineComment", scanLineC, 0, 0, "x // */ y\r\n", 0x1},
        ScanCase{"LineCommentMarkInBlockComment", scanLineC, 0, 0x52, "x // */ y\r\n", 0xA0},
        ScanCase{"CarriageReturnIsOrdinary", scanLineC, 0, 0, "a\rb\r\n", 0x0}),
                         pelix::test::namedBy(&ScanCase::name));

// Brace comments and (* *) comments are tracked separately. A brace inside a quoted string is
// text, and a doubled quote stays inside the string.
INSTANTIATE_TEST_SUITE_P(
    Pascal, ScannerTable,
    ::testing::Values(ScanCase{"BraceOpenedAtLineStart", scanLinePascal, 0, 0, "{ a\r\n", 0xB00},
                      ScanCase{"BraceClosedOnNextLine", scanLinePascal, 0, 0xB00, "} b\r\n", 0x1400},
                      ScanCase{"ParenComment", scanLinePascal, 0, 0, "(* x *) y\r\n", 0x30},
                      ScanCase{"InsideParenComment", scanLinePascal, 0, 0x52, "x { y\r\n", 0xC2},
                      ScanCase{"BraceInString", scanLinePascal, 0, 0, "s := 'it''s { not';\r\n", 0x0},
                      ScanCase{"ParenInsideBrace", scanLinePascal, 0, 0, "x { (* *) } y\r\n", 0x600},
                      ScanCase{"PreprocessorContinues", scanLinePascal, 0, 0, "#include \\\r\n", 0xC}),
                         pelix::test::namedBy(&ScanCase::name));

// A star starts a comment only when followed by a blank and a dash, && starts a line comment, and
// a trailing semicolon continues a preprocessor line as a backslash does in C.
INSTANTIATE_TEST_SUITE_P(
    Clipper, ScannerTable,
    ::testing::Values(ScanCase{"StarBlankDashComment", scanLineClipper, 0, 0, "* - remark\r\n", 0x3},
                      ScanCase{"StarDashIsNoComment", scanLineClipper, 0, 0, "*- remark\r\n", 0x0},
                      ScanCase{"AmpersandComment", scanLineClipper, 0, 0, "x := 1 && note\r\n", 0x1},
                      ScanCase{"SemicolonContinuesPreprocessor", scanLineClipper, 0, 0, "#define A ;\r\n", 0xC},
                      ScanCase{"OpenBlockComment", scanLineClipper, 0, 0, "/* a\r\n", 0x52},
                      ScanCase{"CloseBlockComment", scanLineClipper, 0, 0x52, "b */ c\r\n", 0xA0},
                      ScanCase{"CommentMarksInString", scanLineClipper, 0, 0, "? \"a // b\" // c\r\n", 0x1}),
                         pelix::test::namedBy(&ScanCase::name));

// Definition 0 is G and 1 is H. G's semicolon comment counts only in the first column. H's word
// delimiters match without case, and its back-quote string never carries to the next line.
INSTANTIATE_TEST_SUITE_P(
    Generic, ScannerTable,
    ::testing::Values(ScanCase{"EolCommentInFirstColumn", scanLineGeneric, 0, 0, ";x\r\n", 0x3},
                      ScanCase{"EolCommentNotInFirstColumn", scanLineGeneric, 0, 0, "  ;x\r\n", 0x0},
                      ScanCase{"Comment2EndsOnItsLine", scanLineGeneric, 0, 0x800, "a } b\r\n", 0x1400},
                      ScanCase{"Comment2StaysOpen", scanLineGeneric, 0, 0x800, "a b\r\n", 0x1900},
                      ScanCase{"Comment1Closed", scanLineGeneric, 0, 0, "/* a */ b\r\n", 0x30},
                      ScanCase{"StringOpenAtEnd", scanLineGeneric, 0, 0, "x = \"abc\\\r\n", 0x2000},
                      ScanCase{"EmptyLineKeepsString", scanLineGeneric, 0, 0x2000, "\r\n", 0x6000},
                      ScanCase{"CarriedStringCloses", scanLineGeneric, 0, 0x2000, "abc\" x\r\n", 0x4000},
                      ScanCase{"String2Continues", scanLineGeneric, 0, 0, "x 'a\r\n", 0x20000},
                      ScanCase{"CommentMarksInString", scanLineGeneric, 0, 0, "\"/* {\" x\r\n", 0x0},
                      ScanCase{"PreprocessorEscapeContinues", scanLineGeneric, 0, 0, "#define \\\r\n", 0xC},
                      ScanCase{"PreprocessorOpenComment", scanLineGeneric, 0, 0, "#x /* a\r\n", 0x5C},
                      ScanCase{"WordDelimitersWithoutCase", scanLineGeneric, 1, 0, "a ReM b mEr c\r\n", 0x30},
                      ScanCase{"EolCommentContinues", scanLineGeneric, 1, 0, "x // a \\\r\n", 0x8001},
                      ScanCase{"ContinuedEolCommentEnds", scanLineGeneric, 1, 0x8001, "more\r\n", 0x82},
                      ScanCase{"ShortStringNeverContinues", scanLineGeneric, 1, 0, "x `abc\r\n", 0x0}),
                         pelix::test::namedBy(&ScanCase::name));

TEST(Scanners, EmptyTextAndLastLineWithoutLineEnd)
{
    selectGeneric(0);
    const char text[] = "abc";
    // For every scanner, an empty range consumes nothing and a last line with no line end is
    // consumed whole.
    for (LineScanner scan : {scanLineC, scanLinePascal, scanLineClipper, scanLineGeneric}) {
        std::uint32_t state = 0;
        EXPECT_EQ(scan(text, text, state, nullptr), 0u);
        EXPECT_EQ(scan(text, text + 3, state, nullptr), 3u);
    }
}

TEST(Scanners, SummaryTellsWhatIsOpenAtTheEnd)
{
    // Each call overwrites the summary rather than adding to it: the second C call reports only
    // the character literal.
    std::uint32_t state = 0, summary = 0;
    std::string text = "#x \"abc";
    scanLineC(text.data(), text.data() + text.size(), state, &summary);
    EXPECT_EQ(summary, summaryString | summaryPreprocessor);
    text = "x = 'a";
    state = 0;
    scanLineC(text.data(), text.data() + text.size(), state, &summary);
    EXPECT_EQ(summary, summaryChar);
    text = "x /* a";
    state = 0;
    scanLinePascal(text.data(), text.data() + text.size(), state, &summary);
    EXPECT_EQ(summary, 0u);
    text = "x { a";
    scanLinePascal(text.data(), text.data() + text.size(), state, &summary);
    EXPECT_EQ(summary, summaryComment);
}

// A line table as the editor keeps it.
struct Table {
    // Parallel vectors indexed by line: each line's length including its line end, and the state
    // recorded for it.
    std::vector<std::uint32_t> lengths, states;
    int lineCount() const { return int(lengths.size()); }
    std::uint32_t lineState(int line) const { return states[line]; }
    void setLine(int line, std::uint32_t length, std::uint32_t state)
    {
        // Writing past the end grows both vectors together so they stay the same length; lines
        // skipped over are zero.
        if (line >= lineCount()) {
            lengths.resize(line + 1);
            states.resize(line + 1);
        }
        lengths[line] = length;
        states[line] = state;
    }
};

// Zero to seven pieces that hit every scanner's markers, always ending in CR LF so each random
// line is one table line.
std::string randomLine(std::mt19937 &random)
{
    static const char *const pieces[] = {"/*", "*/", "//", "\"", "'", "\\", "#", "{", "}", "(*", "*)",
                                         ";", "&&", "* -", " ", "a", "x1", "rem", "mer", "`", "\t"};
    std::string line;
    int count = std::uniform_int_distribution<int>(0, 7)(random);
    for (int i = 0; i < count; ++i)
        line += pieces[std::uniform_int_distribution<int>(0, std::size(pieces) - 1)(random)];
    return line + "\r\n";
}

std::string join(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += line;
    return text;
}

struct ScannerUnderTest {
    const char *name;
    LineScanner scan;
    int definition;
};

TEST(Scanners, IncrementalRescanEqualsFullRescan)
{
    const ScannerUnderTest scanners[] = {{"C", scanLineC, 0},
                                         {"Pascal", scanLinePascal, 0},
                                         {"Clipper", scanLineClipper, 0},
                                         {"Generic G", scanLineGeneric, 0},
                                         {"Generic H", scanLineGeneric, 1}};
    // The fixed seed keeps failures reproducible.
    std::mt19937 random(1234);
    for (const ScannerUnderTest &scanner : scanners) {
        selectGeneric(scanner.definition);
        std::vector<std::string> lines;
        for (int i = 0; i < 60; ++i)
            lines.push_back(randomLine(random));
        std::string text = join(lines);
        Table table;
        scanAllLines(scanner.scan, text.data(), text.data() + text.size(), table);
        for (int round = 0; round < 300; ++round) {
            int line = std::uniform_int_distribution<int>(0, int(lines.size()) - 1)(random);
            lines[line] = randomLine(random);
            text = join(lines);
            std::size_t offset = 0;
            // Offsets come from the table's old lengths; lines before the edited one are
            // unchanged, so the sum is still the edited line's start.
            for (int i = 0; i < line; ++i)
                offset += table.lengths[i];
            // Rescans from the edited line onward; the table must then equal a fresh full scan in
            // both states and lengths.
            rescanLines(scanner.scan, line, text.data() + offset, line, text.data() + text.size(), table);

            Table full;
            scanAllLines(scanner.scan, text.data(), text.data() + text.size(), full);
            ASSERT_EQ(table.states, full.states) << scanner.name << " round " << round << " line " << line;
            ASSERT_EQ(table.lengths, full.lengths) << scanner.name << " round " << round;
        }
    }
}

// A probing pass answers every place of a line as the line cut there would:
// random lines of the scanners' special pieces and brackets, after a random line
// before them, probed at every place and at a random few.
TEST(Scanners, ProbedContextsEqualThoseOfTheCutLine)
{
    const ScannerUnderTest scanners[] = {{"C", scanLineC, 0},
                                         {"Pascal", scanLinePascal, 0},
                                         {"Clipper", scanLineClipper, 0},
                                         {"Generic G", scanLineGeneric, 0},
                                         {"Generic H", scanLineGeneric, 1}};
    // Brackets, quotes and the starts of comment markers, so the probed places fall inside and
    // outside strings and comments.
    static const char *const brackets[] = {"(", ")", "[", "]", "{", "}", "\\(", "/(", "*)", "* -(", "'", "\""};
    std::mt19937 random(4321);
    for (const ScannerUnderTest &scanner : scanners) {
        selectGeneric(scanner.definition);
        for (int round = 0; round < 3000; ++round) {
            // The carried-in state comes from a random line before, so probing starts inside
            // strings or comments as well as outside.
            std::uint32_t state = 0;
            std::string before = randomLine(random);
            scanner.scan(before.data(), before.data() + before.size(), state, nullptr);
            std::string line;
            for (int i = std::uniform_int_distribution<int>(0, 8)(random); i > 0; --i) {
                line += randomLine(random);
                // Drops the CR LF so the pieces join into one line, then ends each piece with a
                // bracket or quote.
                line.resize(line.size() - 2);
                line += brackets[std::uniform_int_distribution<int>(0, std::size(brackets) - 1)(random)];
            }
            // Two rounds in three add a line end and a following line, which probing must not
            // pass; the rest test a last line with no end.
            line += round % 3 ? "\r\nnext\r\n" : "";
            const char *end = line.data() + line.size();
            std::vector<const char *> all, some;
            // Places stop before the LF, so the CR is probed too; some takes about a quarter of
            // them to check a sparse place list.
            for (const char *p = line.data(); p < end && *p != '\n'; ++p) {
                all.push_back(p);
                if (random() % 4 == 0)
                    some.push_back(p);
            }
            for (const std::vector<const char *> *places : {&all, &some}) {
                // Both sides are prefilled with 0xFFFF, so a place that one side leaves unanswered
                // shows up as a difference.
                std::vector<std::uint32_t> probed(places->size(), 0xFFFF), cut(places->size(), 0xFFFF);
                LineProbes probes(places->data(), places->size(), probed.data());
                // One pass over the whole line answers all places; cutAtEachPlace gives the
                // reference, the line cut at each place.
                probeLine(scanner.scan, line.data(), end, state, probes);
                LineProbes cutProbes(places->data(), places->size(), cut.data());
                cutProbes.cutAtEachPlace(scanner.scan, line.data(), state);
                ASSERT_EQ(probed, cut) << scanner.name << " after state " << state << " line \"" << line << "\"";
            }
        }
    }
}

TEST(Scanners, PropagationStopsWhenCarriedBitsAgree)
{
    std::string text = "a\r\nb\r\nc\r\n";
    Table table;
    scanAllLines(scanLineC, text.data(), text.data() + text.size(), table);
    table.states[2] = 0x12345; // would be repaired by a rescan
    EXPECT_FALSE(propagateLineStates(scanLineC, 0x1, 0x31, text.data() + 3, text.data() + text.size(), 1, table));
    EXPECT_EQ(table.states[2], 0x12345u);
    EXPECT_TRUE(propagateLineStates(scanLineC, 0x0, 0x40, text.data() + 3, text.data() + text.size(), 1, table));
    EXPECT_EQ(table.states[1], 0xC2u);
}

} // namespace

namespace {

// matchDelimiter checks the whole delimiter, while matchDelimiterRest skips the first character,
// so "[*x" matches (* by its rest only. Neither matches when fewer characters are available than
// the delimiter holds.
TEST(DelimiterMatch, TheRestIsComparedFromTheSecondCharacterUnderTheSameRules)
{
    Delimiter open;
    std::memcpy(open.text, "(*", 2);
    open.length = 2;
    struct Case {
        const char *text;
        long available;
        bool caseSensitive, whole, rest;
    } cases[] = {
        {"(*x", 3, true, true, true},  {"[*x", 3, true, false, true}, {"(+x", 3, true, false, false},
        {"(*", 1, true, false, false}, {"(*", 2, false, true, true},
    };
    Delimiter letters;
    std::memcpy(letters.text, "REM", 3);
    letters.length = 3;
    // Both functions read this global flag, so it is saved here and restored at the end.
    bool before = delimiterCaseSensitive;
    for (const Case &c : cases) {
        delimiterCaseSensitive = c.caseSensitive;
        EXPECT_EQ(matchDelimiter(open, c.available, c.text), c.whole) << c.text;
        EXPECT_EQ(matchDelimiterRest(open, c.available, c.text), c.rest) << c.text;
    }
    delimiterCaseSensitive = false;
    // Letters compare without case only while the flag is off.
    EXPECT_TRUE(matchDelimiterRest(letters, 3, "rem"));
    delimiterCaseSensitive = true;
    EXPECT_FALSE(matchDelimiterRest(letters, 3, "rem"));
    // A default-made delimiter never matches by its rest.
    EXPECT_FALSE(matchDelimiterRest(Delimiter{}, 3, "rem"));
    delimiterCaseSensitive = before;
}

} // namespace
