/*
 * Tests for the editor's indenting commands, each driven through TCEditor::handleCommand on a
 * small text. Together they cover auto and smart indenting of a new line, backspace unindenting,
 * block indent and unindent, and adding or removing line comments. After each command the tests
 * check the text, the cursor, the selection ends and the bookmarks, and they run undo and redo
 * across the changes. expectConsistent checks the editor's state after an edit.
 */
#include <gtest/gtest.h>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/mainsrc/support/edit_test_support.h"

using namespace edit_test;

namespace {

void run(TCEditor &editor, ushort command) { editor.handleCommand(command); }
TPoint cursor(const TCEditor &editor) { return TPoint{editor.cursorX, editor.cursorY}; }

// at is the cursor as column x, line y before the new line; cursorAfter is the same after it.
struct NewLineCase {
    const char *name;
    std::string text;
    TPoint at;
    bool intel;
    std::string expected;
    TPoint cursorAfter;
};

// Makes the test framework print a case by its name alone.
void PrintTo(const NewLineCase &c, std::ostream *os) { *os << c.name; }

class NewLine : public ::testing::TestWithParam<NewLineCase> {};

TEST_P(NewLine, IndentsTheNewLine)
{
    const NewLineCase &c = GetParam();
    EditorPtr editor = makeEditor(c.text);
    editor->AutoIndent = true;
    editor->IntelIndent = c.intel;
    editor->gotoPosition(c.at.x, c.at.y, false);
    run(*editor, cmcNewLine);
    EXPECT_EQ(plain(*editor), c.expected);
    EXPECT_EQ(cursor(*editor), c.cursorAfter);
    expectConsistent(*editor);
}

// For example, "    if (x)" without a semicolon indents the new line by two more columns, to 6,
// while "    if (x) y();" stays at 4. "call(first," aligns with column 5, behind the parenthesis,
// and the line after "return 1;" falls back to the if's column 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewLine,
    ::testing::Values(
        NewLineCase{"AutoIndentKeepsTheIndentation", "    abc", {7, 0}, false, "    abc\n", {4, 1}},
        NewLineCase{"AutoIndentFillsBeforeMovedText", "    abcdef", {7, 0}, false, "    abc\n    def", {4, 1}},
        NewLineCase{"IfWithoutSemicolon", "    if (x)", {10, 0}, true, "    if (x)\n", {6, 1}},
        NewLineCase{"IfWithSemicolon", "    if (x) y();", {15, 0}, true, "    if (x) y();\n", {4, 1}},
        NewLineCase{"OpenParenthesisAlignsWithTheFirstArgument", "call(first,", {11, 0}, true,
                    "call(first,\n", {5, 1}},
        NewLineCase{"OpeningBrace", "  {", {3, 0}, true, "  {\n", {3, 1}},
        NewLineCase{"ReturnIsUnindented", "    if (x) {\n        return 1;", {17, 1}, true,
                    "    if (x) {\n        return 1;\n    ", {4, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Backspace, UnindentsToTheLineAboveAndJoinsAtColumnZero)
{
    EditorPtr editor = makeEditor("    a\n        b");
    editor->BackspaceUnindents = true;
    // Column 8 is the first non-blank of "        b"; one backspace unindents to the line above's
    // indentation of 4.
    editor->gotoPosition(8, 1, false);
    run(*editor, cmcBackSpace);
    EXPECT_EQ(plain(*editor), "    a\n    b");
    EXPECT_EQ(cursor(*editor), (TPoint{4, 1}));
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), "    a\n        b");

    editor->gotoPosition(0, 1, false);
    run(*editor, cmcBackSpace);
    EXPECT_EQ(plain(*editor), "    a        b");
    editor->gotoPosition(0, 0, false);
    run(*editor, cmcBackSpace);
    EXPECT_EQ(plain(*editor), "    a        b");
}

TEST(Backspace, DeletesTheCharacterBeforeTheCursor)
{
    EditorPtr editor = makeEditor("abc");
    editor->gotoPosition(2, 0, false);
    run(*editor, cmcBackSpace);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "ac"); // a last line without a line end keeps none
    EXPECT_EQ(editor->cursorX, 1);
}

