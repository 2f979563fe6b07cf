#include <cstdlib>

#include "mainsrc/editor_text.h"

namespace {
uint32_t nextSlot(uint32_t slot) { return (slot + 1) % EditorText::undoRingSize; }
}

void EditorText::freeUndoRecord(UndoRecord &record)
{
    std::free(record.text);
    std::free(record.text2);
    record = UndoRecord{};
}

void EditorText::fillBeforeState(UndoRecord &record) const
{
    record.xBefore = cursorX;
    record.yBefore = cursorY;
    record.selStartBefore = inEdit ? editSelStart : blockStart;
    record.selEndBefore = inEdit ? editSelEnd : blockEnd;
    uint8_t flags = 0;
    if (selHidden)
        flags |= ufSelHiddenBefore;
    if (modified)
        flags |= ufModifiedBefore;
    if (Overwrite)
        flags |= ufOverwriteBefore;
    if (inEdit)
        flags |= ufInEdit;
    if (rectHidden)
        flags |= ufRectHiddenBefore;
    record.flags = flags;
}

void EditorText::storeAfterState(UndoRecord &record) const
{
    record.xAfter = cursorX;
    record.yAfter = cursorY;
    record.selStartAfter = inEdit ? editSelStart : blockStart;
    record.selEndAfter = inEdit ? editSelEnd : blockEnd;
    uint8_t flags = record.flags & (ufSelHiddenBefore | ufModifiedBefore | ufOverwriteBefore |
                                    ufRectHiddenBefore | ufInEdit);
    if (selHidden)
        flags |= ufSelHiddenAfter;
    if (modified)
        flags |= ufModifiedAfter;
    if (Overwrite)
        flags |= ufOverwriteAfter;
    if (inEdit)
        flags |= ufInEdit;
    record.flags = flags;
}

void EditorText::addUndo(int type, const void *, uint32_t)
{
    if (type == undoInsMode)
        type = undoMotion;
    UndoRecord &current = undoRing[undoCurrent];
    // Consecutive motions are one record that keeps the state before the first.
    if (type == undoMotion && int(lastUndoType) == type && current.group <= int32_t(undoGroupCount))
        return;

    storeAfterState(current);
    const bool hadRedo = redoLimit != undoCurrent;
    undoCurrent = nextSlot(undoCurrent);
    if (undoCurrent == undoOldest) {
        // The ring is full: drop the oldest record, and never leave half a group.
        do {
            freeUndoRecord(undoRing[undoOldest]);
            undoOldest = nextSlot(undoOldest);
        } while (undoRing[undoOldest].group != 0 && undoOldest != undoCurrent);
    }
    // A new action makes the undone actions unreachable.
    if (hadRedo) {
        for (uint32_t slot = undoCurrent;; slot = nextSlot(slot)) {
            freeUndoRecord(undoRing[slot]);
            if (slot == redoLimit)
                break;
        }
    } else {
        freeUndoRecord(undoRing[undoCurrent]);
    }
    redoLimit = undoCurrent;

    UndoRecord &record = undoRing[undoCurrent];
    lastUndoType = uint32_t(type);
    record.type = type;
    record.group = int8_t(undoGroupCount);
    fillBeforeState(record);
    if (undoGroup > 0)
        ++undoGroupCount;
}

void EditorText::freeAllUndo()
{
    for (UndoRecord &record : undoRing)
        freeUndoRecord(record);
    lastUndoType = 0;
    undoOldest = undoCurrent = redoLimit = 0;
    undoGroup = undoGroupCount = 0;
}
