/*
 * Deletes a byte range from an editor's text and follows the cursor, the blanks before a line end,
 * bookmarks, the selection and marked lines as they move. It also covers which deletions change
 * nothing or are refused, how a CR LF is always taken or kept as a pair, and deletion inside the
 * line in edit. Texts are built with makeEditor, which stores CR LF line ends, and results are
 * compared through plain(), written with bare line feeds.
 */
#include <gtest/gtest.h>

#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

struct DeleteCase {
    const char *name;
    std::string text;
    uint32_t line, byte, length; // the range, from a byte of a line
    // When false, blanks left before a line end by the deletion are removed.
    bool dontPurge;
    std::string expected;
    TPoint cursorAfter;
};

// Test output shows each parameter by its name.
void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.name; }

class DeleteRange : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteRange, ChangesTextLinesAndCursor)
{
    const DeleteCase &c = GetParam();
    EditorPtr editor = makeEditor(c.text);
    editor->DontPurgeSpaces = c.dontPurge;
    // The line and byte are turned into a buffer offset before deleting.
    const uint32_t start = at(*editor, c.line, c.byte);
    editor->deleteRange(editor->buffer + start, editor->buffer + start + c.length, true);
    EXPECT_EQ(plain(*editor), c.expected);
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), c.cursorAfter);
    EXPECT_TRUE(editor->modified);
    expectConsistent(*editor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteRange,
    ::testing::Values(DeleteCase{"InsideALine", "abcdef\nx", 0, 1, 2, false, "adef\nx", {1, 0}},
                      DeleteCase{"UpToTheLineEndTakesTheBlanksBefore", "ab \t cd\nx", 0, 5, 2, false, "ab\nx", {2, 0}},
                      DeleteCase{"KeepsTheBlanksWhenAsked", "ab \t cd\nx", 0, 5, 2, true, "ab \t \nx", {9, 0}},
                      DeleteCase{"ThreeLinesBecomeOne", "one\ntwo\nthree\nfour", 0, 1, 10, false, "ohree\nfour", {1, 0}},
                      DeleteCase{"WholeLines", "a\nb\nc\nd", 1, 0, 6, false, "a\nd", {0, 1}},
                      DeleteCase{"TheLastLineEnd", "a\nb\n", 1, 1, 2, false, "a\nb", {1, 1}},
                      DeleteCase{"TheEndIsClamped", "abc", 0, 1, 50, false, "a", {1, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeleteRangeEdges, BookmarksInsideLandOnTheStartAndLaterOnesMoveBack)
{
    EditorPtr editor = makeEditor("one\ntwo\nthree\nfour");
    editor->bookmarks[0] = 5;
    editor->bookmarks[1] = 16;
    // In "one\r\ntwo\r\nthree\r\nfour" the range [1, 11) is removed. Bookmark 5 lies inside and
    // goes to 1, 16 lies after and moves back 10 to 6, and 1 is at the start and stays.
    editor->bookmarks[2] = 1;
    editor->deleteRange(editor->buffer + 1, editor->buffer + 11, false);
    EXPECT_EQ(editor->bookmarks[0], 1u);
    EXPECT_EQ(editor->bookmarks[1], 6u);
    EXPECT_EQ(editor->bookmarks[2], 1u);
    EXPECT_EQ(editor->lastLine, 1u);
}

struct SelectionCase {
    uint32_t blockStart, blockEnd;
    uint32_t expectedStart, expectedEnd;
};

TEST(DeleteRangeEdges, SelectionFollowsTheDeletion)
{
    // The range deleted is [4, 8) of a 12-byte line.
    const SelectionCase cases[] = {
        {9, 11, 5, 7}, {5, 7, 0, 0}, {5, 10, 4, 6}, {2, 6, 2, 4}, {2, 10, 2, 6}, {1, 3, 1, 3}, {8, 10, 4, 6},
    };
    for (const SelectionCase &c : cases) {
        EditorPtr editor = makeEditor("abcdefghijkl");
        editor->blockStart = c.blockStart;
        editor->blockEnd = c.blockEnd;
        editor->deleteRange(editor->buffer + 4, editor->buffer + 8, false);
        EXPECT_EQ(editor->blockStart, c.expectedStart) << c.blockStart << "-" << c.blockEnd;
        EXPECT_EQ(editor->blockEnd, c.expectedEnd) << c.blockStart << "-" << c.blockEnd;
    }
}

TEST(DeleteRangeEdges, MarkedLinesMoveUpOrAreDropped)
{
    EditorPtr editor = makeEditor("a\nb\nc\nd\ne");
    TestMarks marks(*editor, {0, 1, 2, 3, 4});
    // Lines 1 and 2 go whole; line 3 moves up to 1.
    editor->deleteRange(editor->buffer + at(*editor, 1, 0), editor->buffer + at(*editor, 3, 0), false);
    EXPECT_EQ(plain(*editor), "a\nd\ne");
    EXPECT_EQ(marks.line(0), 0u);
    // Marks on deleted lines become UINT32_MAX.
    EXPECT_EQ(marks.line(1), UINT32_MAX);
    EXPECT_EQ(marks.line(2), UINT32_MAX);
    EXPECT_EQ(marks.line(3), 1u);
    EXPECT_EQ(marks.line(4), 2u);
}

TEST(DeleteRangeEdges, ReadOnlyAndEmptyRangesChangeNothing)
{
    EditorPtr editor = makeEditor("abc");
    // An end before the start deletes nothing; after that, a read-only editor refuses the
    // deletion.
    editor->deleteRange(editor->buffer + 2, editor->buffer + 1, true);
    editor->readOnly = true;
    editor->deleteRange(editor->buffer, editor->buffer + 2, true);
    EXPECT_EQ(plain(*editor), "abc");
    EXPECT_FALSE(editor->modified);
}

TEST(DeleteRangeEdges, AJoinTooLongForTheLineTableIsRefused)
{
    editor_test::Recorder recorder;
    std::string longLine(40000, 'a');
    // Joining the two lines would give one line of 80000 bytes.
    EditorPtr editor = makeEditor(longLine + "\n" + longLine);
    const uint32_t lineEnd = 40000;
    EXPECT_FALSE(editor->deleteRange(editor->buffer + lineEnd, editor->buffer + lineEnd + 2, true));
    // 40000 + CR LF + 40000 bytes remain, and the only question asked is edLineTooLong.
    EXPECT_EQ(editor->bufLen, 80002u);
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edLineTooLong});
    expectConsistent(*editor);
}

TEST(DeleteRangeEdges, ALineEndGoesWholeOrStaysWhole)
{
    struct Case {
        uint32_t start, end;
        const char *expected;
    };
    // "ab\r\ncd": offset 3 lies between the CR and the LF.
    for (const Case &c : {Case{3, 5, "abd"}, Case{1, 3, "acd"}, Case{3, 3, "ab\ncd"}}) {
        EditorPtr editor = makeEditor("ab\ncd");
        editor->DontPurgeSpaces = true;
        editor->deleteRange(editor->buffer + c.start, editor->buffer + c.end, true);
        EXPECT_EQ(plain(*editor), c.expected) << c.start << "-" << c.end;
        expectConsistent(*editor);
    }
}

TEST(DeleteRangeEdges, ASelectionStartingInsideALineEndIsCutWithTheWholeLineEnd)
{
    // As a selection restored by an undo record might be: typing replaces it.
    EditorPtr editor = makeEditor("ab\ncd\nef");
    // The cut goes to this clipboard editor, which is reset to null afterwards.
    EditorPtr clipboard = makeEditor("");
    TCEditor::clipboardEditor = clipboard.get();
    // The selection starts at 3, between the CR at 2 and the LF.
    editor->blockStart = 3;
    editor->blockEnd = 5;
    editor->gotoPosition(0, 2, false);
    TEvent key = keyDownEvent(0, 'x');
    editor->handleEvent(key);
    editor->commitEditLine();
    TCEditor::clipboardEditor = nullptr;
    EXPECT_EQ(editor_test::text(*editor).find("\r\r"), std::string::npos);
    for (size_t i = 0; i < editor->bufLen; ++i)
        if (editor->buffer[i] == '\r') {
            EXPECT_EQ(editor->buffer[i + 1], '\n') << "at " << i;
        }
    expectConsistent(*editor);
}

TEST(DeleteInEditLine, RemovesCharactersAndMovesBookmarks)
{
    EditorPtr editor = makeEditor("abcdef\nx");
    editor->gotoPosition(4, 0, false);
    editor->startEditLine();
    editor->editBookmarks[0] = 2;
    editor->editBookmarks[1] = 5;
    // Bookmark 2 lies inside the deleted bytes 1 to 3 and goes to 1; bookmark 5 lies after them
    // and moves back 2 to 3.
    editor->deleteInEditLine(editor->editLine + 1, editor->editLine + 3, 1);
    EXPECT_STREQ(editor->editLine, "adef");
    EXPECT_EQ(editor->cursorX, 1);
    EXPECT_EQ(editor->editBookmarks[0], 1);
    EXPECT_EQ(editor->editBookmarks[1], 3);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "adef\nx");
}

} // namespace
