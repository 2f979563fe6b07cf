// Cursor motion: the navigation commands, going to positions and lines, keeping the
// cursor in view, word motion, the word under the cursor and the position stack.
#include <algorithm>
#include <cstring>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/view/editor_view.h"

namespace {

// The highest column the cursor may take. trackCursor pulls a cursor beyond it back here with a
// beep, and CharRight still steps while the cursor is at or below it.
constexpr int32_t maxCursorColumn = 29999;

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// With NoInsideTabs a cursor that landed inside a tab goes to the tab's start.
void snapToTabs(TCEditor &editor)
{
    if (editor.NoInsideTabs)
        editor.cursorX = editor.snapColumn();
}

// The text the last word under the cursor came from; the piped input line reads on
// from the word's start.
struct PipedWordSource {
    // The editor whose buffer pipedEditorChar reads. While it is null, every read gives -1.
    const TCEditor *editor = nullptr;
    // A byte offset into that editor's buffer. wordUnderCursor and expressionAtCursor first set it
    // to the cursor, then to the start of the text they return.
    uint32_t offset = 0;
} pipedWord;

} // namespace

// Resets the source only when it is the given editor, so reads of its buffer stop. A source from
// another editor stays.
void TCEditor::forgetPipedWordSource(const TCEditor *editor)
{
    if (pipedWord.editor == editor)
        pipedWord = PipedWordSource();
}

// Gives the byte n places after the recorded offset as 0..255, or -1 at or past the buffer's end.
// The 64-bit sum keeps offset + n from wrapping: with offset 10, n 5 and bufLen 15 the result is
// -1.
int TCEditor::pipedEditorChar(uint32_t n)
{
    const TCEditor *editor = pipedWord.editor;
    if (!editor || uint64_t(pipedWord.offset) + n >= editor->bufLen)
        return -1;
    return uchar(editor->buffer[pipedWord.offset + n]);
}

void TCEditor::moveDown(uint32_t lines)
{
    commitEditLine();
    uint32_t steps = std::min<uint32_t>(lines, lastLine - uint32_t(cursorY));
    for (uint32_t i = 0; i < steps; ++i)
        curLineStart += lineTable.lengths[cursorY++];
    update(updateCursor);
}

// Mirrors moveDown, capped at cursorY. The pre-decrement subtracts the length of the line being
// entered from above.
void TCEditor::moveUp(uint32_t lines)
{
    commitEditLine();
    uint32_t steps = std::min<uint32_t>(lines, uint32_t(cursorY));
    for (uint32_t i = 0; i < steps; ++i)
        curLineStart -= lineTable.lengths[--cursorY];
    update(updateCursor);
}

// Moves by whole lines from the current one, leaving the clamping to moveDown and moveUp. The
// column is set as given, unchecked. With recordUndo the edit line is committed before the motion
// record is added.
void TCEditor::gotoPosition(int32_t column, int32_t line, bool recordUndo)
{
    if (recordUndo) {
        commitEditLine();
        addUndo(undoMotion);
    }
    if (uint32_t(line) > uint32_t(cursorY))
        moveDown(uint32_t(line) - uint32_t(cursorY));
    else
        moveUp(uint32_t(cursorY) - uint32_t(line));
    cursorX = column;
}

void TCEditor::gotoLine(int32_t line, bool highlight, bool recordUndo)
{
    // The line is 1-based, clamped to 1..limit.y, and converted to 0-based for gotoPosition.
    line = limit.y == 0 ? 0 : std::clamp(line, 1, limit.y);
    gotoPosition(0, line - 1, recordUndo);
    if (highlight) {
        lineMarkStart = uint32_t(curLineStart - buffer);
        // The mark spans the whole line with its line end, starting at the line's buffer offset. A
        // cursor past the line table's entries gets an empty mark.
        lineMarkEnd = lineMarkStart + (uint32_t(cursorY) < lineTable.count ? lineTable.lengths[cursorY] : 0);
        update(updateCursor | updateCursorLine | updateLineMark);
    } else {
        update(updateCursor);
    }
}

void TCEditor::scrollTo(int32_t column, int32_t line)
{
    // The column is clamped to 0..limit.x - size.x, and the line to 0..limit.y. With limit.x 100,
    // size.x 80 and column 50, delta.x becomes 20. Only a change of delta repaints.
    TPoint d{std::max(0, std::min(column, limit.x - size.x)), std::clamp(line, 0, std::max(0, limit.y))};
    if (d != delta) {
        delta = d;
        update(updateWholeView);
    }
}

