// Deferred update and drawing of the editor view: update flags collected under the
// lock, lines drawn through the replaceable line formatter, the plain formatter,
// the cross cursor, the status row, the line mark and the bracket-pair highlight.
#include <algorithm>
#include <cstring>

#include "dialogs/cell_colours.h"
#include "mainsrc/view/editor_colors.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/view/line_formatter_cells.h"
#include "tvision/collection.h"
#include "tvision/program.h"
#include "tvision/scroll_bar.h"

// One status message for the whole class. setStatusMessage keeps only its first line, with tabs
// turned to spaces, and doUpdate paints it.
std::string TCEditor::statusText;

namespace {

// The mark of kind 2 or 3 a collection gives a line, or 0.
uint32_t markOf(TCollection *lines, uint32_t line)
{
    // Without a collection, no line carries a mark.
    if (!lines)
        return 0;
    // A linear scan: the first entry for this line with kind 2 or 3 wins, and entries of other
    // kinds are skipped.
    for (ccIndex i = 0; i < lines->getCount(); ++i) {
        auto *mark = static_cast<const MarkedLine *>(lines->at(i));
        if (mark->line == line && (mark->kind == 2 || mark->kind == 3))
            return mark->kind;
    }
    return 0;
}

// Any of these flags makes doUpdate write the saved attributes back over a shown bracket pair.
constexpr uint8_t restoresPair = updateCursorLine | updateStatusLine | updateLineMark | updateShowPair | updateHidePair;

// One scratch row serves all drawing. It only grows, so a request for n cells returns at least n.
std::vector<TScreenCell> &rowCells(size_t n)
{
    static std::vector<TScreenCell> cells;
    if (cells.size() < n)
        cells.resize(n);
    return cells;
}

} // namespace

// Flags pile up while the editor is locked, and unlock runs them in one doUpdate; with no lock the
// update runs at once.
void TCEditor::update(uint8_t flags)
{
    pendingUpdate |= flags;
    if (lockCount == 0)
        doUpdate();
}

// An unlock with no lock held does nothing; the last unlock runs the updates gathered meanwhile.
void TCEditor::unlock()
{
    if (lockCount > 0 && --lockCount == 0)
        doUpdate();
}

TPalette &TCEditor::getPalette() const { return editorPalette(); }

// An installed formatLine takes precedence over the formatter chosen by highlightKind.
TCEditor::LineFormatter TCEditor::lineFormatter() const { return formatLine ? formatLine : kindFormatter(); }

// Kinds 1-4 pick their own formatter; 0 and any other value draw plain text.
TCEditor::LineFormatter TCEditor::kindFormatter() const
{
    switch (highlightKind) {
    case 1: return &TCEditor::formatLineC;
    case 2: return &TCEditor::formatLinePascal;
    case 3: return &TCEditor::formatLineClipper;
    case 4: return &TCEditor::formatLineGeneric;
    default: return &TCEditor::formatLinePlain;
    }
}

