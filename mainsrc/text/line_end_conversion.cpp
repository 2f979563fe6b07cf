#include "mainsrc/text/line_end_conversion.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

LineEndCounts countLineEnds(const char *text, size_t length)
{
    uint64_t lf = 0, cr = 0, pairs = 0;
    bool nul = false;
    unsigned crBefore = 0;   // 1 when the byte before position i is a CR
    size_t i = 0;
#ifdef __SSE2__
    const __m128i lfs = _mm_set1_epi8('\n'), crs = _mm_set1_epi8('\r'), zeros = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        unsigned lfMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lfs)));
        unsigned crMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, crs)));
        unsigned nulMask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, zeros)));
        if (lfMask | crMask | nulMask) {
            lf += unsigned(__builtin_popcount(lfMask));
            cr += unsigned(__builtin_popcount(crMask));
            pairs += unsigned(__builtin_popcount(lfMask & ((crMask << 1) | crBefore)));
            nul |= nulMask != 0;
        }
        crBefore = (crMask >> 15) & 1;
    }
#endif
    for (; i < length; ++i) {
        char c = text[i];
        if (c == '\n')
            ++lf, pairs += crBefore;
        else if (c == '\r')
            ++cr;
        else if (c == 0)
            nul = true;
        crBefore = c == '\r';
    }
    return {lf - pairs, cr - pairs, lf + cr - pairs, nul};
}

// Works from the end: the bytes before `pos` are still the original text, and each one
// lands at or after its old place, so nothing is overwritten before it is read.
void spreadToCrLf(char *text, size_t length, uint64_t insertions)
{
    size_t pos = length;
    char *out = text + length + insertions;
    int next = -1;   // the original byte after pos, -1 at the end of the text
    auto moveOneByte = [&] {
        char c = text[--pos];
        if (c == '\n') {
            *--out = '\n';
            if (pos == 0 || text[pos - 1] != '\r')
                *--out = '\r';
        } else if (c == '\r') {
            if (next != '\n')
                *--out = '\n';
            *--out = '\r';
        } else {
            *--out = c;
        }
        next = static_cast<unsigned char>(c);
    };
    while (out != text + pos) {
#ifdef __SSE2__
        if (pos >= 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + pos - 16));
            __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')),
                                        _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
            if (_mm_movemask_epi8(ends) == 0) {
                // Loaded before it is stored: the two places may overlap.
                pos -= 16;
                out -= 16;
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out), block);
                next = _mm_cvtsi128_si32(block) & 0xFF;
                continue;
            }
            for (int k = 0; k < 16 && out != text + pos; ++k)
                moveOneByte();
            continue;
        }
#endif
        moveOneByte();
    }
}
