#pragma once
#include <cstdint>

// Per-line lengths (bytes, line end included) and end-of-line scanner states of an
// editor text. Line starts are never stored: they are sums of the lengths. Lengths are
// always known; states only for the first statesKnown lines (the text scans the rest
// when they are first needed).
class LineTable {
public:
    static constexpr uint32_t growthStep = 1020;

    LineTable();
    ~LineTable();
    LineTable(const LineTable &) = delete;
    LineTable &operator=(const LineTable &) = delete;

    uint32_t count = 0;
    uint32_t capacity = 0;
    uint16_t *lengths = nullptr;
    uint32_t *states = nullptr;
    uint32_t statesKnown = 0;

    // Reallocates both arrays to n entries; ends the program when memory runs out.
    void resizeTable(uint32_t n);
    void setLineLength(uint32_t i, uint16_t length);
    void setLineState(uint32_t i, uint32_t state);
    void setLine(uint32_t i, uint16_t length, uint32_t state)
    {
        setLineLength(i, length);
        setLineState(i, state);
    }
    void insertLine(uint32_t i, uint16_t length);
    // Opens room for n lines at index `at` in one move: lengths 0, states not known.
    void insertLines(uint32_t at, uint32_t n);
    void removeLines(uint32_t first, uint32_t last);
    void removeLine(uint32_t i) { removeLines(i, i); }
    // Empties the table without giving its memory back.
    void clear() { count = statesKnown = 0; }
    // Lines at..at+n-1 were inserted (with placeholder states) or first..first+n-1
    // removed: the known states move with their lines.
    void linesInserted(uint32_t at, uint32_t n)
    {
        if (at < statesKnown)
            statesKnown += n;
    }
    void linesRemoved(uint32_t first, uint32_t n)
    {
        if (first < statesKnown)
            statesKnown -= (first + n < statesKnown ? n : statesKnown - first);
    }
    void free();

private:
    // Makes room for index i: the capacity at least doubles, in whole steps.
    void growFor(uint32_t i);
};
