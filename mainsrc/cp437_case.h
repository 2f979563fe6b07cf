#pragma once

// Letter case and word characters of code page 437, independent of the C locale.
// The accented letters 0x80-0x9A and 0xA0-0xA5 count as letters; only those that
// have a partner in the code page change case.

unsigned char cp437ToUpper(unsigned char c);
unsigned char cp437ToLower(unsigned char c);
bool cp437IsLetter(unsigned char c);
bool cp437IsDigit(unsigned char c);
inline bool cp437IsLetterOrDigit(unsigned char c) { return cp437IsLetter(c) || cp437IsDigit(c); }
