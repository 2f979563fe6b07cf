// New lines with automatic indentation, backspace that unindents, and indenting,
// unindenting and commenting the selected lines.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/text_characters.h"

namespace {

// Measures and reshapes the indentation of whole lines. indentationOf turns leading blanks into
// columns with tab stops; autoIndentTarget, smartIndentTarget and the backspace rules use it to
// choose a column. newLineSmartIndent inserts CR LF and then fills blanks to the chosen column.
// The block commands build the new text of the selected lines in a string, along with per-line
// lengths and cumulative shifts, and rewriteLines writes it back in one move. rewriteLines also
// moves the bookmarks, the selection and the cursor line start, and rescans the lines.
// runIndentCommand maps the commands onto these steps.
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// A line of the text: its start and its end before the line end.
struct LineSpan {
    const char *start, *end;
};

} // namespace

// ---- helpers on whole lines ---------------------------------------------------------------

uint32_t TCEditor::indentationOf(uint32_t line, uint32_t limitColumn, bool &onlyBlanks) const
{
    // Columns are counted only up to limitColumn, and the result is capped there. For example,
    // with TabSize 8, " \t" gives 8, or 4 with a limit of 4. onlyBlanks is true for an empty line,
    // a line of blanks, or blanks followed by CR or LF.
    const char *p = buffer + lineStartOffset(line);
    const char *end = p + lineTable.lengths[line];
    uint32_t column = 0;
    while (p < end && isBlank(*p) && column < limitColumn) {
        column = *p == '\t' ? (column / TabSize + 1) * TabSize : column + 1;
        ++p;
    }
    // Blanks past the limit are still skipped, so onlyBlanks describes the whole line and not just
    // the counted part.
    while (p < end && isBlank(*p))
        ++p;
    onlyBlanks = p >= end || isLineEnd(*p);
    return std::min(column, limitColumn);
}

// ---- new lines -----------------------------------------------------------------------------

uint32_t TCEditor::autoIndentTarget(uint32_t fromLine) const
{
    for (int64_t line = fromLine; line >= 0; --line) {
        bool onlyBlanks;
        const uint32_t indent = indentationOf(uint32_t(line), UINT32_MAX, onlyBlanks);
        if (!onlyBlanks)
            return indent;
    }
    return 0;
}