void TCEditor::trackCursor(bool centre)
{
    if (cursorX > maxCursorColumn) {
        editorNotices().beep();
        cursorX = maxCursorColumn;
    }
    // limit.x is widened so that the clamp in scrollTo can reach the cursor's column.
    if (limit.x <= cursorX)
        limit.x = cursorX + 1;
    // Centring keeps the cursor on the middle row. Otherwise the view moves only as far as needed:
    // with delta.y 10, size.y 20 and cursorY 35, delta.y becomes 16, and the cursor sits on the
    // bottom row.
    if (centre)
        scrollTo(cursorX - size.x + 1, cursorY - size.y / 2);
    else
        scrollTo(std::max(cursorX - size.x + 1, std::min(delta.x, cursorX)),
                 std::max(cursorY - size.y + 1, std::min(delta.y, cursorY)));
}

void TCEditor::pageDown(uint32_t lines)
{
    addUndo(undoMotion);
    moveDown(lines);
    // The view moves by the same count as the cursor, capped at limit.y. The 64-bit sum keeps
    // delta.y + lines from overflowing.
    delta.y = int(std::min<int64_t>(int64_t(delta.y) + lines, limit.y));
    snapToTabs(*this);
    update(updateWholeView);
}

void TCEditor::pageUp(uint32_t lines)
{
    addUndo(undoMotion);
    moveUp(lines);
    // The view moves up with the cursor but never above the first line.
    delta.y = int(std::max<int64_t>(int64_t(delta.y) - lines, 0));
    snapToTabs(*this);
    update(updateWholeView);
}

void TCEditor::moveToTextEnd()
{
    addUndo(undoMotion);
    commitEditLine();
    // Moves to the last line, then to the column just after that line's text.
    moveDown(lastLine - uint32_t(cursorY));
    cursorX = int32_t(lineWidth());
}

void TCEditor::moveToOffset(uint32_t offset)
{
    // Offsets beyond bufLen are ignored, but bufLen itself is accepted.
    if (offset > bufLen)
        return;
    commitEditLine();
    uint32_t inLine = 0;
    // inLine is the byte offset within the line. The column is found by measuring those bytes with
    // columnsOf, which expands tabs.
    uint32_t line = lineOfOffset(offset, &inLine);
    if (line > uint32_t(cursorY))
        moveDown(line - uint32_t(cursorY));
    else
        moveUp(uint32_t(cursorY) - line);
    // Behind the line end that closes the text there is no line: its end stands for it.
    const uint32_t length = lineLength(line, curLineStart);
    cursorX = int32_t(columnsOf(curLineStart, curLineStart + std::min(inLine, length)));
}

// Updates cursorX, cursorY and curLineStart as if the cursor had walked from `from`, its current
// position, to `to`. This avoids a full recount.
void TCEditor::advanceCursor(const char *from, const char *to)
{
    if (to >= from) {
        for (const char *p = from; p < to; ++p) {
            if (*p == '\t') {
                // Moves on to the next tab stop: with TabSize 8, column 5 gives 8.
                cursorX = int32_t((uint32_t(cursorX) / TabSize + 1) * TabSize);
            } else if (*p == '\n') {
                ++cursorY;
                curLineStart = const_cast<char *>(p + 1);
                cursorX = 0;
            } else if (*p != '\r') {
                ++cursorX;
            }
        }
    } else {
        // Going backwards, each LF crossed moves up one line using the line table. The column is
        // then measured from the new line start.
        for (const char *p = from; p > to;)
            if (*--p == '\n')
                curLineStart -= lineTable.lengths[--cursorY];
        cursorX = int32_t(columnsOf(curLineStart, to));
    }
}

bool TCEditor::moveToFirstNonBlank()
{
    // Reads the open edit line when there is one, and the buffer from the current line start
    // otherwise. The 0 test stops at the edit line's terminator.
    const char *p = inEdit ? editLine : curLineStart;
    const char *end = inEdit ? editLine + std::strlen(editLine) : buffer + bufLen;
    const char *q = p;
    while (q < end && isBlank(*q))
        ++q;
    // A line blank to its end, or the end of the text, returns false and leaves the cursor where
    // it was.
    if (q >= end || isLineEnd(*q) || *q == 0)
        return false;
    cursorX = int32_t(columnsOf(p, q));
    update(updateCursor);
    return true;
}

