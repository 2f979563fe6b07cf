// Bracket partners: a bracket pairs only with brackets of its own context (code,
// string, character constant, comment), with nesting counted in that context.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/syntax/line_scanners.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/mainsrc/support/shl_test_languages.h"
#include "tests/mainsrc/support/edit_test_support.h"

namespace {

using edit_test::EditorPtr;
using edit_test::makeEditor;

// The line states are rescanned only after the scanner is set, so each line's stored start state
// comes from the chosen scanner; plainContext reads those states, and highlightKind 0 marks the
// plain scanner.
EditorPtr highlighted(const std::string &text, LineScanner scan)
{
    EditorPtr editor = makeEditor(text);
    editor->scanLine = scan;
    editor->highlightKind = scan == scanLinePlain ? 0 : 1;
    rescanLineStates(*editor);
    return editor;
}

bool isOpening(char c) { return c == '(' || c == '[' || c == '{'; }
// '}' is not listed and falls to the default, which gives '{'; callers pass only bracket
// characters.
char partnerOf(char c)
{
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    default: return '{';
    }
}

// The partner of the bracket at `offset`, found through the editor's searches.
int64_t partnerOf(TCEditor &editor, uint32_t offset)
{
    // An opening bracket starts its forward search just after itself, while a closing one hands
    // its own position to the backward search. Only the returned offset is compared; the column
    // and line go unused.
    const char *p = editor.buffer + offset;
    int32_t column, line;
    return isOpening(*p) ? editor.findCloseForward(*p, partnerOf(*p), column, line, p + 1)
                         : editor.findOpenBackward(partnerOf(*p), *p, column, line, p);
}

// The rule in its plainest form: each candidate's context comes from scanning its
// own line from the start up to it.
uint32_t plainContext(const TCEditor &editor, uint32_t offset)
{
    // Without highlighting every offset is in context 0, so every bracket pairs with every other.
    if (editor.highlightKind == 0)
        return 0;
    uint32_t line = 0, start = 0;
    while (line + 1 < editor.lineTable.count && start + editor.lineTable.lengths[line] <= offset)
        start += editor.lineTable.lengths[line++];
    // The state entering the line is the stored state of the line before, or 0 on the first line.
    // The scanner runs from the line start up to offset, and its summary is taken as the context
    // there.
    uint32_t state = line > 0 ? editor.lineTable.states[line - 1] : 0, summary = 0;
    editor.scanLine(editor.buffer + start, editor.buffer + offset, state, &summary);
    return summary;
}

// This is the reference search: each candidate's context is recomputed from its own line start,
// and candidates in any other context are skipped.
int64_t plainPartner(const TCEditor &editor, uint32_t offset)
{
    const char bracket = editor.buffer[offset];
    const bool forward = isOpening(bracket);
    const uint32_t context = plainContext(editor, offset);
    // The same bracket deepens and the partner shallows. In "[a[b]]" from ']' at 5, going
    // backward, 4 gives depth 2, 2 gives 1 and 0 gives 0, so the result is 0.
    int depth = 1;
    for (int64_t i = int64_t(offset) + (forward ? 1 : -1); i >= 0 && i < int64_t(editor.bufLen);
         i += forward ? 1 : -1) {
        const char c = editor.buffer[i];
        if ((c != bracket && c != partnerOf(bracket)) || plainContext(editor, uint32_t(i)) != context)
            continue;
        if (c == bracket)
            ++depth;
        else if (--depth == 0)
            return i;
    }
    // The text ran out before the depth reached zero.
    return -1;
}

struct PairCase {
    const char *name;
    LineScanner scan;
    std::string text;
    uint32_t bracket; // offset in the text as stored (CR LF line ends)
    // A partner of -1 means no partner.
    int64_t partner;
};