uint32_t TCEditor::smartIndentTarget(uint32_t reference, bool &unindent) const
{
    unindent = false;
    const uint32_t lineStart = lineStartOffset(reference);
    const char *start = buffer + lineStart;
    const char *end = start + lineTable.lengths[reference];
    // The reference line is examined without its trailing CR and LF.
    while (end > start && isLineEnd(end[-1]))
        --end;
    bool onlyBlanks;
    const uint32_t base = indentationOf(reference, UINT32_MAX, onlyBlanks);
    const char *p = start;
    while (p < end && isBlank(*p))
        ++p;
    auto columnOf = [&](const char *q) { return columnsOf(start, q); };
    // A leading block comment is passed over.
    if (p + 1 < end && p[0] == '/' && p[1] == '*') {
        const char *close = p + 2;
        while (close + 1 < end && !(close[0] == '*' && close[1] == '/'))
            ++close;
        // A block comment left open passes over the rest of the line.
        p = close + 1 < end ? close + 2 : end;
        while (p < end && isBlank(*p))
            ++p;
    }
    // A line of blanks or a lone comment keeps its own indentation.
    if (p >= end)
        return base;
    // After a line that starts with "{", the new line goes one column to the right of the brace: a
    // brace at column 4 gives 5.
    if (*p == '{')
        return columnOf(p) + 1;
    if (*p == '}') {
        // A "}" keeps the indentation but asks for one unindent, unless the brace stands at column
        // 0.
        unindent = columnOf(p) != 0;
        return base;
    }
    if (p + 1 < end && p[0] == '/' && p[1] == '/')
        return base;

    // The rest of the line is scanned for the balance of parentheses and its last non-blank
    // character. String and character literals and comments are skipped.
    int parens = 0;
    uint32_t afterFirstOpen = UINT32_MAX;
    char last = 0;
    for (const char *q = p; q < end; ++q) {
        const char c = *q;
        if (c == '"' || c == '\'') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal.
            for (++q; q < end && *q != c; ++q)
                if (*q == '\\')
                    ++q;
            last = c;
            continue;
        }
        if (c == '/' && q + 1 < end && q[1] == '/')
            break;
        if (c == '/' && q + 1 < end && q[1] == '*') {
            for (q += 2; q + 1 < end && !(q[0] == '*' && q[1] == '/'); ++q)
                ;
            ++q;
            continue;
        }
        if (c == '(') {
            // Only the first "(" is measured: the column of the first non-blank after it. For
            // "foo(a," with foo at column 4, that is column 8, where continuation lines align.
            if (afterFirstOpen == UINT32_MAX) {
                const char *after = q + 1;
                while (after < end && isBlank(*after))
                    ++after;
                afterFirstOpen = columnOf(after);
            }
            ++parens;
        } else if (c == ')') {
            --parens;
        }
        if (!isBlank(c))
            last = c;
    }
    // With more "(" than ")", the new line lines up under the first argument.
    if (parens > 0)
        return afterFirstOpen;
    // With more ")" than "(", the scan runs backward from the line end through the text before it.
    // The "(" that balances the count gives the line whose indentation is used; without one, the
    // reference line's own indentation stands.
    if (parens < 0) {
        // The statement began on the line of the matching "(".
        int depth = 0;
        for (const char *q = end - 1; q >= buffer; --q) {
            if (*q == ')')
                ++depth;
            else if (*q == '(' && --depth == 0) {
                bool blanks;
                return indentationOf(lineOfOffset(uint32_t(q - buffer)), UINT32_MAX, blanks);
            }
        }
        return base;
    }
    const CharacterWalk line(p, size_t(end - p));
    size_t wordLength = 0;
    // Measures the first word from p, using whole characters.
    while (p + wordLength < end && line.wordAt(wordLength))
        wordLength = line.next(wordLength);
    const std::string word(p, wordLength);
    const uint32_t c = columnOf(p);
    // if, do and while not ending in ";" indent two columns from the word start ("if (x)" at
    // column 4 gives 6), and for three. else and switch always add two, case and default five.
    // break and return keep the column but ask for one unindent.
    if ((word == "if" || word == "do" || word == "while") && last != ';')
        return c + 2;
    if (word == "for" && last != ';')
        return c + 3;
    if (word == "else" || word == "switch")
        return c + 2;
    if (word == "case" || word == "default")
        return c + 5;
    if (word == "break" || word == "return")
        unindent = true;
    return base;
}

void TCEditor::newLineSmartIndent()
{
    if (readOnly)
        return;
    commitEditLine();
    // A selection that does not persist is dropped before the newline goes in.
    if (!PersistentBlocks && !selectionEmpty()) {
        blockStart = blockEnd = 0;
        update(updateWholeView);
    }
    uint32_t target = 0;
    bool useTarget = AutoIndent && !IntelIndent;
    // The auto-indent target comes from the cursor line before the split, since the new line does
    // not exist yet.
    if (useTarget)
        target = autoIndentTarget(uint32_t(cursorY));
    // If the insertion fails, nothing is indented.
    if (!insertText("\r\n", 0, 2, undoEnabled, false, true))
        return;
    bool unindent = false;
    if (IntelIndent && cursorY > 0) {
        // Walks up over lines that are blank and at most two bytes long (bare line ends). A blank
        // line holding more than that stops the walk and serves as the reference.
        int64_t reference = cursorY - 1;
        bool blanks = true;
        while (reference >= 0) {
            indentationOf(uint32_t(reference), UINT32_MAX, blanks);
            if (!blanks || lineTable.lengths[reference] > 2)
                break;
            --reference;
        }
        if (reference >= 0) {
            target = smartIndentTarget(uint32_t(reference), unindent);
            useTarget = true;
        }
    }
    if (!useTarget)
        return;
    bool empty;
    // width is the indentation already on the new line, which can come from the text carried over
    // by the split.
    const uint32_t width = indentationOf(uint32_t(cursorY), UINT32_MAX, empty);
    const char *p = curLineStart;
    while (isBlank(*p) && p < buffer + bufLen)
        ++p;
    // The cursor goes onto the first non-blank of the new line.
    cursorX = int32_t(columnsOf(curLineStart, p));
    // Indentation only grows. On an empty line the cursor simply moves into virtual space at the
    // target. A target below the existing width leaves the line as it is.
    if (target > width) {
        if (empty)
            cursorX = int32_t(target);
        else
            fillToColumn(target - width, width, true);
    }
    // The unindent is one backspace step with BackspaceUnindents forced on and UseTabs off; both
    // options are restored afterwards.
    if (unindent && target != 0) {
        const bool savedUnindents = BackspaceUnindents, savedTabs = UseTabs;
        BackspaceUnindents = true;
        UseTabs = false;
        backspaceUnindent(undoEnabled);
        BackspaceUnindents = savedUnindents;
        UseTabs = savedTabs;
    }
}

