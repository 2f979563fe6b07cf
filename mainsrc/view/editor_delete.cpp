// Deleting text: byte ranges of the buffer, the selection, and ranges of the edit line.
#include <algorithm>
#include <cstring>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_text_changes.h"
#include "mainsrc/view/editor_view.h"
#include "tvision/collection.h"

namespace {
} // namespace

bool TCEditor::deleteRange(char *startPointer, char *endPointer, bool recordUndo)
{
    if (readOnly || !buffer || startPointer >= endPointer)
        return false;
    selectSyntaxDefinition(0);
    forgetMatchPairCheck();
    uint32_t start = uint32_t(startPointer - buffer);
    uint32_t end = std::min<uint32_t>(uint32_t(endPointer - buffer), bufLen);
    // A line end goes whole or stays whole.
    auto insidePair = [this](uint32_t at) { return at > 0 && at < bufLen && buffer[at - 1] == '\r' && buffer[at] == '\n'; };
    if (insidePair(start))
        --start;
    if (insidePair(end))
        ++end;
    if (start >= end)
        return false;
    if (!DontPurgeSpaces) {
        // A deletion that reaches a line end takes the blanks before it along.
        const char atEnd = end < bufLen ? buffer[end] : 0;
        if (atEnd == '\r' || atEnd == '\n' || atEnd == 0)
            while (start > 0 && isBlank(buffer[start - 1]))
                --start;
    }

    uint32_t startColumn, endColumn;
    const uint32_t startLine = lineOfOffset(start, &startColumn);
    const uint32_t endLine = lineOfOffset(end, &endColumn);
    const uint32_t merged = startColumn + lineTable.lengths[endLine] - endColumn;
    if (merged > maxLineLength) {
        // The line table cannot hold the joined line.
        editorDialog(edLineTooLong);
        return false;
    }
    if (recordUndo)
        recordSplice(undoBufferDeleted, start, buffer + start, end - start, nullptr, 0);

    cursorY = int32_t(startLine);
    curLineStart = buffer + (start - startColumn);
    cursorX = int32_t(columnsOf(curLineStart, buffer + start));
    const bool fromColumnZero = startColumn == 0;

    const uint32_t removedLines = endLine - startLine;
    lineTable.lengths[startLine] = uint16_t(merged);
    if (removedLines > 0) {
        lineTable.removeLines(startLine + 1, endLine);
        lastLine -= removedLines;
        // A range ending just after a line end leaves the following line whole.
        const uint32_t firstMoved = endColumn == 0 ? endLine : endLine + 1;
        shiftMarkedLines(*this, [&](uint32_t line) -> int64_t {
            if (line >= firstMoved)
                return int64_t(line) - removedLines;
            if (line > startLine || (line == startLine && fromColumnZero))
                return -1;
            return line;
        });
    } else if (fromColumnZero) {
        shiftMarkedLines(*this, [&](uint32_t line) -> int64_t { return line == startLine ? -1 : int64_t(line); });
    }
    limit.y = int32_t(lastLine + 1);

    const uint32_t length = end - start;
    for (uint32_t &mark : bookmarks) {
        if (mark > end)
            mark -= length;
        else if (mark > start)
            mark = start;
    }
    std::memmove(buffer + start, buffer + end, bufLen - end);
    bufLen -= length;
    buffer[bufLen] = 0;

    rescanEditorLines(*this, startLine, curLineStart, startLine);

    // A selection deleted whole is gone; otherwise each end follows the text, also the
    // ends of an empty selection, which a new start or end makes a selection again.
    if (!selectionEmpty() && blockStart > start && blockEnd <= end) {
        blockStart = blockEnd = 0;
    } else {
        auto follow = [&](uint32_t &offset) {
            if (offset >= end)
                offset -= length;
            else if (offset > start)
                offset = start;
        };
        follow(blockStart);
        follow(blockEnd);
    }
    if (start < drawStart) {
        // The cached first drawn line is found again from the top.
        drawStart = 0;
        drawLine = 0;
    }
    modified = true;
    ++changeCount;
    update(updateWholeView);
    return true;
}

void TCEditor::deleteSelection()
{
    if (!selectionEmpty())
        deleteRange(buffer + blockStart, buffer + blockEnd, undoEnabled);
}

void TCEditor::deleteSelectionOrRange(bool selection, uint32_t start, uint32_t end)
{
    if (selection && !selectionEmpty())
        deleteSelection();
    else if (start < end && end <= bufLen)
        deleteRange(buffer + start, buffer + end, undoEnabled);
}

void TCEditor::deleteInEditLine(char *start, char *end, int32_t newColumn)
{
    if (readOnly || !inEdit || start >= end)
        return;
    if (undoEnabled)
        recordSplice(undoEditLineDeleted, uint32_t(curLineStart - buffer) + uint32_t(start - editLine), start,
                     uint32_t(end - start), nullptr, 0);
    if (newColumn >= 0)
        cursorX = newColumn;
    const uint32_t from = uint32_t(start - editLine);
    const uint32_t length = uint32_t(end - start);
    std::memmove(start, end, std::strlen(end) + 1);
    editCursorX = -1; // the cursor's byte is found again from its column when needed
    if (editCursor > end)
        editCursor -= length;
    else if (editCursor > start)
        editCursor = start;
    for (int32_t &mark : editBookmarks) {
        if (mark >= int32_t(from + length))
            mark -= int32_t(length);
        else if (mark >= int32_t(from))
            mark = int32_t(from);
    }
    adjustEditSelection(from, length, false, true);
    modified = true;
    ++changeCount;
    update(updateCursorLine);
}

void shiftMarkedLines(TCEditor &editor, const std::function<int64_t(uint32_t)> &newLine)
{
    if (!editor.markedLines)
        return;
    for (int i = 0; i < editor.markedLines->getCount(); ++i) {
        // Every entry holds its line number in its second word.
        auto *words = static_cast<uint32_t *>(editor.markedLines->at(i));
        if (words[1] == UINT32_MAX)
            continue;
        const int64_t line = newLine(words[1]);
        words[1] = line < 0 ? UINT32_MAX : uint32_t(line);
    }
}
