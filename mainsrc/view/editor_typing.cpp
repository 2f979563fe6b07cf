// A typed character entering the text at the cursor of the edit line: tabs as blanks,
// overwrite and insert mode, keeping the cursor in view, word wrap and the report of
// a typed bracket's partner.
#include <algorithm>
#include <cstring>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/view/editor_view.h"

void TCEditor::dropCharacterTail(bool recordUndo)
{
    const int length = TextCharacters(outsideTextIsUtf8()).lengthAt(editCursor, strnlen(editCursor, 4));
    if (length <= 1)
        return;
    const bool savedUndo = undoEnabled;
    undoEnabled = recordUndo && undoEnabled;
    deleteInEditLine(editCursor + 1, editCursor + length, -1);
    undoEnabled = savedUndo;
}

uint32_t TCEditor::typedTabTarget() const
{
    if (TabIndents) {
        // The next word start, right of the cursor, of the nearest line above with text.
        const char *lineStart = curLineStart;
        for (int32_t line = cursorY - 1; line >= 0; --line) {
            lineStart -= lineTable.lengths[line];
            const char *end = lineStart + lineLength(uint32_t(line), lineStart);
            if (std::all_of(lineStart, end, isBlank))
                continue;
            uint32_t column = 0;
            for (const char *p = lineStart; p < end; ++p) {
                if (column > uint32_t(cursorX) && !isBlank(*p) && p > lineStart && isBlank(p[-1]))
                    return column;
                column = *p == '\t' ? (column / TabSize + 1) * TabSize : column + 1;
            }
            break;
        }
    }
    uint32_t step = UseIndentSize && !TabIndents ? IndentSize : TabSize;
    return (uint32_t(cursorX) / step + 1) * step;
}

void TCEditor::insertCharacter(uchar ch, bool recordUndo)
{
    // The character goes where the cursor is, also after a motion inside the line,
    // between two characters.
    if (!followCursorInEditLine())
        return;
    keepCursorOnCharacter();
    if (ch == '\t' && !UseTabs && recordUndo) {
        // The blanks of one Tab are one undo step of their own (merged into the typing
        // before, a part of them would be undone apart from the rest); a line that
        // takes no more ends them.
        const uint32_t target = typedTabTarget();
        closeCurrentUndo();
        lastUndoType = 0;
        ++undoGroup;
        while (inEdit && uint32_t(cursorX) < target) {
            const int32_t before = cursorX;
            insertCharacter(' ', true);
            if (cursorX == before)
                break;
        }
        endUndoGroup();
        return;
    }
    const uint32_t offset = uint32_t(curLineStart - buffer) + uint32_t(editCursor - editLine);
    if (Overwrite && *editCursor) {
        dropCharacterTail(recordUndo);
        if (recordUndo)
            addUndo(undoOverwritten, &ch, uchar(*editCursor), offset); // typed, and the one it replaces
        if (*editCursor == '\t')
            editCursorColumn();
        *editCursor++ = char(ch);
    } else {
        // Only the part from the cursor on is measured: typing at the end of a long line
        // stays linear. (A tab the cursor stands inside reaches the same stop from it.)
        const char *lineEnd = editCursor + std::strlen(editCursor);
        size_t length = size_t(lineEnd - editLine);
        // The line with its line end must fit the line table.
        if (length + 3 > maxLineLength) {
            editorNotices().beep();
            return;
        }
        const uint32_t widening = ch == '\t' ? TabSize : 1;
        if (!growEditLine(columnsOf(editCursor, lineEnd, uint32_t(cursorX)) + widening))
            return;
        if (recordUndo)
            addUndo(undoTyped, &ch, 0, offset);
        size_t at = size_t(editCursor - editLine);
        std::memmove(editCursor + 1, editCursor, length - at + 1);
        *editCursor++ = char(ch);
        for (int32_t &mark : editBookmarks)
            if (mark >= int32_t(at))
                ++mark;
        adjustEditSelection(uint32_t(at), 1, true, false);
    }
    cursorX = ch == '\t' ? int32_t((uint32_t(cursorX) / TabSize + 1) * TabSize) : cursorX + 1;
    // Before a tab the cursor may have stood inside it: found again when needed.
    editCursorX = *editCursor == '\t' ? -1 : cursorX;
    // A byte that completes a character with the ones after it puts the cursor behind.
    keepCursorOnCharacter(true);
    if (cursorX >= delta.x + size.x) {
        // The view scrolls 8 columns ahead, but no wider than an edit line reaches.
        limit.x = std::max(limit.x, std::min(cursorX + 8, int32_t(maxEditColumns) + 1));
        delta.x = cursorX - size.x + 8;
        update(updateWholeView);
    } else if (cursorX < delta.x || cursorY < delta.y || cursorY >= delta.y + size.y) {
        trackCursor(true);
    }
    if (limit.x <= cursorX)
        limit.x = cursorX + 1;
    if (WrapLine && !isBlank(char(ch)) && uint32_t(cursorX) >= WrapCol)
        wrapTypedWord();
    if (ShowMatchPair && isPairBracket(char(ch)))
        reportBracketPartner(char(ch));
    modified = true;
    ++changeCount;
}

void TCEditor::wrapTypedWord()
{
    const char *word = editCursor;
    while (word > editLine && !isBlank(word[-1]))
        --word;
    if (word == editLine)
        return;
    const uint32_t wordColumn = columnsOf(editLine, word);
    const int32_t behind = int32_t(columnsOf(word, editCursor));
    commitEditLine();
    // The wrap is one undo step with the typing that led to it.
    attachNextUndo = true;
    addUndo(undoMotion);
    attachNextUndo = true;
    const bool split = splitLineAt(wordColumn);
    attachNextUndo = false;
    if (!split)
        return;
    gotoPosition(behind, cursorY + 1, false);
    trackCursor(false);
    delta.x = 0;
    update(updateWholeView);
}

bool TCEditor::splitLineAt(uint32_t column)
{
    commitEditLine();
    const int32_t savedX = cursorX, savedY = cursorY;
    const bool savedAutoIndent = AutoIndent;
    AutoIndent = false;
    cursorX = int32_t(column);
    const bool split = insertText("\r\n", 0, 2, undoEnabled, false, true);
    AutoIndent = savedAutoIndent;
    gotoPosition(savedX, savedY, false);
    return split;
}
