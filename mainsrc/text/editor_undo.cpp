/*
 * Keeps the editor's undo ring, a circular array of undoRingSize records. Slot undoOldest is a
 * base, the records after it up to undoCurrent are those left to undo, and redoLimit is the
 * farthest slot of undone records. addUndo and recordSplice open records through newUndoRecord,
 * which closes the previous record with the state after it, frees unreachable redo records and
 * trims the oldest step when the ring wraps. Typed or deleted characters grow one record while
 * they stay adjacent. beginUndoRecord and storeUndoRecord suspend recording around a command, then
 * compare the kept stretch with the buffer to write one splice; a record's group counts the
 * earlier records of its step, so a step starts where group is 0.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mainsrc/text/editor_text.h"

namespace {
// Character texts start with 100 bytes and grow by 100, so a full text has a length of 100, 200
// and so on.
constexpr uint32_t textStep = 100;

// Wraps the index: with 32 slots, slot 31 is followed by 0.
uint32_t nextSlot(uint32_t slot) { return (slot + 1) % EditorText::undoRingSize; }

bool isCharacterType(int type)
{
    return type == undoTyped || type == undoBackspace || type == undoDeleted || type == undoOverwritten;
}

// Adds a character to a record text at its front or end; texts grow in steps of 100.
bool addCharacter(char *&text, uint32_t length, char c, bool atFront)
{
    // Length 0 is the fresh 100-byte allocation from addUndo; when realloc fails the text stays as
    // it was and the character is dropped.
    if (length % textStep == 0 && length > 0) {
        char *grown = static_cast<char *>(std::realloc(text, length + textStep));
        if (!grown)
            return false;
        text = grown;
    }
    if (atFront) {
        // Backspace removes bytes going back, so putting each new one in front keeps the text in
        // buffer order.
        std::memmove(text + 1, text, length);
        text[0] = c;
    } else {
        text[length] = c;
    }
    return true;
}

// Overwrite records keep the replaced characters in text2, which shares record.length with text,
// so both must take a byte before the length grows; when an addition fails the length stays.
void storeCharacters(UndoRecord &record, const void *data, uint32_t extra)
{
    char typed = data ? *static_cast<const char *>(data) : 0;
    if (!addCharacter(record.text, record.length, typed, record.type == undoBackspace))
        return;
    if (record.type == undoOverwritten && !addCharacter(record.text2, record.length, char(extra), false))
        return;
    ++record.length;
    // A backspace record starts one past its byte (addUndo), so deleting byte 10 leaves offset 10;
    // the next backspace at 9 continues it and moves it to 9.
    if (record.type == undoBackspace && record.offset != EditorText::unknownOffset && record.offset > 0)
        --record.offset;
}

// Whether a character at `offset` continues the record's stretch of characters.
bool continuesStretch(const UndoRecord &record, uint32_t offset)
{
    // An unknown offset on either side cannot be checked, so the character joins the stretch.
    if (offset == EditorText::unknownOffset || record.offset == EditorText::unknownOffset)
        return true;
    switch (record.type) {
    case undoTyped:
    case undoOverwritten:
        // A typed stretch at offset 5 holding 3 characters continues with a character at offset 8.
        return offset == record.offset + record.length;
    case undoBackspace:
        return offset + 1 == record.offset;
    case undoDeleted:
        // Delete keeps taking the byte at the same offset, as the bytes after it move up.
        return offset == record.offset;
    default:
        return false;
    }
}

// At least one byte is allocated, so a zero-length copy is still non-null unless malloc fails;
// callers treat null as length 0.
char *copyBytes(const char *from, uint32_t length)
{
    char *copy = static_cast<char *>(std::malloc(length ? length : 1));
    if (copy && length)
        std::memcpy(copy, from, length);
    return copy;
}
} // namespace

// Motion, insert-mode and rectangle-state records keep only states; placeBeforeMotion uses this to
// find a text change.
bool undoChangesText(int type)
{
    switch (type) {
    case undoTyped:
    case undoBackspace:
    case undoDeleted:
    case undoOverwritten:
    case undoInserted:
    case undoEditLineDeleted:
    case undoBufferDeleted:
    case undoBlockIndent:
    case undoBlockUnindent:
    case undoRectPaste:
    case undoRectDelete:
    case undoRewrite:
    case undoCaseUpper:
    case undoCaseLower:
    case undoCaseInvert:
    case undoCaseAlternate:
        return true;
    default:
        return false;
    }
}

// Typing removed nothing; the deletion types keep what they removed in text; overwriting keeps the
// replaced characters in text2 under the shared length; every other type keeps the stretch before
// the change in text2 with length2.
UndoBytes undoRemovedBytes(const UndoRecord &record)
{
    switch (record.type) {
    case undoTyped:
        return {nullptr, 0};
    case undoBackspace:
    case undoDeleted:
    case undoEditLineDeleted:
    case undoBufferDeleted:
        return {record.text, record.length};
    case undoOverwritten:
        return {record.text2, record.length};
    default:
        return {record.text2, record.length2};
    }
}

// The deletion types put nothing in; every other type, overwriting included, keeps its new bytes
// in text.
UndoBytes undoInsertedBytes(const UndoRecord &record)
{
    switch (record.type) {
    case undoBackspace:
    case undoDeleted:
    case undoEditLineDeleted:
    case undoBufferDeleted:
        return {nullptr, 0};
    default:
        return {record.text, record.length};
    }
}

// The texts come from malloc and the rectangle copies from new[]; the reset leaves null pointers,
// so freeing the slot again does nothing.
void EditorText::freeUndoRecord(UndoRecord &record)
{
    std::free(record.text);
    std::free(record.text2);
    delete[] record.rectCopyBefore;
    delete[] record.rectCopyAfter;
    record = UndoRecord{};
}

// While the cursor line is held in edit, its selection lives in editSelStart and editSelEnd. The
// flags are replaced, not merged, so no after bits survive from the slot's earlier use.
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
    record.rectBefore = RectState{rectX1, rectY1, rectX2, rectY2, rectHidden};
}

// Only the before bits are kept; ufInEdit stays set when the line was in edit at the start or is
// now.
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
    record.rectAfter = RectState{rectX1, rectY1, rectX2, rectY2, rectHidden};
}

UndoRecord &EditorText::newUndoRecord(int type, bool attach)
{
    attach = attach || attachNextUndo;
    attachNextUndo = false;
    const bool hadPrevious = undoCurrent != undoOldest;
    // A record joined to the step before continues that step's count; the records of
    // an open group count from the group's first.
    const bool joins = attach && hadPrevious && undoGroupCount == 0;
    // Joining a step whose newest record has group 2 gives group 3; inside an open group the count
    // comes from undoGroupCount instead.
    const int32_t group = joins ? undoRing[undoCurrent].group + 1 : int32_t(undoGroupCount);
    // The record being left gets the state after it, which undo and redo restore.
    storeAfterState(undoRing[undoCurrent]);
    const bool hadRedo = redoLimit != undoCurrent;
    undoCurrent = nextSlot(undoCurrent);
    // The loop frees records until the one after the new base starts a step (group 0) or is the
    // new slot.
    if (undoCurrent == undoOldest) {
        // The ring is full: drop the oldest step. The first record left to undo must
        // start a step, so the rest of a step whose start went goes with it.
        do {
            freeUndoRecord(undoRing[undoOldest]);
            undoOldest = nextSlot(undoOldest);
        } while (nextSlot(undoOldest) != undoCurrent && undoRing[nextSlot(undoOldest)].group != 0);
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
    if (group != 0 && undoCurrent == nextSlot(undoOldest)) {
        // The step this record continues lost its start to the ring's edge: what is
        // left of it cannot be undone, so the record becomes the base.
        freeUndoRecord(undoRing[undoOldest]);
        undoOldest = undoCurrent;
    }

    UndoRecord &record = undoRing[undoCurrent];
    lastUndoType = uint32_t(type);
    record.type = type;
    record.offset = unknownOffset;
    fillBeforeState(record);
    record.group = group;
    // The records of an open group go on counting from this one.
    if (undoGroup > 0)
        undoGroupCount = uint32_t(group) + 1;
    return record;
}

void EditorText::addUndo(int type, const void *data, uint32_t extra, uint32_t offset)
{
    if (undoSuspended)
        return;
    if (type == undoInsMode)
        type = undoMotion; // a motion record keeps the insert mode and the selection
    UndoRecord &current = undoRing[undoCurrent];
    // Consecutive motions are one record that keeps the state before the first;
    // consecutive characters collect in one text while they stay adjacent.
    if (int(lastUndoType) == type && !attachNextUndo) {
        if (type == undoMotion)
            return;
        if (isCharacterType(type) && continuesStretch(current, offset)) {
            storeCharacters(current, data, extra);
            return;
        }
    }
    UndoRecord &record = newUndoRecord(type, false);
    if (isCharacterType(type)) {
        record.offset = offset;
        if (type == undoBackspace && offset != unknownOffset)
            ++record.offset; // storing the character moves it back onto it
        // The first 100 bytes match the growth rule of addCharacter; if an allocation fails the
        // record keeps no characters and length 0.
        record.text = static_cast<char *>(std::malloc(textStep));
        if (type == undoOverwritten)
            record.text2 = static_cast<char *>(std::malloc(textStep));
        if (record.text && (type != undoOverwritten || record.text2))
            storeCharacters(record, data, extra);
    }
}

void EditorText::recordSplice(int type, uint32_t offset, const char *removed, uint32_t removedLength,
                              const char *inserted, uint32_t insertedLength, bool attach)
{
    // A splice that neither removes nor inserts writes no record.
    if (undoSuspended || (removedLength == 0 && insertedLength == 0))
        return;
    UndoRecord &record = newUndoRecord(type, attach);
    record.offset = offset;
    UndoBytes in{inserted, insertedLength}, out{removed, removedLength};
    // Which text holds which follows the record's type (undoRemovedBytes).
    if (type == undoBackspace || type == undoDeleted || type == undoEditLineDeleted || type == undoBufferDeleted) {
        record.text = copyBytes(out.data, out.length);
        record.length = record.text ? out.length : 0;
    } else {
        record.text = copyBytes(in.data, in.length);
        record.length = record.text ? in.length : 0;
        record.text2 = copyBytes(out.data, out.length);
        record.length2 = record.text2 ? out.length : 0;
    }
}

void EditorText::beginUndoRecord(uint32_t from, uint32_t to)
{
    // Only the outermost call keeps the stretch; nested calls only count depth.
    if (rewriteDepth++ > 0)
        return;
    const uint32_t length = buffer ? bufLen : 0;
    // The tail length finds the stretch's end after the length changed: with 100 bytes and [10,
    // 20) the tail is 80, and if the text grows to 105 the stretch ends at 25.
    to = std::min(to, length);
    from = std::min(from, to);
    rewriteFrom = from;
    rewriteTail = length - to;
    rewriteBefore.assign(buffer ? buffer + from : "", to - from);
    fillBeforeState(rewriteState);
    // The command's own calls to addUndo and recordSplice write nothing while this count is
    // raised.
    ++undoSuspended;
}

void EditorText::saveLines(uint32_t firstLine, uint32_t count)
{
    const uint32_t afterLast = count < lineTable.count - std::min(firstLine, lineTable.count) ? firstLine + count
                                                                                            : lineTable.count;
    beginUndoRecord(lineStartOffset(firstLine), lineStartOffset(afterLast));
}

void EditorText::storeUndoRecord(int type)
{
    // A call without a begin does nothing, and inner calls only lower the depth.
    if (rewriteDepth == 0 || --rewriteDepth > 0)
        return;
    --undoSuspended;
    // The stretch as it is now: the bytes before it and the tail after it stayed.
    const uint32_t from = std::min(rewriteFrom, bufLen);
    const uint32_t to = std::max(from, bufLen >= rewriteTail ? bufLen - rewriteTail : from);
    const char *after = buffer + from;
    const uint32_t afterLength = to - from;
    const std::string &before = rewriteBefore;
    // Common bytes are trimmed at both ends, the suffix never overlapping the prefix: "abcdef"
    // becoming "abXYef" gives prefix 2, suffix 2 and a splice of "cd" to "XY" at from + 2.
    const uint32_t shorter = uint32_t(std::min<size_t>(before.size(), afterLength));
    uint32_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    uint32_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[afterLength - 1 - suffix])
        ++suffix;
    const uint32_t removed = uint32_t(before.size()) - prefix - suffix;
    const uint32_t inserted = afterLength - prefix - suffix;
    if (removed > 0 || inserted > 0) {
        recordSplice(type, from + prefix, before.data() + prefix, removed, after + prefix, inserted);
        // newUndoRecord took the state at the end of the command as the before state; the state
        // kept by beginUndoRecord replaces it.
        UndoRecord &record = undoRing[undoCurrent];
        record.xBefore = rewriteState.xBefore;
        record.yBefore = rewriteState.yBefore;
        record.selStartBefore = rewriteState.selStartBefore;
        record.selEndBefore = rewriteState.selEndBefore;
        record.flags = rewriteState.flags;
        record.rectBefore = rewriteState.rectBefore;
    }
    rewriteBefore.clear();
    // The copy of a large stretch is given back to the allocator.
    rewriteBefore.shrink_to_fit();
}

void EditorText::placeBeforeMotion()
{
    const uint32_t newest = undoCurrent;
    const uint32_t motion = (newest + undoRingSize - 1) % undoRingSize;
    const uint32_t change = (motion + undoRingSize - 1) % undoRingSize;
    // It needs three records past the base: the newest, the motion below it and the change below
    // that.
    if (newest == undoOldest || motion == undoOldest || change == undoOldest)
        return;
    UndoRecord &moved = undoRing[motion];
    if (moved.type != undoMotion || moved.group != 0 || !undoChangesText(undoRing[change].type))
        return;
    UndoRecord record = undoRing[newest];
    // Made before the motion, it starts and ends where the motion started.
    record.xBefore = record.xAfter = moved.xBefore;
    record.yBefore = record.yAfter = moved.yBefore;
    record.selStartBefore = record.selStartAfter = moved.selStartBefore;
    record.selEndBefore = record.selEndAfter = moved.selEndBefore;
    record.rectBefore = record.rectAfter = moved.rectBefore;
    const uint8_t before = moved.flags;
    record.flags = uint8_t((before & (ufSelHiddenBefore | ufModifiedBefore | ufOverwriteBefore | ufRectHiddenBefore |
                                      ufInEdit)) |
                           ufModifiedAfter | (before & ufSelHiddenBefore ? ufSelHiddenAfter : 0) |
                           (before & ufOverwriteBefore ? ufOverwriteAfter : 0));
    // The record joins the change's step, and the motion, swapped into the newest slot, stays a
    // step of its own.
    record.group = undoRing[change].group + 1;
    undoRing[newest] = moved;
    undoRing[motion] = record;
    // The motion is the newest record again: further motions join it.
    lastUndoType = undoMotion;
}

void EditorText::closeCurrentUndo()
{
    // With an empty ring there is no open record to close.
    if (lastUndoType != 0 && undoCurrent != undoOldest)
        storeAfterState(undoRing[undoCurrent]);
}

void EditorText::markUndoSaved()
{
    // Free slots are marked too; a slot opened later gets its flags anew.
    for (UndoRecord &record : undoRing)
        record.flags |= ufModifiedBefore;
}

void EditorText::freeAllUndo()
{
    for (UndoRecord &record : undoRing)
        freeUndoRecord(record);
    lastUndoType = 0;
    attachNextUndo = false;
    // The ring is empty again, with no open group or pending attach.
    undoOldest = undoCurrent = redoLimit = 0;
    undoGroup = undoGroupCount = 0;
}
