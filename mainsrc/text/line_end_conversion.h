#pragma once
// Turning every line end of a text into CR LF in place: a bare LF gets a CR before it,
// a bare CR an LF after it. Both steps read the text sixteen bytes at a time where the
// processor allows, so a large LF-only file costs two passes and no per-line calls.

#include <cstddef>
#include <cstdint>

struct LineEndCounts {
    uint64_t bareLf = 0;   // LFs without a CR before them
    uint64_t bareCr = 0;   // CRs without an LF after them
    uint64_t lineEnds = 0; // CR LF pairs, bare LFs and bare CRs
    bool nul = false;      // the text holds a NUL byte
    uint64_t insertions() const { return bareLf + bareCr; }
};

LineEndCounts countLineEnds(const char *text, size_t length);

// Spreads text[0, length) out to text[0, length + insertions), where insertions is
// countLineEnds(text, length).insertions() and the room is there already.
void spreadToCrLf(char *text, size_t length, uint64_t insertions);

// Calls atLf(offset) for the offset of every LF in text[0, length), in order, reading the
// text 64 bytes at a time; stops early when atLf returns false.
template <class AtLf> void forEachLf(const char *text, size_t length, AtLf &&atLf);

#include "mainsrc/text/line_end_conversion_inl.h"
