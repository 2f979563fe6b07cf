// The stream selection, block copy and move, bookmarks and the rectangular selection.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/view/editor_view.h"
#include "tvision/file_replacement.h"
#include "mainsrc/syntax/text_characters.h"

namespace {

// The names last asked for by the block read and write commands.
char readBlockName[512] = "*";
// Both names are kept in static storage, so the value handed to the dialog lasts from one command
// to the next.
char writeBlockName[512] = "*";
// A rectangle copy is this header followed by width * rows cells, row after row, with no line
// ends.
constexpr uint32_t rectHeaderSize = 24;

// Columns run from x1 up to but not including x2; rows run from y1 to y2 inclusive. Example: x1 =
// 4, x2 = 10, y1 = 2, y2 = 5 gives 6 columns by 4 rows, so 24 + 24 = 48 bytes.
struct RectHeader {
    int32_t x1, y1, x2, y2;
    char reserved[8];
};
static_assert(sizeof(RectHeader) == rectHeaderSize);

// memcpy reads the header from a plain char buffer without relying on its alignment.
RectHeader headerOf(const char *copy)
{
    RectHeader header;
    std::memcpy(&header, copy, sizeof header);
    return header;
}

uint32_t rowsOf(const RectHeader &h) { return uint32_t(h.y2 - h.y1 + 1); }
uint32_t widthOf(const RectHeader &h) { return uint32_t(h.x2 - h.x1); }

// Walks a line from p, which starts at `column`, to the byte that covers display column
// `wanted` (tabs spread over their columns), or to the end of its text.
const char *walkToColumn(const char *p, const char *end, uint32_t &column, uint32_t wanted, uint32_t tabSize)
{
    // It stops before a byte that would reach past wanted, so column ends as the start column of
    // the returned byte.
    while (p < end && *p != '\r' && *p != '\n') {
        // A tab jumps to the next multiple of tabSize. Example: column 5 with tabSize 8 gives (0 +
        // 1) * 8 = 8. With wanted = 6 that tab is returned, since it covers column 6.
        const uint32_t next = *p == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
        if (next > wanted)
            break;
        column = next;
        ++p;
    }
    return p;
}

const char *byteCoveringColumn(const char *line, const char *end, uint32_t wanted, uint32_t tabSize)
{
    uint32_t column = 0;
    return walkToColumn(line, end, column, wanted, tabSize);
}

// The cells [first, last) of a rectangle's row that hold whole characters.
std::pair<size_t, size_t> cellsOfWholeCharacters(const TCEditor &editor, const TextCharacters &chars, uint32_t line,
                                                 const RectHeader &header)
{
    // Each byte of a line is one column, so a character the rectangle's edge cuts
    // takes as many cells as it has bytes on the inner side of the edge.
    const char *start = editor.buffer + editor.lineStartOffset(line);
    // left and right are the byte offsets at the rectangle's two edges.
    const char *end = start + editor.lineTable.lengths[line];
    const size_t length = size_t(end - start);
    const size_t left = size_t(byteCoveringColumn(start, end, uint32_t(header.x1), editor.TabSize) - start);
    const size_t right = size_t(byteCoveringColumn(start, end, uint32_t(header.x2), editor.TabSize) - start);
    const size_t width = size_t(widthOf(header));
    // The first cells hold the bytes of a character cut by the left edge, up to boundaryFrom.
    // Likewise the last cells hold the bytes of one cut by the right edge, back to boundaryBefore.
    // Both are capped at width, and max keeps first no larger than last. Example: width 6 and a
    // two-byte character starting one byte before left gives first = 1, last = 6.
    const size_t first = std::min(chars.boundaryFrom(start, length, left) - left, width);
    const size_t last = width - std::min(right - chars.boundaryBefore(start, length, right), width);
    return {first, std::max(first, last)};
}

// The byte at a display column of the cursor line, or its end when the line is shorter.
char *byteAtColumn(TCEditor &editor, uint32_t column)
{
    const int32_t saved = editor.cursorX;
    editor.cursorX = int32_t(column);
    int32_t overshoot;
    char *p = editor.pointerAtColumn(overshoot);
    editor.cursorX = saved;
    return p;
}

} // namespace

// While a line is being edited its text lives in editLine, so the offset is the line's start plus
// the position within editLine.
uint32_t TCEditor::cursorByteOffset() const
{
    if (inEdit) {
        uint32_t column;
        return uint32_t(curLineStart - buffer) + uint32_t(editPointerAtCursor(column) - editLine);
    }
    return std::min<uint32_t>(uint32_t(cursorPointer() - buffer), bufLen);
}

