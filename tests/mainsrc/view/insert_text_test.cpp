/*
 * Drives TCEditor's insertion paths (insertAtCursor, insertText, fillToColumn and
 * expandTabsInColumns) on editors built by makeEditor, and checks the resulting text, cursor,
 * selection, bookmarks, marks and modified flag. Most cases share one parameterized body. The
 * expected text is compared through plain(), and expectConsistent checks the editor's internal
 * bookkeeping after each change. Separate tests cover zero-length and read-only input, selections
 * and bookmarks next to the insertion point, the static keepCursorOnPaste switch, and a source
 * that lies inside the editor's own buffer.
 */
#include <gtest/gtest.h>

#include "tests/mainsrc/support/edit_test_support.h"

using namespace edit_test;

namespace {

// One row of the parameterized table: the starting text and cursor (x is the column, y is the
// line), the text to insert written with LF line ends, the OptimalFill setting, and the expected
// text and cursor.
struct InsertCase {
    const char *name;
    std::string text;
    TPoint cursor;
    std::string inserted;
    bool optimalFill;
    std::string expected;
    TPoint cursorAfter;
};

// gtest calls this to print a parameter in failure output, so a failing row is shown by its name
// rather than as raw bytes.
void PrintTo(const InsertCase &c, std::ostream *os) { *os << c.name; }

class InsertText : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertText, ChangesTextLinesAndCursor)
{
    const InsertCase &c = GetParam();
    EditorPtr editor = makeEditor(c.text);
    editor->OptimalFill = c.optimalFill;
    editor->gotoPosition(c.cursor.x, c.cursor.y, false);
    // The table writes line ends as LF, but the other tests pass CR LF to insertAtCursor, so each
    // '\n' is widened to "\r\n" before the call.
    std::string crlf;
    for (char ch : c.inserted)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    ASSERT_TRUE(editor->insertAtCursor(crlf.data(), uint32_t(crlf.size()), false));
    EXPECT_EQ(plain(*editor), c.expected);
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), c.cursorAfter);
    EXPECT_TRUE(editor->modified);
    expectConsistent(*editor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertText,
    ::testing::Values(InsertCase{"InsideALine", "abc", {1, 0}, "X", false, "aXbc", {2, 0}},
                      InsertCase{"BeyondTheEndFillsWithBlanks", "abcd", {10, 0}, "X", false, "abcd      X", {11, 0}},
                      InsertCase{"BeyondTheEndFillsWithTabs", "abcd", {10, 0}, "X", true, "abcd\t  X", {11, 0}},
                      InsertCase{"LineEndDropsTrailingBlanks", "ab  \ncd", {4, 0}, "\n", false, "ab\n\ncd", {0, 1}},
                      InsertCase{"LineEndBeyondTheEndNeedsNoFill", "ab", {6, 0}, "\n", false, "ab\n", {0, 1}},
                      InsertCase{"SeveralLines", "abc\nz", {1, 0}, "x\ny\n\tw", false, "ax\ny\n\twbc\nz", {9, 2}},
                      InsertCase{"AtTheTextEnd", "abc", {3, 0}, "\nd", false, "abc\nd", {1, 1}}),
    [](const auto &info) { return std::string(info.param.name); });

// An empty insertion still reports success, but it must not set modified.
TEST(InsertTextEdges, ZeroLengthSucceedsAndChangesNothing)
{
    EditorPtr editor = makeEditor("abc");
    EXPECT_TRUE(editor->insertAtCursor("", 0, false));
    EXPECT_EQ(plain(*editor), "abc");
    EXPECT_FALSE(editor->modified);
}

TEST(InsertTextEdges, ReadOnlyEditorRefuses)
{
    EditorPtr editor = makeEditor("abc");
    editor->readOnly = true;
    EXPECT_FALSE(editor->insertAtCursor("x", 1, false));
    EXPECT_EQ(plain(*editor), "abc");
}

// The selection [2,4) takes "XY" inserted at its start, giving [2,6). "Z" at 0 shifts both ends to
// [3,7). "Q" exactly at the end, 7, is not taken in.
TEST(InsertTextEdges, SelectionGrowsAtItsStartAndShiftsAfterAnInsertionBefore)
{
    EditorPtr editor = makeEditor("abcdef");
    editor->blockStart = 2;
    editor->blockEnd = 4;
    editor->gotoPosition(2, 0, false);
    editor->insertAtCursor("XY", 2, false);
    EXPECT_EQ(editor->blockStart, 2u);
    EXPECT_EQ(editor->blockEnd, 6u);
    editor->gotoPosition(0, 0, false);
    editor->insertAtCursor("Z", 1, false);
    EXPECT_EQ(editor->blockStart, 3u);
    EXPECT_EQ(editor->blockEnd, 7u);
    editor->gotoPosition(7, 0, false);
    editor->insertAtCursor("Q", 1, false);
    EXPECT_EQ(editor->blockEnd, 7u);
}

