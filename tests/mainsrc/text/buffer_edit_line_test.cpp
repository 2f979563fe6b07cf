/*
 * Tests for the editor text model: mapping cursor columns to bytes across tabs, the edit-line
 * buffer that holds the line being typed and is written back on commit, selection adjustment
 * during edits, and the scan state at an offset. setText stores the text with CRLF line ends,
 * which the expected buffers and offsets show. placeCursor sets the cursor fields directly,
 * without editor commands, so each case starts from a known line and column.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "tests/mainsrc/support/editor_test_support.h"

using namespace editor_test;

namespace {

struct Beeps : Recorder {
    int beeps = 0;
    void beep() override { ++beeps; }
};

// Resets to the first line before setting the wanted line's start, then sets the column, which may
// lie past the end of the line or inside a tab.
void placeCursor(EditorText &editor, int line, int column)
{
    editor.cursorY = 0;
    editor.curLineStart = editor.buffer;
    editor.curLineStart = editor.buffer + editor.lineStartOffset(uint32_t(line));
    editor.cursorY = line;
    editor.cursorX = column;
}

// With tab width 8, "\tabc" is 11 columns wide. Column 5 lies inside the tab, so it snaps to 0 and
// overshoots by 3 (8 - 5). Column 20 lies past the end, so the overshoot is negative: 11 - 20 =
// -9. Column 9 is 'b' because the tab covers columns 0 to 7 and 'a' is at 8.
TEST(CursorColumns, TabsSnapAndOvershoot)
{
    TextModel editor;
    setText(editor, "\tabc\nx\n");
    struct { int cursor, snap, previous, overshoot; } cases[] = {
        {0, 0, -1, 0}, {5, 0, 0, 3}, {8, 8, 0, 0}, {9, 9, 8, 0}, {11, 11, 10, 0}, {20, 20, 19, -9},
    };
    for (auto c : cases) {
        placeCursor(editor, 0, c.cursor);
        int32_t overshoot = 99;
        editor.pointerAtColumn(overshoot);
        EXPECT_EQ(editor.snapColumn(), c.snap) << c.cursor;
        EXPECT_EQ(overshoot, c.overshoot) << c.cursor;
        if (c.cursor > 0) {
            EXPECT_EQ(editor.previousColumn(), c.previous) << c.cursor;
        }
    }
    placeCursor(editor, 0, 9);
    EXPECT_EQ(*editor.cursorPointer(), 'b');
    EXPECT_EQ(editor.lineWidth(), 11u);
}

// The byte at each column, found from wherever the last search left its hint (before
// the column or after it, across tabs or not), is the one a walk from the line start
// finds; and a line's width is the sum of its columns.
TEST(CursorColumns, EverySearchFindsWhatAWalkFromTheLineStartFinds)
{
    // A fixed seed makes every round reproducible when a check fails. The byte 0xC3 counts as one
    // column, like any byte other than a tab.
    std::mt19937 random(54);
    const char pieces[] = {'a', '\t', ' ', 'x', '\xC3'};
    for (int round = 0; round < 200; ++round) {
        std::string line;
        for (int n = int(random() % 60); n > 0; --n)
            line += pieces[random() % sizeof pieces];
        TextModel editor;
        editor.TabSize = 1 + random() % 8;
        setText(editor, "first\n" + line + "\nlast\n");
        const char *start = editor.buffer + editor.lineStartOffset(1);
        for (int step = 0; step < 40; ++step) {
            const int column = int(random() % 100);
            placeCursor(editor, 1, column);
            // The walk from the line start.
            const char *p = start;
            int reached = 0;
            while (*p != '\r' && reached < column) {
                // A tab moves to the next multiple of TabSize; for example, with TabSize 4 and
                // reached 5, (5 / 4 + 1) * 4 = 8.
                reached = *p == '\t' ? int((uint32_t(reached) / editor.TabSize + 1) * editor.TabSize) : reached + 1;
                ++p;
            }
            const int expectedOvershoot = reached - column;
            // When the column lies inside a tab, the walk has already passed it, so the expected
            // byte is the tab itself. Past the end of the line, p stays at '\r' and the overshoot
            // is negative.
            if (expectedOvershoot > 0)
                --p;
            int32_t overshoot = 99;
            EXPECT_EQ(editor.pointerAtColumn(overshoot) - start, p - start) << line << " column " << column;
            EXPECT_EQ(overshoot, expectedOvershoot) << line << " column " << column;
        }
        uint32_t width = 0;
        for (char c : line)
            width = c == '\t' ? (width / editor.TabSize + 1) * editor.TabSize : width + 1;
        EXPECT_EQ(editor.lineWidth(), width) << line;
    }
}

// The cases expect true at column 0 or exactly at the first non-blank character, and false at a
// position inside the indent or after text.
TEST(CursorColumns, IndentOnlyBeforeCursor)
{
    TextModel editor;
    setText(editor, "  \tx\na b\n");
    struct { int line, column; bool indentOnly; } cases[] = {
        {0, 8, true}, {0, 2, false}, {0, 9, false}, {1, 0, true}, {1, 2, false},
    };
    for (auto c : cases) {
        placeCursor(editor, c.line, c.column);
        EXPECT_EQ(editor.indentOnlyBeforeCursor(), c.indentOnly) << c.line << ":" << c.column;
    }
}

// Bookmarks are buffer offsets. While editing, a bookmark on the edited line is kept relative to
// the line start (6 - 5 = 1) and others are marked -1. On commit, trailing blanks and tabs are cut
// and the line grows from 5 to 12 bytes with its CRLF, so the bookmark at 10 in the following line
// moves by 7 to 17. The buffer stays NUL-terminated.
TEST(EditLine, EditedLineIsWrittenBackWithoutTrailingBlanks)
{
    TextModel editor;
    setText(editor, "one\ntwo\nthree\n");
    editor.bookmarks[1] = 10; // in "three"
    editor.bookmarks[2] = 6;  // in "two"
    placeCursor(editor, 1, 1);
    editor.startEditLine();
    ASSERT_TRUE(editor.inEdit);
    EXPECT_STREQ(editor.editLine, "two");
    EXPECT_EQ(editor.editCursor - editor.editLine, 1);
    EXPECT_EQ(editor.editTail, 2u);
    EXPECT_EQ(editor.editBookmarks[2], 1);
    EXPECT_EQ(editor.editBookmarks[1], -1);

    std::strcpy(editor.editLine, "twenty two  \t");
    editor.commitEditLine();
    EXPECT_FALSE(editor.inEdit);
    EXPECT_EQ(text(editor), "one\r\ntwenty two\r\nthree\r\n");
    EXPECT_EQ(editor.lineTable.lengths[1], 12);
    EXPECT_EQ(editor.bookmarks[1], 17u);
    EXPECT_EQ(editor.bookmarks[2], 6u);
    EXPECT_EQ(editor.buffer[editor.bufLen], '\0');
}

// The line is padded out to column 17: with spaces only, or with optimal fill as tabs to columns 8
// and 16 and then one space.
TEST(EditLine, CursorBeyondTheEndIsPadded)
{
    for (bool optimalFill : {false, true}) {
        TextModel editor;
        setText(editor, "ab\n");
        editor.OptimalFill = optimalFill;
        placeCursor(editor, 0, 17);
        editor.startEditLine();
        EXPECT_STREQ(editor.editLine, optimalFill ? "ab\t\t " : "ab               ");
        EXPECT_EQ(*editor.editCursor, '\0');
        EXPECT_EQ(editor.editTail, 0u);
    }
}

TEST(EditLine, OverlongLinesAskToBeSplit)
{
    Beeps recorder;
    TextModel editor;
    // 30001 bytes is refused with a single beep rather than being allocated.
    EXPECT_FALSE(editor.growEditLine(30001));
    EXPECT_EQ(recorder.beeps, 1);

    setText(editor, std::string(30010, 'w') + "\nnext\n");
    // As after an edit made the line longer than the edit line can hold.
    std::free(editor.editLine);
    editor.editLine = nullptr;
    editor.editLineSize = 0;
    placeCursor(editor, 0, 3);
    editor.startEditLine();
    EXPECT_FALSE(editor.inEdit);
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edSplitLongLine});
    EXPECT_EQ(editor.lineTable.count, 2u);

    // Splitting is the view's (see the typing limits tests): a text model alone
    // cannot, and leaves the line as it was.
    Recorder::answer = 12;
    editor.startEditLine();
    EXPECT_EQ(editor.lineTable.count, 2u);
    EXPECT_FALSE(editor.inEdit);
}

TEST(EditLine, SelectionFollowsInsertionsAndDeletions)
{
    struct { uint32_t start, end, position, delta; bool inserting, clip; uint32_t newStart, newEnd; } cases[] = {
        {4, 8, 4, 2, true, false, 6, 10},  // at the start when inserting: both move
        {4, 8, 6, 2, true, false, 4, 10},  // inside: the end moves
        {4, 8, 9, 2, true, false, 4, 8},   // behind: nothing
        {4, 8, 1, 2, false, false, 2, 6},  // before when deleting
        {4, 8, 4, 2, false, false, 4, 6},  // at the start when deleting: only the end
        {4, 8, 6, 5, false, true, 4, 6},   // over the end, clipped
        {4, 8, 2, 5, false, true, 2, 3},   // over the start, clipped
    };
    for (auto c : cases) {
        TextModel editor;
        editor.editBlockStart = c.start;
        editor.editBlockEnd = c.end;
        // Clipping stops a deletion at its position. Deleting 5 bytes at 6 leaves the end at 6,
        // and deleting 5 at 2 gives the end 8 - 5 = 3 while the start clips to 2.
        editor.adjustEditSelection(c.position, c.delta, c.inserting, c.clip);
        EXPECT_EQ(editor.editBlockStart, c.newStart) << c.position << "," << c.delta;
        EXPECT_EQ(editor.editBlockEnd, c.newEnd) << c.position << "," << c.delta;
    }
}

} // namespace

namespace {

TEST(CursorColumns, StateAtAnOffsetScansFromItsLineStart)
{
    TextModel editor;
    editor.scanLine = scanLineC;
    setText(editor, "int a; /* one\ntwo */ int b;\n");
    const uint32_t secondLine = 15; // "int a; /* one\r\n" is 15 bytes
    EXPECT_EQ(editor.stateAtOffset(secondLine + 2), 0u); // without highlighting
    editor.highlightKind = 1;
    EXPECT_FALSE(editor.stateAtOffset(3) & lsInComment1);
    EXPECT_TRUE(editor.stateAtOffset(12) & lsInComment1);
    EXPECT_TRUE(editor.stateAtOffset(secondLine + 2) & lsInComment1);
    EXPECT_FALSE(editor.stateAtOffset(secondLine + 10) & lsInComment1);
}

} // namespace
