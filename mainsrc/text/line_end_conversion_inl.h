/*
 * Reports each LF offset of a text to a callback in order, and stops as soon as the callback
 * returns false.
 */
#pragma once
// The template of line_end_conversion.h.

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

template <class AtLf> void forEachLf(const char *text, size_t length, AtLf &&atLf)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i lfs = _mm_set1_epi8('\n');
    auto lfMask = [&](size_t at) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
        return uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lfs))));
    };
    for (; i + 64 <= length; i += 64) {
        // Bit k of the mask is set where byte i+k is an LF; clearing the lowest set bit each round
        // yields the offsets in ascending order.
        uint64_t mask = lfMask(i) | lfMask(i + 16) << 16 | lfMask(i + 32) << 32 | lfMask(i + 48) << 48;
        for (; mask; mask &= mask - 1)
            if (!atLf(i + size_t(__builtin_ctzll(mask))))
                return;
    }
#endif
    for (; i < length; ++i)
        if (text[i] == '\n' && !atLf(i))
            return;
}
