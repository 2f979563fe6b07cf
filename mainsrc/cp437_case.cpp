/*
 * Maps letter case and classifies bytes of code page 437. ASCII letters are handled by arithmetic,
 * and accented letters through a table of lower/upper pairs that both directions search linearly.
 */
#include "mainsrc/cp437_case.h"

namespace {

struct CasePair {
    unsigned char lower, upper;
};

// The accented letters of code page 437 that exist in both cases.
constexpr CasePair accentedPairs[] = {
    {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
    {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5},
};

} // namespace

unsigned char cp437ToUpper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    // A byte with no pair in the table, including an accented letter that cp437IsLetter accepts,
    // is returned unchanged.
    for (const CasePair &pair : accentedPairs)
        if (pair.lower == c)
            return pair.upper;
    return c;
}

unsigned char cp437ToLower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 'a';
    for (const CasePair &pair : accentedPairs)
        if (pair.upper == c)
            return pair.lower;
    return c;
}

bool cp437IsLetter(unsigned char c)
{
    // ASCII letters plus the two accented ranges 0x80-0x9A and 0xA0-0xA5.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) ||
           (c >= 0xA0 && c <= 0xA5);
}

bool cp437IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
