// Pairing of ( ), [ ] and { }: the on-the-fly highlight of the partner of the
// bracket under the cursor, the bracket searches and commands, and typed characters.
// With highlighting on, a bracket pairs only with brackets of its own context (code,
// string, character constant or comment).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/syntax/line_scanners.h"
#include "tvision/translation.h"

namespace {

// Each pair sits side by side, so index ^ 1 gives the partner. '(' at index 2 gives ')' at index
// 3.
const char brackets[] = "{}()[]";

bool isBracket(char c) { return isPairBracket(c); }

// The last place the on-the-fly check looked at.
struct CheckedPosition {
    // One record is shared by all editors. The editor pointer keeps the same x, y in another
    // editor from counting as already checked.
    const TCEditor *editor = nullptr;
    int32_t x = -1, y = -1;
} lastChecked;

// This is called only with one of the six brackets from `brackets`.
char partnerOf(char c)
{
    const char *at = std::strchr(brackets, c);
    size_t i = size_t(at - brackets);
    return brackets[i ^ 1];
}

bool isOpening(char c) { return c == '(' || c == '[' || c == '{'; }

} // namespace

// Resetting makes the next updateMatchPairHighlight search again even if the cursor has not moved.
void TCEditor::forgetMatchPairCheck() { lastChecked = CheckedPosition(); }

void TCEditor::contextsOf(const std::vector<const char *> &places, uint32_t line, const char *lineStart,
                          std::vector<uint32_t> &contexts) const
{
    // With highlighting off, every place gets context 0, so any bracket pairs with any other.
    // Otherwise the scan starts from the state left at the end of the previous line.
    contexts.assign(places.size(), 0);
    if (highlightKind == 0 || places.empty())
        return;
    uint32_t state = line > 0 ? lineState(line - 1) : 0;
    LineProbes probes(places.data(), places.size(), contexts.data());
    probeLine(scanLine, lineStart, buffer + bufLen, state, probes);
}

uint32_t TCEditor::pairContext(uint32_t offset) const
{
    uint32_t column;
    uint32_t line = lineOfOffset(offset, &column);
    std::vector<uint32_t> context;
    contextsOf({buffer + offset}, line, buffer + offset - column, context);
    return context[0];
}

int64_t TCEditor::searchPartner(char nest, char target, const char *from, bool forward, uint32_t context,
                                int32_t &column, int32_t &line)
{
    if (bufLen == 0 || lineTable.count == 0)
        return -1;
    uint32_t lineColumn;
    uint32_t n = lineOfOffset(uint32_t(from - buffer), &lineColumn);
    const char *lineStart = from - lineColumn;
    const char *const textEnd = buffer + bufLen;
    std::vector<const char *> candidates;
    std::vector<uint32_t> contexts;
    // depth starts at 1 for the bracket the search began from. Each nest bracket in the same
    // context adds one and each target takes one away, and zero means the partner. Example:
    // searching forward after the first '(' of "(a(b)c)" gives 2, then 1, then 0 at the last ')'.
    int depth = 1;
    for (;;) {
        const char *lineEnd = std::min(lineStart + lineTable.lengths[n], textEnd);
        // Forward, the brackets of a line are taken in growing batches, so that a
        // partner close by costs no pass over the whole line; each pass only reads
        // the line up to its last bracket. Backward, one pass finds them all.
        const char *p = forward ? std::max(from, lineStart) : lineStart;
        const char *const last = forward ? lineEnd : std::min(from, lineEnd);
        // Forward batches hold 16 brackets, then 32, 64 and so on.
        size_t batch = forward ? 16 : SIZE_MAX;
        while (p < last) {
            candidates.clear();
            for (; p < last && candidates.size() < batch; ++p)
                if (*p == nest || *p == target)
                    candidates.push_back(p);
            if (forward)
                batch *= 2;
            contextsOf(candidates, n, lineStart, contexts);
            for (size_t k = 0; k < candidates.size(); ++k) {
                // Backward, the candidates of a line are taken from the last one, so the nearest
                // comes first.
                const size_t i = forward ? k : candidates.size() - 1 - k;
                if (contexts[i] != context)
                    continue;
                const char *bracket = candidates[i];
                if (*bracket == nest) {
                    ++depth;
                } else if (--depth == 0) {
                    column = int32_t(columnsOf(lineStart, bracket));
                    line = int32_t(n);
                    return bracket - buffer;
                }
            }
        }
        if (forward) {
            // Reaching the end of the text or the last line means there is no partner.
            if (lineEnd >= textEnd || n + 1 >= lineTable.count)
                return -1;
            lineStart = lineEnd;
            ++n;
        } else {
            if (n == 0)
                return -1;
            // The previous line's start is found by subtracting that line's length from the
            // current start.
            lineStart -= lineTable.lengths[--n];
        }
    }
}

int64_t TCEditor::findCloseForward(char open, char close, int32_t &column, int32_t &line, const char *start)
{
    if (!start)
        start = cursorPointer();
    // The context comes from the byte before start, which is the opening bracket itself when the
    // caller passes p + 1.
    uint32_t context = start > buffer ? pairContext(uint32_t(start - 1 - buffer)) : 0;
    return searchPartner(open, close, start, true, context, column, line);
}

