// Making a set of planned replacements in one go: the text after the first of them
// moves once, and the line table, marks, selection and cursor follow each of them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/text/line_end_conversion.h"
#include "mainsrc/text/text_edits.h"
#include "mainsrc/view/editor_text_changes.h"
#include "mainsrc/view/editor_view.h"

namespace {

uint32_t countLineFeeds(const char *text, uint32_t length)
{
    uint32_t count = 0;
    forEachLf(text, length, [&](size_t) {
        ++count;
        return true;
    });
    return count;
}

// The edits [first, last) of a plan seen in the text as it is now, with the edits
// before `first` made already.
class EditsInText {
public:
    EditsInText(const TextEdits &plan, size_t first, const char *text)
        : plan(plan), first(first), shift(plan.growthOfFirst(first))
    {
        // The lines each edit adds, and the lines added before it.
        linesBefore.reserve(count() + 1);
        int64_t lines = 0;
        for (size_t i = 0; i < count(); ++i) {
            linesBefore.push_back(lines);
            const TextEdits::Edit &edit = plan.edits[first + i];
            removedLines.push_back(countLineFeeds(text + start(i), end(i) - start(i)));
            lines += int64_t(countLineFeeds(edit.text(plan), edit.textLength)) - removedLines.back();
        }
        linesBefore.push_back(lines);
    }
    size_t count() const { return plan.edits.size() - first; }
    uint32_t start(size_t i) const { return uint32_t(plan.edits[first + i].start + shift); }
    uint32_t end(size_t i) const { return uint32_t(plan.edits[first + i].end + shift); }
    int64_t growthBefore(size_t i) const { return plan.growthOfFirst(first + i) - shift; }
    const TextEdits::Edit &edit(size_t i) const { return plan.edits[first + i]; }

