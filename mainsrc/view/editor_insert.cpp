// Inserting text at the cursor, filling to a column, and preparing lines for
// rectangular blocks.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_text_changes.h"
#include "mainsrc/view/editor_view.h"

bool TCEditor::keepCursorOnPaste = false;
TCEditor *TCEditor::clipboardEditor = nullptr;

namespace {


// The column reached from `column` over [p, end): tabs go to the next stop, CR stays.
uint32_t advanceColumns(uint32_t column, const char *p, const char *end, uint32_t tabSize)
{
    for (; p < end; ++p) {
        if (*p == '\t')
            column = (column / tabSize + 1) * tabSize;
        else if (*p != '\r')
            ++column;
    }
    return column;
}

// Opens room for the new entries after line `at`, in one move.
void insertLineEntries(LineTable &table, uint32_t at, const std::vector<uint16_t> &lengths)
{
    table.insertLines(at, uint32_t(lengths.size()));
    std::copy(lengths.begin(), lengths.end(), table.lengths + at);
}

} // namespace

bool TCEditor::insertText(const char *base, uint32_t offset, uint32_t length, bool recordUndo, bool selectInserted,
                          bool moveCursor)
{
    if (readOnly)
        return false;
    if (length == 0)
        return true;
    if (!buffer) {
        if (!setBufSize(length + 1))
            return false;
        setBufferLength(0);
    }
    // A source inside the buffer would move with the gap: work from a copy.
    std::string copy;
    const char *text = base + offset;
    if (base == buffer) {
        copy.assign(text, length);
        text = copy.data();
    }
    const bool startsLine = text[0] == '\r' || text[0] == '\n';

    int32_t overshoot;
    char *point = pointerAtColumn(overshoot);
    const CursorByteHint hintBefore = cursorByteHint;
    const uint32_t lineStart = uint32_t(curLineStart - buffer);
    const uint32_t line = uint32_t(cursorY);
    bool onlyBlanksBefore = std::all_of(curLineStart, point, isBlank);

    // The column the byte at the cursor starts at, known without measuring the line
    // unless the cursor stands inside a tab.
    const uint32_t pointColumn = overshoot <= 0 ? uint32_t(cursorX + overshoot) : columnsOf(curLineStart, point);
    // Fill up to a cursor beyond the line end, unless a new line end would leave it trailing.
    std::string fill;
    if (overshoot < 0 && !(startsLine && !DontPurgeSpaces)) {
        const uint32_t from = pointColumn;
        fill.resize(fillCount(from, uint32_t(cursorX), TabSize, OptimalFill) + TabSize);
        fill.resize(size_t(writeFill(fill.data(), from, uint32_t(cursorX), TabSize, OptimalFill) - fill.data()));
    }
    uint32_t insertAt = uint32_t(point - buffer);
    const uint32_t tailAt = insertAt;
    std::string removedBlanks;
    if (recordUndo && !DontPurgeSpaces && startsLine) {
        while (insertAt > lineStart && isBlank(buffer[insertAt - 1]))
            --insertAt;
        removedBlanks.assign(buffer + insertAt, tailAt - insertAt);
    }

    // The lengths of the lines the insertion leaves; the line table holds 16 bits each.
    std::vector<uint16_t> newLines;
    const uint32_t fillLength = uint32_t(fill.size());
    uint32_t current = insertAt - lineStart + fillLength;
    for (uint32_t i = 0; i < length; ++i) {
        ++current;
        if (text[i] == '\n') {
            if (current > maxLineLength)
                break;
            newLines.push_back(uint16_t(current));
            current = 0;
        }
    }
    current += lineTable.lengths[line] - (tailAt - lineStart);
    if (current > maxLineLength) {
        editorDialog(edLineTooLong);
        return false;
    }
    const int64_t growth = int64_t(fillLength) + length - int64_t(removedBlanks.size());
    if (bufLen + growth > int64_t(maxTextLength)) {
        editorDialog(edOutOfMemory, (unsigned long)(bufLen + growth));
        return false;
    }
    if (bufLen + growth + 1 > bufSize && !setBufSize(uint32_t(bufLen + growth)))
        return false;

    if (recordUndo) {
        const std::string inserted = fill + std::string(text, length);
        recordSplice(undoInserted, insertAt, removedBlanks.data(), uint32_t(removedBlanks.size()), inserted.data(),
                     uint32_t(inserted.size()));
    }
    std::memmove(buffer + insertAt + fillLength + length, buffer + tailAt, bufLen - tailAt);

    const uint32_t textAt = insertAt + fillLength;
    if (selectInserted) {
        blockStart = selAnchor = textAt;
        blockEnd = textAt + length;
        selHidden = false;
        update(updateWholeView);
    } else {
        // An empty selection follows too: a new start or end makes it a selection again.
        auto follow = [&](uint32_t &end) {
            if (end >= tailAt)
                end = uint32_t(end + growth);
            else if (end > insertAt)
                end = insertAt;
        };
        if (blockStart > insertAt)
            follow(blockStart);
        if (blockEnd > insertAt)
            follow(blockEnd);
        update(updateWholeView);
    }
    for (uint32_t &mark : bookmarks) {
        if (mark >= tailAt && mark > insertAt)
            mark = uint32_t(mark + growth);
        else if (mark > insertAt)
            mark = insertAt;
    }

    std::memcpy(buffer + insertAt, fill.data(), fillLength);
    std::memcpy(buffer + textAt, text, length);
    bufLen = uint32_t(bufLen + growth);
    buffer[bufLen] = 0;

    const uint32_t newLineCount = uint32_t(newLines.size());
    const uint32_t lastLength = current;
    if (newLineCount == 0) {
        lineTable.lengths[line] = uint16_t(lastLength);
    } else {
        lineTable.lengths[line] = newLines[0];
        newLines.erase(newLines.begin());
        newLines.push_back(uint16_t(lastLength));
        insertLineEntries(lineTable, line + 1, newLines);
        lastLine += newLineCount;
        shiftMarkedLines(*this, [&](uint32_t marked) -> int64_t {
            return marked > line || (marked == line && onlyBlanksBefore) ? int64_t(marked) + newLineCount
                                                                          : int64_t(marked);
        });
    }
    limit.y = int32_t(lastLine + 1);

    // The cursor follows the text, or stays; the scrollable width covers the new lines.
    // Only the new text and the rest of its last line are measured, from the column
    // the text went in at: inserting at the end of a long line stays linear.
    const uint32_t textColumn = fillLength > 0           ? uint32_t(cursorX)
                                : removedBlanks.empty() ? pointColumn
                                                        : columnsOf(buffer + lineStart, buffer + insertAt);
    const char *cursorLineStart = buffer + lineStart;
    uint32_t widest = 0, column = textColumn; // every byte counted, line ends too
    uint32_t cursorColumn = textColumn;
    for (uint32_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '\n') {
            widest = std::max(widest, column + 1);
            column = cursorColumn = 0;
            cursorLineStart = buffer + textAt + i + 1;
            continue;
        }
        column = columnsOf(&c, &c + 1, column);
        cursorColumn = advanceColumns(cursorColumn, &c, &c + 1, TabSize);
    }
    {
        const char *lineEnd = cursorLineStart + lineTable.lengths[line + newLineCount];
        widest = std::max(widest, columnsOf(buffer + textAt + length, lineEnd, column));
    }
    if (this == clipboardEditor || moveCursor || !keepCursorOnPaste) {
        cursorY = int32_t(line + newLineCount);
        curLineStart = const_cast<char *>(cursorLineStart);
        cursorX = int32_t(cursorColumn);
    } else {
        curLineStart = buffer + lineStart;
    }
    if (uint32_t(limit.x) <= widest)
        limit.x = int32_t(widest + 1);

    rescanEditorLines(*this, line, buffer + lineStart, line + newLineCount);
    if (insertAt < drawStart) {
        drawStart = 0;
        drawLine = 0;
    }
    if (this != clipboardEditor) {
        modified = true;
        ++changeCount;
    }
    // The bytes before the insertion stayed: the cursor's byte is found from there.
    if (newLineCount == 0)
        renewCursorByteHint(hintBefore, insertAt);
    update(updateWholeView);
    return true;
}

