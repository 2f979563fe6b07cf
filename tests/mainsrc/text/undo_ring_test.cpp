/*
 * Tests the editor's undo ring, a fixed-size array that addUndo fills, tracked by undoOldest,
 * undoCurrent and redoLimit. A record of the same type as the last one merges into it, undoGroup
 * ties several records into one step, and freeAllUndo or new text empties the ring. The helpers
 * count undoable records modulo the ring size and force fresh records by switching types. The last
 * tests cover packing and applying local options and toggling insert mode.
 */
#include <gtest/gtest.h>

#include "tests/mainsrc/support/editor_test_support.h"

using namespace editor_test;

namespace {

uint32_t undoable(const EditorText &editor)
{
    // Adding the ring size before subtracting keeps the result nonnegative after a wrap: current 2
    // and oldest size-2 give 4.
    return (editor.undoCurrent + EditorText::undoRingSize - editor.undoOldest) % EditorText::undoRingSize;
}

// A record that never merges with the one before.
void newRecord(EditorText &editor)
{
    // Alternating with the last type means no two calls in a row ever merge.
    editor.addUndo(editor.lastUndoType == undoMotion ? undoTyped : undoMotion);
}

void moveTo(EditorText &editor, int x, int y)
{
    // The record is added before the cursor moves, so it holds the position from before the move.
    editor.addUndo(undoMotion);
    editor.cursorX = x;
    editor.cursorY = y;
}

TEST(UndoRing, ConsecutiveMotionsAreOneRecordKeepingTheFirstPosition)
{
    TextModel editor;
    moveTo(editor, 1, 0);
    moveTo(editor, 2, 0);
    moveTo(editor, 3, 4);
    EXPECT_EQ(undoable(editor), 1u);
    const UndoRecord &record = editor.undoRing[editor.undoCurrent];
    EXPECT_EQ(record.type, undoMotion);
    EXPECT_EQ(record.xBefore, 0);
    EXPECT_EQ(record.yBefore, 0);

    editor.addUndo(undoTyped, "x");
    moveTo(editor, 5, 5);
    EXPECT_EQ(undoable(editor), 3u);
    // Starting a record closes the one before with the state after it.
    const UndoRecord &motion = editor.undoRing[1];
    EXPECT_EQ(motion.xAfter, 3);
    EXPECT_EQ(motion.yAfter, 4);
}

TEST(UndoRing, KeepsTheLast31Records)
{
    TextModel editor;
    for (int i = 0; i < 40; ++i) {
        newRecord(editor);
        editor.cursorX = i;
    }
    // After 40 records only 31 are left to undo, and no redo records remain past the current one.
    EXPECT_EQ(undoable(editor), 31u);
    EXPECT_EQ(editor.redoLimit, editor.undoCurrent);
}

TEST(UndoRing, OverflowNeverLeavesHalfAGroup)
{
    // A single record, one group of five, then enough singles to push the group's
    // first record out to the base slot.
    TextModel editor;
    newRecord(editor);
    // Records added while undoGroup is set belong to one step; both fields are cleared below to
    // close the group.
    editor.undoGroup = 1;
    for (int i = 0; i < 5; ++i)
        newRecord(editor);
    editor.undoGroup = 0;
    editor.undoGroupCount = 0;
    for (int i = 0; i < 27; ++i)
        newRecord(editor);
    // The first record left to undo starts a step: the rest of the group went too.
    EXPECT_EQ(editor.undoRing[(editor.undoOldest + 1) % EditorText::undoRingSize].group, 0);
    EXPECT_EQ(undoable(editor), 27u);
}

TEST(UndoRing, TheRestOfAGroupLongerThanTheRingCannotBeUndone)
{
    TextModel editor;
    newRecord(editor);
    editor.undoGroup = 1;
    for (int i = 0; i < 40; ++i) {
        newRecord(editor);
        const uint32_t first = (editor.undoOldest + 1) % EditorText::undoRingSize;
        // Whenever anything is left to undo, the first record must start a step rather than sit in
        // the middle of the group.
        if (editor.undoCurrent != editor.undoOldest) {
            ASSERT_EQ(editor.undoRing[first].group, 0) << "record " << i;
        }
    }
    editor.undoGroup = 0;
    editor.undoGroupCount = 0;
    // Nothing of the group that lost its start is left to undo.
    EXPECT_EQ(undoable(editor), 0u);
    newRecord(editor);
    EXPECT_EQ(undoable(editor), 1u);
}

TEST(UndoRing, NewRecordDiscardsTheRedoRecords)
{
    TextModel editor;
    for (int i = 0; i < 4; ++i)
        newRecord(editor);
    // Two undos, as the undo command leaves the ring.
    editor.undoCurrent -= 2;
    editor.lastUndoType = 0;
    newRecord(editor);
    EXPECT_EQ(editor.undoCurrent, 3u);
    EXPECT_EQ(editor.redoLimit, 3u);
    // The new record goes to slot 3 and sets redoLimit there; the old redo record in slot 4 is
    // erased.
    EXPECT_EQ(editor.undoRing[4].type, 0);
}

TEST(UndoRing, FreeAllUndoAndNewTextsEmptyTheRingCompletely)
{
    TextModel editor;
    editor.undoGroup = 2;
    for (int i = 0; i < 35; ++i)
        editor.addUndo(i % 3 ? undoTyped : undoMotion, "c");
    editor.freeAllUndo();
    EXPECT_EQ(editor.undoCurrent, 0u);
    EXPECT_EQ(editor.undoOldest, 0u);
    EXPECT_EQ(editor.redoLimit, 0u);
    EXPECT_EQ(editor.lastUndoType, 0u);
    EXPECT_EQ(editor.undoGroup, 0u);
    EXPECT_EQ(editor.undoGroupCount, 0u);
    for (const UndoRecord &record : editor.undoRing)
        EXPECT_EQ(record.type, 0);

    editor.addUndo(undoTyped, "c");
    // Loading new text drops the record added just before it.
    setText(editor, "new text\n");
    EXPECT_EQ(undoable(editor), 0u);
    EXPECT_EQ(editor.undoRing[1].type, 0);
}

TEST(UndoRing, ConsecutiveCharactersCollectInOneText)
{
    TextModel editor;
    std::string typed;
    for (int i = 0; i < 150; ++i) {
        char c = char('a' + i % 26);
        typed += c;
        editor.addUndo(undoTyped, &c);
    }
    EXPECT_EQ(undoable(editor), 1u);
    const UndoRecord &typing = editor.undoRing[editor.undoCurrent];
    EXPECT_EQ(std::string(typing.text, typing.length), typed);

    for (char c : std::string("xyz")) // backspace over "xyz" from its end
        editor.addUndo(undoBackspace, &c);
    const UndoRecord &backspace = editor.undoRing[editor.undoCurrent];
    EXPECT_EQ(std::string(backspace.text, backspace.length), "zyx");

    for (char c : std::string("12"))
        editor.addUndo(undoOverwritten, &c, uint32_t(c + 1));
    const UndoRecord &overwrite = editor.undoRing[editor.undoCurrent];
    EXPECT_EQ(std::string(overwrite.text, overwrite.length), "12");
    EXPECT_EQ(std::string(overwrite.text2, overwrite.length), "23");
    EXPECT_EQ(undoable(editor), 3u);
}

TEST(LocalOptions, PackApplyAndInsertModeToggle)
{
    TextModel editor;
    editor.applyLocalOptions(0, false);
    editor.AutoIndent = true;
    editor.SeeTabs = true;
    EXPECT_EQ(editor.packLocalOptions(), 0x2002u);

    editor.Overwrite = true;
    // Applying with true while Overwrite was on adds a motion record that keeps the old mode in
    // its flags.
    editor.applyLocalOptions(0x2002, true);
    EXPECT_FALSE(editor.Overwrite);
    EXPECT_EQ(editor.undoRing[editor.undoCurrent].type, undoMotion); // the toggle is a motion record
    EXPECT_EQ(editor.undoRing[editor.undoCurrent].flags & ufOverwriteBefore, ufOverwriteBefore);

    for (uint32_t mask : {0xFFFFFu, 0x55555u, 0xAAAAAu, 0x80001u}) {
        // The high bits are dropped: each mask comes back with only its low 20 bits.
        editor.applyLocalOptions(mask | 0xFFF00000u, false);
        EXPECT_EQ(editor.packLocalOptions(), mask) << std::hex << mask;
    }
}

TEST(LocalOptions, InsertModeRequestsAnIndicatorUpdateOnlyWithoutACursorShape)
{
    // Without a cursor shape, toggling asks for an indicator update and sets the cursor. The plain
    // model leaves pendingUpdate at 0, and neither toggle adds an undo record.
    struct NoCursorShape : TextModel {
        bool cursorShowsInsertMode() const override { return false; }
        bool shownOverwrite = false;
        void setInsertCursor(bool overwrite) override { shownOverwrite = overwrite; }
    } editor;
    editor.pendingUpdate = 0;
    editor.toggleInsMode(false);
    EXPECT_TRUE(editor.Overwrite);
    EXPECT_TRUE(editor.shownOverwrite);
    EXPECT_EQ(editor.pendingUpdate, 1);
    EXPECT_EQ(undoable(editor), 0u);

    TextModel plain;
    plain.pendingUpdate = 0;
    plain.toggleInsMode(false);
    EXPECT_EQ(plain.pendingUpdate, 0);
}

} // namespace