// ---- backspace ------------------------------------------------------------------------------

// Also true for a cursor in the virtual space after a line of blanks.
bool TCEditor::onlyBlanksBeforeCursor() const
{
    if (inEdit) {
        uint32_t column;
        // In the edit line, its bytes up to the cursor are checked in place of the buffer.
        const char *cursor = editPointerAtCursor(column);
        return std::all_of(static_cast<const char *>(editLine), cursor, isBlank);
    }
    return std::all_of(static_cast<const char *>(curLineStart), static_cast<const char *>(cursorPointer()), isBlank);
}

void TCEditor::backspaceUnindent(bool recordUndo)
{
    if (readOnly)
        return;
    // A selection that does not persist is cut in place of a backspace.
    if (!PersistentBlocks && !selectionEmpty()) {
        clipCut();
        return;
    }
    backspaceAtCursor(recordUndo);
}

void TCEditor::backspaceAtCursor(bool recordUndo)
{
    if (readOnly)
        return;
    const char first = inEdit ? editLine[0] : *curLineStart;
    // On a line that starts with a tab, any column below TabSize counts as the line start.
    const int32_t threshold = first == '\t' ? int32_t(TabSize) : 1;
    if (cursorX < threshold && cursorY > 0) {
        commitEditLine();
        // At the line start, the two bytes before curLineStart are removed, joining this line to
        // the one above.
        deleteRange(curLineStart - 2, curLineStart, recordUndo);
        return;
    }
    if (BackspaceUnindents && cursorX > 0 && onlyBlanksBeforeCursor()) {
        commitEditLine();
        // The nearest line above indented less than the cursor column gives the target.
        uint32_t target = 0;
        for (int64_t line = cursorY - 1; line >= 0; --line) {
            bool blanks;
            // Capping at cursorX makes a line indented at least as deep read as cursorX, so it is
            // passed over. For example, with the cursor at 8 and lines above at 8 and then 4, the
            // target is 4.
            const uint32_t indent = indentationOf(uint32_t(line), uint32_t(cursorX), blanks);
            if (!blanks && indent < uint32_t(cursorX)) {
                target = indent;
                break;
            }
        }
        // Beyond the line end only the real blanks go.
        char *at = cursorPointer();
        const bool savedPurge = DontPurgeSpaces;
        DontPurgeSpaces = true;
        char *lineStart = curLineStart;
        // Everything from the line start to the cursor goes, tabs included. The target is then
        // rebuilt from spaces only.
        if (at > lineStart)
            deleteRange(lineStart, at, recordUndo);
        DontPurgeSpaces = savedPurge;
        cursorX = 0;
        const std::string blanks(target, ' ');
        if (!blanks.empty())
            insertText(blanks.data(), 0, uint32_t(blanks.size()), recordUndo, false, true);
        cursorX = int32_t(target);
    } else {
        if (!openEditLineAtCursor())
            return;
        keepCursorOnCharacter();
        if (editCursor == editLine)
            return;
        // A tab on either side changes how columns map to bytes, so the cursor column is
        // recomputed instead of subtracted.
        const bool tabInvolved = editCursor[-1] == '\t' || *editCursor == '\t';
        // The whole character before the cursor goes, its bytes one record with the
        // backspaces before.
        const size_t at = size_t(editCursor - editLine);
        char *from = editLine + CharacterWalk(editLine, at + strnlen(editCursor, 4)).previous(at);
        if (recordUndo)
            for (char *p = editCursor; p-- > from;)
                addUndo(undoBackspace, p, 0, uint32_t(curLineStart - buffer) + uint32_t(p - editLine));
        const int32_t width = int32_t(editCursor - from);
        const bool savedUndo = undoEnabled;
        undoEnabled = false;
        deleteInEditLine(from, editCursor, -1);
        undoEnabled = savedUndo;
        if (tabInvolved) {
            editCursorColumn();
        } else {
            // Without a tab, the cursor moves left by the number of bytes removed.
            cursorX -= width;
            editCursorX = cursorX;
        }
    }
    modified = true;
    update(updateCursorLine);
    // When the cursor leaves the left edge, the view scrolls back 8 columns, but never below 0.
    if (cursorX < delta.x) {
        delta.x = std::max(0, delta.x - 8);
        update(updateWholeView);
    }
}