void TCEditor::wordRight()
{
    commitEditLine();
    const CharacterWalk text(buffer, bufLen);
    const uint32_t start = uint32_t(cursorPointer() - buffer);
    if (start >= bufLen)
        return;
    // A cursor inside a character stands on that character.
    size_t p = text.startOf(start);
    bool lineEndReached = false;
    // On a line end the whole CR LF, or a lone LF, is stepped over. The cursor stays at the next
    // line's start without skipping its blanks, and does not move when the line end closes the
    // text.
    if (isLineEnd(buffer[p])) {
        if (buffer[p] == '\r')
            ++p;
        if (p < bufLen && buffer[p] == '\n')
            ++p;
        if (p >= bufLen)
            return;
        lineEndReached = true;
    } else if (text.wordAt(p)) {
        while (p < bufLen && text.wordAt(p))
            p = text.next(p);
    } else {
        while (p < bufLen && !text.wordAt(p) && !isLineEnd(buffer[p]))
            p = text.next(p);
    }
    if (p < bufLen && isLineEnd(buffer[p]))
        lineEndReached = true;
    // After a word, the blanks and punctuation that follow are skipped too, so the cursor lands on
    // the next word's start, but never beyond a line end.
    if (!lineEndReached)
        while (p < bufLen && !text.wordAt(p) && !isLineEnd(buffer[p]))
            p = text.next(p);
    // Running off the text's end leaves the cursor on the last character.
    if (p >= bufLen)
        p = text.previous(bufLen);
    if (p > start)
        advanceCursor(buffer + start, buffer + p);
}

void TCEditor::wordLeft()
{
    commitEditLine();
    const CharacterWalk text(buffer, bufLen);
    const size_t cursor = size_t(cursorPointer() - buffer);
    if (cursor == 0)
        return;
    // A cursor inside a character stands on that character.
    const size_t p = cursor < bufLen ? text.startOf(cursor) : cursor;
    size_t q = p;
    if (p == 0) {
        // Inside the first character: its start.
    } else if (p < bufLen && text.wordAt(p) && text.wordBefore(p)) {
        while (q > 0 && text.wordBefore(q))
            q = text.previous(q);
    } else {
        // Standing on a word's start, a line end or the text's end, the cursor first steps back
        // one character. It then passes back over non-word characters until it reaches a word or a
        // line end.
        if (p >= bufLen || text.wordAt(p) || isLineEnd(buffer[p]))
            q = text.previous(q);
        while (q > 0 && !text.wordAt(q) && !isLineEnd(buffer[q]))
            q = text.previous(q);
        // A word found there is walked back to its start. An LF preceded by a CR moves back onto
        // the CR, so the cursor never stands between the two bytes.
        if (text.wordAt(q)) {
            while (q > 0 && text.wordBefore(q))
                q = text.previous(q);
        } else if (buffer[q] == '\n' && q > 0 && buffer[q - 1] == '\r') {
            --q;
        }
    }
    if (q < cursor)
        advanceCursor(buffer + cursor, buffer + q);
}

char *TCEditor::wordUnderCursor(uint32_t maxLength, unsigned flags)
{
    commitEditLine();
    const CharacterWalk text(buffer, bufLen);
    size_t p = size_t(cursorPointer() - buffer);
    pipedWord.editor = this;
    pipedWord.offset = uint32_t(p);
    auto inWord = [&](size_t q) { return text.wordAt(q) || ((flags & 2) && buffer[q] == ':'); };
    auto startsWord = [&](size_t q) { return q < bufLen && (text.wordAt(q) || ((flags & 4) && buffer[q] == ':')); };
    if (!startsWord(p)) {
        if ((flags & 1) && p > 0 && startsWord(p - 1))
            p = p - 1;
        else
            return nullptr;
    }
    // The word is widened in both directions from the character under the cursor.
    size_t first = text.startOf(p), last = text.next(p);
    while (first > 0 && inWord(first - 1))
        first = text.previous(first);
    while (last < bufLen && inWord(last))
        last = text.next(last);
    pipedWord.offset = uint32_t(first);
    uint32_t length = uint32_t(last - first);
    // The length plus 2 must fit maxLength, so maxLength 10 takes words of up to 8 bytes. The
    // returned array is allocated with new[], and the caller owns it.
    if (maxLength < length + 2)
        return nullptr;
    char *word = new char[length + 1];
    std::memcpy(word, buffer + first, length);
    word[length] = 0;
    return word;
}

