// Undo and redo: the records of the undo ring replayed backwards and forwards.
#include <algorithm>
#include <cstring>

#include "mainsrc/editor_notices.h"
#include "mainsrc/editor_view.h"

namespace {
// Adding the ring size before subtracting keeps the value unsigned, so slot 0 steps back to the
// last slot.
uint32_t previousSlot(uint32_t slot) { return (slot + EditorText::undoRingSize - 1) % EditorText::undoRingSize; }
uint32_t nextSlot(uint32_t slot) { return (slot + 1) % EditorText::undoRingSize; }

// Turns undo recording off while records are replayed.
class ReplayScope {
public:
    // Recording runs through the same editing calls that replay uses. The previous setting is
    // saved and put back when the scope ends, including when an exception leaves it.
    explicit ReplayScope(EditorText &editor) : editor(editor), saved(editor.undoEnabled) { editor.undoEnabled = false; }
    ~ReplayScope() { editor.undoEnabled = saved; }

private:
    EditorText &editor;
    bool saved;
};
} // namespace

// The start is clamped to the buffer start with std::max.
void TCEditor::deleteBeforeCursor(uint32_t count)
{
    char *at = cursorPointer();
    deleteRange(std::max(at - count, buffer), at, false);
}

// The end is clamped to the buffer end, so a count past the text deletes only what is left.
void TCEditor::deleteAtCursor(uint32_t count)
{
    char *at = cursorPointer();
    deleteRange(at, std::min(at + count, buffer + bufLen), false);
}

// Restores the cursor, modified flag, selection and insert mode from one side of a record.
// Selection bounds are clamped to the present length. Each part calls update only when it differs
// from the present state.
void TCEditor::restoreUndoState(const UndoRecord &record, bool before)
{
    gotoPosition(before ? record.xBefore : record.xAfter, before ? record.yBefore : record.yAfter, false);
    const bool wasModified = record.flags & (before ? ufModifiedBefore : ufModifiedAfter);
    if (wasModified != modified) {
        modified = wasModified;
        update(1);
    }
    const uint32_t start = std::min(before ? record.selStartBefore : record.selStartAfter, bufLen);
    const uint32_t end = std::min(before ? record.selEndBefore : record.selEndAfter, bufLen);
    const bool hidden = record.flags & (before ? ufSelHiddenBefore : ufSelHiddenAfter);
    if (start != blockStart || end != blockEnd || hidden != selHidden) {
        blockStart = start;
        blockEnd = end;
        selHidden = hidden;
        update(4);
    }
    // Only the before side restores the hidden rectangle, because storeAfterState keeps no after
    // bit for it.
    if (before) {
        const bool hiddenRect = record.flags & ufRectHiddenBefore;
        if (hiddenRect != rectHidden) {
            rectHidden = hiddenRect;
            update(4);
        }
    }
    const bool overwrite = record.flags & (before ? ufOverwriteBefore : ufOverwriteAfter);
    // toggleInsMode flips the mode, so it is called only on a mismatch.
    if (overwrite != Overwrite)
        toggleInsMode(false);
    update(1);
}

// Reverses one record's edit, moving to the position that edit needs first. It returns false for a
// type it has no case for, and undoOne reports that.
bool TCEditor::replayBackwards(const UndoRecord &record)
{
    switch (record.type) {
    case undoMotion:
        return true;
    case undoTyped:
        // After typing, the cursor sits just behind the typed text, so deleting length bytes
        // before it removes that text.
        gotoPosition(record.xAfter, record.yAfter, false);
        deleteBeforeCursor(record.length);
        return true;
    case undoBackspace:
    case undoDeleted:
    case undoEditLineDeleted:
        gotoPosition(record.xAfter, record.yAfter, false);
        insertText(record.text, 0, record.length, false, false, true);
        return true;
    // The inserted bytes are removed from the before position. Then the blanks stored behind
    // text2's 4-byte count go back in.
    case undoInserted:
        gotoPosition(record.xBefore, record.yBefore, false);
        deleteAtCursor(record.length);
        if (record.text2) {
            uint32_t blanks;
            std::memcpy(&blanks, record.text2, 4);
            insertText(record.text2 + 4, 0, blanks, false, false, true);
        }
        return true;
    case undoBufferDeleted:
        // A buffer deletion goes back by its offset, clamped to the present length.
        moveToOffset(std::min(record.offset, bufLen));
        insertText(record.text, 0, record.length, false, false, true);
        return true;
    case undoOverwritten:
        // The typed characters come out and text2, the overwritten ones, goes back. Both texts
        // hold length bytes.
        gotoPosition(record.xBefore, record.yBefore, false);
        deleteAtCursor(record.length);
        insertText(record.text2, 0, record.length, false, false, true);
        return true;
    case caseUpper:
    case caseLower:
    case caseInvert:
    case caseAlternate:
        restoreCaseConversion(record, false);
        return true;
    case undoBlockIndent:
    case undoBlockUnindent:
        replayBlockIndent(record, false);
        return true;
    default:
        return false;
    }
}