void TCEditor::doUpdate()
{
    selectSyntaxDefinition(0);
    uint8_t flags = pendingUpdate;
    if (flags == 0)
        return;
    // The pending flags are cleared before drawing, and this call works from its local copy.
    pendingUpdate = 0;
    // The screen cursor follows the text cursor, less the scroll offset delta.
    setCursor(cursorX - delta.x, cursorY - delta.y);

    // The bracket-pair highlight goes as soon as anything may have moved it; a cursor
    // that left the bracket takes it away too.
    if (pairShown) {
        bool cursorLeft = (flags & updateCursor) && (pairShownCursor.x != cursorX || pairShownCursor.y != cursorY);
        if ((flags & restoresPair) || cursorLeft) {
            const TPoint cells[2] = {pairShownMatch, pairShownCursor};
            // Restores in the reverse of the save order: cursor cell first, then match cell. If
            // both are the same cell, the attribute saved first, the one from before the
            // highlight, ends up on screen.
            for (int i = 1; i >= 0; --i) {
                int x = cells[i].x - delta.x, y = cells[i].y - delta.y;
                if (x >= 0 && x < size.x && y >= 0 && y < size.y)
                    SetCellAttribute(this, x, y, pairSavedAttr[i]);
            }
            pairShown = false;
        } else if (flags & updateWholeView) {
            pairShown = false;
        }
    }

    uint32_t savedStart = 0, savedEnd = 0;
    bool savedHidden = false;
    // To show the line mark, the selection fields briefly hold the line-mark range, and the real
    // selection is put back once drawing is done.
    if (flags & updateLineMark) {
        savedStart = blockStart;
        savedEnd = blockEnd;
        savedHidden = selHidden;
        blockStart = lineMarkStart;
        blockEnd = lineMarkEnd;
        selHidden = false;
        lineMarkShown = true;
    } else if (lineMarkShown) {
        lineMarkShown = false;
        flags |= updateWholeView;
    }

    // The status row covers a text line, so that line is drawn again to clear it, unless the whole
    // view is being redrawn anyway.
    if (statusShown && !(flags & updateWholeView)) {
        int row = statusAtBottom ? size.y - 1 : 0;
        uint32_t line = uint32_t(delta.y + row);
        drawLines(int(line), 1, lineStartOffset(line));
        statusShown = false;
    }

    // Rescans the edit line from the end state of the line above and returns what
    // propagateEditorLineStates returns for the lines below. A true result makes the caller draw
    // the whole view.
    auto refreshEditLineState = [this]() {
        uint32_t state = cursorY > 0 ? lineState(uint32_t(cursorY - 1)) : 0;
        scanLine(editLine, editLine + std::strlen(editLine), state, nullptr);
        uint32_t old = editLineState;
        editLineState = state;
        const char *next = curLineStart + lineTable.lengths[cursorY];
        return propagateEditorLineStates(*this, old, state, next, uint32_t(cursorY) + 1);
    };
    if (flags & updateWholeView) {
        if (inEdit && (flags & updateCursorLine))
            refreshEditLineState();
        drawView();
    } else if (flags & updateCursorLine) {
        // If the edit line's new state reached later lines, the whole view is drawn and the flag
        // is raised so crossCursor sees it. Otherwise only the cursor line is drawn, and only if
        // it lies on screen.
        if (inEdit && refreshEditLineState()) {
            drawView();
            flags |= updateWholeView;
        } else if (cursorY >= delta.y && cursorY < delta.y + size.y && exposed()) {
            drawLines(cursorY, 1, uint32_t(curLineStart - buffer));
        }
    }

    if (flags & updateLineMark) {
        blockStart = savedStart;
        blockEnd = savedEnd;
        selHidden = savedHidden;
    }

    // crossCursor reads the flags from pendingUpdate, so it gets this call's flags for the
    // duration, and the outer value is put back afterwards.
    if (CrossCursorInCol || CrossCursorInRow) {
        uint8_t kept = pendingUpdate;
        pendingUpdate = flags;
        crossCursor();
        pendingUpdate = kept;
    }

    if ((flags & updateStatusLine) && exposed()) {
        // Example: with the cursor on the bottom row, statusAtBottom is 0 and the message goes to
        // the top row, so it never hides the cursor line.
        statusAtBottom = cursorY - delta.y == size.y - 1 ? 0 : 1;
        int row = statusAtBottom ? size.y - 1 : 0;
        uchar attr = uchar(getColor(clStatusLi));
        TDrawBuffer b;
        b.moveChar(0, ' ', attr, ushort(size.x));
        b.moveStr(0, statusText.c_str(), attr);
        writeLine(0, row, size.x, 1, b);
        statusShown = true;
    }

    // Each visible cell of the pair has its attribute saved before it is highlighted, and a cell
    // whose attributes cannot be read is left alone. pairShown is set only if at least one cell
    // changed.
    if (flags & updateShowPair) {
        uchar attr = uchar(getColor(clMPHighL));
        const TPoint cells[2] = {pairMatch, pairCursor};
        bool any = false;
        for (int i = 0; i < 2; ++i) {
            int x = cells[i].x - delta.x, y = cells[i].y - delta.y;
            if (x < 0 || x >= size.x || y < 0 || y >= size.y || GetRowAttributes(this, x, x, y, &pairSavedAttr[i]))
                continue;
            SetCellAttribute(this, x, y, attr);
            any = true;
        }
        if (any) {
            pairShown = true;
            pairShownMatch = pairMatch;
            pairShownCursor = pairCursor;
        }
    }

    // The horizontal bar runs to limit.x - size.x and pages by half the width; the vertical bar
    // runs to limit.y and pages by one less than the height.
    if (hScrollBar)
        hScrollBar->setParams(delta.x, 0, limit.x - size.x, size.x / 2, 1);
    if (vScrollBar)
        vScrollBar->setParams(delta.y, 0, limit.y, size.y - 1, 1);
    if (indicator)
        indicator->drawView();
    if (state & sfActive)
        updateCommands(false);
    // Flags raised during this call are dropped, not carried over to the next one.
    pendingUpdate = 0;
}