// ---- indenting and unindenting the selected lines ------------------------------------------

bool TCEditor::selectedLines(uint32_t &first, uint32_t &count)
{
    // With no selection there are no lines. Otherwise lines are counted from the block start's
    // line for as long as they begin before blockEnd. For example, blockStart 0, blockEnd 5 and
    // lines of 4 bytes count 2 lines.
    if (!selectionExists())
        return false;
    commitEditLine();
    alignBlockStart();
    first = lineOfOffset(blockStart);
    count = 0;
    for (uint32_t line = first, start = blockStart; line <= lastLine && start < blockEnd; ++line) {
        ++count;
        start += lineTable.lengths[line];
    }
    return count > 0;
}

// Replaces lines first to first + count - 1 with text; newLengths gives each new line's length. If
// growing the buffer fails, nothing changes.
void TCEditor::rewriteLines(uint32_t first, uint32_t count, const std::string &text,
                            const std::vector<uint32_t> &newLengths, const std::vector<int64_t> &shiftAt)
{
    const uint32_t start = lineStartOffset(first);
    uint32_t oldLength = 0;
    for (uint32_t i = 0; i < count; ++i)
        oldLength += lineTable.lengths[first + i];
    const int64_t growth = int64_t(text.size()) - oldLength;
    // The + 1 leaves room for the terminating zero written at buffer[bufLen].
    if (growth > 0 && bufLen + growth + 1 > bufSize && !setBufSize(uint32_t(bufLen + growth)))
        return;
    // The tail moves before the new text is copied, because the new text may be longer than the
    // old lines and would otherwise overwrite it.
    std::memmove(buffer + start + text.size(), buffer + start + oldLength, bufLen - start - oldLength);
    std::memcpy(buffer + start, text.data(), text.size());
    // Offsets inside the lines follow their text; offsets after them move by the total.
    // shiftAt[i] is the change of the lines up to and including line i.
    auto follow = [&](uint32_t &offset) {
        if (offset >= start + oldLength) {
            offset = uint32_t(offset + growth);
        } else if (offset > start) {
            uint32_t line = 0, lineStart = start;
            while (line + 1 < count && offset >= lineStart + lineTable.lengths[first + line])
                lineStart += lineTable.lengths[first + line++];
            const int64_t before = line > 0 ? shiftAt[line - 1] : 0;
            const int64_t own = shiftAt[line] - before;
            const int64_t column = std::max<int64_t>(int64_t(offset - lineStart) + own, 0);
            offset = uint32_t(int64_t(lineStart) + before + column);
        }
    };
    for (uint32_t &mark : bookmarks)
        follow(mark);
    follow(blockStart);
    follow(blockEnd);
    // The cursor line starts where it did, or moves with the lines before it.
    const uint32_t cursorLine = uint32_t(cursorY);
    // The cursor line start is rebuilt from the new lengths of the lines above it in the block.
    uint32_t cursorLineStart = uint32_t(curLineStart - buffer);
    if (cursorLine >= first + count) {
        cursorLineStart = uint32_t(cursorLineStart + growth);
    } else if (cursorLine >= first) {
        cursorLineStart = start;
        for (uint32_t line = first; line < cursorLine; ++line)
            cursorLineStart += newLengths[line - first];
    }
    for (uint32_t i = 0; i < count; ++i)
        lineTable.lengths[first + i] = uint16_t(newLengths[i]);
    bufLen = uint32_t(bufLen + growth);
    // Keeps the text zero-terminated at its new length.
    buffer[bufLen] = 0;
    curLineStart = buffer + cursorLineStart;
    // The rewritten lines are rescanned.
    rescanEditorLines(*this, first, buffer + start, first + count - 1);
    modified = true;
    ++changeCount;
    update(updateWholeView);
}