// With the last argument true, the inserted "XY" becomes the selection [2,4), anchored at its
// start. The bookmark at 3 lies after the point and moves by 2 to 5.
TEST(InsertTextEdges, SelectInsertedAndBookmarks)
{
    EditorPtr editor = makeEditor("abcdef");
    editor->bookmarks[0] = 2;
    editor->bookmarks[1] = 3;
    editor->gotoPosition(2, 0, false);
    editor->insertAtCursor("XY", 2, true);
    EXPECT_EQ(editor->blockStart, 2u);
    EXPECT_EQ(editor->blockEnd, 4u);
    EXPECT_EQ(editor->selAnchor, 2u);
    EXPECT_EQ(editor->bookmarks[0], 2u); // exactly at the point: stays
    EXPECT_EQ(editor->bookmarks[1], 5u);
}

TEST(InsertTextEdges, KeepingTheCursorOnPasteLeavesItWhereItWas)
{
    EditorPtr editor = makeEditor("abc");
    // keepCursorOnPaste is static, so it is reset before the checks; otherwise a failing
    // expectation could not leave it set for later tests.
    TCEditor::keepCursorOnPaste = true;
    editor->gotoPosition(1, 0, false);
    editor->insertText("x\r\nyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy", 0, 52, false, false, false);
    TCEditor::keepCursorOnPaste = false;
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), (TPoint{1, 0}));
    // The cursor stays at (1,0), yet the long inserted line must still widen the horizontal limit.
    EXPECT_GT(editor->limit.x, 50);
    expectConsistent(*editor);
}

TEST(InsertTextEdges, TextFromTheBufferItselfIsCopiedBeforeItMoves)
{
    EditorPtr editor = makeEditor("abc\ndef");
    editor->gotoPosition(0, 0, false);
    // Much longer than the spare room, from a place the gap moves.
    std::string big(9000, 'q');
    editor->insertAtCursor(big.data(), uint32_t(big.size()), false);
    editor->gotoPosition(0, 0, false);
    // The text has no trailing line end, so "def" is the last three bytes; the editor's own buffer
    // is then used as the source of the insertion.
    const uint32_t defAt = uint32_t(editor->bufLen - 3);
    editor->insertText(editor->buffer, defAt, 3, false, false, true);
    EXPECT_EQ(plain(*editor).substr(0, 4), "defq");
    expectConsistent(*editor);
}

TEST(InsertTextEdges, MarkedLinesBelowMoveDown)
{
    EditorPtr editor = makeEditor("a\nb\nc");
    TestMarks marks(*editor, {0, 1, 2});
    editor->gotoPosition(1, 1, false);
    editor->insertAtCursor("\r\nx\r\n", 5, false);
    EXPECT_EQ(marks.line(0), 0u);
    EXPECT_EQ(marks.line(1), 1u);
    EXPECT_EQ(marks.line(2), 4u);
}

TEST(FillToColumn, UsesTabsOnlyWithOptimalFillAndAllowed)
{
    for (bool optimal : {false, true}) {
        EditorPtr editor = makeEditor("ab");
        editor->OptimalFill = optimal;
        editor->gotoPosition(2, 0, false);
        // Starting at column 2, the fill covers 14 columns and reaches 16: fourteen blanks, or
        // with OptimalFill two tabs (2 to 8, then 8 to 16).
        editor->fillToColumn(14, 2, true);
        EXPECT_EQ(plain(*editor), optimal ? "ab\t\t" : "ab              ");
        EXPECT_EQ(editor->cursorX, 16);
    }
}

TEST(ExpandTabsInColumns, ReplacesTabsTouchingTheColumns)
{
    EditorPtr editor = makeEditor("a\tbcdefghij\nxy");
    char *position = nullptr;
    // The tab spans columns 1 to 8 and straddles column 4.
    EXPECT_EQ(editor->expandTabsInColumns(editor->buffer, 4, 3, position), 0);
    EXPECT_EQ(plain(*editor), "a       bcdefghij\nxy");
    EXPECT_EQ(offsetOf(*editor, position), 4u);
    expectConsistent(*editor);

    // Line "xy" holds no tab, and both calls return 1. When the start column is 5, beyond the
    // line's two characters, the returned position is null.
    const uint32_t second = at(*editor, 1, 0);
    EXPECT_EQ(editor->expandTabsInColumns(editor->buffer + second, 1, 5, position), 1);
    EXPECT_EQ(offsetOf(*editor, position), second + 2);
    EXPECT_EQ(editor->expandTabsInColumns(editor->buffer + second, 5, 5, position), 1);
    EXPECT_EQ(position, nullptr);
}

} // namespace
