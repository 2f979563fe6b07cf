/*
 * These tests check cursor motion and what the cursor reads, in a bare 40x10 editor with tab size
 * 8 and NoInsideTabs set. Each test loads a text, places the cursor with gotoPosition, runs
 * commands through handleCommand and compares the cursor or editor state. Covered here are
 * character, word, line, page and goto motions and their clamping at the text's edges, the line
 * highlight and a mouse selection dropped by motion, the word and parenthesised expression under
 * the cursor, the static piped-character source, and the stack of saved positions.
 */
#include <gtest/gtest.h>

#include <memory>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/view/editor_view.h"
#include "tests/mainsrc/support/editor_test_support.h"

namespace {

struct EditorDeleter {
    // The editor is released through TObject::destroy rather than delete.
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};

// An editor of 40x10 cells outside any window.
class CursorMotion : public ::testing::Test {
protected:
    void load(const std::string &text)
    {
        // Each load replaces the editor, and the reset destroys the one before.
        editor.reset(new TCEditor(TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, nullptr, false));
        editor_test::setText(*editor, text);
        editor->NoInsideTabs = true;
        editor->TabSize = 8;
    }
    void run(ushort command) { editor->handleCommand(command); }
    TPoint cursor() const { return TPoint{editor->cursorX, editor->cursorY}; }
    void at(int x, int y) { editor->gotoPosition(x, y, false); }