// i is the cursor column plus the first line's indentation. The width reaches the next word start
// in the line above that lies right of i; failing that, the next tab stop. For example, with
// TabSize 8, i = 5 gives 3.
uint32_t TCEditor::computedIndentWidth(uint32_t first) const
{
    bool blanks;
    const uint32_t i = uint32_t(cursorX) + indentationOf(first, UINT32_MAX, blanks);
    if (first > 0) {
        // The first word of the line above that starts right of i.
        const char *p = buffer + lineStartOffset(first - 1);
        const char *end = p + lineTable.lengths[first - 1];
        uint32_t column = 0;
        bool inWord = false;
        for (; p < end && !isLineEnd(*p); ++p) {
            const bool blank = isBlank(*p);
            // column > i is strict, so a word starting exactly at i is passed over.
            if (!blank && !inWord && column > i)
                return column - i;
            inWord = !blank;
            column = *p == '\t' ? (column / TabSize + 1) * TabSize : column + 1;
        }
    }
    return (i / TabSize + 1) * TabSize - i;
}

void TCEditor::indentBlock(const char *text, bool recordUndo)
{
    if (readOnly)
        return;
    uint32_t first, count;
    if (!selectedLines(first, count))
        return;
    // A null text means a computed run of spaces; a zero width ends the command.
    std::string prefix = text ? text : std::string(computedIndentWidth(first), ' ');
    if (prefix.empty())
        return;
    const uint32_t start = lineStartOffset(first);
    std::string rewritten;
    std::vector<uint32_t> lengths;
    std::vector<int64_t> shifts;
    uint32_t offset = start;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = lineTable.lengths[first + i];
        // A line that would pass maxLineLength stops the whole command with a dialog before
        // anything changes.
        if (length + prefix.size() > maxLineLength) {
            editorDialog(edLineTooLong);
            return;
        }
        rewritten += prefix;
        rewritten.append(buffer + offset, length);
        lengths.push_back(uint32_t(length + prefix.size()));
        // Shifts add up line by line: a prefix of 2 over three lines gives 2, 4, 6.
        shifts.push_back(int64_t(prefix.size()) * (i + 1));
        offset += length;
    }
    // The undo record covers the old range of the lines and is stored once the rewrite is done.
    if (recordUndo)
        beginUndoRecord(start, offset);
    rewriteLines(first, count, rewritten, lengths, shifts);
    if (recordUndo)
        storeUndoRecord(undoBlockIndent);
}

// c is the cursor column plus the first line's indentation. The nearest line above indented less
// than c gives the width to remove; with none, it is all of c.
uint32_t TCEditor::computedUnindentWidth(uint32_t first) const
{
    bool blanks;
    const uint32_t c = uint32_t(cursorX) + indentationOf(first, UINT32_MAX, blanks);
    for (int64_t line = int64_t(first) - 1; line >= 0; --line) {
        const uint32_t indent = indentationOf(uint32_t(line), c, blanks);
        if (indent < c)
            return c - indent;
    }
    return c;
}

void TCEditor::unindentBlock(uint32_t width, bool recordUndo)
{
    if (readOnly)
        return;
    uint32_t first, count;
    if (!selectedLines(first, count))
        return;
    // 0 asks for the computed width; if that is also 0, nothing is done.
    if (width == 0)
        width = computedUnindentWidth(first);
    if (width == 0)
        return;
    removeLineStarts(first, count, [&](const char *line, uint32_t length) {
        uint32_t removed = 0;
        // Each line loses up to width leading blanks, a tab counting as one, and a line with fewer
        // loses all of them.
        while (removed < width && removed < length && isBlank(line[removed]) && !isLineEnd(line[removed]))
            ++removed;
        return removed;
    }, undoBlockUnindent, recordUndo);
}

void TCEditor::removeLineStarts(uint32_t first, uint32_t count,
                                const std::function<uint32_t(const char *, uint32_t)> &leading, int undoType,
                                bool recordUndo)
{
    const uint32_t start = lineStartOffset(first);
    std::string rewritten;
    std::vector<uint32_t> lengths;
    std::vector<int64_t> shifts;
    uint32_t offset = start;
    int64_t removedSoFar = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t length = lineTable.lengths[first + i];
        // The callback's count is clamped to the line length.
        const uint32_t removed = std::min(leading(buffer + offset, length), length);
        rewritten.append(buffer + offset + removed, length - removed);
        lengths.push_back(length - removed);
        removedSoFar += removed;
        shifts.push_back(-removedSoFar);
        offset += length;
    }
    // With nothing removed, there is no rewrite and no undo record.
    if (removedSoFar == 0)
        return;
    if (recordUndo)
        beginUndoRecord(start, offset);
    rewriteLines(first, count, rewritten, lengths, shifts);
    if (recordUndo)
        storeUndoRecord(undoType);
}