TEST(BracketPartners, ContextsKeepBracketsApart)
{
    const PairCase cases[] = {
        {"StringHoldsAClosingParenthesis", scanLineC, "f(a, \")\");\n", 1, 8},
        {"BracketInAStringPairsInStrings", scanLineC, "g(\"(\", \")\");\n", 3, 8},
        {"CharacterConstant", scanLineC, "h('(', x);\n", 1, 8},
        {"BlockCommentAcrossLines", scanLineC, "{ /* }\r\n } */ x }\n", 0, 16},
        {"LineComment", scanLineC, "a[i // ]\r\n];\n", 1, 10},
        {"EscapedQuoteKeepsTheStringOpen", scanLineC, "p(\"\\\")\");\n", 1, 7},
        {"NestingCountsOnlyItsContext", scanLineC, "{ \"{\" { } }\n", 0, 10},
        {"NoPartner", scanLineC, "(x\n", 0, -1},
        {"ClosingSearchesBackward", scanLineC, "[a[b]]\n", 5, 0},
        {"PascalBraceIsAComment", scanLinePascal, "(a { ) } )\n", 0, 9},
        {"WithoutHighlightingAllBracketsPair", scanLinePlain, "f(a, \")\");\n", 1, 6},
    };
    // Each case is checked against both the editor's searches and the plain rule.
    for (const PairCase &c : cases) {
        EditorPtr editor = highlighted(c.text, c.scan);
        EXPECT_EQ(partnerOf(*editor, c.bracket), c.partner) << c.name;
        EXPECT_EQ(plainPartner(*editor, c.bracket), c.partner) << c.name << " (plain rule)";
    }
}

// In a language of the syntax file, text after an end-of-line comment mark is
// comment: its brackets pair with none in the code.
TEST(BracketPartners, EndOfLineCommentsOfADefinedLanguageHoldTheirBrackets)
{
    static TestLanguageList languages;
    // The definition names the language Hash and makes '#' its end-of-line comment mark;
    // highlighted needs it as the current definition.
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Hash\nEOLComment1=#\nEnd\n", "", languages.list), shlLoaded);
    currentSyntaxDefinition = &syntaxDefinitions[0];
    // Offsets are f0 (1 #3 )5 CR6 LF7 )8: the '(' pairs with the ')' on the next line, and the
    // commented ')' at 5 has none.
    EditorPtr editor = highlighted("f( # )\n)\n", scanLineGeneric);
    EXPECT_EQ(partnerOf(*editor, 1), 8);
    EXPECT_EQ(partnerOf(*editor, 8), 1);
    EXPECT_EQ(partnerOf(*editor, 5), -1);
    // The current definition is cleared so that later tests don't scan with it.
    currentSyntaxDefinition = nullptr;
}

TEST(BracketPartners, LongLineFindsTheSamePartners)
{
    // The first line is 11 bytes plus CR LF, so the long line starts at 13 and its '{' is at
    // offset 10.
    std::string text = "int t[] = {\n";
    for (int i = 0; i < 100; ++i)
        text += "{\"a\",\"}\",'{'},";
    text += "\n}; /* { */\n";
    EditorPtr editor = highlighted(text, scanLineC);
    EXPECT_EQ(partnerOf(*editor, 10), int64_t(editor->bufLen) - 12);
    EXPECT_EQ(partnerOf(*editor, editor->bufLen - 12), 10);
    const uint32_t lineStart = 13;
    for (uint32_t offset = lineStart; offset < lineStart + 14 * 100; ++offset)
        if (std::string("{}").find(editor->buffer[offset]) != std::string::npos) {
            ASSERT_EQ(partnerOf(*editor, offset), plainPartner(*editor, offset)) << offset;
        }
}

// Random texts of brackets, quotes, escapes and comment marks: every bracket finds
// the partner the plain rule finds.
TEST(BracketPartners, RandomTextsFindThePartnersOfThePlainRule)
{
    static const char *const pieces[] = {"(", ")", "[", "]", "{", "}", "\"", "'", "\\", "/*", "*/", "//",
                                         "(*", "*)", "#", " ", "x", "\n"};
    // The fixed seed makes every round repeatable; a failure prints its round, offset and text.
    std::mt19937 random(77);
    for (LineScanner scan : {scanLineC, scanLinePascal, scanLineClipper, scanLinePlain}) {
        for (int round = 0; round < 300; ++round) {
            std::string text;
            for (int i = std::uniform_int_distribution<int>(1, 60)(random); i > 0; --i)
                text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
            EditorPtr editor = highlighted(text, scan);
            for (uint32_t offset = 0; offset < editor->bufLen; ++offset)
                if (std::string("()[]{}").find(editor->buffer[offset]) != std::string::npos) {
                    ASSERT_EQ(partnerOf(*editor, offset), plainPartner(*editor, offset))
                        << "round " << round << " offset " << offset << " text \"" << text << "\"";
                }
        }
    }
}

} // namespace