// Repeats one record's edit. Motions need nothing here, because restoreUndoState moves the cursor
// afterwards.
bool TCEditor::replayForwards(const UndoRecord &record)
{
    switch (record.type) {
    case undoMotion:
        return true;
    case undoInserted:
        gotoPosition(record.xBefore, record.yBefore, false);
        if (record.text2) {
            // The blanks the insertion removed before its line end go again.
            uint32_t blanks;
            std::memcpy(&blanks, record.text2, 4);
            deleteBeforeCursor(blanks);
            // Deleting the blanks changes the cursor, so it is put back at the before position
            // before the text goes in.
            gotoPosition(record.xBefore, record.yBefore, false);
        }
        insertText(record.text, 0, record.length, false, false, true);
        return true;
    case undoTyped:
        gotoPosition(record.xBefore, record.yBefore, false);
        insertText(record.text, 0, record.length, false, false, true);
        return true;
    case undoBackspace:
        // The backspaced bytes ended at the before cursor, so they are deleted again before it.
        gotoPosition(record.xBefore, record.yBefore, false);
        deleteBeforeCursor(record.length);
        return true;
    case undoDeleted:
        gotoPosition(record.xBefore, record.yBefore, false);
        deleteAtCursor(record.length);
        return true;
    case undoEditLineDeleted:
        // The range started where the cursor was left, also after a backspace.
        gotoPosition(record.xAfter, record.yAfter, false);
        deleteAtCursor(record.length);
        return true;
    case undoBufferDeleted:
        // Skipped when the offset lies past the end, and the range end is clamped to the length.
        if (record.offset < bufLen)
            deleteRange(buffer + record.offset, buffer + std::min(record.offset + record.length, bufLen), false);
        return true;
    case undoOverwritten:
        // The old characters come out and the typed text goes in at the same place.
        gotoPosition(record.xBefore, record.yBefore, false);
        deleteAtCursor(record.length);
        insertText(record.text, 0, record.length, false, false, true);
        return true;
    case caseUpper:
    case caseLower:
    case caseInvert:
    case caseAlternate:
        restoreCaseConversion(record, true);
        return true;
    case undoBlockIndent:
    case undoBlockUnindent:
        replayBlockIndent(record, true);
        return true;
    default:
        return false;
    }
}

void TCEditor::undoOne()
{
    // The ring is empty when undoCurrent has reached undoOldest.
    if (undoCurrent == undoOldest)
        return;
    UndoRecord &record = undoRing[undoCurrent];
    // A line in edit is committed first, so the buffer holds what the records describe.
    // keepTrailingBlanks is raised for that commit only when the record is an insertion.
    if (inEdit) {
        keepTrailingBlanks = record.type == undoInserted;
        commitEditLine();
        keepTrailingBlanks = false;
    }
    // On the first undo after editing, the present state becomes the record's after state, so the
    // replay starts from it.
    closeCurrentUndo();
    {
        ReplayScope scope(*this);
        if (!replayBackwards(record))
            editorNotices().messageBox(EditorNotices::error, "Unhandled undo");
        restoreUndoState(record, true);
    }
    // A zero type keeps the next addUndo from merging into the undone record. It also keeps
    // closeCurrentUndo from overwriting the previous record's after state.
    lastUndoType = 0;
    // The undone record stays in its slot, and redoLimit still reaches it.
    undoCurrent = previousSlot(undoCurrent);
}

void TCEditor::undoWholeGroup()
{
    if (undoCurrent == undoOldest)
        return;
    // The current record's group is its position in its group, counting from 0. For example, group
    // 2 undoes 3 records to reach the group's first. Undoing stops early at the ring's oldest
    // slot.
    int count = undoRing[undoCurrent].group + 1;
    while (count-- > 0 && undoCurrent != undoOldest)
        undoOne();
}

// Steps forward and replays records until redoLimit, or until the next record has group 0 and so
// starts another action. One call therefore redoes a whole group.
void TCEditor::redo()
{
    if (undoCurrent == redoLimit)
        return;
    // The edit line is committed so that the replay acts on the buffer.
    commitEditLine();
    do {
        undoCurrent = nextSlot(undoCurrent);
        lastUndoType = 0;
        const UndoRecord &record = undoRing[undoCurrent];
        ReplayScope scope(*this);
        if (!replayForwards(record))
            editorNotices().messageBox(EditorNotices::error, "Unhandled redo");
        restoreUndoState(record, false);
    } while (undoCurrent != redoLimit && undoRing[nextSlot(undoCurrent)].group != 0);
}
