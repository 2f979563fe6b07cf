/*
 * Maps the cursor's screen column to bytes in the line under the cursor, and keeps a copy of that
 * line, the edit line, where typing happens before it is written back into the text buffer. Column
 * lookups in the buffer go through pointerAtColumn, which caches its last byte and column in
 * cursorByteHint. Any change to the buffer, its length, the change count or the tab size makes
 * that cache stale. startEditLine copies the line, pads it with blanks out to the cursor, and
 * makes line-relative copies of the selection ends and bookmarks, which adjustEditSelection keeps
 * in step during edits. commitEditLine trims trailing blanks, splices the line back, and carries
 * the selection and bookmarks home.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/text/editor_text.h"

namespace {
} // namespace

// ---- column conversions on the cursor line -------------------------------------------

char *EditorText::pointerAtColumn(int32_t &overshoot) const
{
    // Returns the byte at the cursor column and sets overshoot to the column reached minus
    // cursorX: negative when the line ends first, positive when the cursor falls inside a tab, and
    // zero on a character start. Each byte other than a tab counts one column, and a tab jumps to
    // the next multiple of TabSize. With TabSize 8 and a line of a tab then "ab", cursorX 4
    // reaches column 8 past the tab, so overshoot is 4 and the pointer is backed onto the tab.
    char *p = curLineStart;
    const char *end = buffer + bufLen;
    int32_t column = 0;
    CursorByteHint &hint = cursorByteHint;
    // The hint is reused only if nothing it depends on has changed since it was stored; a hint
    // left of the cursor is walked forward from, which saves a scan from the line start.
    if (hint.lineStart == curLineStart && hint.buffer == buffer && hint.length == bufLen &&
        hint.changeCount == changeCount && hint.tabSize == TabSize && hint.column >= 0) {
        p = const_cast<char *>(hint.at);
        column = hint.column;
        // Back from a hint beyond the cursor over bytes of one column each; a tab on the
        // way sends the walk to the line start.
        while (column > cursorX && p > curLineStart && p[-1] != '\t') {
            --p;
            --column;
        }
        if (column > cursorX) {
            p = curLineStart;
            column = 0;
        }
    }
    while (p < end && column < cursorX && *p != '\r' && *p != '\n') {
        // A run of plain bytes is crossed in one step.
        const size_t wanted = std::min<size_t>(size_t(cursorX - column), size_t(end - p));
        const char *stop = p + wanted;
        for (char c : {'\t', '\r', '\n'})
            if (const auto *at = static_cast<const char *>(std::memchr(p, c, size_t(stop - p))))
                stop = at;
        if (stop > p) {
            column += int32_t(stop - p);
            p = const_cast<char *>(stop);
            continue;
        }
        // With no plain bytes ahead, a CR or LF ends the line here.
        if (*p != '\t')
            break;
        // With TabSize 4, a tab at column 5 moves to column 8.
        column = int32_t((uint32_t(column) / TabSize + 1) * TabSize);
        ++p;
    }
    // The hint keeps the position past a tab, before the step back below, so its column is exact
    // for the next lookup.
    hint = CursorByteHint{buffer, curLineStart, p, column, bufLen, changeCount, TabSize};
    overshoot = column - cursorX;
    // Inside a tab the pointer stays on the tab.
    if (overshoot > 0)
        --p;
    return p;
}

// Keeps the cursor hint across a change when the cursor line starts at the same offset and the
// hint lies at or before offset. Its pointer is rebuilt from its offset so a moved buffer is
// followed, its column is kept, and it is stamped with the current length and change count so
// pointerAtColumn accepts it.
void EditorText::renewCursorByteHint(const CursorByteHint &before, uint32_t offset)
{
    if (!before.buffer || before.lineStart - before.buffer != curLineStart - buffer ||
        uint32_t(before.at - before.buffer) > offset)
        return;
    cursorByteHint = CursorByteHint{buffer,  curLineStart, buffer + (before.at - before.buffer), before.column,
                                    bufLen,  changeCount,  TabSize};
}

char *EditorText::cursorPointer() const
{
    int32_t overshoot;
    return pointerAtColumn(overshoot);
}

uint32_t EditorText::lineWidth() const
{
    const char *start = curLineStart;
    return columnsOf(start, start + lineLength(uint32_t(cursorY), start));
}

int32_t EditorText::snapColumn() const
{
    // Past the line end the cursor column is kept as is. Otherwise the column where the character
    // or tab under the cursor starts is returned, so with a tab at column 0 and TabSize 8, a
    // cursor at 4 snaps to 0.
    int32_t overshoot;
    const char *p = pointerAtColumn(overshoot);
    if (overshoot < 0)
        return cursorX;
    return int32_t(columnsOf(curLineStart, p));
}

int32_t EditorText::previousColumn() const
{
    // The column one step left: past the line end it is just cursorX - 1, inside a tab it is the
    // tab's start, and on a character start it is the previous byte's column, for example 0 for a
    // cursor on the "b" of "ab".
    int32_t overshoot;
    const char *p = pointerAtColumn(overshoot);
    if (overshoot < 0)
        return cursorX - 1;
    if (overshoot == 0 && p > curLineStart)
        --p;
    return int32_t(columnsOf(curLineStart, p));
}

void EditorText::keepCursorOnCharacter(bool forward)
{
    // Only UTF-8 text has characters of more than one byte.
    if (!outsideTextIsUtf8())
        return;
    // The byte under the cursor column, in the line in edit or in the buffer; a
    // character never holds a tab or a line end, so only its own bytes are read.
    const char *text;
    size_t at, length;
    if (inEdit) {
        uint32_t column = uint32_t(cursorX);
        // The cached edit cursor is used when it matches cursorX. A column short of cursorX, or
        // the terminator, means the cursor is inside a tab or past the line end, where there is no
        // character to align to.
        const char *p = editCursorX == cursorX ? editCursor : editPointerAtCursor(column);
        if (column != uint32_t(cursorX) || *p == 0)
            return;
        text = editLine;
        at = size_t(p - editLine);
        // A character is at most four bytes, so the walk needs no more than those past at.
        length = at + strnlen(p, 4);
    } else {
        int32_t overshoot;
        const char *p = pointerAtColumn(overshoot);
        if (overshoot != 0 || p >= buffer + bufLen)
            return;
        text = buffer;
        at = size_t(p - buffer);
        length = bufLen;
    }
    const CharacterWalk walk(text, length, true);
    const size_t start = walk.startOf(at);
    // The cursor is already on a character's first byte, so there is nothing to move.
    if (start == at)
        return;
    const size_t target = forward ? walk.next(at) : start;
    // Each byte is one column, so the column moves by the byte distance; backward, a cursor on
    // byte 5 of a character starting at byte 4 moves one column left.
    cursorX += int32_t(target) - int32_t(at);
    if (inEdit) {
        editCursor = editLine + target;
        editCursorX = cursorX;
    }
}

bool EditorText::indentOnlyBeforeCursor() const
{
    // In the edit line only the bytes before the cursor are checked.
    if (inEdit) {
        uint32_t column;
        const char *cursor = editPointerAtCursor(column);
        for (const char *p = editLine; p < cursor; ++p)
            if (!isBlank(*p))
                return false;
        return true;
    }
    int32_t overshoot;
    const char *cursor = pointerAtColumn(overshoot);
    for (const char *p = curLineStart; p < cursor; ++p)
        if (!isBlank(*p))
            return false;
    // The cursor must sit where the blanks end.
    return overshoot == 0 && (cursor >= buffer + bufLen || !isBlank(*cursor));
}

uint32_t EditorText::stateAtOffset(uint32_t offset) const
{
    // The highlight state at offset is the state stored for the end of the previous line, or 0 on
    // the first line, carried through the line's bytes up to offset by scanLine. Without
    // highlighting it is always 0.
    if (highlightKind == 0)
        return 0;
    uint32_t column;
    uint32_t line = lineOfOffset(offset, &column);
    uint32_t state = line > 0 ? lineState(line - 1) : 0;
    const char *start = buffer + (offset - column);
    scanLine(start, start + column, state, nullptr);
    return state;
}

// ---- edit line ---------------------------------------------------------------------

bool EditorText::growEditLine(uint32_t columns)
{
    // Makes the edit line hold at least columns bytes plus four spare, which leaves room past the
    // text for the CR, LF and terminator that commitEditLine may add. Growth widens limit.x to
    // columns + 1 and asks for up to 200 more columns, capped at maxEditColumns and never less
    // than columns. With limit.x 80 and columns 300, limit.x becomes 301 and, if maxEditColumns
    // were 1000, the capacity would be 501. Failure beeps and leaves the old line intact.
    if (editLine && columns <= editLineSize)
        return true;
    if (columns > maxEditColumns) {
        editorNotices().beep();
        return false;
    }
    if (uint32_t(limit.x) <= columns)
        limit.x = int(columns + 1);
    int32_t extra = std::min<int32_t>(200, int32_t(maxEditColumns) - limit.x);
    uint32_t capacity = uint32_t(std::max<int32_t>(limit.x + extra, int32_t(columns)));
    // The cursor is kept as an offset because realloc may move the line.
    size_t cursorOffset = editCursor && editLine ? size_t(editCursor - editLine) : 0;
    char *grown = static_cast<char *>(std::realloc(editLine, capacity + 4));
    if (!grown) {
        editorNotices().beep();
        return false;
    }
    editLine = grown;
    editLineSize = uint16_t(capacity);
    editCursor = editLine + cursorOffset;
    return true;
}

char *EditorText::editPointerAtCursor(uint32_t &column) const
{
    // Walks the NUL-terminated edit line to cursorX and returns the byte there, with column set to
    // where that byte starts. A tab that would pass cursorX is not crossed, and a line that is too
    // short stops at its terminator with column below cursorX.
    char *p = editLine;
    column = 0;
    while (*p && column < uint32_t(cursorX)) {
        uint32_t next = *p == '\t' ? (column / TabSize + 1) * TabSize : column + 1;
        if (next > uint32_t(cursorX))
            break; // the cursor is inside this tab
        column = next;
        ++p;
    }
    return p;
}

uint32_t EditorText::placeEditCursor(bool countTail)
{
    uint32_t column;
    // editCursorX records which cursorX editCursor belongs to, so followCursorInEditLine can skip
    // the walk while it still matches.
    editCursor = editPointerAtCursor(column);
    editCursorX = cursorX;
    if (countTail)
        editTail = uint32_t(std::strlen(editCursor));
    return column;
}

uint32_t EditorText::fillEditLineToCursor(uint32_t column)
{
    // Called with editCursor on the terminator at column. It writes the fill from column up to
    // cursorX at the line's end, terminates the line after it, and returns the fill's byte count.
    char *end = writeFill(editCursor, column, uint32_t(cursorX), TabSize, OptimalFill);
    const uint32_t padding = uint32_t(end - editCursor);
    *end = 0;
    if (padding > 0 && undoEnabled) {
        // What is typed there next is one undo step with the blanks.
        recordSplice(undoInserted, uint32_t(curLineStart - buffer) + uint32_t(editCursor - editLine), nullptr, 0,
                     editCursor, padding);
        attachNextUndo = true;
    }
    editCursor = end;
    return padding;
}

bool EditorText::followCursorInEditLine()
{
    // Keeps the edit cursor on cursorX after a cursor move. It returns false only when no line is
    // in edit or when the line cannot be widened to reach the cursor.
    if (!inEdit)
        return false;
    if (editCursorX == cursorX)
        return true;
    uint32_t column = placeEditCursor(false);
    if (*editCursor != 0 || column >= uint32_t(cursorX))
        return true;
    // The cursor went beyond the line's end: the line reaches it first.
    if (!growEditLine(uint32_t(cursorX))) {
        // No cursor column matches -1, so the next call walks the line again.
        editCursorX = -1;
        return false;
    }
    column = placeEditCursor(false);
    const uint32_t at = uint32_t(editCursor - editLine);
    const uint32_t padding = fillEditLineToCursor(column);
    // The padding is inserted text, so selection ends after it shift right.
    adjustEditSelection(at, padding, true, false);
    return true;
}

void EditorText::editCursorColumn()
{
    cursorX = int32_t(columnsOf(editLine, editCursor));
    editCursorX = cursorX;
}

bool EditorText::openEditLineAtCursor()
{
    if (inEdit)
        return followCursorInEditLine();
    startEditLine();
    return inEdit;
}

void EditorText::startEditLine()
{
    // Copies the cursor line into the edit line, grown to the widest of the line, the view width
    // and the cursor column. If the user answers yes, a line too long to fit is split first.
    lineInEdit = uint32_t(cursorY);
    uint32_t length = lineLength(lineInEdit, curLineStart);
    // Room for the line and the cursor, and ahead of need as wide as the view scrolls,
    // as far as an edit line reaches.
    const uint32_t ahead = std::min<uint32_t>(uint32_t(std::max(limit.x - 1, 0)), maxEditColumns);
    auto wanted = [&] { return std::max<uint32_t>({length, ahead, uint32_t(cursorX)}); };
    if (!growEditLine(wanted())) {
        // Only a line too long for the edit line is worth splitting.
        if (length <= maxEditColumns || length == maxEditColumns + 1)
            return;
        if (editorDialog(edSplitLongLine) != answerYes)
            return;
        // Split where the first half leaves room for what is typed next.
        addUndo(undoMotion);
        // The split leaves TabSize columns spare: with a maxEditColumns of 1000 and TabSize 8, the
        // first part would keep 992.
        if (!splitLineAt(maxEditColumns - TabSize))
            return;
        length = lineLength(lineInEdit, curLineStart);
        if (!growEditLine(wanted()))
            return;
    }
    inEdit = true;
    // The line end's bytes are not copied; commitEditLine adds them back.
    std::memcpy(editLine, curLineStart, length);
    editLine[length] = 0;
    const uint32_t column = placeEditCursor(false);
    // The record of the padding starts from the selection as it was.
    editSelStart = blockStart;
    editSelEnd = blockEnd;
    uint32_t padding = 0;
    if (*editCursor == 0 && column < uint32_t(cursorX))
        padding = fillEditLineToCursor(column);
    editTail = uint32_t(std::strlen(editCursor));

    const uint32_t lineStart = uint32_t(curLineStart - buffer);
    const uint32_t lineEnd = lineStart + length;
    // Ends after the line move by the padding, which becomes text when the line is written back.
    if (editSelStart > lineEnd)
        editSelStart += padding;
    if (editSelEnd > lineEnd)
        editSelEnd += padding;
    // For line-relative ends, an end before the line becomes 0, and an end after it becomes one
    // past the padded line's end, beyond every byte of it.
    auto relative = [&](uint32_t offset) {
        if (offset < lineStart)
            return 0u;
        if (offset > lineEnd)
            return length + padding + 1;
        return offset - lineStart;
    };
    // A block ending at or before the line start touches nothing in it.
    if (blockEnd <= lineStart) {
        editBlockStart = editBlockEnd = 0;
    } else {
        editBlockStart = relative(blockStart);
        editBlockEnd = relative(blockEnd);
    }
    // Bookmarks on the line become byte offsets into it, and -1 marks the others.
    for (int i = 0; i < 10; ++i)
        editBookmarks[i] = bookmarks[i] >= lineStart && bookmarks[i] <= lineEnd ? int32_t(bookmarks[i] - lineStart) : -1;
    editLineState = lineState(lineInEdit);
}

void EditorText::adjustEditSelection(uint32_t position, uint32_t delta, bool inserting, bool clip)
{
    // When delta bytes are inserted at position, a start at or after it shifts, but an end shifts
    // only if it is strictly after it, so text typed at a block's end stays outside the block.
    // When delta bytes are deleted at position, an end after the deleted range shifts back. An end
    // inside that range moves to position when clip is set and stays put otherwise: an end of 10
    // with 4 bytes deleted at 8 gives 8 with clip.
    auto adjust = [&](uint32_t &end, bool isStart, uint32_t at) {
        bool before = inserting ? at <= end && (isStart || at < end) : at < end;
        if (inserting) {
            if (before)
                end += delta;
            return;
        }
        if (!before)
            return;
        if (at + delta <= end)
            end -= delta;
        else if (clip)
            end = at;
    };
    // The ends relative to the line, which the line is drawn with, and the ends in the
    // text, which the selection takes back when the line is written back.
    adjust(editBlockStart, true, position);
    adjust(editBlockEnd, false, position);
    if (inEdit) {
        const uint32_t lineStart = uint32_t(curLineStart - buffer);
        adjust(editSelStart, true, lineStart + position);
        adjust(editSelEnd, false, lineStart + position);
    }
}

void EditorText::commitEditLine()
{
    if (!inEdit)
        return;
    uint32_t length = uint32_t(std::strlen(editLine));
    if (!DontPurgeSpaces) {
        uint32_t trimmed = length;
        while (trimmed > 0 && isBlank(editLine[trimmed - 1]))
            --trimmed;
        if (trimmed != length) {
            // The purge belongs to the change that left the blanks there.
            if (undoEnabled) {
                recordSplice(undoBufferDeleted, uint32_t(curLineStart - buffer) + trimmed, editLine + trimmed,
                             length - trimmed, nullptr, 0, true);
                placeBeforeMotion();
            }
            if (SeeTabs)
                update(updateWholeView);
            // Selection ends and bookmarks inside the removed blanks move back to where the line
            // now ends.
            adjustEditSelection(trimmed, length - trimmed, false, true);
            for (int32_t &mark : editBookmarks)
                mark = std::min(mark, int32_t(trimmed));
            length = trimmed;
        }
    }
    const uint32_t lineStart = uint32_t(curLineStart - buffer);
    // The table length counts the line end, which lineLength leaves out, so a larger table length
    // means the line had one; it is written back as CR LF.
    const uint32_t oldLength = lineTable.lengths[lineInEdit];
    // A last line without a line end stays without one.
    if (oldLength > lineLength(lineInEdit, curLineStart)) {
        editLine[length++] = '\r';
        editLine[length++] = '\n';
    }
    editLine[length] = 0;

    const int64_t difference = int64_t(length) - int64_t(oldLength);
    if (difference > 0 && !setBufSize(uint32_t(bufLen + difference)))
        return; // the line stays in edit; question 0 was asked
    char *line = buffer + lineStart;
    // Slides the text after the old line to follow the new length; when the line got longer, the
    // buffer was grown first.
    std::memmove(line + length, line + oldLength, bufLen - lineStart - oldLength);
    // Selection changes made while editing take effect only now.
    if (editSelStart != blockStart || editSelEnd != blockEnd) {
        blockStart = editSelStart;
        blockEnd = editSelEnd;
        update(updateWholeView);
    }
    // Bookmarks on the line return as absolute offsets, and those after it shift by the length
    // change; those before it stay.
    for (int i = 0; i < 10; ++i) {
        if (editBookmarks[i] >= 0)
            bookmarks[i] = lineStart + uint32_t(editBookmarks[i]);
        else if (bookmarks[i] >= lineStart + oldLength)
            bookmarks[i] = uint32_t(int64_t(bookmarks[i]) + difference);
    }
    std::memcpy(line, editLine, length);
    // Byte positions after the line moved, so the cursor hint is dropped.
    forgetCursorByteHint();
    inEdit = false;
    attachNextUndo = false;
    lineTable.setLine(lineInEdit, uint16_t(length), editLineState);
    limit.y = int32_t(lastLine + 1);
    bufLen = uint32_t(int64_t(bufLen) + difference);
    buffer[bufLen] = 0;
}