    // Where a place of the text goes. A place inside a replaced stretch goes to the
    // start of its replacement; text inserted right at a place goes behind it unless
    // `insertedBefore`.
    uint32_t newOffset(uint32_t offset, bool insertedBefore) const
    {
        const size_t passed = countWhere([&](size_t i) {
            return end(i) < offset || (end(i) == offset && (start(i) < end(i) || insertedBefore));
        });
        if (passed < count() && start(passed) < offset)
            return uint32_t(start(passed) + growthBefore(passed));
        return uint32_t(offset + growthBefore(passed));
    }
    // The number of a line that starts at lineStart, or -1 when the edits took its
    // start away (a stretch that ran over it, or took its line end from its first column).
    int64_t newLine(uint32_t line, uint32_t lineStart) const
    {
        const size_t passed = countWhere([&](size_t i) { return end(i) <= lineStart; });
        if (passed < count() && start(passed) <= lineStart &&
            (start(passed) < lineStart || removedLines[passed] > 0))
            return -1;
        return int64_t(line) + linesBefore[passed];
    }
    int64_t addedLines() const { return linesBefore.back(); }

private:
    // The number of edits, from the first, for which `before` holds.
    template <class Before> size_t countWhere(Before before) const
    {
        size_t low = 0, high = count();
        while (low < high) {
            const size_t middle = (low + high) / 2;
            if (before(middle))
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    const TextEdits &plan;
    size_t first;
    int64_t shift;
    std::vector<int64_t> linesBefore;
    std::vector<uint32_t> removedLines;
};

} // namespace

bool TCEditor::applyEdits(const TextEdits &plan, size_t first)
{
    if (readOnly || !buffer || first >= plan.edits.size())
        return false;
    commitEditLine();
    const EditsInText edits(plan, first, buffer);
    const size_t last = edits.count() - 1;
    const uint32_t from = edits.start(0), to = edits.end(last);
    const uint32_t newLength = uint32_t(bufLen + edits.growthBefore(edits.count()));

    // The stretch [from, to) as it becomes.
    std::string made;
    made.reserve(size_t(to - from + edits.growthBefore(edits.count())));
    for (size_t i = 0, copied = from; i <= last; ++i) {
        made.append(buffer + copied, edits.start(i) - copied);
        made.append(edits.edit(i).text(plan), edits.edit(i).textLength);
        copied = edits.end(i);
    }
    if (newLength + 1 > bufSize && !setBufSize(newLength))
        return false;
    if (undoEnabled)
        recordSplice(undoRewrite, from, buffer + from, to - from, made.data(), uint32_t(made.size()));

    // What the old text tells before it changes: the lines it covers and the marks.
    uint32_t firstColumn = 0;
    const uint32_t firstLine = lineOfOffset(from, &firstColumn);
    const uint32_t lastOldLine = lineOfOffset(to);
    const uint32_t regionStart = from - firstColumn;
    const uint32_t regionEnd = lineStartOffset(lastOldLine) + lineTable.lengths[lastOldLine];
    const bool endsWithoutLineEnd =
        lastOldLine + 1 == lineTable.count && (regionEnd == regionStart || buffer[regionEnd - 1] != '\n');
    shiftMarkedLines(*this, [&](uint32_t line) -> int64_t {
        return line < firstLine ? int64_t(line) : edits.newLine(line, lineStartOffset(line));
    });
    for (uint32_t &mark : bookmarks)
        mark = edits.newOffset(mark, false);
    // The ends of an empty selection follow the text too, as other edits move them, and
    // alike, so that it stays empty; a selection takes in what is inserted at its end.
    const bool takesInsertionAtEnd = !selectionEmpty();
    blockStart = edits.newOffset(blockStart, false);
    blockEnd = edits.newOffset(blockEnd, takesInsertionAtEnd);
    const TextEdits::Edit &lastEdit = edits.edit(last);
    const uint32_t cursorAfter = uint32_t(edits.start(last) + edits.growthBefore(last) + lastEdit.textLength);

    std::memmove(buffer + from + made.size(), buffer + to, bufLen - to);
    std::memcpy(buffer + from, made.data(), made.size());
    bufLen = newLength;
    buffer[bufLen] = 0;

    // The lines of the changed region, measured again.
    const uint32_t newRegionEnd = uint32_t(regionEnd + edits.growthBefore(edits.count()));
    std::vector<uint16_t> lengths;
    uint32_t lineStart = regionStart;
    forEachLf(buffer + regionStart, newRegionEnd - regionStart, [&](size_t at) {
        const uint32_t end = regionStart + uint32_t(at) + 1;
        lengths.push_back(uint16_t(end - lineStart));
        lineStart = end;
        return true;
    });
    if (lineStart < newRegionEnd || endsWithoutLineEnd)
        lengths.push_back(uint16_t(newRegionEnd - lineStart));
    const uint32_t oldCount = lastOldLine - firstLine + 1, newCount = uint32_t(lengths.size());
    if (newCount < oldCount)
        lineTable.removeLines(firstLine + newCount, firstLine + oldCount - 1);
    if (newCount > oldCount)
        lineTable.insertLines(firstLine + oldCount, newCount - oldCount);
    uint32_t widest = 0;
    const char *start = buffer + regionStart;
    for (uint32_t i = 0; i < newCount; ++i) {
        lineTable.lengths[firstLine + i] = lengths[i];
        lineTable.states[firstLine + i] = 0;
        widest = std::max(widest, columnsOf(start, start + lengths[i]));
        start += lengths[i];
    }
    lastLine = lineTable.count - 1;
    limit.y = int32_t(lastLine + 1);
    if (uint32_t(limit.x) <= widest)
        limit.x = int32_t(widest + 1);
    rescanEditorLines(*this, firstLine, buffer + regionStart, firstLine + newCount - 1);

    forgetMatchPairCheck();
    if (regionStart < drawStart) {
        drawStart = 0;
        drawLine = 0;
    }
    cursorY = int32_t(firstLine);
    curLineStart = buffer + regionStart;
    cursorX = 0;
    moveToOffset(cursorAfter);
    modified = true;
    ++changeCount;
    update(updateWholeView);
    return true;
}