bool TCEditor::insertAtCursor(const char *text, uint32_t length, bool selectInserted)
{
    return insertText(text, 0, length, undoEnabled, selectInserted, true);
}

void TCEditor::fillToColumn(uint32_t count, uint32_t startColumn, bool allowTabs)
{
    if (count == 0)
        return;
    std::string fill;
    const bool tabs = OptimalFill && allowTabs;
    fill.resize(size_t(count) + TabSize);
    fill.resize(size_t(writeFill(fill.data(), startColumn, startColumn + count, TabSize, tabs) - fill.data()));
    insertText(fill.data(), 0, uint32_t(fill.size()), undoEnabled, false, true);
}

int TCEditor::expandTabsInColumns(char *lineStart, uint32_t column, uint32_t width, char *&position)
{
    const uint32_t lineOffset = uint32_t(lineStart - buffer);
    const uint32_t right = column + width;
    replaceTabsByBlanks(lineOffset, column, right);
    uint32_t at = lineOffset, reached = 0;
    uint32_t afterNonBlank = lineOffset, columnAt = UINT32_MAX;
    while (at < bufLen && buffer[at] != '\r' && buffer[at] != '\n' && reached < right) {
        const char c = buffer[at];
        if (reached == column)
            columnAt = at;
        if (!isBlank(c))
            afterNonBlank = at + 1;
        reached = c == '\t' ? (reached / TabSize + 1) * TabSize : reached + 1;
        ++at;
    }
    if (reached == column && columnAt == UINT32_MAX)
        columnAt = at;
    if (reached < right) {
        position = reached < column ? nullptr : buffer + afterNonBlank;
        return 1;
    }
    position = buffer + columnAt;
    return 0;
}