char *TCEditor::expressionAtCursor(uint32_t maxLength)
{
    commitEditLine();
    const char *p = cursorPointer();
    pipedWord.editor = this;
    pipedWord.offset = uint32_t(p - buffer);
    const char *end = buffer + bufLen;
    int32_t column, line;
    int64_t open, close;
    // From a '(' under the cursor to its partner. Otherwise the search goes from the nearest
    // enclosing '(' to a ')' under the cursor, or to that '(' partner. Both parentheses are
    // included.
    if (p < end && *p == '(') {
        open = p - buffer;
        close = findCloseForward('(', ')', column, line, p + 1);
    } else {
        open = findEnclosingOpen('(', ')');
        if (open < 0)
            return nullptr;
        close = p < end && *p == ')' ? p - buffer : findCloseForward('(', ')', column, line, buffer + open + 1);
    }
    if (close < 0)
        return nullptr;
    pipedWord.offset = uint32_t(open);
    uint64_t length = uint64_t(close - open + 1);
    // The length plus 1 must stay below maxLength: maxLength 10 takes up to 8 bytes.
    if (length + 1 >= maxLength)
        return nullptr;
    char *text = new char[length + 1];
    std::memcpy(text, buffer + open, length);
    text[length] = 0;
    return text;
}

void TCEditor::pushCursorPosition()
{
    // A ring of 12 slots, where top is the next free slot and top == bottom means empty.
    cursorStack.x[cursorStack.top] = cursorX;
    cursorStack.y[cursorStack.top] = cursorY;
    cursorStack.top = (cursorStack.top + 1) % 12;
    // When top reaches bottom, the oldest entry is dropped, so the ring keeps at most 11
    // positions.
    if (cursorStack.top == cursorStack.bottom)
        cursorStack.bottom = (cursorStack.bottom + 1) % 12;
}

bool TCEditor::popCursorPosition()
{
    if (cursorStack.top == cursorStack.bottom)
        return false;
    // Adding 11 steps back one slot without going negative.
    cursorStack.top = (cursorStack.top + 11) % 12;
    // A selection that does not persist is dropped before the jump. The jump itself records a
    // motion undo.
    if (!PersistentBlocks && !selectionEmpty()) {
        blockStart = blockEnd = 0;
        update(updateWholeView);
    }
    gotoPosition(cursorStack.x[cursorStack.top], cursorStack.y[cursorStack.top], true);
    return true;
}

