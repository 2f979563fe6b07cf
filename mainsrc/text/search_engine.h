#pragma once
#include <cstddef>
#include <cstdint>

#include "mainsrc/text/glyph_view.h"

// Search settings shared by every editor (besides the bits of editorFlags).
extern uint16_t regexStyle;        // 0 basic POSIX, 1 extended POSIX, 2 Perl compatible
extern uint16_t replaceDollarTags; // 1: "$n" in a replacement stands for sub-match n
extern uint16_t regexAlways;       // 0: a pattern of word characters only is searched literally

// Compiles a pattern and, when given, a replacement template; 0 or -1. Both texts are
// copied.
int compileSearch(const char *pattern, const char *replacement);
// What a series of searches over one text may remember between them, as long as the
// text does not change: whether it holds a stray byte (one that is no part of a UTF-8
// character) and, when it does, the view in which such bytes stand as their glyphs. A
// walk over a text's hits keeps one, so that it looks at each byte once.
struct SearchMemo {
    const char *text = nullptr;
    uint32_t length = 0;
    bool hasStrayByte = false;
    GlyphView view;
};
// Offset from `text` of the first match that starts at or after `start` inside
// text[0..length), or -1. Anchors and look-behinds see the text before `start`. An
// empty match may stand at `length`, unless the text ends in a line end: no line
// follows that. Where text from outside is UTF-8, every engine reads a stray byte, in
// the text and in the pattern alike, as the code page 437 character the screen shows.
long runSearch(const char *text, uint32_t length, uint32_t start, uint32_t &matchLength, SearchMemo *memo = nullptr);
// The replacement for the last match; the caller frees it when mustFree is set.
const char *buildReplacement(bool &mustFree, uint32_t &length);
void releaseSearchEngines();

// Offset of the first complete occurrence of a NUL-terminated pattern in
// text[0..length), or -1; the second compares through the code page's upper-case table.
long findTextExact(const char *text, uint32_t length, const char *pattern);
long findTextNoCase(const char *text, uint32_t length, const char *pattern);

// Pair n of a match record of offsets (start, end pairs) of which `pairs` were set.
void getSubMatch(int n, long &start, long &length, const size_t *offsets, int pairs);
