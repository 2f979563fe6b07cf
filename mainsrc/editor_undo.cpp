/*
 * Records editor actions in a fixed ring of undo records held by EditorText. addUndo first lets
 * amendUndo complete a record that an earlier call opened, such as a pending deletion or
 * insertion. It then merges a repeated motion or character edit of the same type into the current
 * record. Otherwise it closes the current record with its after state and opens the next slot.
 * Opening a slot evicts the oldest records when the ring wraps and frees any records still
 * reachable by redo. Each record keeps the cursor, selection and flags from before and after its
 * action, and owns heap texts that freeUndoRecord releases.
 */
#include <cstdlib>
#include <cstring>

#include "mainsrc/editor_text.h"

namespace {
// Character texts grow in blocks of this many bytes, and a new character record starts with one
// block.
constexpr uint32_t textStep = 100;

// Wraps at the ring size, so the last slot is followed by slot 0.
uint32_t nextSlot(uint32_t slot) { return (slot + 1) % EditorText::undoRingSize; }

// These record types gather one character per call and merge while the same type repeats.
bool isCharacterType(int type)
{
    return type == undoTyped || type == undoBackspace || type == undoDeleted || type == undoOverwritten;
}

// Adds a character to a record text at its front or end; texts grow in steps of 100.
bool addCharacter(char *&text, uint32_t length, char c, bool atFront)
{
    // The length is a nonzero multiple of 100 exactly when the block is full. At length 100 the
    // text grows to 200 bytes. At length 0 the first block, allocated in addUndo, is used. If
    // realloc fails, the old text stays and the character is dropped.
    if (length % textStep == 0 && length > 0) {
        char *grown = static_cast<char *>(std::realloc(text, length + textStep));
        if (!grown)
            return false;
        text = grown;
    }
    if (atFront) {
        // Backspace removes characters right to left, so each one goes in front to keep buffer
        // order. Backspacing over "ab" stores 'b' and then puts 'a' before it, giving "ab".
        std::memmove(text + 1, text, length);
        text[0] = c;
    } else {
        text[length] = c;
    }
    return true;
}

// Adds the character at data, or 0 when data is null. An overwrite also adds the replaced
// character, passed in extra, to text2. The length counts both texts at once, so it grows only
// when every needed add succeeded.
void storeCharacters(UndoRecord &record, const void *data, uint32_t extra)
{
    char typed = data ? *static_cast<const char *>(data) : 0;
    if (!addCharacter(record.text, record.length, typed, record.type == undoBackspace))
        return;
    if (record.type == undoOverwritten && !addCharacter(record.text2, record.length, char(extra), false))
        return;
    ++record.length;
}
} // namespace

// Both texts are freed and every field is reset, so text pointers become null and freeing the slot
// again releases nothing.
void EditorText::freeUndoRecord(UndoRecord &record)
{
    std::free(record.text);
    std::free(record.text2);
    record = UndoRecord{};
}

// While a line is in edit, the selection comes from the edit line's bounds rather than the block.
// All flags are replaced, so the after bits of a reused slot are cleared.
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

// Only the before bits and ufInEdit survive from the stored flags. The after bits come from the
// present state. This can run more than once on one record, for example from closeCurrentUndo and
// again when the next record opens, and each run overwrites the after state. No after bit exists
// for the hidden rectangle.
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

// At least one byte is allocated, so an empty text still gives a non-null pointer, which callers
// pair with a length of 0.
static char *copyBytes(const char *from, uint32_t length)
{
    char *copy = static_cast<char *>(std::malloc(length ? length : 1));
    if (copy && length)
        std::memcpy(copy, from, length);
    return copy;
}

// Completes the opened record of a text change; false when the type amends nothing.
bool EditorText::amendUndo(int type, const void *data)
{
    UndoRecord &current = undoRing[undoCurrent];
    switch (type) {
    case undoEditLineDeleted:
    case undoBufferDeleted: {
        // The open delete left only the range start in pendingDeleteStart, and data is the end.
        // The bytes between are copied from the buffer, so they must still be there at this call.
        // For example, a start at buffer+10 and an end at buffer+15 store 5 bytes.
        if (current.type != undoOpenDelete || !pendingDeleteStart)
            return true;
        const char *end = static_cast<const char *>(data);
        uint32_t length = end > pendingDeleteStart ? uint32_t(end - pendingDeleteStart) : 0;
        current.text = copyBytes(pendingDeleteStart, length);
        current.length = current.text ? length : 0;
        // Only a buffer deletion keeps an offset. An edit line deletion is replayed from the
        // record's cursor positions.
        if (type == undoBufferDeleted)
            current.offset = uint32_t(pendingDeleteStart - buffer);
        // Clearing the start ends the pending deletion, so a second end call finds nothing to
        // amend.
        pendingDeleteStart = nullptr;
        break;
    }
    case undoInserted: {
        if (current.type != undoOpenInsert)
            return true;
        const auto *inserted = static_cast<const UndoInsertion *>(data);
        current.text = copyBytes(inserted->text, inserted->length);
        current.length = current.text ? inserted->length : 0;
        // The blanks are what replayBackwards puts back after it removes the inserted text. If
        // this allocation fails, text2 stays null and no blanks are restored.
        if (inserted->blankCount) {
            // A 4-byte count, then the blanks.
            current.text2 = static_cast<char *>(std::malloc(4 + inserted->blankCount));
            if (current.text2) {
                // The count is copied as 4 raw bytes in host order, and the replay code reads it
                // back the same way with memcpy.
                std::memcpy(current.text2, &inserted->blankCount, 4);
                std::memcpy(current.text2 + 4, inserted->blanks, inserted->blankCount);
            }
        }
        break;
    }
    default:
        return false;
    }
    // lastUndoType follows the final type, so the next call of that type can merge into this
    // record.
    current.type = type;
    lastUndoType = uint32_t(type);
    return true;
}