// Walks the cached pair (drawLine, drawStart) line by line to delta.y, adding or subtracting line
// lengths; lines past the table count as length 0. Example: drawLine 3 and delta.y 5 give
// drawStart += length(3) + length(4).
void TCEditor::syncDrawStart()
{
    uint32_t target = uint32_t(std::max(delta.y, 0));
    auto length = [this](uint32_t line) { return line < lineTable.count ? lineTable.lengths[line] : 0u; };
    while (drawLine < target)
        drawStart += length(drawLine++);
    while (drawLine > target)
        drawStart -= length(--drawLine);
}

void TCEditor::draw()
{
    syncDrawStart();
    drawLines(int(drawLine), size.y, drawStart);
}

void TCEditor::drawLines(int first, int count, uint32_t lineOffset)
{
    // The low byte is the normal text attribute and the high byte the marked one, as
    // formatLinePlain splits them.
    const ushort colors = getColor(0x0201);
    // Cells are built from text column 0 to the view's right edge, and the first delta.x cells are
    // skipped when the row is written.
    const int width = delta.x + size.x;
    if (!editorColorMapLoaded)
        loadEditorColorMap(this);
    selectSyntaxDefinition(0);

    // The rectangular selection is drawn only if it is not hidden, has some width, and overlaps
    // the visible area.
    const bool rectShown = !rectHidden && rectX1 < rectX2 && rectY2 >= rectY1 && rectX1 < width &&
                           rectX2 >= delta.x && rectY1 < delta.y + size.y && rectY2 >= delta.y;
    const uchar rectAttr = uchar(getColor(clRectSel));
    std::vector<TScreenCell> &cells = rowCells(size_t(width) + TabSize + 1);
    const LineFormatter format = lineFormatter();
    int *markers = ColumnMarkers ? ColMarkersArray : nullptr;

    for (int row = 0; row < count; ++row) {
        const uint32_t n = uint32_t(first + row);
        // Rows past the last line are blanked in the normal attribute.
        if (n > lastLine || n >= lineTable.count) {
            std::fill(cells.begin(), cells.begin() + width, makeCell(' ', uchar(colors)));
        } else if (inEdit && n == uint32_t(cursorY)) {
            char *savedBuffer = buffer;
            uint32_t savedLen = bufLen, savedStart = blockStart, savedEnd = blockEnd;
            buffer = editLine;
            bufLen = uint32_t(width);
            blockStart = editBlockStart;
            blockEnd = editBlockEnd;
            const uint32_t length = uint32_t(std::strlen(editLine));
            (this->*format)(cells.data(), 0, width, colors, length, editLineState, n, markers);
            markLineText(cells.data(), width, editLine, length, TabSize);
            buffer = savedBuffer;
            bufLen = savedLen;
            blockStart = savedStart;
            blockEnd = savedEnd;
        } else {
            const uint32_t length = lineLength(n, buffer + lineOffset);
            (this->*format)(cells.data(), lineOffset, width, colors, length, lineState(n), n, markers);
            markLineText(cells.data(), width, buffer + lineOffset, length, TabSize);
        }
        // The rectangle covers columns rectX1 to rectX2 - 1, cut to the row.
        if (rectShown && int(n) >= rectY1 && int(n) <= rectY2)
            for (int x = std::max(rectX1, 0); x <= std::min(width, rectX2 - 1) && x < width; ++x)
                cells[x] = cellWithAttr(cells[x], rectAttr);
        // A kind-2 mark uses the clBreak background and a kind-3 mark the clCPU one. Only the
        // background of the visible cells changes, each keeping its foreground through
        // withBackground; a colour with a zero background leaves the line as it is.
        if (uint32_t kind = markOf(markedLines, n)) {
            uchar background = uchar(getColor(kind == 2 ? clBreak : clCPU)) & 0xF0;
            if (background)
                for (int x = delta.x; x < width; ++x)
                    cells[x] = cellWithAttr(cells[x], withBackground(cellAttr(cells[x]), background));
        }
        // Row n goes to view row n - delta.y, starting at text column delta.x, so horizontal
        // scrolling is just an offset into the cell row.
        writeBuf(0, int(n) - delta.y, size.x, 1, cells.data() + delta.x);
        // Lines past the table add nothing to the offset.
        if (n < lineTable.count)
            lineOffset += lineTable.lengths[n];
    }
}

