// The deleting commands (the character, words, the line or its parts), the case of
// the character under the cursor, and the smart indentation of the cursor line.
#include <algorithm>
#include <cstring>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/macros/macro_runtime.h"
#include "mainsrc/syntax/text_characters.h"
#include "tvision/event.h"

namespace {
// Where the deletion of a word from p ends (p before the line end): a word and the
// blanks after it, a run of blanks, or another character and the blanks after it.
size_t wordDeleteExtent(const CharacterWalk &text, const char *buffer, size_t p, size_t lineEnd)
{
    size_t q = p;
    if (text.wordAt(q))
        while (q < lineEnd && text.wordAt(q))
            q = text.next(q);
    else if (!isBlank(buffer[q]))
        q = text.next(q);
    while (q < lineEnd && isBlank(buffer[q]))
        ++q;
    return q;
}

// Runs a deletion that must leave the cursor on a column of its line.
template <typename Deletion> void keepingCursor(TCEditor &editor, int32_t x, Deletion deletion)
{
    const int32_t y = editor.cursorY;
    deletion();
    editor.gotoPosition(x, std::min<int32_t>(y, int32_t(editor.lastLine)), false);
}
} // namespace

char *TCEditor::cursorLineEnd() const
{
    return curLineStart + lineLength(uint32_t(cursorY), curLineStart);
}

void TCEditor::deleteCharacter(bool cutSelection)
{
    if (readOnly)
        return;
    if (!PersistentBlocks && selectionExists()) {
        if (cutSelection)
            clipCut();
        else
            deleteSelection();
        return;
    }
    commitEditLine();
    keepCursorOnCharacter();
    int32_t overshoot;
    char *at = pointerAtColumn(overshoot);
    if (at < cursorLineEnd()) {
        // Inside the line: consecutive deletions collect in one undo record, the
        // bytes of a character among them.
        startEditLine();
        if (!inEdit || *editCursor == 0)
            return;
        const size_t length = size_t(TextCharacters(outsideTextIsUtf8()).lengthAt(editCursor, strnlen(editCursor, 4)));
        const uint32_t offset = uint32_t(curLineStart - buffer) + uint32_t(editCursor - editLine);
        if (undoEnabled)
            for (size_t i = 0; i < length; ++i)
                addUndo(undoDeleted, editCursor + i, 0, offset);
        const bool savedUndo = undoEnabled;
        undoEnabled = false;
        deleteInEditLine(editCursor, editCursor + length, -1);
        undoEnabled = savedUndo;
        return;
    }
    if (uint32_t(cursorY) >= lastLine)
        return;
    // At or beyond the line end the next line joins, blanks filling up to the cursor.
    const int32_t x = cursorX;
    const uint32_t width = lineWidth();
    if (uint32_t(x) > width) {
        cursorX = int32_t(width);
        fillToColumn(uint32_t(x) - width, width, true);
    }
    char *end = cursorLineEnd();
    const bool savedPurge = DontPurgeSpaces;
    DontPurgeSpaces = true;
    deleteRange(end, end + (end[0] == '\r' && end[1] == '\n' ? 2 : 1), undoEnabled);
    DontPurgeSpaces = savedPurge;
    gotoPosition(x, cursorY, false);
}

void TCEditor::deleteWordRight()
{
    if (readOnly)
        return;
    commitEditLine();
    int32_t overshoot;
    char *p = pointerAtColumn(overshoot);
    char *end = cursorLineEnd();
    if (p >= end) {
        joinNextLineAtCursor();
        return;
    }
    // Whole characters go: a cursor inside one deletes from its start, and stays there.
    const CharacterWalk text(buffer, bufLen);
    p = buffer + text.startOf(size_t(p - buffer));
    char *q = buffer + wordDeleteExtent(text, buffer, size_t(p - buffer), size_t(end - buffer));
    const int32_t column = int32_t(columnsOf(curLineStart, p));
    keepingCursor(*this, column, [&] { deleteRange(p, q, undoEnabled); });
}

void TCEditor::joinNextLineAtCursor()
{
    const uint32_t linesBefore = lastLine;
    deleteCharacter(false);
    if (lastLine == linesBefore)
        return;
    // The blanks that started the joined line go with its line end.
    int32_t overshoot;
    char *p = pointerAtColumn(overshoot);
    char *q = p;
    for (char *end = cursorLineEnd(); q < end && isBlank(*q);)
        ++q;
    if (q > p) {
        const bool savedPurge = DontPurgeSpaces;
        DontPurgeSpaces = true;
        keepingCursor(*this, cursorX, [&] { deleteRange(p, q, undoEnabled); });
        DontPurgeSpaces = savedPurge;
    }
}

void TCEditor::deleteWordLeft()
{
    if (readOnly)
        return;
    commitEditLine();
    int32_t overshoot;
    char *p = pointerAtColumn(overshoot);
    if (overshoot < 0) {
        // From virtual space only the cursor moves back to the line end.
        gotoPosition(int32_t(lineWidth()), cursorY, false);
        return;
    }
    // Whole characters go: a cursor inside one deletes up to its end.
    const CharacterWalk text(buffer, bufLen);
    p = buffer + text.boundaryFrom(size_t(p - buffer));
    const size_t lineStart = size_t(curLineStart - buffer);
    size_t q = size_t(p - buffer);
    while (q > lineStart && isBlank(buffer[q - 1]))
        --q;
    if (q > lineStart && text.wordBefore(q))
        while (q > lineStart && text.wordBefore(q))
            q = text.previous(q);
    else if (q > lineStart)
        q = text.previous(q);
    if (buffer + q < p) {
        const bool savedPurge = DontPurgeSpaces;
        DontPurgeSpaces = true; // only what lies between the word start and the cursor
        deleteRange(buffer + q, p, undoEnabled);
        DontPurgeSpaces = savedPurge;
    }
}