void EditorText::addUndo(int type, const void *data, uint32_t extra)
{
    // Insert mode changes are recorded as motions, so they merge with cursor moves and come back
    // through the overwrite flags.
    if (type == undoInsMode)
        type = undoMotion;
    if (amendUndo(type, data))
        return;
    UndoRecord &current = undoRing[undoCurrent];
    // A repeated open delete in the same group reuses the current record and replaces only its
    // start. The later end call fills in the text.
    if (type == undoOpenDelete && int(lastUndoType) == type && current.group <= int32_t(undoGroupCount)) {
        pendingDeleteStart = static_cast<const char *>(data);
        return;
    }
    // Consecutive motions are one record that keeps the state before the first.
    if (int(lastUndoType) == type && current.group <= int32_t(undoGroupCount)) {
        // Returning leaves the before state of the first motion in place. The after state is
        // written when the record closes.
        if (type == undoMotion)
            return;
        if (isCharacterType(type)) {
            storeCharacters(current, data, extra);
            return;
        }
    }

    // This closes the current record before moving on. For a run of motions, this is where the
    // final position lands.
    storeAfterState(current);
    // Redo is possible when records lie past undoCurrent up to redoLimit. This is checked before
    // undoCurrent moves.
    const bool hadRedo = redoLimit != undoCurrent;
    undoCurrent = nextSlot(undoCurrent);
    // The slot at undoOldest is never undone, because undo stops when undoCurrent reaches it, so
    // the new slot takes it over. undoOldest then advances, also freeing each next record whose
    // group is above 0. It stops at a group's first record or at the new slot.
    if (undoCurrent == undoOldest) {
        // The ring is full: drop the oldest record, and never leave half a group.
        do {
            freeUndoRecord(undoRing[undoOldest]);
            undoOldest = nextSlot(undoOldest);
        } while (undoRing[undoOldest].group != 0 && undoOldest != undoCurrent);
    }
    // A new action makes the undone actions unreachable.
    if (hadRedo) {
        // Frees from the new slot through redoLimit inclusive, wrapping round the ring. For
        // example, with undoCurrent 3 after an undo and redoLimit 5, the new slot 4 and slot 5 are
        // freed.
        for (uint32_t slot = undoCurrent;; slot = nextSlot(slot)) {
            freeUndoRecord(undoRing[slot]);
            if (slot == redoLimit)
                break;
        }
    } else {
        // The new slot may still hold a record from an earlier pass round the ring.
        freeUndoRecord(undoRing[undoCurrent]);
    }
    redoLimit = undoCurrent;

    UndoRecord &record = undoRing[undoCurrent];
    lastUndoType = uint32_t(type);
    record.type = type;
    // This is the record's position within the running group, counting from 0. undoWholeGroup
    // undoes group + 1 records.
    record.group = int8_t(undoGroupCount);
    fillBeforeState(record);
    // If an allocation fails, the record keeps length 0 and no character.
    if (isCharacterType(type)) {
        record.text = static_cast<char *>(std::malloc(textStep));
        if (type == undoOverwritten)
            record.text2 = static_cast<char *>(std::malloc(textStep));
        if (record.text && (type != undoOverwritten || record.text2))
            storeCharacters(record, data, extra);
    }
    // The open deletion waits for the undoEditLineDeleted or undoBufferDeleted call that carries
    // its end.
    if (type == undoOpenDelete)
        pendingDeleteStart = static_cast<const char *>(data);
    // Inside a group, each new record advances the count, so the next record gets the next
    // position.
    if (undoGroup > 0)
        ++undoGroupCount;
}

void EditorText::closeCurrentUndo()
{
    // No after state is written when nothing was recorded since the last undo or redo, or when the
    // ring is empty.
    if (lastUndoType != 0 && undoCurrent != undoOldest)
        storeAfterState(undoRing[undoCurrent]);
}

void EditorText::markUndoSaved()
{
    // After a save, restoring the before state of any record marks the text as modified.
    for (UndoRecord &record : undoRing)
        record.flags |= ufModifiedBefore;
}

// Leaves an empty ring with every index at 0 and no pending deletion or group.
void EditorText::freeAllUndo()
{
    for (UndoRecord &record : undoRing)
        freeUndoRecord(record);
    lastUndoType = 0;
    pendingDeleteStart = nullptr;
    undoOldest = undoCurrent = redoLimit = 0;
    undoGroup = undoGroupCount = 0;
}