// Writes up to three runs: normal text before the selection, marked text inside it, and normal
// text after. It stops at the first writeText call that returns true, and pads the row when the
// last call returns false.
void TCEditor::formatLinePlain(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t,
                               uint32_t, uint32_t, int *markers)
{
    LineCells out(cells, count, TabSize, SeeTabs);
    const uchar normal = uchar(colors), marked = uchar(colors >> 8);
    const char *p = buffer + lineOffset;
    const char *end = buffer + bufLen;
    if (selHidden) {
        if (!out.writeText(p, end, normal, false))
            out.pad(normal);
    } else {
        // Selection ends are clamped to bufLen, so the runs never reach past the text.
        const char *selStart = buffer + std::min(blockStart, bufLen);
        const char *selEnd = buffer + std::min(blockEnd, bufLen);
        bool done = p < selStart && out.writeText(p, selStart, normal, false);
        done = done || (p < selEnd && out.writeText(p, selEnd, marked, true));
        if (!done && !out.writeText(p, end, normal, false))
            out.pad(normal);
    }
    applyColumnMarkers(cells, count, markers);
}

TCollection *TCEditor::setMarkedLines(TCollection *lines)
{
    // drawStart must match delta.y so that the offset below walks the visible rows from their real
    // buffer positions.
    syncDrawStart();
    TCollection *previous = markedLines;
    markedLines = nullptr;
    if (pairShown)
        update(updateHidePair);
    markedLines = lines;
    uint32_t offset = drawStart;
    for (int row = 0; row < size.y; ++row) {
        uint32_t line = drawLine + uint32_t(row);
        if (line >= lineTable.count)
            break;
        // Only visible rows whose mark kind changed between the old and new collection are drawn
        // again.
        if (markOf(previous, line) != markOf(lines, line) && exposed())
            drawLines(int(line), 1, offset);
        offset += lineTable.lengths[line];
    }
    return previous;
}

void TCEditor::setStatusMessage(const char *text)
{
    // Only the text before the first CR or LF is kept. Example: "Saved\r\nmore" becomes "Saved".
    size_t length = std::strcspn(text, "\r\n");
    statusText.assign(text, length);
    std::replace(statusText.begin(), statusText.end(), '\t', ' ');
    update(updateStatusLine);
}

void TCEditor::changeBounds(const TRect &bounds)
{
    TViewPlus::changeBounds(bounds);
    // The horizontal scroll is kept within 0 to limit.x - size.x, and the vertical scroll moves
    // just enough to keep the cursor row in view. Example: cursorY 40, delta.y 10 and a new height
    // of 20 give delta.y 21.
    delta.x = std::max(0, std::min(delta.x, limit.x - size.x));
    delta.y = std::max(0, delta.y);
    if (cursorY < delta.y)
        delta.y = cursorY;
    else if (cursorY >= delta.y + size.y)
        delta.y = cursorY - size.y + 1;
    crossColHeight = size.y;
    crossRowWidth = size.x;
    // The saved cross-cursor attributes belong to the old size, so they are dropped.
    crossColSaved = crossRowSaved = false;
    update(updateWholeView);
}

void TCEditor::setState(ushort aState, bool enable)
{
    TViewPlus::setState(aState, enable);
    if (aState & sfActive) {
        // The scroll bars and the indicator show only while the editor is active.
        for (TView *v : {static_cast<TView *>(hScrollBar), static_cast<TView *>(vScrollBar),
                         static_cast<TView *>(indicator)})
            if (v) {
                if (enable)
                    v->show();
                else
                    v->hide();
            }
        updateCommands(true);
        message(TProgram::application, evBroadcast, 752, owner);
        checkPending = true;
    }
    // Becoming exposed releases one lock level, which runs the pending updates if it was the last.
    if ((aState & sfExposed) && enable)
        unlock();
}