// An offset at either end of a shown selection keeps that selection, so it can go on growing.
// Otherwise a new empty selection is anchored at the offset, clamped to the text.
void TCEditor::startSelectingAt(uint32_t offset)
{
    const bool visible = selectionExists();
    if (!visible || (offset != blockStart && offset != blockEnd)) {
        selAnchor = std::min(offset, bufLen);
        blockStart = blockEnd = selAnchor;
        selHidden = false;
        update(visible ? 4 : 2);
    }
    selecting = true;
}

// The anchor is clamped because the text may have shrunk since it was set.
void TCEditor::stretchSelection()
{
    const uint32_t anchor = std::min(selAnchor, bufLen);
    const uint32_t offset = std::min<uint32_t>(uint32_t(cursorPointer() - buffer), bufLen);
    blockStart = std::min(anchor, offset);
    blockEnd = std::max(anchor, offset);
}

// The selection covers the whole recorded length of the cursor line, after committing so that
// length is current.
void TCEditor::selectLine(bool record)
{
    if (record)
        gotoPosition(0, cursorY, true);
    commitEditLine();
    blockStart = uint32_t(curLineStart - buffer);
    blockEnd = blockStart + lineTable.lengths[cursorY];
    selHidden = false;
    update(updateWholeView);
}

// Leaves blockStart at the start of the line it was on. If that line is not the cursor line, the
// cursor moves there first, scrolling when it lands above the view.
void TCEditor::alignBlockStart()
{
    commitEditLine();
    const uint32_t lineStart = uint32_t(curLineStart - buffer);
    if (blockStart < lineStart || blockStart >= lineStart + lineTable.lengths[cursorY]) {
        moveToOffset(blockStart);
        if (cursorY < delta.y)
            trackCursor(true);
    }
    blockStart = uint32_t(curLineStart - buffer);
}

// In an open edit line, the position within the line is kept too, beside the buffer offset.
void TCEditor::setBookmark(int n)
{
    if (inEdit) {
        uint32_t column;
        editBookmarks[n] = int32_t(editPointerAtCursor(column) - editLine);
    }
    bookmarks[n] = cursorByteOffset();
}

// The offset is clamped since the text may have shrunk after the mark was set.
void TCEditor::gotoBookmark(int n)
{
    if (!PersistentBlocks && selectionExists()) {
        blockStart = blockEnd = 0;
        update(updateWholeView);
    }
    addUndo(undoMotion);
    commitEditLine();
    moveToOffset(std::min(bookmarks[n], bufLen));
    update(updateWholeView);
    trackCursor(true);
}

// Works only with persistent blocks. On a hidden selection it only shows it again, so a second
// call copies. The text is copied to a string first because inserting changes the buffer the block
// lies in. The cursor returns to its place after a successful insertion.
void TCEditor::copyBlock()
{
    if (readOnly || !PersistentBlocks || selectionEmpty())
        return;
    if (selHidden) {
        selHidden = false;
        update(updateWholeView);
        return;
    }
    commitEditLine();
    const std::string text(buffer + blockStart, blockEnd - blockStart);
    const int32_t x = cursorX, y = cursorY;
    if (insertText(text.data(), 0, uint32_t(text.size()), undoEnabled, true, false))
        gotoPosition(x, y, false);
}

// A cursor inside the block or at either end of it leaves everything unchanged.
void TCEditor::moveBlock()
{
    if (readOnly || !PersistentBlocks || !selectionExists())
        return;
    commitEditLine();
    const uint32_t cursor = cursorByteOffset();
    if (cursor >= blockStart && cursor <= blockEnd)
        return;
    const std::string text(buffer + blockStart, blockEnd - blockStart);
    const int32_t x = cursorX, y = cursorY;
    const uint32_t length = uint32_t(text.size());
    // A move the text cannot take (a joined line too long) leaves it as it was.
    if (blockStart > cursor) {
        // Taken out behind the cursor first, so the cursor's place stays.
        const uint32_t oldStart = blockStart;
        // The block lies after the cursor, so deleting it first leaves the cursor's offset valid.
        if (!deleteRange(buffer + blockStart, buffer + blockEnd, undoEnabled))
            return;
        gotoPosition(x, y, false);
        // If the insertion fails, the text goes back to where it was taken from.
        if (!insertText(text.data(), 0, length, undoEnabled, true, false)) {
            moveToOffset(oldStart);
            insertText(text.data(), 0, length, undoEnabled, true, false);
        }
        return;
    }
    // The block lies before the cursor: the copy is inserted at the cursor first, then the
    // original is deleted.
    const uint32_t oldStart = blockStart, oldEnd = blockEnd;
    if (!insertText(text.data(), 0, length, undoEnabled, true, false))
        return;
    // blockStart, read after the insertion, is the copy's start.
    const uint32_t newStart = blockStart;
    const uint32_t lengthBefore = bufLen;
    // If the deletion fails, the inserted copy is removed and the old block restored.
    if (!deleteRange(buffer + oldStart, buffer + oldEnd, undoEnabled)) {
        deleteRange(buffer + newStart, buffer + newStart + length, undoEnabled);
        blockStart = oldStart;
        blockEnd = oldEnd;
        return;
    }
    // Everything the deletion took, blanks it purged too, lay before the copy.
    const uint32_t movedStart = newStart - (lengthBefore - bufLen);
    blockStart = movedStart;
    blockEnd = movedStart + length;
    // keepCursorOnPaste chooses whether the cursor sits at the start or the end of the moved text.
    moveToOffset(keepCursorOnPaste ? movedStart : movedStart + length);
    update(updateWholeView);
}