// Returns true when this function or runOtherPositionCommand handled the command. motion tells
// whether it counted as a cursor motion, and centre asks the caller to centre the view.
bool TCEditor::runMotionCommand(ushort command, bool &centre, bool &motion)
{
    auto snap = [this] { snapToTabs(*this); };
    motion = true;
    switch (command) {
    case cmcLineStart:
        if (cursorX != 0) {
            addUndo(undoMotion);
            cursorX = 0;
        }
        break;
    case cmcLineEnd:
    case cmcLineOrScrEnd: {
        commitEditLine();
        int32_t column = int32_t(lineWidth());
        // The end of the line, but no further right than the last visible column.
        if (command == cmcLineOrScrEnd)
            column = std::min(column, delta.x + size.x - 1);
        if (column != cursorX) {
            addUndo(undoMotion);
            cursorX = column;
        }
        break;
    }
    case cmcLineUp:
        if (cursorY > 0) {
            addUndo(undoMotion);
            moveUp(1);
            snap();
        }
        break;
    case cmcLineDown:
        if (uint32_t(cursorY) < lastLine) {
            addUndo(undoMotion);
            moveDown(1);
            snap();
        }
        break;
    case cmcPageUp:
        // A page is one line less than the view, so one line stays in sight. A view without height
        // gives a page of 0.
        pageUp(uint32_t(std::max(size.y - 1, 0)));
        break;
    case cmcPageDown:
        pageDown(uint32_t(std::max(size.y - 1, 0)));
        break;
    case cmcCharLeft:
        if (cursorX > 0) {
            addUndo(undoMotion);
            keepCursorOnCharacter(); // a cursor inside a character stands on it
            cursorX = NoInsideTabs ? previousColumn() : cursorX - 1;
            update(updateCursor);
        }
        break;
    case cmcCharRight:
        if (cursorX <= maxCursorColumn) {
            addUndo(undoMotion);
            ++cursorX;
            if (NoInsideTabs && !inEdit) {
                int32_t overshoot;
                pointerAtColumn(overshoot);
                if (overshoot > 0)
                    cursorX += overshoot;
            }
            keepCursorOnCharacter(true);
            update(updateCursor);
        }
        break;
    case cmcWordLeft:
    case cmcWordRight: {
        TPoint before{cursorX, cursorY};
        addUndo(undoMotion);
        if (command == cmcWordLeft)
            wordLeft();
        else
            wordRight();
        // The undo record is always added, but a repaint happens only if the word motion moved the
        // cursor.
        if (before != TPoint{cursorX, cursorY})
            update(updateCursor);
        break;
    }
    case cmcFirstLineInScreen:
        if (cursorY > delta.y) {
            addUndo(undoMotion);
            // Up to the first row of the view.
            moveUp(uint32_t(cursorY - delta.y));
            snap();
        }
        break;
    case cmcLastLineInScreen:
        if (delta.y + size.y - 1 > cursorY) {
            addUndo(undoMotion);
            // Down to the last row of the view, which moveDown caps at the text's last line.
            moveDown(uint32_t(delta.y + size.y - 1 - cursorY));
            snap();
        }
        break;
    case cmcTextStart:
        if (cursorX != 0 || cursorY != 0) {
            addUndo(undoMotion);
            moveUp(uint32_t(cursorY));
            cursorX = 0;
        }
        break;
    case cmcTextEnd:
        moveToTextEnd();
        break;
    case cmcLastColInScreen:
        if (cursorX < delta.x + size.x - 1) {
            addUndo(undoMotion);
            cursorX = delta.x + size.x - 1;
        }
        break;
    case cmcGoEndOfWord: {
        // This reports no motion, and records nothing, unless a word character lies at the
        // cursor's column. In that case the cursor goes to the first byte after that word.
        motion = false;
        commitEditLine();
        int32_t overshoot;
        const char *p = pointerAtColumn(overshoot);
        const CharacterWalk text(buffer, bufLen);
        const size_t at = size_t(p - buffer);
        if (overshoot <= 0 && at < bufLen && text.wordAt(at)) {
            size_t q = at;
            while (q < bufLen && text.wordAt(q))
                q = text.next(q);
            addUndo(undoMotion);
            advanceCursor(p, buffer + q);
            motion = true;
        }
        break;
    }
    case cmcJumpLastCursorPos:
        gotoPosition(lastPos.x, lastPos.y, true);
        centre = true;
        break;
    case cmcLastPosCur:
        // Only when the newest undo record is a motion does the cursor return to where that motion
        // started. gotoPosition then records a new motion.
        if (undoCurrent != undoOldest && undoRing[undoCurrent].type == undoMotion)
            gotoPosition(undoRing[undoCurrent].xBefore, undoRing[undoCurrent].yBefore, true);
        break;
    default:
        motion = false;
        return runOtherPositionCommand(command, centre);
    }
    return true;
}

bool TCEditor::runOtherPositionCommand(ushort command, bool &centre)
{
    // Returns false for any command not handled here.
    switch (command) {
    case cmcScrollDown:
    case cmcScrollUp: {
        // The view moves one line; a cursor it would leave behind moves with it.
        const bool down = command == cmcScrollDown;
        // ScrollDown lowers delta.y, which must be above 0, and ScrollUp raises it up to lastLine.
        // A cursor that would fall off the bottom or top of the view moves one line with it.
        if (down ? delta.y > 0 : uint32_t(delta.y) < lastLine) {
            delta.y += down ? -1 : 1;
            if (down ? cursorY >= delta.y + size.y : cursorY < delta.y) {
                if (down)
                    moveUp(1);
                else
                    moveDown(1);
                snapToTabs(*this);
            }
            update(updateWholeView);
        }
        return true;
    }
    case cmcGoBeginBlock:
    case cmcGoEndBlock:
        if (selectionExists()) {
            addUndo(undoMotion);
            // Goes to the byte offset of the selection's start or end.
            moveToOffset(command == cmcGoBeginBlock ? blockStart : blockEnd);
            update(updateCursor);
        }
        return true;
    case cmcGotoEditorLine: {
        // The dialog opens with the current line, 1-based.
        int line = cursorY + 1;
        if (editorDialog(edGotoLine, &line)) {
            gotoLine(line, false);
            centre = true;
        }
        return true;
    }
    case cmcPushCursorPos:
        pushCursorPosition();
        return true;
    case cmcPopCursorPos:
        if (popCursorPosition())
            centre = true;
        return true;
    default:
        return false;
    }
}
