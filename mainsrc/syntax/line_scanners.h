#pragma once

#include <cstddef>
#include <cstdint>

// Line-state scanners: each computes the syntax state at the end of one line from
// the state at the end of the line before, so drawing a line never has to read
// back further than one line.
//
// A scanner takes the start of a line, the end of the text, the state (in: the
// previous line's, out: this line's) and an optional summary of what is open at
// the end, and returns the bytes consumed: up to and including the line's LF, or
// to the end of the text; 0 only at the end of the text.
using LineScanner = std::uint32_t (*)(const char *line, const char *end, std::uint32_t &state,
                                      std::uint32_t *summary);

std::uint32_t scanLineC(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary);
std::uint32_t scanLinePascal(const char *line, const char *end, std::uint32_t &state,
                             std::uint32_t *summary);
std::uint32_t scanLineClipper(const char *line, const char *end, std::uint32_t &state,
                              std::uint32_t *summary);
// Reads currentSyntaxDefinition.
std::uint32_t scanLineGeneric(const char *line, const char *end, std::uint32_t &state,
                              std::uint32_t *summary);

// State bits (meanings per scanner in the comments of line_scanners.cpp).
constexpr std::uint32_t lsEolComment = 0x1;
constexpr std::uint32_t lsWholeComment = 0x2;
constexpr std::uint32_t lsPreprocessor = 0x4;
constexpr std::uint32_t lsPreprocessorContinues = 0x8;
constexpr std::uint32_t lsComment1Opened = 0x10;
constexpr std::uint32_t lsComment1Closed = 0x20;
constexpr std::uint32_t lsInComment1 = 0x40;
constexpr std::uint32_t lsBeginsInComment1 = 0x80;

// Bits that change how the next line scans.
constexpr std::uint32_t lineStateCarryMask = 0xAA848;

// Summary bits.
constexpr std::uint32_t summaryString = 0x01;
constexpr std::uint32_t summaryChar = 0x02;
constexpr std::uint32_t summaryString3 = 0x04;
constexpr std::uint32_t summaryComment = 0x08;
constexpr std::uint32_t summaryPreprocessor = 0x10;

// The context of chosen places of one line: for each place, the summary the
// scanner reports when the line is cut just before it. One probing run answers
// them all in a single pass over the line, where cutting the line once per place
// would read its start again and again.
class LineProbes {
public:
    // places: ascending positions inside the line; summaries: one answer each.
    LineProbes(const char *const *places, std::size_t count, std::uint32_t *summaries)
        : places(places), count(count), summaries(summaries)
    {
    }

    // The scan stands at p with the summary `now` gives: places before p not
    // answered yet lie inside the step that led here, and get the summary the
    // scan had when that step began.
    template <class Summary> void at(const char *p, Summary now)
    {
        while (next < count && places[next] < p)
            summaries[next++] = pending;
        pending = now();
    }
    // The scan ended: the places left lie inside its last step.
    void finish()
    {
        while (next < count)
            summaries[next++] = pending;
    }
    bool done() const { return next == count; }
    // Answers each place left by running scan on the line cut there.
    void cutAtEachPlace(LineScanner scan, const char *line, std::uint32_t state)
    {
        for (; next < count; ++next) {
            std::uint32_t lineState = state;
            summaries[next] = 0;
            scan(line, places[next], lineState, &summaries[next]);
        }
    }

private:
    const char *const *places;
    std::size_t count;
    std::uint32_t *summaries;
    std::size_t next = 0;
    std::uint32_t pending = 0;
};

// Answers the probes of one line that starts at `line` after a line that ended
// in `state`. The four scanners above answer in one pass; any other scanner is
// run once per place on the line cut there.
void probeLine(LineScanner scan, const char *line, const char *end, std::uint32_t state, LineProbes &probes);

// Rescans over a line table. Table needs:
//   int lineCount() const;
//   std::uint32_t lineState(int line) const;
//   void setLine(int line, std::uint32_t length, std::uint32_t state);

// Scans the whole text from state 0, storing every line's length and state; an
// empty text stores one empty line.
template <class Table> void scanAllLines(LineScanner scan, const char *text, const char *end, Table &table)
{
    std::uint32_t state = 0;
    int line = 0;
    if (text == end) {
        table.setLine(0, 0, 0);
        return;
    }
    while (text < end) {
        std::uint32_t length = scan(text, end, state, nullptr);
        table.setLine(line++, length, state);
        text += length;
    }
}

// After the end state of the line before `line` changed from oldState to
// newState: when they differ in the carry mask, rescans from `line` (starting at
// position) until a line's new state equals its stored one or the text ends.
// True when it rescanned.
template <class Table>
bool propagateLineStates(LineScanner scan, std::uint32_t oldState, std::uint32_t newState,
                         const char *position, const char *end, int line, Table &table)
{
    if (((oldState ^ newState) & lineStateCarryMask) == 0)
        return false;
    std::uint32_t state = newState;
    while (position < end && line < table.lineCount()) {
        std::uint32_t stored = table.lineState(line);
        std::uint32_t length = scan(position, end, state, nullptr);
        table.setLine(line, length, state);
        if (state == stored)
            break;
        position += length;
        ++line;
    }
    return true;
}

// Rescans lines first to last (first starting at position), then the next line,
// and propagates from there.
template <class Table>
void rescanLines(LineScanner scan, int first, const char *position, int last, const char *end, Table &table)
{
    std::uint32_t state = first > 0 ? table.lineState(first - 1) : 0;
    for (int line = first; line <= last && position < end; ++line) {
        std::uint32_t length = scan(position, end, state, nullptr);
        table.setLine(line, length, state);
        position += length;
    }
    int next = last + 1;
    if (position >= end || next >= table.lineCount())
        return;
    std::uint32_t oldNext = table.lineState(next);
    std::uint32_t length = scan(position, end, state, nullptr);
    table.setLine(next, length, state);
    propagateLineStates(scan, oldNext, state, position + length, end, next + 1, table);
}