// Loads the file through a temporary editor and copies its whole buffer. It returns that editor's
// validity, so a valid editor with no buffer yields true with empty text.
bool TCEditor::loadFileText(const char *name, std::string &text)
{
    TCEditor *source = new TCEditor(TRect(0, 0, 1, 1), nullptr, nullptr, nullptr, name, true);
    const bool loaded = source->isValid;
    if (loaded && source->buffer)
        text.assign(source->buffer, source->bufLen);
    TObject::destroy(source);
    return loaded;
}

void TCEditor::readBlock()
{
    if (readOnly || editorDialog(edReadBlock, readBlockName) == answerCancel)
        return;
    std::string text;
    if (!loadFileText(readBlockName, text))
        return;
    // Without persistent blocks, a shown selection is cut to the clipboard, so the file's text
    // takes its place.
    if (!PersistentBlocks && selectionExists())
        clipCut();
    commitEditLine();
    const int32_t x = cursorX, y = cursorY;
    if (insertText(text.data(), 0, uint32_t(text.size()), undoEnabled, true, false))
        gotoPosition(x, y, false);
}

bool TCEditor::writeBlock()
{
    if (!selectionExists() || editorDialog(edWriteBlock, writeBlockName) == answerCancel)
        return false;
    commitEditLine();
    struct stat status;
    // An existing path is written only after a yes. Regular files and other kinds get different
    // questions.
    if (::stat(writeBlockName, &status) == 0 &&
        editorDialog(S_ISREG(status.st_mode) ? edOverwriteFile : edOverwrite, writeBlockName) != answerYes)
        return false;
    // An empty selection writes an empty file, since length 0 counts as written.
    const size_t length = blockEnd - blockStart;
    // A FIFO or device is refused; a failed write leaves an old file as it was.
    const bool written = SaveFileByName(
        writeBlockName, [&](FILE *file) { return length == 0 || std::fwrite(buffer + blockStart, 1, length, file) == length; });
    if (!written)
        editorDialog(edWriteError, writeBlockName);
    return written;
}

// ---- rectangles ------------------------------------------------------------------------

char *TCEditor::cloneRectangle(const char *copy)
{
    // Returns null for a null copy or a failed allocation. The size comes from the copy's own
    // header.
    if (!copy)
        return nullptr;
    const RectHeader header = headerOf(copy);
    const size_t size = rectHeaderSize + size_t(widthOf(header)) * rowsOf(header);
    char *clone = new (std::nothrow) char[size];
    if (clone)
        std::memcpy(clone, copy, size);
    return clone;
}

void TCEditor::copyRectangle(bool record)
{
    commitEditLine();
    // rectY2 is clamped and stored back, so a rectangle reaching past the text ends at the last
    // line.
    rectY2 = std::min<int32_t>(rectY2, int32_t(lastLine));
    if (rectHidden || rectX1 >= rectX2 || rectY2 < rectY1)
        return;
    RectHeader header{rectX1, rectY1, rectX2, rectY2, {}};
    const uint32_t width = widthOf(header), rows = rowsOf(header);
    char *copy = new (std::nothrow) char[rectHeaderSize + size_t(width) * rows];
    if (!copy)
        return;
    std::memcpy(copy, &header, sizeof header);
    char *out = copy + rectHeaderSize;
    const char *line = buffer + lineStartOffset(uint32_t(rectY1));
    for (uint32_t row = 0; row < rows; ++row) {
        const char *end = line + lineTable.lengths[rectY1 + row];
        // Each byte of the line laid out over its columns, tabs as blanks.
        uint32_t column = 0;
        const char *p = line;
        for (uint32_t c = 0; c < width; ++c) {
            p = walkToColumn(p, end, column, uint32_t(rectX1) + c, TabSize);
            const bool inside = p < end && *p != '\r' && *p != '\n' && *p != 0;
            out[c] = inside && *p != '\t' ? *p : ' ';
        }
        out += width;
        // The next row's line starts where this line's recorded length ends.
        line = end;
    }
    if (record && !undoSuspended) {
        // The copy changes no text; undo brings the copy before back.
        addUndo(undoRectCopy);
        // Both copies are cloned for the undo record because rectCopy is freed and replaced below.
        // The one from before may be null.
        UndoRecord &current = undoRing[undoCurrent];
        current.rectCopyBefore = cloneRectangle(rectCopy);
        current.rectCopyAfter = cloneRectangle(copy);
    }
    // The new copy now belongs to rectCopy.
    delete[] rectCopy;
    rectCopy = copy;
    enableCommand(cmcSelRectPaste);
}