    std::unique_ptr<TCEditor, EditorDeleter> editor;
};

TEST_F(CursorMotion, CharLeftDoesNotWrapAndCharRightStopsAtTheLastColumn)
{
    load("a\nb\nc\nd\ne\nf\n");
    at(0, 5);
    run(cmcCharLeft);
    EXPECT_EQ(cursor(), (TPoint{0, 5}));
    at(29999, 0);
    run(cmcCharRight);
    EXPECT_EQ(cursor(), (TPoint{29999, 0}));
    // The view scrolls so that column 29999 is in the last of its 40 cells: 29999 - 40 + 1 =
    // 29960.
    EXPECT_EQ(editor->delta.x, 29999 - 40 + 1);
}

// An offset inside or behind the line end that closes a text is the end of its line.
TEST_F(CursorMotion, AnOffsetInALineEndIsTheEndOfItsLine)
{
    load("a\r\nbc\r\n");
    for (uint32_t offset : {5u, 6u, 7u}) {
        editor->moveToOffset(offset);
        EXPECT_EQ(cursor(), (TPoint{2, 1})) << offset;
    }
    editor->moveToOffset(2);
    EXPECT_EQ(cursor(), (TPoint{1, 0}));
}

TEST_F(CursorMotion, TabsAreSteppedOverWholeWithNoInsideTabs)
{
    load("\tx\nabcdefghijklmnopqrstuvwxyz\n\tyz\n");
    run(cmcCharRight);
    EXPECT_EQ(cursor(), (TPoint{8, 0}));
    run(cmcCharLeft);
    EXPECT_EQ(cursor(), (TPoint{0, 0}));
    at(20, 1);
    run(cmcLineDown);
    EXPECT_EQ(cursor(), (TPoint{20, 2})) << "virtual space keeps the column";
    at(5, 1);
    run(cmcLineDown);
    EXPECT_EQ(cursor(), (TPoint{0, 2})) << "inside a tab: the tab's start";
}

TEST_F(CursorMotion, PageDownNearTheEndStopsOnTheLastLine)
{
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "line\n";
    load(text);
    run(cmcPageDown);
    // Ten rows show, and the first page down moves the cursor nine lines.
    EXPECT_EQ(cursor(), (TPoint{0, 9}));
    run(cmcPageDown);
    EXPECT_EQ(cursor(), (TPoint{0, 11}));
    EXPECT_LE(editor->delta.y, editor->limit.y);
}

TEST_F(CursorMotion, GotoLineClampsToTheText)
{
    load("a\nb\nc\n");
    struct Case {
        int line, expected;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {99, 2}, {-5, 0}};
    for (const Case &c : cases) {
        editor->gotoLine(c.line, false);
        EXPECT_EQ(editor->cursorY, c.expected) << c.line;
        EXPECT_EQ(editor->cursorX, 0);
    }
}

TEST_F(CursorMotion, HighlightedLineShowsUntilTheNextUpdate)
{
    load("a\nbb\nc\n");
    editor->gotoLine(2, true);
    EXPECT_TRUE(editor->lineMarkShown);
    EXPECT_EQ(editor->lineMarkStart, 3u);
    EXPECT_EQ(editor->lineMarkEnd, 7u);
    run(cmcLineDown);
    EXPECT_FALSE(editor->lineMarkShown);
}

TEST_F(CursorMotion, LineDownDropsAMouseSelection)
{
    load("alpha\nbeta\n");
    editor->blockStart = 0;
    editor->blockEnd = 3;
    run(cmcLineDown);
    EXPECT_EQ(editor->blockStart, editor->blockEnd);
    EXPECT_EQ(editor->lastPos, (TPoint{0, 0}));
}

TEST_F(CursorMotion, WordUnderTheCursor)
{
    load("int counter = 1;\nx\n");
    struct Case {
        int column;
        unsigned flags;
        uint32_t maxLength;
        const char *word; // null: no word
    } cases[] = {
        {5, 0, 80, "counter"},
        {11, 0, 80, nullptr},      // blank after the word
        {11, 1, 80, "counter"},    // flag 1 takes the word just before
        {5, 0, 9, "counter"},      // exactly length + 2
        {5, 0, 8, nullptr},        // too long for the room given
    };
    for (const Case &c : cases) {
        at(c.column, 0);
        // The caller owns the returned array and frees it with delete[].
        std::unique_ptr<char[]> word(editor->wordUnderCursor(c.maxLength, c.flags));
        if (c.word)
            EXPECT_STREQ(word.get(), c.word) << c.column;
        else
            EXPECT_EQ(word, nullptr) << c.column;
    }
}

TEST_F(CursorMotion, PipedCharactersStopAtTheEndOfTheText)
{
    load("abc");
    at(3, 0); // behind the last character: the byte at the end of the text is no character
    EXPECT_EQ(editor->wordUnderCursor(80, 0), nullptr);
    std::unique_ptr<char[]> before(editor->wordUnderCursor(80, 1));
    EXPECT_STREQ(before.get(), "abc");
    at(1, 0);
    std::unique_ptr<char[]> word(editor->wordUnderCursor(80, 0));
    EXPECT_STREQ(word.get(), "abc");
    // pipedEditorChar is static: it gives the byte at an offset, -1 at the text's end, and -1 once
    // the editor is destroyed.
    EXPECT_EQ(TCEditor::pipedEditorChar(2), 'c');
    EXPECT_EQ(TCEditor::pipedEditorChar(3), -1);
    editor.reset();
    EXPECT_EQ(TCEditor::pipedEditorChar(0), -1);
}

TEST_F(CursorMotion, ExpressionAtTheCursor)
{
    // Offsets: '(' at 1 and 5, ')' at 11 and 12, 'x' at 14.
    load("f(a, (b + c)) x\n");
    struct Case {
        int column;
        uint32_t maxLength;
        const char *expression; // null: none
    } cases[] = {
        {1, 80, "(a, (b + c))"},  // on "(": to its partner
        {6, 80, "(b + c)"},       // inside: the innermost enclosing pair
        {12, 80, "(a, (b + c))"}, // on the closing ")": from its opening one
        {14, 80, nullptr},        // outside any parentheses
        {6, 8, nullptr},          // seven characters need room for eight
        {6, 9, "(b + c)"},
    };
    for (const Case &c : cases) {
        at(c.column, 0);
        std::unique_ptr<char[]> text(editor->expressionAtCursor(c.maxLength));
        if (c.expression)
            EXPECT_STREQ(text.get(), c.expression) << c.column;
        else
            EXPECT_EQ(text, nullptr) << c.column;
    }
}

TEST_F(CursorMotion, CursorStackKeepsElevenPositions)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "x\n";
    load(text);
    for (int i = 0; i < 12; ++i) {
        at(0, i);
        editor->pushCursorPosition();
    }
    for (int i = 11; i >= 1; --i) {
        ASSERT_TRUE(editor->popCursorPosition());
        EXPECT_EQ(editor->cursorY, i);
    }
    EXPECT_FALSE(editor->popCursorPosition());
}

TEST_F(CursorMotion, WordMotionOverLineEndsAndTheTextEdges)
{
    load("foo(bar)  baz\n  qux");
    struct Case {
        TPoint from;
        ushort command;
        TPoint to;
    } cases[] = {
        {{0, 0}, cmcWordRight, {4, 0}},   // over "foo" and "(" to "bar"
        {{13, 0}, cmcWordRight, {0, 1}},  // line end: to the next line's start
        {{2, 1}, cmcWordRight, {4, 1}},   // at the text's end it steps back one byte
        {{0, 0}, cmcWordLeft, {0, 0}},
        {{0, 1}, cmcWordLeft, {13, 0}},   // to the previous line's end
        {{10, 0}, cmcWordLeft, {4, 0}},
    };
    for (const Case &c : cases) {
        at(c.from.x, c.from.y);
        run(c.command);
        EXPECT_EQ(cursor(), c.to) << c.from.x << "," << c.from.y << " " << c.command;
    }
}

} // namespace
