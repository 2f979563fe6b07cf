#pragma once
// A string built by appending, held in a block from malloc that always ends in a NUL, so
// that its text can be handed over to an owner that frees it with free().
#include <climits>
#include <cstddef>

struct GrowString {
    int length = 0;
    char *text = nullptr;
    int capacity = 0; // bytes of the block beyond the NUL
};

// The longest text a GrowString can hold: its length is an int.
constexpr int GrowStringLongest = INT_MAX;

// The string becomes a copy of the first `length` characters of `text` (-1: all of it);
// a null text gives an empty string. What it held before is freed. False, leaving the
// string empty, when the text is longer than a GrowString can hold.
[[nodiscard]] bool GrowStringInit(GrowString &string, const char *text, int length);
// Appends `length` characters of `text` (-1: all of it). False, leaving the string as
// it was, when the result would be longer than `longest` characters.
[[nodiscard]] bool GrowStringAppend(GrowString &string, const char *text, int length,
                                    int longest = GrowStringLongest);
// Hands the text over to the caller (to be freed with free()) and leaves the string empty.
char *GrowStringRelease(GrowString &string);
void GrowStringFree(GrowString &string);

// A new NUL-terminated copy, from malloc, of the first n characters of text.
char *NewStringN(const char *text, std::size_t n);