// Deletes columns x1 up to but not including x2 on rows y1..y2, with y2 clamped to the last line.
// When recording, the lines are saved before any change and the undo record is stored after, so
// each deletion passes false.
void TCEditor::deleteRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool record)
{
    if (readOnly || x1 >= x2 || y1 > y2)
        return;
    commitEditLine();
    y2 = std::min<int32_t>(y2, int32_t(lastLine));
    if (record)
        saveLines(uint32_t(y1), y2 >= y1 ? uint32_t(y2 - y1 + 1) : 0);
    gotoPosition(x1, y1, false);
    if (cursorY < delta.y)
        trackCursor(true);
    for (int32_t y = y1; y <= y2; ++y) {
        gotoPosition(x1, y, false);
        char *ignored;
        // Tabs across the range are expanded, so each column in it is one byte.
        expandTabsInColumns(curLineStart, uint32_t(x1), uint32_t(x2 - x1), ignored);
        // With no tab across its edges, every column of the range is one byte.
        char *from = byteAtColumn(*this, uint32_t(x1));
        char *to = byteAtColumn(*this, uint32_t(x2));
        // A row that ends before x1 gives from >= to and is skipped.
        if (from >= to)
            continue;
        const bool savedPurge = DontPurgeSpaces;
        // DontPurgeSpaces is forced on for the deletion so no other blanks are trimmed, then
        // restored.
        DontPurgeSpaces = true;
        deleteRange(from, to, false);
        DontPurgeSpaces = savedPurge;
    }
    gotoPosition(x1, y1, false);
    rectHidden = true;
    update(updateWholeView);
    if (record)
        storeUndoRecord(undoRectDelete);
}

void TCEditor::pasteRectangle(const char *copy, int32_t column, int32_t line, bool record)
{
    if (readOnly || !copy)
        return;
    commitEditLine();
    const RectHeader header = headerOf(copy);
    const uint32_t width = widthOf(header), rows = rowsOf(header);
    if (uint32_t(line) + rows - 1 > lastLine) {
        editorDialog(edRectangleTooHigh);
        return;
    }
    if (record)
        saveLines(uint32_t(line), rows);
    const char *row = copy + rectHeaderSize;
    for (uint32_t r = 0; r < rows; ++r, row += width) {
        gotoPosition(column, line + int32_t(r), false);
        char *at;
        // Nothing at the column: the row's trailing blanks would only trail the line.
        const int ended = expandTabsInColumns(curLineStart, uint32_t(column), 1, at);
        uint32_t length = width;
        if (ended)
            while (length > 0 && row[length - 1] == ' ')
                --length;
        // The cursor is placed again after expandTabsInColumns, which may have changed the line.
        gotoPosition(column, line + int32_t(r), false);
        if (length)
            insertText(row, 0, length, false, false, true);
    }
    // Afterwards the rectangle marks the pasted area, and the cursor sits at its top-left corner.
    rectX1 = column;
    rectY1 = line;
    rectX2 = column + int32_t(width);
    rectY2 = line + int32_t(rows) - 1;
    rectHidden = false;
    gotoPosition(column, line, false);
    update(updateWholeView);
    if (record)
        storeUndoRecord(undoRectPaste);
}

