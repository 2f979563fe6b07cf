#pragma once
#include <cstddef>
#include <cstdint>

// Search settings shared by every editor (besides the bits of editorFlags).
extern uint16_t regexStyle;        // 0 basic POSIX, 1 extended POSIX, 2 Perl compatible
extern uint16_t replaceDollarTags; // 1: "$n" in a replacement stands for sub-match n
extern uint16_t regexAlways;       // 0: a pattern of word characters only is searched literally

// Compiles a pattern and, when given, a replacement template; 0 or -1. Both texts are
// copied.
int compileSearch(const char *pattern, const char *replacement);
// What a series of searches over one text may remember between them, as long as the
// text does not change: how far it holds no stray byte (one that is no part of a UTF-8
// character). A walk over a text's hits keeps one, so that it looks at each byte once.
struct SearchMemo {
    uint32_t checkedFrom = UINT32_MAX; // text[checkedFrom, strayAt) holds no stray byte
    uint32_t strayAt = 0;              // the first stray byte from checkedFrom, or the length
};
// Offset from `text` of the first match that starts at or after `start` inside
// text[0..length), or -1. Anchors and look-behinds see the text before `start`. An
// empty match may stand at `length`, unless the text ends in a line end: no line
// follows that.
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
