/*
 * Manages the editor's text buffer: allocation and growth, turning loaded text into CR LF line
 * ends, measuring line lengths into the line table, lazily filling per-line scanner states, and
 * resetting view state for new text. Loading runs setBufferLength, normaliseLineEnds,
 * adoptCrLfText, scanLines and then resetAfterNewText; adoptCrLfText skips the scan when given a
 * longest line already measured. Offsets and line numbers convert through the table's line
 * lengths, walking from the text start or from the cursor line's start (curLineStart, cursorY).
 * Column helpers advance a tab to the next multiple of the tab size and fill column gaps with tabs
 * and spaces.
 */
#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/text/editor_text.h"
#include "mainsrc/text/line_end_conversion.h"

EditorOptionDefaults EditorText::classDefaults;

namespace {

// A large text is read and scanned from end to end: in large pages the processor finds
// its addresses faster and the system fills it with far fewer faults.
void preferLargePages(void *memory, size_t size)
{
    // Blocks smaller than four 2 MiB pages get no advice.
    constexpr size_t largePage = 2u << 20;
    if (size < 4 * largePage)
        return;
    // The whole mapping of the block, so that it stays one piece that can be grown in place.
    const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    // madvise needs a page-aligned start, so the range is widened to whole pages at both ends.
    uintptr_t first = reinterpret_cast<uintptr_t>(memory) & ~(pageSize - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(memory) + size + pageSize - 1) & ~(pageSize - 1);
    madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

} // namespace

// Returns the length up to and including the first LF, or to end when there is none; 0 for empty
// input. State and output are not touched.
uint32_t scanLinePlain(const char *start, const char *end, uint32_t &, uint32_t *)
{
    if (start >= end)
        return 0;
    const void *lf = std::memchr(start, '\n', size_t(end - start));
    return uint32_t((lf ? static_cast<const char *>(lf) + 1 : end) - start);
}

// The list ends with -1, and the copy keeps that terminator; the caller owns the new[] array.
int *copyColumnMarkers(const int *markers)
{
    if (!markers)
        return nullptr;
    size_t n = 0;
    while (markers[n] != -1)
        ++n;
    int *copy = new int[n + 1];
    std::copy(markers, markers + n + 1, copy);
    return copy;
}

EditorText::EditorText()
{
    copyClassDefaults();
}

EditorText::~EditorText()
{
    std::free(editLine);
    freeAllUndo();
    delete[] rectCopy;
    delete[] ColMarkersArray;
    doneBuffer();
}

void EditorText::copyClassDefaults()
{
    const EditorOptionDefaults &d = classDefaults;
    AutoIndent = d.AutoIndent;
    IntelIndent = d.IntelIndent;
    TabSize = d.TabSize;
    UseTabs = d.UseTabs;
    PersistentBlocks = d.PersistentBlocks;
    ShowMatchPair = d.ShowMatchPair;
    ShowMatchPairFly = d.ShowMatchPairFly;
    DontWaitForPair = d.DontWaitForPair;
    TransparentSel = d.TransparentSel;
    OptimalFill = d.OptimalFill;
    WrapLine = d.WrapLine;
    WrapCol = d.WrapCol;
    DontPurgeSpaces = d.DontPurgeSpaces;
    SeeTabs = d.SeeTabs;
    NoInsideTabs = d.NoInsideTabs;
    TabIndents = d.TabIndents;
    BackspaceUnindents = d.BackspaceUnindents;
    UseIndentSize = d.UseIndentSize;
    IndentSize = d.IndentSize;
    ColumnMarkers = d.ColumnMarkers;
    CrossCursorInCol = d.CrossCursorInCol;
    CrossCursorInRow = d.CrossCursorInRow;
    // The old array is released before the copy replaces it, so this can run again on a live
    // object.
    delete[] ColMarkersArray;
    ColMarkersArray = copyColumnMarkers(d.ColMarkersArray);
}

void EditorText::initBuffer()
{
    // bufSize must already hold the wanted size; curLineStart starts at the buffer's first byte.
    buffer = static_cast<char *>(std::malloc(bufSize));
    curLineStart = buffer;
}

void EditorText::doneBuffer()
{
    std::free(buffer);
    buffer = nullptr;
    curLineStart = nullptr;
}

bool EditorText::setBufSize(uint32_t needed)
{
    // Always at least one byte past needed: needed = 2 × bufGranularity becomes 3 ×
    // bufGranularity, leaving room for the 0 that adoptCrLfText writes at buffer[bufLen].
    uint64_t rounded = (uint64_t(needed) / bufGranularity + 1) * bufGranularity;
    if (rounded > UINT32_MAX) {
        editorDialog(edOutOfMemory, (unsigned long)needed);
        return false;
    }
    if (rounded == bufSize && buffer)
        return true;
    // The cursor line's start is kept as an offset because realloc may move the block.
    size_t cursorOffset = curLineStart && buffer ? size_t(curLineStart - buffer) : 0;
    char *grown = static_cast<char *>(std::realloc(buffer, size_t(rounded)));
    if (!grown) {
        editorDialog(edOutOfMemory, (unsigned long)needed);
        return false;
    }
    buffer = grown;
    bufSize = uint32_t(rounded);
    curLineStart = buffer + std::min<size_t>(cursorOffset, bufSize);
    preferLargePages(buffer, bufSize);
    return true;
}

// Makes every line end CR LF: the buffer is grown once and the text spread out in place.
bool EditorText::normaliseLineEnds(uint32_t &length, bool &sawNul, uint64_t &lineEnds)
{
    LineEndCounts counts = countLineEnds(buffer, length);
    sawNul = counts.nul;
    lineEnds = counts.lineEnds;
    if (counts.insertions() == 0)
        return true;
    // Computed in 64 bits so adding the insertions cannot wrap.
    uint64_t newLength = uint64_t(length) + counts.insertions();
    if (newLength > maxTextLength || !setBufSize(uint32_t(newLength))) {
        // setBufSize shows its own failures, so the dialog is shown here only for going over the
        // text limit.
        if (newLength > maxTextLength)
            editorDialog(edOutOfMemory, (unsigned long)newLength);
        return false;
    }
    // The buffer now has room for newLength bytes, so the text can be spread out without a second
    // block.
    spreadToCrLf(buffer, length, counts.insertions());
    length = uint32_t(newLength);
    return true;
}

bool EditorText::LineMeasure::endLineAt(LineTable &table, uint32_t end)
{
    // The measured length includes the line end; lengths are stored in 16 bits, hence the
    // maxLineLength check.
    uint32_t consumed = end - lineStart;
    if (consumed > maxLineLength) {
        tooLong = true;
        return false;
    }
    table.setLineLength(line++, uint16_t(consumed));
    longest = std::max(longest, consumed);
    lineStart = end;
    return true;
}

bool EditorText::LineMeasure::measure(LineTable &table, const char *text, uint32_t from, uint32_t to)
{
    if (!tooLong)
        forEachLf(text + from, to - from, [&](size_t lf) { return endLineAt(table, from + uint32_t(lf) + 1); });
    return !tooLong;
}

bool EditorText::LineMeasure::finish(LineTable &table, uint32_t length)
{
    // Text after the last LF becomes a final line without an end.
    if (!tooLong && lineStart < length)
        endLineAt(table, length);
    // Give back what doubling reserved beyond the next whole step.
    uint32_t fitted = (line / LineTable::growthStep + 1) * LineTable::growthStep;
    if (table.capacity > fitted + fitted / 8)
        table.resizeTable(fitted);
    return !tooLong;
}

// Only the line lengths are measured here; the scanner states are filled in when a line
// is first drawn or edited (ensureLineStates), so a large file opens without scanning
// what is never shown.
bool EditorText::scanLines(uint32_t length, uint64_t lineEnds, uint32_t &longest)
{
    // One more line after the last line end; the table is not grown step by step.
    if (lineTable.capacity < lineEnds + 1 && lineEnds < UINT32_MAX)
        lineTable.resizeTable(uint32_t(lineEnds + 1));
    EditorNotices &notices = editorNotices();
    const bool showProgress = length > progressThreshold;
    // Chunks of about a 110th of the text; the +1 below keeps the loop advancing when the step is
    // 0.
    const uint32_t progressStep = length / 110;
    if (showProgress)
        notices.openProgress("Parsing file", length);
    LineMeasure lines;
    for (uint32_t from = 0; from < length && !lines.tooLong;) {
        uint32_t to = showProgress ? std::min(length, from + progressStep + 1) : length;
        lines.measure(lineTable, buffer, from, to);
        from = to;
        if (showProgress)
            notices.updateProgress(from);
    }
    bool measured = lines.finish(lineTable, length);
    if (showProgress)
        notices.closeProgress();
    if (!measured) {
        editorDialog(edLineTooLong);
        return false;
    }
    longest = lines.longest;
    return true;
}

void EditorText::ensureLineStates(uint32_t through) const
{
    auto &self = const_cast<EditorText &>(*this);
    LineTable &table = self.lineTable;
    uint32_t line = table.statesKnown;
    // States are known for lines below statesKnown; nothing is done when `through` is among them
    // or every line is known.
    if (through < line || line >= lineTable.count)
        return;
    through = std::min(through, table.count - 1);
    self.selectSyntaxDefinition(int(genericSyntax));
    const char *text = buffer + lineStartOffset(line);
    const char *end = buffer + bufLen;
    uint32_t state = line > 0 ? table.states[line - 1] : 0;
    // The table holds every line already: its slots are written directly.
    uint32_t *states = table.states;
    const uint16_t *lengths = table.lengths;
    const LineScanner scan = scanLine;
    for (; line <= through; ++line) {
        scan(text, end, state, nullptr);
        states[line] = state;
        // Line lengths include their line ends, so adding them steps to each next line's start.
        text += lengths[line];
    }
    table.statesKnown = through + 1;
}

uint32_t EditorText::lineState(uint32_t line) const
{
    ensureLineStates(line);
    return lineTable.states[line];
}

void EditorText::makeEmptyText()
{
    forgetCursorByteHint();
    bufLen = 0;
    // A 0 ends the empty text for any reader.
    if (buffer && bufSize > 0)
        buffer[0] = 0;
    lineTable.clear();
    // An empty text still has one line, of length 0.
    lineTable.setLine(0, 0, 0);
    resetAfterNewText(0);
}

void EditorText::setBufferLength(uint32_t length)
{
    forgetCursorByteHint();
    bool sawNul = false;
    uint64_t lineEnds = 0;
    // Without a buffer nothing is normalised, and adoptCrLfText then makes an empty text.
    bool normalised = !buffer || normaliseLineEnds(length, sawNul, lineEnds);
    // When line ends cannot be converted, the text loads as empty and is marked invalid.
    adoptCrLfText(normalised ? length : 0, sawNul, lineEnds);
    if (!normalised)
        isValid = false;
}

void EditorText::adoptCrLfText(uint32_t length, bool sawNul, uint64_t lineEnds, const uint32_t *measuredLongest)
{
    forgetCursorByteHint();
    bufLen = length;
    blockStart = blockEnd = 0;
    drawStart = 0;
    selAnchor = 0;
    modified = false;
    changeCount = 0;
    statusShown = lineMarkShown = pairShown = false;
    if (!buffer) {
        makeEmptyText();
        return;
    }
    // setBufSize always leaves bufSize above bufLen, so this byte is inside the block.
    buffer[bufLen] = 0; // no reader runs past the text
    if (sawNul)
        editorNotices().messageBox(EditorNotices::warning,
                                   "This file contains ASCII 0 values, all the characters in this line "
                                   "after it become invisible. Be careful.");

    uint32_t longest = 0;
    // A measured longest line is used only for non-empty text; the line table is then kept as
    // already filled.
    bool measured = measuredLongest && length > 0;
    if (measured)
        longest = *measuredLongest;
    else
        lineTable.clear();
    if (length == 0) {
        lineTable.setLine(0, 0, 0);
    } else if (!measured && !scanLines(length, lineEnds, longest)) {
        isValid = false;
        makeEmptyText();
        return;
    }
    resetAfterNewText(longest);
}

void EditorText::resetAfterNewText(uint32_t longest)
{
    drawLine = 0;
    // An empty text counts as no lines for the view limits, though its table holds one empty line.
    uint32_t lines = bufLen ? lineTable.count : 0;
    lastLine = lines ? lines - 1 : 0;
    limit.y = int(lines);
    delta = TPoint{};
    lineInEdit = 0;
    curLineStart = buffer;
    inEdit = false;
    cursorX = cursorY = 0;
    lastPos = TPoint{};

    // The edit line is at least 80 columns wide.
    uint32_t width = std::max<uint32_t>(longest, 80);
    // The edit line is replaced only when too short. Four spare bytes are allocated, and the
    // recorded size is capped at 16 bits.
    if (editLine && editLineSize < longest) {
        std::free(editLine);
        editLine = nullptr;
    }
    limit.x = int(width);
    if (!editLine) {
        editLine = static_cast<char *>(std::malloc(size_t(width) + 4));
        editLineSize = editLine ? uint16_t(std::min<uint32_t>(width, UINT16_MAX)) : 0;
    }
    editCursor = editLine;
    editCursorX = -1;

    editBlockStart = editBlockEnd = 0;
    editSelStart = editSelEnd = 0;
    selHidden = false;
    pmacroAutoActions = true;
    std::fill(std::begin(bookmarks), std::end(bookmarks), 0u);
    freeAllUndo();
    rectX1 = rectY1 = rectX2 = rectY2 = 0;
    rectHidden = true;
    delete[] rectCopy;
    rectCopy = nullptr;
    update(updateWholeView);
}

// ---- conversions -----------------------------------------------------------------

uint32_t EditorText::lineLength(uint32_t line, const char *lineStart) const
{
    if (line >= lineTable.count)
        return 0;
    uint32_t length = lineTable.lengths[line];
    // The LF is dropped, then a CR before it; a CR alone stays part of the line.
    if (length && lineStart[length - 1] == '\n') {
        --length;
        if (length && lineStart[length - 1] == '\r')
            --length;
    }
    return length;
}

uint32_t EditorText::lineStartOffset(uint32_t line) const
{
    // A line past the last one is clamped to the count, giving the offset of the text's end.
    line = std::min(line, lineTable.count);
    uint32_t cursorLine = uint32_t(cursorY);
    uint32_t cursorOffset = uint32_t(curLineStart - buffer);
    uint32_t fromCursor = line > cursorLine ? line - cursorLine : cursorLine - line;
    if (line < fromCursor) {
        uint32_t offset = 0;
        for (uint32_t i = 0; i < line; ++i)
            offset += lineTable.lengths[i];
        return offset;
    }
    uint32_t offset = cursorOffset;
    if (line >= cursorLine)
        for (uint32_t i = cursorLine; i < line; ++i)
            offset += lineTable.lengths[i];
    else
        for (uint32_t i = line; i < cursorLine; ++i)
            offset -= lineTable.lengths[i];
    return offset;
}

uint32_t EditorText::lineOfOffset(uint32_t offset, uint32_t *column) const
{
    const uint32_t count = lineTable.count;
    uint32_t line, start;
    uint32_t cursorOffset = uint32_t(curLineStart - buffer);
    uint32_t cursorLine = std::min<uint32_t>(uint32_t(cursorY), count ? count - 1 : 0);
    if (offset >= cursorOffset) {
        line = cursorLine;
        start = cursorOffset;
    } else if (offset < cursorOffset / 2) {
        line = 0;
        start = 0;
    } else {
        line = cursorLine;
        start = cursorOffset;
        while (line > 0 && start > offset)
            start -= lineTable.lengths[--line];
    }
    // Offsets past the end stay on the last line, with the column past its length.
    while (line + 1 < count && offset >= start + lineTable.lengths[line])
        start += lineTable.lengths[line++];
    if (column)
        *column = offset - start;
    return line;
}

uint32_t EditorText::columnsOf(const char *start, const char *end, uint32_t from) const
{
    // Runs without a tab are one column a byte, found a run at a time.
    uint32_t column = from;
    for (const char *p = start; p < end;) {
        const auto *tab = static_cast<const char *>(std::memchr(p, '\t', size_t(end - p)));
        const char *runEnd = tab ? tab : end;
        column += uint32_t(runEnd - p);
        if (!tab)
            break;
        // A tab moves to the next multiple of TabSize: column 5 goes to 8, and column 8 to 12.
        column = (column / TabSize + 1) * TabSize;
        p = tab + 1;
    }
    return column;
}

uint32_t EditorText::fillCount(uint32_t from, uint32_t to, uint32_t tabSize, bool useTabs)
{
    if (to <= from)
        return 0;
    // Each tab stop crossed costs one character (a tab, or a single space when one column short),
    // plus the spaces after the last stop. From 3 to 10 with tab size 4, that is 10/4 - 3/4 = 2,
    // plus 10 % 4 = 2, so 4, as writeFill writes.
    if (useTabs && to / tabSize != from / tabSize)
        return (to / tabSize - from / tabSize) + to % tabSize;
    return to - from;
}

char *EditorText::writeFill(char *dest, uint32_t from, uint32_t to, uint32_t tabSize, bool useTabs)
{
    while (from < to) {
        uint32_t nextStop = (from / tabSize + 1) * tabSize;
        // A gap of one column to the next stop is written as a space, not a tab.
        if (useTabs && nextStop <= to && nextStop - from >= 2) {
            *dest++ = '\t';
            from = nextStop;
            continue;
        }
        // Without tabs, the whole gap is spaces.
        uint32_t until = useTabs ? std::min(nextStop, to) : to;
        while (from < until) {
            *dest++ = ' ';
            ++from;
        }
    }
    return dest;
}