void TCEditor::runBlockCommand(ushort command)
{
    // The ten mark commands form two consecutive runs. Example: cmcPutMark0 + 3 sets bookmark 3.
    if (command >= cmcPutMark0 && command <= cmcPutMark9) {
        setBookmark(command - cmcPutMark0);
        return;
    }
    if (command >= cmcGotoMark0 && command <= cmcGotoMark9) {
        gotoBookmark(command - cmcGotoMark0);
        return;
    }
    switch (command) {
    case cmcStartSelect:
        addUndo(undoInsMode);
        commitEditLine();
        blockStart = cursorByteOffset();
        selHidden = false;
        update(updateWholeView);
        break;
    case cmcEndSelect:
        commitEditLine();
        blockEnd = cursorByteOffset();
        selHidden = false;
        update(updateWholeView);
        addUndo(undoInsMode);
        break;
    case cmcHideSelect:
        addUndo(undoInsMode);
        selecting = false;
        selHidden = !selHidden;
        update(updateWholeView);
        break;
    case cmcSelectOn:
        commitEditLine();
        startSelectingAt(cursorByteOffset());
        break;
    case cmcSelectOff:
        selecting = false;
        break;
    case cmcMarkLine:
        selectLine(true);
        break;
    case cmcMarkWord:
        addUndo(undoInsMode);
        selHidden = false;
        commitEditLine();
        selectWordAtCursor();
        update(updateWholeView);
        break;
    case cmcCopyBlock:
        copyBlock();
        break;
    case cmcMoveBlock:
        moveBlock();
        break;
    case cmcReadBlock:
        readBlock();
        break;
    case cmcWriteBlock:
        writeBlock();
        break;
    case cmcSelRectStart:
    case cmcSelRectEnd:
        // The start command sets the top-left corner from the cursor, and the end command sets the
        // bottom-right one.
        addUndo(command == cmcSelRectStart ? undoRectStart : undoRectEnd);
        (command == cmcSelRectStart ? rectX1 : rectX2) = cursorX;
        (command == cmcSelRectStart ? rectY1 : rectY2) = cursorY;
        rectHidden = false;
        updateRectCommands();
        update(updateWholeView);
        break;
    case cmcSelRectHide:
        addUndo(undoRectHide);
        rectHidden = !rectHidden;
        updateRectCommands();
        update(updateWholeView);
        break;
    case cmcSelRectCopy:
        copyRectangle(true);
        update(updateCursor);
        break;
    case cmcSelRectPaste:
        if (rectCopy)
            pasteRectangle(rectCopy, cursorX, cursorY, true);
        updateRectCommands();
        break;
    case cmcSelRectDel:
        deleteRectangle(rectX1, rectY1, rectX2, rectY2, true);
        updateRectCommands();
        break;
    case cmcSelRectCut:
        if (!readOnly) {
            copyRectangle(true);
            deleteRectangle(rectX1, rectY1, rectX2, rectY2, true);
        }
        updateRectCommands();
        break;
    case cmcSelRectMove:
        if (!readOnly) {
            // The cursor is saved first because deleteRectangle moves it. The height is checked
            // before anything is deleted, so a paste that would not fit removes nothing.
            const int32_t x = cursorX, y = cursorY;
            if (uint32_t(y + rectY2 - rectY1) <= lastLine) {
                copyRectangle(true);
                deleteRectangle(rectX1, rectY1, rectX2, rectY2, true);
                pasteRectangle(rectCopy, x, y, true);
            } else {
                editorDialog(edRectangleTooHigh);
            }
        }
        updateRectCommands();
        break;
    case cmcSelRectToUpper:
    case cmcSelRectToLower:
        if (!readOnly && rectangleShown()) {
            // The whole-character cells are found while the text still holds the original
            // characters. The text is then deleted and only those cells change case, so characters
            // the edges cut stay as they were. The result is pasted back at the original corner.
            const int32_t x = rectX1, y = rectY1;
            copyRectangle(true);
            if (!rectCopy)
                break;
            const RectHeader header = headerOf(rectCopy);
            // How bytes group into characters follows outsideTextIsUtf8.
            const TextCharacters chars(outsideTextIsUtf8());
            const size_t width = size_t(widthOf(header));
            // The cells of each row that hold whole characters, known before the text changes.
            std::vector<std::pair<size_t, size_t>> whole(rowsOf(header));
            for (size_t row = 0; row < whole.size(); ++row)
                whole[row] = cellsOfWholeCharacters(*this, chars, uint32_t(header.y1) + uint32_t(row), header);
            deleteRectangle(rectX1, rectY1, rectX2, rectY2, true);
            const CaseChange change = command == cmcSelRectToUpper ? CaseChange::upper : CaseChange::lower;
            for (size_t row = 0; row < whole.size(); ++row) {
                char *cells = rectCopy + rectHeaderSize + row * width;
                for (size_t i = whole[row].first; i < whole[row].second;)
                    i += size_t(chars.changeCaseAt(cells + i, whole[row].second - i, change));
            }
            pasteRectangle(rectCopy, x, y, true);
        }
        break;
    default:
        break;
    }
}