void TCEditor::replaceTabsByBlanks(uint32_t lineOffset, uint32_t column, uint32_t right)
{
    // The stretch from the first tab that reaches past `column` to the last one that
    // starts before `right` is rewritten in one edit, however many tabs it holds.
    uint32_t at = lineOffset, reached = 0;
    uint32_t first = UINT32_MAX, firstColumn = 0, last = 0;
    std::string blanks;
    while (at < bufLen && buffer[at] != '\r' && buffer[at] != '\n' && reached < right) {
        const char c = buffer[at];
        const uint32_t next = c == '\t' ? (reached / TabSize + 1) * TabSize : reached + 1;
        if (c == '\t' && next > column) {
            if (first == UINT32_MAX) {
                first = at;
                firstColumn = reached;
            }
            last = at + 1;
        }
        if (first != UINT32_MAX)
            blanks.append(c == '\t' ? size_t(next - reached) : 1, c == '\t' ? ' ' : c);
        reached = next;
        ++at;
    }
    if (first == UINT32_MAX)
        return;
    blanks.resize(blanks.size() - (at - last)); // what follows the last tab stays
    const std::string tabs(buffer + first, last - first);
    const int32_t savedX = cursorX, savedY = cursorY;
    const bool savedPurge = DontPurgeSpaces;
    DontPurgeSpaces = true;
    if (deleteRange(buffer + first, buffer + last, undoEnabled)) {
        cursorX = int32_t(firstColumn);
        // A line the blanks would make too long keeps its tabs.
        if (!insertText(blanks.data(), 0, uint32_t(blanks.size()), undoEnabled, false, true))
            insertText(tabs.data(), 0, uint32_t(tabs.size()), undoEnabled, false, true);
    }
    DontPurgeSpaces = savedPurge;
    gotoPosition(savedX, savedY, false);
}

void TCEditor::setSelect(uint32_t newStart, uint32_t newEnd, bool cursorAtStart)
{
    commitEditLine();
    moveToOffset(std::min(cursorAtStart ? newStart : newEnd, bufLen));
    const bool same = (newStart == blockStart && newEnd == blockEnd) ||
                      (newStart >= newEnd && selectionEmpty());
    blockStart = newStart;
    blockEnd = newEnd;
    selHidden = false;
    update(same ? 1 : 4);
}
