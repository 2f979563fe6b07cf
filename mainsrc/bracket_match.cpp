// Pairing of ( ), [ ] and { }: the on-the-fly highlight of the partner of the
// bracket under the cursor, the bracket searches and commands, and typed characters.
// With highlighting on, a bracket pairs only with brackets of its own context (code,
// string, character constant or comment).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mainsrc/char_classes.h"
#include "mainsrc/editor_commands.h"
#include "mainsrc/editor_view.h"
#include "tvision/translation.h"

namespace {

// Opening and closing brackets sit side by side, each opener at an even index, so flipping the
// lowest index bit gives the partner.
const char brackets[] = "{}()[]";

bool isBracket(char c) { return isPairBracket(c); }

// The last place the on-the-fly check looked at.
struct CheckedPosition {
    // The reset value: a null editor never equals this, so the next updateMatchPairHighlight call
    // always checks again.
    const TCEditor *editor = nullptr;
    int32_t x = -1, y = -1;
} lastChecked;

// Callers pass only a character from brackets. Example: ')' is at index 3, and 3 ^ 1 = 2 gives
// '('.
char partnerOf(char c)
{
    const char *at = std::strchr(brackets, c);
    size_t i = size_t(at - brackets);
    return brackets[i ^ 1];
}

bool isOpening(char c) { return c == '(' || c == '[' || c == '{'; }

} // namespace

// Clears the remembered position, so the next updateMatchPairHighlight checks the cursor again
// even if it has not moved.
void TCEditor::forgetMatchPairCheck() { lastChecked = CheckedPosition(); }

uint32_t TCEditor::contextAt(const char *p, uint32_t line, const char *lineStart) const
{
    if (highlightKind == 0)
        return 0;
    uint32_t state = line > 0 ? lineState(line - 1) : 0;
    uint32_t summary = 0;
    scanLine(lineStart, p, state, &summary);
    return summary;
}

// lineOfOffset gives the byte column, so offset minus column is the start of the offset's line.
uint32_t TCEditor::pairContext(uint32_t offset) const
{
    uint32_t column;
    uint32_t line = lineOfOffset(offset, &column);
    return contextAt(buffer + offset, line, buffer + offset - column);
}

// Depth starts at 1 for the bracket being matched. Each nest byte raises it, each target byte
// lowers it, and only brackets in the given context count. Example: forward from just after the
// first '(' of "(a(b)c)", the second '(' gives 2, the first ')' gives 1 and the last ')' gives 0,
// so that byte's offset is returned. A forward scan starts at from, a backward scan at from - 1.
// It returns -1 at the buffer's edge and then leaves column and line unchanged.
int64_t TCEditor::searchPartner(char nest, char target, const char *from, bool forward, uint32_t context,
                                int32_t &column, int32_t &line)
{
    uint32_t lineColumn;
    uint32_t n = lineOfOffset(uint32_t(from - buffer), &lineColumn);
    const char *lineStart = from - lineColumn;
    int depth = 1;
    const int64_t step = forward ? 1 : -1;
    for (int64_t i = (from - buffer) + (forward ? 0 : -1); forward ? i < int64_t(bufLen) : i >= 0; i += step) {
        const char *p = buffer + i;
        const char c = *p;
        // Line tracking: forward, the next line starts after the newline; backward, lineStart
        // steps back by the previous line's recorded length.
        if (c == '\n') {
            if (forward) {
                ++n;
                lineStart = p + 1;
            } else {
                lineStart -= lineTable.lengths[--n];
            }
        } else if ((c == nest || c == target) && contextAt(p, n, lineStart) == context) {
            if (c == nest) {
                ++depth;
            } else if (--depth == 0) {
                column = int32_t(columnsOf(lineStart, p));
                line = int32_t(n);
                return p - buffer;
            }
        }
    }
    return -1;
}

// The context is taken from the byte before start, which is the opening bracket when callers pass
// its position + 1. At the buffer's start it is 0.
int64_t TCEditor::findCloseForward(char open, char close, int32_t &column, int32_t &line, const char *start)
{
    if (!start)
        start = cursorPointer();
    uint32_t context = start > buffer ? pairContext(uint32_t(start - 1 - buffer)) : 0;
    return searchPartner(open, close, start, true, context, column, line);
}