TEST(BlockIndent, IndentsTheSelectedLinesAndUndoes)
{
    EditorPtr editor = makeEditor("l0\nl1\nl2\nl3\nl4\nl5\nl6");
    editor->UseTabs = true;
    editor->blockStart = at(*editor, 3, 1);
    editor->blockEnd = at(*editor, 6, 0); // the start of line 6 is not included
    editor->bookmarks[0] = at(*editor, 4, 1);
    editor->gotoPosition(0, 3, false);
    run(*editor, cmcIndentBlk);
    EXPECT_EQ(plain(*editor), "l0\nl1\nl2\n\tl3\n\tl4\n\tl5\nl6");
    EXPECT_EQ(editor->blockStart, at(*editor, 3, 0));
    EXPECT_EQ(editor->blockEnd, at(*editor, 6, 0));
    // The bookmark moves one byte right, past the inserted tab.
    EXPECT_EQ(editor->bookmarks[0], at(*editor, 4, 2));
    expectConsistent(*editor);
    run(*editor, cmcUnIndentBlkOne);
    EXPECT_EQ(plain(*editor), "l0\nl1\nl2\nl3\nl4\nl5\nl6");
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), "l0\nl1\nl2\n\tl3\n\tl4\n\tl5\nl6");
    run(*editor, cmcUndo);
    // Two undos are needed, one for the unindent and one for the indent; redo then restores the
    // indent.
    EXPECT_EQ(plain(*editor), "l0\nl1\nl2\nl3\nl4\nl5\nl6");
    run(*editor, cmcRedo);
    EXPECT_EQ(plain(*editor), "l0\nl1\nl2\n\tl3\n\tl4\n\tl5\nl6");
}

TEST(BlockIndent, ComputedWidthsFollowTheLineAbove)
{
    EditorPtr editor = makeEditor("int   value;\nx\ny");
    editor->UseTabs = false;
    editor->blockStart = at(*editor, 1, 0);
    editor->blockEnd = at(*editor, 2, 1);
    editor->gotoPosition(0, 1, false);
    // The indent width comes from the line above, not from a tab: "value" starts at column 6, so
    // each line gets six blanks.
    run(*editor, cmcIndentBlk); // to the word "value" at column 6
    EXPECT_EQ(plain(*editor), "int   value;\n      x\n      y");
    editor->gotoPosition(0, 1, false);
    run(*editor, cmcUnIndentBlk);
    EXPECT_EQ(plain(*editor), "int   value;\nx\ny");
}

// A syntax whose line comments start with two slashes, in effect while it exists.
struct LineComments {
    // saved is filled by its default initializer before this body runs, so it holds the previous
    // definition even though this body then replaces it.
    LineComments()
    {
        std::memcpy(cpp.eolComment1.text, "//", 2);
        cpp.eolComment1.length = 2;
        currentSyntaxDefinition = &cpp;
    }
    ~LineComments() { currentSyntaxDefinition = saved; }
    SyntaxDefinition cpp;
    const SyntaxDefinition *saved = currentSyntaxDefinition;
};

TEST(CommentIndent, AddsAndRemovesTheLineCommentPrefix)
{
    LineComments comments;
    EditorPtr editor = makeEditor("a\nb\nc\nd");
    editor->blockStart = at(*editor, 1, 0);
    editor->blockEnd = at(*editor, 2, 1);
    editor->gotoPosition(0, 1, false);
    run(*editor, cmcCommentIndent);
    EXPECT_EQ(plain(*editor), "a\n// b\n// c\nd");
    editor->blockStart = at(*editor, 1, 0);
    editor->blockEnd = at(*editor, 2, 4);
    // The selection must be shown for the uncomment to act on it rather than on the cursor line.
    editor->selHidden = false;
    run(*editor, cmcCommentUnIndent);
    EXPECT_EQ(plain(*editor), "a\nb\nc\nd");
    // Without a selection the cursor line is taken.
    editor->blockStart = editor->blockEnd = 0;
    editor->gotoPosition(0, 3, false);
    run(*editor, cmcCommentIndent);
    EXPECT_EQ(plain(*editor), "a\nb\nc\n// d");
}

// Only the lines that carry the comment lose it: code between commented lines stays
// whole, and a comment mark alone on its line goes too. Undo gives all back.
TEST(CommentIndent, UncommentingLeavesLinesWithoutTheCommentAlone)
{
    LineComments comments;
    const std::string text = "// a\nint x;\n//\n  // b\n// c\nd";
    EditorPtr editor = makeEditor(text);
    editor->PersistentBlocks = true;
    editor->setSelect(0, at(*editor, 4, 4), false);
    run(*editor, cmcCommentUnIndent);
    // "//" alone at the start of a line is removed. "  // b" is left as it is, because its comment
    // does not start the line.
    EXPECT_EQ(plain(*editor), "a\nint x;\n\n  // b\nc\nd");
    expectConsistent(*editor);
    EXPECT_EQ(editor->blockStart, 0u);
    EXPECT_EQ(editor->blockEnd, at(*editor, 4, 1));
    run(*editor, cmcUndo);
    EXPECT_EQ(plain(*editor), text);
}

} // namespace