void TCEditor::deleteLinePart(ushort command)
{
    if (readOnly)
        return;
    commitEditLine();
    int32_t overshoot;
    char *p = pointerAtColumn(overshoot);
    char *start = curLineStart, *end = cursorLineEnd();
    switch (command) {
    case cmcDelStart:
        if (p > start) {
            const bool savedPurge = DontPurgeSpaces;
            DontPurgeSpaces = true;
            deleteRange(start, p, undoEnabled);
            DontPurgeSpaces = savedPurge;
        }
        gotoPosition(0, cursorY, false);
        break;
    case cmcDelEnd:
        if (p < end)
            keepingCursor(*this, cursorX, [&] { deleteRange(p, end, undoEnabled); });
        break;
    case cmcDelLine: {
        char *next = start + lineTable.lengths[cursorY];
        const bool savedPurge = DontPurgeSpaces;
        DontPurgeSpaces = true;
        // The last line has no line end to take: the one before it goes instead.
        if (next == end && start > buffer && uint32_t(cursorY) == lastLine)
            keepingCursor(*this, cursorX, [&] { deleteRange(start - (start - 2 >= buffer && start[-2] == '\r' ? 2 : 1), end, undoEnabled); });
        else if (next > start)
            keepingCursor(*this, cursorX, [&] { deleteRange(start, next, undoEnabled); });
        DontPurgeSpaces = savedPurge;
        break;
    }
    default:
        break;
    }
}

void TCEditor::toggleCharacterCase()
{
    if (readOnly)
        return;
    commitEditLine();
    int32_t overshoot;
    char *p = pointerAtColumn(overshoot);
    if (overshoot != 0 || p >= cursorLineEnd())
        return; // virtual space, inside a tab or the line end
    const TextCharacters chars(outsideTextIsUtf8());
    const size_t available = size_t(cursorLineEnd() - p);
    char replacement[4];
    const int length = chars.lengthAt(p, available);
    std::memcpy(replacement, p, size_t(length));
    chars.changeCaseAt(replacement, size_t(length), CaseChange::invert);
    if (std::memcmp(replacement, p, size_t(length)) == 0)
        return;
    const uint32_t offset = uint32_t(p - buffer);
    if (undoEnabled)
        recordSplice(undoRewrite, offset, p, uint32_t(length), replacement, uint32_t(length));
    std::memcpy(p, replacement, size_t(length));
    modified = true;
    ++changeCount;
    update(updateWholeView);
}

void TCEditor::smartIndentLine(bool unindent)
{
    if (readOnly)
        return;
    commitEditLine();
    // The brace that encloses the start of the line decides.
    const int32_t savedX = cursorX;
    cursorX = 0;
    const int64_t brace = findEnclosingOpen('{', '}');
    cursorX = savedX;
    uint32_t target = 0;
    if (brace >= 0) {
        bool blanks;
        target = indentationOf(lineOfOffset(uint32_t(brace)), UINT32_MAX, blanks);
        if (!unindent)
            target += UseIndentSize ? IndentSize : TabSize;
    }
    char *start = curLineStart, *p = start;
    while (p < cursorLineEnd() && isBlank(*p))
        ++p;
    const uint32_t current = columnsOf(start, p);
    if (current == target)
        return;
    const int32_t column = std::max<int32_t>(int32_t(target) + (savedX - int32_t(current)), int32_t(target));
    if (p > start) {
        const bool savedPurge = DontPurgeSpaces;
        DontPurgeSpaces = true;
        deleteRange(start, p, undoEnabled);
        DontPurgeSpaces = savedPurge;
    }
    cursorX = 0;
    if (target > 0 && curLineStart < cursorLineEnd())
        fillToColumn(target, 0, true);
    gotoPosition(column, cursorY, false);
}

void TCEditor::insertKeyName()
{
    if (readOnly || !owner)
        return;
    TEvent event;
    keyEvent(event);   // anything else that comes instead ends the wait, and comes next
    if (event.what != evKeyDown)
        return;
    char name[64] = {};
    KeyCodeToText(name, event.keyDown.keyCode);
    commitEditLine();
    insertAtCursor(name, uint32_t(std::strlen(name)), false);
}

void TCEditor::runExpressionAtCursor()
{
    char *expression = expressionAtCursor(1023);
    if (!expression)
        return;
    RunMacroText(this, expression, true);
    delete[] expression;
}

bool TCEditor::runDeleteCommand(ushort command)
{
    switch (command) {
    case cmcDelChar:
    case cmcDelCharClear:
        deleteCharacter(command == cmcDelChar);
        return true;
    case cmcDelWord:
        deleteWordRight();
        return true;
    case cmcDelPrevWord:
        deleteWordLeft();
        return true;
    case cmcDelStart:
    case cmcDelEnd:
    case cmcDelLine:
        deleteLinePart(command);
        return true;
    case cmcToggleCharCase:
        toggleCharacterCase();
        return true;
    case cmcSmartIndent:
    case cmcSmartUnIndent:
        smartIndentLine(command == cmcSmartUnIndent);
        return true;
    case cmcInsertKeyName:
        insertKeyName();
        return true;
    case cmcRunSel_sLisp:
        runSelectionAsMacro();
        return true;
    case cmcRunEnter_sLisp:
        runExpressionAtCursor();
        return true;
    case cmcPasteEmacsMode:
        pasteEmacsMode();
        return true;
    default:
        return false;
    }
}
