/*
 * Round trips through the undo ring: each case edits a new editor, undoes group by group back to
 * the oldest record, then redoes up to the redo limit, checking the text, the cursor, the modified
 * flag and the line table. The single tests pin down how typed characters share one record, how a
 * group opened by raising undoGroup undoes as a whole, how a new edit drops the redo records, how
 * undoing past a save sets modified, and how many records the ring keeps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"

using namespace edit_test;

namespace {

// undoWholeGroup steps back one whole group per call, so a group of several records takes one turn
// of the loop.
void undoAll(TCEditor &editor)
{
    while (editor.undoCurrent != editor.undoOldest)
        editor.undoWholeGroup();
}

void redoAll(TCEditor &editor)
{
    while (editor.undoCurrent != editor.redoLimit)
        editor.redo();
}

// The motion writes its own undo record before the insertion does, which the 31-record test relies
// on.
void insertAt(TCEditor &editor, int x, int y, const char *text)
{
    editor.gotoPosition(x, y, true);
    editor.insertAtCursor(text, uint32_t(std::strlen(text)), false);
}

struct RoundTrip {
    const char *name;
    std::string text;
    std::function<void(TCEditor &)> edit;
};

void PrintTo(const RoundTrip &c, std::ostream *os) { *os << c.name; }

class UndoRedoRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(UndoRedoRoundTrip, UndoRestoresTheExactTextAndRedoTheEdited)
{
    const RoundTrip &c = GetParam();
    EditorPtr editor = makeEditor(c.text);
    const std::string original = editor_test::text(*editor);
    c.edit(*editor);
    const std::string edited = editor_test::text(*editor);
    // Taken after the edit, so the redo must also put the cursor back where the edit left it, not
    // only the text.
    const TPoint cursor{editor->cursorX, editor->cursorY};
    undoAll(*editor);
    EXPECT_EQ(editor_test::text(*editor), original);
    EXPECT_FALSE(editor->modified);
    expectConsistent(*editor);
    redoAll(*editor);
    EXPECT_EQ(editor_test::text(*editor), edited);
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), cursor);
    EXPECT_TRUE(editor->modified);
    expectConsistent(*editor);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndoRedoRoundTrip,
    ::testing::Values(
        RoundTrip{"Insertions", "abc\ndef", [](TCEditor &e) {
                      insertAt(e, 1, 0, "XY");
                      insertAt(e, 3, 1, "\r\nnew\r\n");
                      // Column 12 lies past the end of "aXYbc", so this insertion starts in
                      // virtual space.
                      insertAt(e, 12, 0, "far");
                  }},
        RoundTrip{"LineEndAfterTrailingBlanks", "ab   \ncd", [](TCEditor &e) { insertAt(e, 5, 0, "\r\n"); }},
        RoundTrip{"Deletions", "one  \ntwo\nthree", [](TCEditor &e) {
                      e.deleteRange(e.buffer + 3, e.buffer + 5, true);
                      // Runs on the text the first deletion left, starting inside the first line
                      // and crossing its line end.
                      e.deleteRange(e.buffer + 1, e.buffer + 10, true);
                  }},
        RoundTrip{"TypingAndBackspaceInTheEditLine", "hello\nworld", [](TCEditor &e) {
                      e.gotoPosition(5, 0, true);
                      e.startEditLine();
                      for (char c : std::string("abc"))
                          e.insertCharacter(uchar(c), true);
                      // Takes out the 'c' just before the edit cursor, leaving "helloab" to be
                      // committed.
                      e.deleteInEditLine(e.editCursor - 1, e.editCursor, e.cursorX - 1);
                      e.commitEditLine();
                  }},
        RoundTrip{"TypingOverExistingCharacters", "abcdef\nx", [](TCEditor &e) {
                      e.gotoPosition(1, 0, true);
                      // Overwrite mode, so "XYZ" replaces "bcd" and gives "aXYZef"; the toggle
                      // after the commit switches back to insert mode.
                      e.toggleInsMode(false);
                      e.startEditLine();
                      for (char c : std::string("XYZ"))
                          e.insertCharacter(uchar(c), true);
                      e.commitEditLine();
                      e.toggleInsMode(false);
                  }},
        RoundTrip{"SelectionDeleted", "abcdef", [](TCEditor &e) {
                      // Offsets 1 to 4 select "bcd", so the deletion leaves "aef".
                      e.blockStart = 1;
                      e.blockEnd = 4;
                      e.deleteSelection();
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UndoRedo, TypedCharactersAreOneRecordAndMotionSplitsThem)
{
    EditorPtr editor = makeEditor("-\n+\n");
    editor->gotoPosition(1, 0, false);
    editor->startEditLine();
    for (char c : std::string("abc"))
        editor->insertCharacter(uchar(c), true);
    editor->gotoPosition(0, 1, true);
    editor->startEditLine();
    editor->insertCharacter('z', true);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "-abc\nz+\n");
    editor->undoWholeGroup(); // z
    editor->undoWholeGroup(); // the motion
    EXPECT_EQ(plain(*editor), "-abc\n+\n");
    editor->undoWholeGroup(); // all of abc
    EXPECT_EQ(plain(*editor), "-\n+\n");
}

TEST(UndoRedo, AGroupIsUndoneAndRedoneAsAWhole)
{
    EditorPtr editor = makeEditor("a b c d e");
    // Five motions and five insertions share this group until endUndoGroup closes it, so one
    // cmcUndo takes back all five '#'.
    ++editor->undoGroup;
    for (int i = 0; i < 5; ++i)
        insertAt(*editor, i * 3, 0, "#");
    editor->endUndoGroup();
    const std::string edited = plain(*editor);
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "a b c d e");
    editor->handleCommand(cmcRedo);
    EXPECT_EQ(plain(*editor), edited);
}

TEST(UndoRedo, ANewEditDiscardsTheRedoRecords)
{
    EditorPtr editor = makeEditor("abc");
    insertAt(*editor, 0, 0, "1");
    insertAt(*editor, 0, 0, "2");
    editor->undoWholeGroup(); // the insertion of 2
    EXPECT_EQ(plain(*editor), "1abc");
    // A new record at undoCurrent moves redoLimit down to it, so the redo that follows finds
    // nothing and "1abcz" stays.
    insertAt(*editor, 4, 0, "z");
    EXPECT_EQ(editor->undoCurrent, editor->redoLimit);
    editor->redo();
    EXPECT_EQ(plain(*editor), "1abcz");
}

TEST(UndoRedo, UndoingPastASaveMarksTheTextModified)
{
    EditorPtr editor = makeEditor("abc");
    insertAt(*editor, 0, 0, "x");
    editor->modified = false; // as a save leaves it
    // Notes the current record as the saved state; undoing off that record must set modified
    // again.
    editor->markUndoSaved();
    editor->undoWholeGroup();
    EXPECT_TRUE(editor->modified);
}

TEST(UndoRedo, OnlyTheLast31RecordsCanBeUndone)
{
    EditorPtr editor = makeEditor("");
    for (int i = 0; i < 40; ++i)
        insertAt(*editor, i, 0, "x");
    int undone = 0;
    // The ring ends with an insertion, so its 31 records hold 16 insertions and 15 motions: 40 -
    // 16 = 24 characters are left.
    while (editor->undoCurrent != editor->undoOldest) {
        editor->undoOne();
        ++undone;
    }
    EXPECT_EQ(undone, 31);
    // 40 insertions with 40 motions between them: the oldest 24 characters stay.
    EXPECT_EQ(plain(*editor), std::string(24, 'x'));
}

} // namespace
