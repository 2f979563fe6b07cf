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

// The record's bytes spliced back (forwards false) or in again; false when the text
// could not take them.
bool spliceRecord(TCEditor &editor, const UndoRecord &record, bool forwards)
{
    const UndoBytes removed = undoRemovedBytes(record), inserted = undoInsertedBytes(record);
    return forwards ? editor.spliceText(record.offset, removed.length, inserted.data, inserted.length)
                    : editor.spliceText(record.offset, inserted.length, removed.data, removed.length);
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

namespace {
// The length of the longest line that a splice would leave around it, its line ends
// included: the part of the line before `offset`, the inserted lines, and the part
// of the line after the removed bytes.
uint32_t longestLineAfterSplice(const char *buffer, uint32_t bufLen, uint32_t offset, uint32_t removeLength,
                                const char *text, uint32_t length)
{
    uint32_t before = 0;
    while (before < offset && buffer[offset - before - 1] != '\n')
        ++before;
    uint32_t after = 0;
    for (uint32_t at = offset + removeLength; at < bufLen;) {
        ++after;
        if (buffer[at++] == '\n')
            break;
    }
    uint32_t longest = 0, current = before;
    for (uint32_t i = 0; i < length; ++i) {
        ++current;
        if (text[i] == '\n') {
            longest = std::max(longest, current);
            current = 0;
        }
    }
    return std::max(longest, current + after);
}
} // namespace

bool TCEditor::insertAtOffset(uint32_t offset, const char *text, uint32_t length)
{
    moveToOffset(offset);
    if (cursorPointer() == buffer + offset)
        return insertText(text, 0, length, false, false, true);
    // Behind the line end that closes the text no cursor stands. Lines that go in
    // there go in before that line end instead, as the same bytes: the line end first.
    const bool closedText = offset == bufLen && offset >= 2 && buffer[offset - 2] == '\r' && buffer[offset - 1] == '\n';
    const bool closedLines = length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n';
    if (!closedText || !closedLines)
        return false; // no cursor position reaches the place
    const std::string moved = "\r\n" + std::string(text, length - 2);
    moveToOffset(offset - 2);
    if (cursorPointer() != buffer + offset - 2)
        return false;
    return insertText(moved.data(), 0, length, false, false, true);
}

bool TCEditor::spliceText(uint32_t offset, uint32_t removeLength, const char *text, uint32_t length)
{
    commitEditLine();
    if (offset > bufLen || removeLength > bufLen - offset)
        return false;
    if (longestLineAfterSplice(buffer, bufLen, offset, removeLength, text, length) > maxLineLength) {
        editorDialog(edLineTooLong);
        return false;
    }
    // Exactly these bytes: no blanks purged, no fill, nothing taken along.
    const bool savedPurge = DontPurgeSpaces;
    const bool savedKeep = keepCursorOnPaste;
    DontPurgeSpaces = true;
    keepCursorOnPaste = false;
    const std::string removed(buffer + offset, removeLength);
    uint32_t column, endColumn;
    const uint32_t startLine = lineOfOffset(offset, &column);
    const uint32_t endLine = lineOfOffset(offset + removeLength, &endColumn);
    const bool joinFits = startLine == endLine || column + lineTable.lengths[endLine] - endColumn <= maxLineLength;
    bool done;
    if (joinFits) {
        // Out, then in; when the new bytes find no room, the old ones go back.
        done = !removeLength || deleteRange(buffer + offset, buffer + offset + removeLength, false);
        if (done && length && !insertAtOffset(offset, text, length)) {
            if (removeLength)
                insertAtOffset(offset, removed.data(), removeLength);
            done = false;
        }
    } else {
        // Joining the ends first would make a line too long for a moment: the new
        // bytes go in with a line end after them, which then goes with the old bytes.
        const std::string opened = std::string(text, length) + "\r\n";
        done = insertAtOffset(offset, opened.data(), uint32_t(opened.size()));
        if (done)
            deleteRange(buffer + offset + length, buffer + offset + length + 2 + removeLength, false);
    }
    DontPurgeSpaces = savedPurge;
    keepCursorOnPaste = savedKeep;
    return done;
}

void TCEditor::restoreUndoState(const UndoRecord &record, bool before)
{
    gotoPosition(before ? record.xBefore : record.xAfter, before ? record.yBefore : record.yAfter, false);
    const bool wasModified = record.flags & (before ? ufModifiedBefore : ufModifiedAfter);
    if (wasModified != modified) {
        modified = wasModified;
        update(updateCursor);
    }
    // Within the text, and never between the two bytes of a line end.
    auto place = [this](uint32_t offset) {
        offset = std::min(offset, bufLen);
        return offset > 0 && offset < bufLen && buffer[offset - 1] == '\r' && buffer[offset] == '\n' ? offset - 1
                                                                                                    : offset;
    };
    const uint32_t start = place(before ? record.selStartBefore : record.selStartAfter);
    const uint32_t end = place(before ? record.selEndBefore : record.selEndAfter);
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

TCEditor::Replay TCEditor::replayRecord(const UndoRecord &record, bool forwards)
{
    if (isStateOnly(record.type)) {
        if (record.type == undoRectCopy) {
            delete[] rectCopy;
            rectCopy = cloneRectangle(forwards ? record.rectCopyAfter : record.rectCopyBefore);
            updateCommands(true);
        }
        return Replay::done;
    }
    if (!undoChangesText(record.type) || record.offset == unknownOffset)
        return Replay::unhandled;
    const bool spliced = record.type == undoRectPaste || record.type == undoRectDelete
                             ? restoreLines(record, forwards)
                             : spliceRecord(*this, record, forwards);
    return spliced ? Replay::done : Replay::refused;
}

bool TCEditor::restoreLines(const UndoRecord &record, bool forwards) { return spliceRecord(*this, record, forwards); }

bool TCEditor::undoOne()
{
    if (undoCurrent == undoOldest)
        return false;
    commitEditLine();
    closeCurrentUndo();
    const UndoRecord &record = undoRing[undoCurrent];
    {
        ReplayScope scope(*this);
        const Replay replay = replayRecord(record, false);
        if (replay == Replay::refused)
            return false; // the text stays as it is, and so does the ring
        if (replay == Replay::unhandled)
            editorNotices().messageBox(EditorNotices::error, "Unhandled undo");
        restoreUndoState(record, true);
    }
    lastUndoType = 0;
    undoCurrent = previousSlot(undoCurrent);
    return true;
}

bool TCEditor::redoOne()
{
    if (undoCurrent == redoLimit)
        return false;
    const UndoRecord &record = undoRing[nextSlot(undoCurrent)];
    ReplayScope scope(*this);
    const Replay replay = replayRecord(record, true);
    if (replay == Replay::refused)
        return false;
    if (replay == Replay::unhandled)
        editorNotices().messageBox(EditorNotices::error, "Unhandled redo");
    undoCurrent = nextSlot(undoCurrent);
    lastUndoType = 0;
    restoreUndoState(record, false);
    return true;
}

void TCEditor::undoWholeGroup()
{
    // The edit line goes back first: its blanks purged may join the step.
    commitEditLine();
    if (undoCurrent == undoOldest)
        return;
    // A step is undone whole or not at all.
    const int32_t count = undoRing[undoCurrent].group + 1;
    int32_t undone = 0;
    while (undone < count && undoCurrent != undoOldest) {
        if (!undoOne()) {
            while (undone-- > 0)
                redoOne();
            return;
        }
        ++undone;
    }
}

void TCEditor::redo()
{
    if (undoCurrent == redoLimit)
        return;
    commitEditLine();
    // Committing may record a change, which drops the redo records.
    int32_t redone = 0;
    do {
        if (!redoOne()) {
            while (redone-- > 0)
                undoOne();
            return;
        }
        ++redone;
    } while (undoCurrent != redoLimit && undoRing[nextSlot(undoCurrent)].group != 0);
}
