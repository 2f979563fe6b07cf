// Undo and redo: the records of the undo ring replayed backwards and forwards.
#include <algorithm>
#include <cstring>

#include "mainsrc/text/editor_notices.h"
#include "mainsrc/view/editor_view.h"

namespace {
uint32_t previousSlot(uint32_t slot) { return (slot + EditorText::undoRingSize - 1) % EditorText::undoRingSize; }
uint32_t nextSlot(uint32_t slot) { return (slot + 1) % EditorText::undoRingSize; }

// Nothing is recorded while records are replayed.
class ReplayScope {
public:
    explicit ReplayScope(EditorText &editor) : editor(editor) { ++editor.undoSuspended; }
    ~ReplayScope() { --editor.undoSuspended; }

private:
    EditorText &editor;
};

// The record's bytes spliced back (forwards false) or in again.
void spliceRecord(TCEditor &editor, const UndoRecord &record, bool forwards)
{
    const UndoBytes removed = undoRemovedBytes(record), inserted = undoInsertedBytes(record);
    if (forwards)
        editor.spliceText(record.offset, removed.length, inserted.data, inserted.length);
    else
        editor.spliceText(record.offset, inserted.length, removed.data, removed.length);
}

bool isStateOnly(int type)
{
    switch (type) {
    case undoMotion:
    case undoInsMode:
    case undoRectCopy:
    case undoRectStart:
    case undoRectEnd:
    case undoRectHide:
        return true;
    default:
        return false;
    }
}
} // namespace

void TCEditor::deleteBeforeCursor(uint32_t count)
{
    char *at = cursorPointer();
    deleteRange(std::max(at - count, buffer), at, false);
}

void TCEditor::deleteAtCursor(uint32_t count)
{
    char *at = cursorPointer();
    deleteRange(at, std::min(at + count, buffer + bufLen), false);
}

void TCEditor::spliceText(uint32_t offset, uint32_t removeLength, const char *text, uint32_t length)
{
    commitEditLine();
    offset = std::min(offset, bufLen);
    removeLength = std::min(removeLength, bufLen - offset);
    // Exactly these bytes: no blanks purged, no fill, nothing taken along.
    const bool savedPurge = DontPurgeSpaces;
    const bool savedKeep = keepCursorOnPaste;
    DontPurgeSpaces = true;
    keepCursorOnPaste = false;
    if (removeLength)
        deleteRange(buffer + offset, buffer + offset + removeLength, false);
    if (length) {
        moveToOffset(offset);
        insertText(text, 0, length, false, false, true);
    }
    DontPurgeSpaces = savedPurge;
    keepCursorOnPaste = savedKeep;
}

void TCEditor::restoreUndoState(const UndoRecord &record, bool before)
{
    gotoPosition(before ? record.xBefore : record.xAfter, before ? record.yBefore : record.yAfter, false);
    const bool wasModified = record.flags & (before ? ufModifiedBefore : ufModifiedAfter);
    if (wasModified != modified) {
        modified = wasModified;
        update(updateCursor);
    }
    const uint32_t start = std::min(before ? record.selStartBefore : record.selStartAfter, bufLen);
    const uint32_t end = std::min(before ? record.selEndBefore : record.selEndAfter, bufLen);
    const bool hidden = record.flags & (before ? ufSelHiddenBefore : ufSelHiddenAfter);
    if (start != blockStart || end != blockEnd || hidden != selHidden) {
        blockStart = start;
        blockEnd = end;
        selHidden = hidden;
        update(updateWholeView);
    }
    const RectState &rect = before ? record.rectBefore : record.rectAfter;
    if (rect != RectState{rectX1, rectY1, rectX2, rectY2, rectHidden}) {
        rectX1 = rect.x1;
        rectY1 = rect.y1;
        rectX2 = rect.x2;
        rectY2 = rect.y2;
        rectHidden = rect.hidden;
        updateRectCommands();
        update(updateWholeView);
    }
    const bool overwrite = record.flags & (before ? ufOverwriteBefore : ufOverwriteAfter);
    if (overwrite != Overwrite)
        toggleInsMode(false);
    update(updateCursor);
}

bool TCEditor::replayRecord(const UndoRecord &record, bool forwards)
{
    if (isStateOnly(record.type)) {
        if (record.type == undoRectCopy) {
            delete[] rectCopy;
            rectCopy = cloneRectangle(forwards ? record.rectCopyAfter : record.rectCopyBefore);
            updateCommands(true);
        }
        return true;
    }
    if (!undoChangesText(record.type) || record.offset == unknownOffset)
        return false;
    if (record.type == undoRectPaste || record.type == undoRectDelete)
        restoreLines(record, forwards);
    else
        spliceRecord(*this, record, forwards);
    return true;
}

void TCEditor::restoreLines(const UndoRecord &record, bool forwards) { spliceRecord(*this, record, forwards); }

void TCEditor::undoOne()
{
    if (undoCurrent == undoOldest)
        return;
    commitEditLine();
    closeCurrentUndo();
    const UndoRecord &record = undoRing[undoCurrent];
    {
        ReplayScope scope(*this);
        if (!replayRecord(record, false))
            editorNotices().messageBox(EditorNotices::error, "Unhandled undo");
        restoreUndoState(record, true);
    }
    lastUndoType = 0;
    undoCurrent = previousSlot(undoCurrent);
}

void TCEditor::undoWholeGroup()
{
    // The edit line goes back first: its blanks purged may join the step.
    commitEditLine();
    if (undoCurrent == undoOldest)
        return;
    int32_t count = undoRing[undoCurrent].group + 1;
    while (count-- > 0 && undoCurrent != undoOldest)
        undoOne();
}

void TCEditor::redo()
{
    if (undoCurrent == redoLimit)
        return;
    commitEditLine();
    if (undoCurrent == redoLimit)
        return; // committing recorded a change and dropped the redo records
    do {
        undoCurrent = nextSlot(undoCurrent);
        lastUndoType = 0;
        const UndoRecord &record = undoRing[undoCurrent];
        ReplayScope scope(*this);
        if (!replayRecord(record, true))
            editorNotices().messageBox(EditorNotices::error, "Unhandled redo");
        restoreUndoState(record, false);
    } while (undoCurrent != redoLimit && undoRing[nextSlot(undoCurrent)].group != 0);
}