// The context comes from the byte at start, which is the closing bracket itself. The scan then
// begins one byte earlier.
int64_t TCEditor::findOpenBackward(char open, char close, int32_t &column, int32_t &line, const char *start)
{
    if (!start)
        start = cursorPointer();
    return searchPartner(close, open, start, false, pairContext(uint32_t(start - buffer)), column, line);
}

// Finds the close that encloses the cursor. The byte under the cursor is skipped, so a closer
// there is not taken as its own match. The scan starts at p instead when pointerAtColumn reports
// an overshoot or p is at the buffer's end.
int64_t TCEditor::findEnclosingClose(char open, char close)
{
    const char *p = cursorPointer();
    int32_t overshoot;
    pointerAtColumn(overshoot);
    uint32_t context = pairContext(uint32_t(p - buffer));
    const char *from = overshoot > 0 || p >= buffer + bufLen ? p : p + 1;
    int32_t column, line;
    return searchPartner(open, close, from, true, context, column, line);
}

// The backward scan starts before p, so a bracket under the cursor is not counted.
int64_t TCEditor::findEnclosingOpen(char open, char close)
{
    const char *p = cursorPointer();
    int32_t column, line;
    return searchPartner(close, open, p, false, pairContext(uint32_t(p - buffer)), column, line);
}

// Returns false when this position was already checked or the cursor overshoots its line, and true
// otherwise. The position is recorded before any early return, so a repeated call at the same spot
// does nothing. In an open edit line, a bracket under the cursor first has the line committed so
// the search sees the buffer's text. The line is reopened only with DontWaitForPair.
bool TCEditor::updateMatchPairHighlight()
{
    if (lastChecked.editor == this && lastChecked.x == cursorX && lastChecked.y == cursorY)
        return false;
    lastChecked = CheckedPosition{this, cursorX, cursorY};
    bool wroteBack = false;
    if (inEdit) {
        if (!isBracket(*editCursor))
            return true;
        commitEditLine();
        wroteBack = true;
    }
    int32_t overshoot;
    const char *p = pointerAtColumn(overshoot);
    if (overshoot != 0)
        return false;
    if (p < buffer + bufLen && isBracket(*p)) {
        int32_t column, line;
        int64_t partner = isOpening(*p) ? findCloseForward(*p, partnerOf(*p), column, line, p + 1)
                                        : findOpenBackward(partnerOf(*p), *p, column, line, p);
        if (partner >= 0) {
            pairCursor = TPoint{cursorX, cursorY};
            pairMatch = TPoint{column, line};
            // The pair is recorded either way, but a redraw is asked for only when the match lies
            // inside the visible window given by delta and size.
            if (column >= delta.x && column < delta.x + size.x && line >= delta.y && line < delta.y + size.y)
                update(statusShown ? 0x28 : 0x20);
        }
    }
    if (wroteBack && DontWaitForPair)
        startEditLine();
    return true;
}

// Each search command looks for the innermost enclosing opener or closer of its kind.
// cmcSearchComplement jumps to the partner of the bracket under the cursor. When nothing is found,
// it returns before any undo entry is made.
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
    // The motion is recorded for undo before the cursor moves.
    addUndo(undoMotion);
    moveToOffset(uint32_t(target));
    // Without persistent blocks, a shown selection is dropped when the cursor jumps.
    if (!PersistentBlocks && blockStart != blockEnd && !selHidden) {
        blockStart = blockEnd = 0;
        update(4);
    } else {
        update(1);
    }
}

void TCEditor::reportBracketPartner(char typed)
{
    commitEditLine();
    int32_t overshoot;
    const char *typedAt = pointerAtColumn(overshoot) - 1;
    int32_t column, line;
    int64_t partner = isOpening(typed) ? findCloseForward(typed, partnerOf(typed), column, line, typedAt + 1)
                                       : findOpenBackward(partnerOf(typed), typed, column, line, typedAt);
    if (partner < 0) {
        setStatusMessage(TTranslation::translate("No match found"));
    } else if (column >= delta.x && column < delta.x + size.x && line >= delta.y && line < delta.y + size.y) {
        pairCursor = TPoint{cursorX - 1, cursorY};
        pairMatch = TPoint{column, line};
        update(0x20);
    } else {
        char text[80];
        std::snprintf(text, sizeof text, TTranslation::translate("Match found at line %d column %d."), line + 1,
                      column + 1);
        setStatusMessage(text);
    }
}