void TCEditor::crossCursor()
{
    const int c = cursorX - delta.x, r = cursorY - delta.y;
    const uchar attr = uchar(getColor(clCrossCur));
    // Whether each arm's saved attributes still match the screen depends on what this update
    // redraws.
    const bool fullRedraw = pendingUpdate & updateWholeView;
    const bool lineRedraw = pendingUpdate & updateCursorLine;
    // The save buffer holds the column (size.y cells) followed by the row (size.x cells). Growing
    // it makes both saves invalid.
    if (crossSave.size() < size_t(size.y + size.x)) {
        crossSave.assign(size_t(size.y + size.x), 0);
        crossColSaved = crossRowSaved = false;
    }
    crossColHeight = size.y;
    crossRowWidth = size.x;

    // The column and the row of the cross, each with the attributes it covers. An arm
    // lies at `position` across the view and runs `length` cells along it; `cursor`
    // is where the cursor cuts it.
    struct Arm {
        bool vertical, enabled;
        int &position;
        bool &saved;
        uchar *save;
        int length, across, target, cursor;
    };
    // The column arm lies at the cursor's view column and runs down the rows, cut at the cursor
    // row; the row arm is the other way round.
    Arm arms[2] = {
        {true, CrossCursorInCol, crossCol, crossColSaved, crossSave.data(), size.y, size.x, c, r},
        {false, CrossCursorInRow, crossRow, crossRowSaved, crossSave.data() + size.y, size.x, size.y, r, c},
    };
    auto set = [this](const Arm &arm, int position, int i, uchar a) {
        if (arm.vertical)
            SetCellAttribute(this, position, i, a);
        else
            SetCellAttribute(this, i, position, a);
    };
    const int oldCol = crossCol, oldRow = crossRow;
    for (Arm &arm : arms) {
        // A redraw of the cursor line repaints the row, and the column's cell in it.
        const bool repainted = fullRedraw || (lineRedraw && !arm.vertical);
        const int old = arm.position, oldCursor = arm.vertical ? oldRow : oldCol;
        // A saved arm whose cells were just redrawn has nothing left to restore.
        const bool wasSaved = arm.saved && !repainted;
        if (arm.enabled && wasSaved && old >= 0 && old < arm.across) {
            // Same line as before: only the cell the cursor now covers gets its saved attribute
            // back, since the cursor cell is never coloured.
            if (old == arm.target) {
                if (arm.cursor >= 0 && arm.cursor < arm.length)
                    set(arm, old, arm.cursor, arm.save[arm.cursor]);
            } else {
                // The arm moved, so every saved cell gets its attribute back. The exception is the
                // column's cell on a just-redrawn cursor line, whose save no longer matches the
                // screen.
                for (int i = 0; i < arm.length; ++i)
                    if (!(i == arm.cursor && lineRedraw))
                        set(arm, old, i, arm.save[i]);
            }
        }
        arm.position = arm.target;
        // A disabled arm, or one outside the view, forgets its save.
        if (!arm.enabled || arm.target < 0 || arm.target >= arm.across) {
            arm.saved = false;
            continue;
        }
        // At a new position, or after a lost save, the attributes under the arm are read and every
        // cell but the cursor's is coloured. If the read fails, nothing is coloured and saved
        // stays false.
        if (old != arm.target || !wasSaved) {
            int last = arm.length - 1;
            arm.saved = (arm.vertical ? GetColumnAttributes(this, arm.target, 0, last, arm.save)
                                      : GetRowAttributes(this, 0, last, arm.target, arm.save)) == 0;
            if (arm.saved)
                for (int i = 0; i < arm.length; ++i)
                    if (i != arm.cursor)
                        set(arm, arm.target, i, attr);
        } else if (oldCursor != arm.cursor && oldCursor >= 0 && oldCursor < arm.length) {
            set(arm, arm.target, oldCursor, attr);
        }
    }
}