void TCEditor::arbitraryIndent()
{
    char text[256] = {};
    if (editorDialog(edArbitraryIndent, text) != answerOK)
        return;
    // The text is cut to 250 bytes; an empty text does nothing.
    text[250] = 0;
    if (text[0])
        indentBlock(text, true);
}

std::string TCEditor::commentPrefix() const
{
    const SyntaxDefinition *definition = currentSyntaxDefinition;
    // No definition, or one without an end-of-line comment, gives an empty prefix, which turns off
    // both comment commands.
    if (!definition || definition->eolComment1.length <= 0)
        return {};
    return std::string(definition->eolComment1.text, size_t(definition->eolComment1.length));
}

std::string TCEditor::selectCommentedLines()
{
    selectSyntaxDefinition(0);
    std::string prefix = commentPrefix();
    // With a prefix and no selection, the cursor line is selected.
    if (!prefix.empty() && !selectionExists())
        selectLine(false);
    return prefix;
}

void TCEditor::commentIndent()
{
    const std::string prefix = selectCommentedLines();
    if (prefix.empty())
        return;
    // The prefix and one blank go in front of every line: "//" becomes "// ".
    indentBlock((prefix + " ").c_str(), undoEnabled);
}

void TCEditor::commentUnindent()
{
    const std::string prefix = selectCommentedLines();
    if (prefix.empty())
        return;
    commitEditLine();
    addUndo(undoMotion);
    const std::string marker = prefix + " ";
    // How much of a line's start is its comment: the prefix with the blank commenting
    // puts after it, or the prefix alone on its line; nothing on a line without it.
    auto commentLength = [&](const char *line, uint32_t length) -> uint32_t {
        auto startsWith = [&](const std::string &text) {
            return length >= text.size() && std::memcmp(line, text.data(), text.size()) == 0;
        };
        if (startsWith(marker))
            return uint32_t(marker.size());
        // With a prefix of "//", "// x" loses 3 bytes, a line holding just "//" loses 2, and "//x"
        // loses none.
        if (startsWith(prefix) && (length == prefix.size() || isLineEnd(line[prefix.size()])))
            return uint32_t(prefix.size());
        return 0;
    };
    const uint32_t firstLine = lineOfOffset(blockStart);
    const uint32_t firstStart = lineStartOffset(firstLine);
    // Unless the first line starts with the prefix and its blank, nothing is removed.
    if (commentLength(buffer + firstStart, lineTable.lengths[firstLine]) != marker.size())
        return;
    // Only the lines that carry the comment lose it; the others keep what they hold.
    uint32_t count = 0;
    // Lines are counted as in selectedLines, but from blockStart as it stands.
    for (uint32_t line = firstLine, start = firstStart; line <= lastLine && start < blockEnd; ++line) {
        ++count;
        start += lineTable.lengths[line];
    }
    removeLineStarts(firstLine, count, commentLength, undoBlockUnindent, undoEnabled);
}

// false lets runEditingCommand go on to the delete and block commands.
bool TCEditor::runIndentCommand(ushort command)
{
    switch (command) {
    case cmcNewLine:
        newLineSmartIndent();
        return true;
    case cmcInsertNewLine:
        commitEditLine();
        // A plain line break with no indentation.
        insertText("\r\n", 0, 2, undoEnabled, false, true);
        return true;
    case cmcBackSpace:
        backspaceUnindent(undoEnabled);
        return true;
    case cmcIndentBlkOne:
        indentBlock(" ", undoEnabled);
        return true;
    case cmcUnIndentBlkOne:
        unindentBlock(1, undoEnabled);
        return true;
    case cmcIndentBlk:
        // With UseTabs a tab is added and one character removed; otherwise the widths are computed
        // from the lines above.
        indentBlock(UseTabs ? "\t" : nullptr, undoEnabled);
        return true;
    case cmcUnIndentBlk:
        unindentBlock(UseTabs ? 1 : 0, undoEnabled);
        return true;
    case cmcArbitraryIndent:
        arbitraryIndent();
        return true;
    case cmcCommentIndent:
        commentIndent();
        return true;
    case cmcCommentUnIndent:
        commentUnindent();
        return true;
    default:
        return false;
    }
}