int64_t TCEditor::findOpenBackward(char open, char close, int32_t &column, int32_t &line, const char *start)
{
    if (!start)
        start = cursorPointer();
    // Backward, the byte at start is excluded from the scan (last is min(from, lineEnd)), so its
    // context is the searched bracket's own.
    return searchPartner(close, open, start, false, pairContext(uint32_t(start - buffer)), column, line);
}

int64_t TCEditor::findEnclosingClose(char open, char close)
{
    const char *p = cursorPointer();
    int32_t overshoot;
    pointerAtColumn(overshoot);
    uint32_t context = pairContext(uint32_t(p - buffer));
    // Past the line end or at the end of the text the search starts at p. Otherwise the character
    // under the cursor is skipped, so a bracket there does not change the depth.
    const char *from = overshoot > 0 || p >= buffer + bufLen ? p : p + 1;
    int32_t column, line;
    return searchPartner(open, close, from, true, context, column, line);
}

int64_t TCEditor::findEnclosingOpen(char open, char close)
{
    const char *p = cursorPointer();
    int32_t column, line;
    return searchPartner(close, open, p, false, pairContext(uint32_t(p - buffer)), column, line);
}

bool TCEditor::updateMatchPairHighlight()
{
    // false means the cursor is where it was at the last check, so there is nothing new to show.
    if (lastChecked.editor == this && lastChecked.x == cursorX && lastChecked.y == cursorY)
        return false;
    lastChecked = CheckedPosition{this, cursorX, cursorY};
    bool wroteBack = false;
    if (inEdit) {
        uint32_t column;
        // While a line is being edited, it is written back only when a bracket is under the
        // cursor. Otherwise the check ends without a search.
        if (!isBracket(*editPointerAtCursor(column)))
            return true;
        commitEditLine();
        wroteBack = true;
    }
    int32_t overshoot;
    const char *p = pointerAtColumn(overshoot);
    // With the cursor past the end of its line there is no character to pair.
    if (overshoot != 0)
        return false;
    if (p < buffer + bufLen && isBracket(*p)) {
        int32_t column, line;
        int64_t partner = isOpening(*p) ? findCloseForward(*p, partnerOf(*p), column, line, p + 1)
                                        : findOpenBackward(partnerOf(*p), *p, column, line, p);
        if (partner >= 0) {
            pairCursor = TPoint{cursorX, cursorY};
            pairMatch = TPoint{column, line};
            // A repaint is asked for only when the partner lies inside the visible area.
            if (column >= delta.x && column < delta.x + size.x && line >= delta.y && line < delta.y + size.y)
                update(statusShown ? 0x28 : 0x20);
        }
    }
    // Editing resumes only if it was interrupted here and DontWaitForPair is set.
    if (wroteBack && DontWaitForPair)
        startEditLine();
    return true;
}

void TCEditor::runBracketCommand(ushort command)
{
    int64_t target = -1;
    switch (command) {
    case cmcSearchStart: target = findEnclosingOpen('{', '}'); break;
    case cmcSearchEnd: target = findEnclosingClose('{', '}'); break;
    case cmcSearchOpPar: target = findEnclosingOpen('(', ')'); break;
    case cmcSearchClPar: target = findEnclosingClose('(', ')'); break;
    case cmcSearchOpCor: target = findEnclosingOpen('[', ']'); break;
    case cmcSearchClCor: target = findEnclosingClose('[', ']'); break;
    case cmcSearchComplement: {
        // Writing back the edit line makes the buffer hold what has been typed before it is
        // searched.
        commitEditLine();
        const char *p = cursorPointer();
        if (p < buffer + bufLen && isBracket(*p)) {
            int32_t column, line;
            target = isOpening(*p) ? findCloseForward(*p, partnerOf(*p), column, line, p + 1)
                                   : findOpenBackward(partnerOf(*p), *p, column, line, p);
        }
        break;
    }
    default: break;
    }
    if (target < 0)
        return;
    addUndo(undoMotion);
    moveToOffset(uint32_t(target));
    // Jumping drops a selection unless blocks persist, and then the whole view is redrawn.
    if (!PersistentBlocks && selectionExists()) {
        blockStart = blockEnd = 0;
        update(updateWholeView);
    } else {
        update(updateCursor);
    }
}

void TCEditor::reportBracketPartner(char typed)
{
    commitEditLine();
    int32_t overshoot;
    // The typed bracket is the character just before the cursor.
    const char *typedAt = pointerAtColumn(overshoot) - 1;
    int32_t column, line;
    int64_t partner = isOpening(typed) ? findCloseForward(typed, partnerOf(typed), column, line, typedAt + 1)
                                       : findOpenBackward(partnerOf(typed), typed, column, line, typedAt);
    if (partner < 0) {
        setStatusMessage(TTranslation::translate("No match found"));
    } else if (column >= delta.x && column < delta.x + size.x && line >= delta.y && line < delta.y + size.y) {
        // The pair highlight marks the typed bracket, one column left of the cursor.
        pairCursor = TPoint{cursorX - 1, cursorY};
        pairMatch = TPoint{column, line};
        update(updateShowPair);
    } else {
        // snprintf cuts the message to the 80-byte buffer when it is longer.
        char text[80];
        std::snprintf(text, sizeof text, TTranslation::translate("Match found at line %d column %d."), line + 1,
                      column + 1);
        setStatusMessage(text);
    }
}
