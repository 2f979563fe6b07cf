/*
 * Builds the debugger's colour and monochrome application palettes from hex text and hands out
 * references to them. fromHex turns the text into bytes. Each accessor keeps its result in a
 * function-local static, so the text is parsed on the first call and every later call returns the
 * same string.
 */
#include "debugger/app_palette.h"

#include <sstream>

namespace {

// Reads whitespace-separated tokens as hex numbers and appends each as one byte, so "1F 00" gives
// two bytes, the second of them zero. Reading stops at the end of the text or at the first token
// that is not hex. An empty text gives an empty string.
std::string fromHex(const char *text)
{
    std::istringstream in(text);
    std::string bytes;
    unsigned value;
    while (in >> std::hex >> value)
        bytes += char(value);
    return bytes;
}

} // namespace

const std::string &DebuggerColourPalette()
{
    // Zero bytes are ordinary characters in std::string, so the palette's length is the number of
    // tokens, zeros included. Initialisation of the static happens once, on first use.
    static const std::string palette = fromHex(
        "71 70 78 74 20 28 24 17 1F 1A 31 31 1E 71 00 37 "
        "3F 3A 13 13 3E 21 00 07 0F 0F 07 0F 07 70 00 70 "
        "7F 7A 13 13 70 70 7F 7E 20 2B 2F 78 2E 70 30 3F "
        "3E 1F 2F 1A 20 72 31 31 30 2F 3E 31 13 00 00 17 "
        "1F 1A 31 31 1E 71 17 1F 1E 1F 1B 1D 1D 1D 1D 1B "
        "1A 40 1F 30 4F 1F 07 70 7C 5F 01 09 00 00 00 17 "
        "1F 1A 31 31 1E 71 17 1F 1E 1F 1B 1D 1D 1D 1D 1B "
        "1A 40 1F 30 4F 1F 07 70 7C 5F 01 09 00 00 00 17 "
        "1F 1A 31 31 1E 71 17 1F 1E 1F 1B 1D 1D 1D 1D 1B "
        "1A 40 1F 30 4F 1F 07 70 7C 5F 0F 07 00 00 00 37 "
        "3F 3A 13 13 30 3E 1E 4E 2E 00 00 00 00 00 00 70 "
        "7F 7A 31 31 30 2F 3E 50 40 30 3F 2E 00 00 00 70 "
        "7F 7A 31 31 30 3F 1F 50 40 30");
    return palette;
}

const std::string &DebuggerMonochromePalette()
{
    // Parsed once, like the colour palette. The black-and-white setting takes its bytes from the
    // colour palette, not from this one.
    static const std::string palette = fromHex(
        "07 07 07 01 70 01 70 07 0F 07 07 07 07 70 00 07 "
        "0F 07 07 07 07 70 00 07 0F 07 07 07 07 70 00 07 "
        "0F 07 07 07 07 07 70 01 70 01 70 07 07 07 70 07 "
        "0F 01 70 07 07 07 07 07 70 07 01 07 07 00 00 07 "
        "0F 07 07 07 07 70 0F 0F 07 0F 0F 0F 0F 0F 0F 0F "
        "0F 70 0F 01 70 0F 70 70 70 70 00 00 00 00 00 07 "
        "0F 07 07 07 07 70 0F 0F 07 0F 0F 0F 0F 0F 0F 0F "
        "0F 70 0F 01 70 0F 70 70 70 70 00 00 00 00 00 07 "
        "0F 07 07 07 07 70 0F 0F 07 0F 0F 0F 0F 0F 0F 0F "
        "0F 70 0F 01 70 0F 70 70 70 70 00 00 00 00 00 07 "
        "0F 07 07 07 07 01 70 70 70 00 00 00 00 00 00 07 "
        "0F 07 07 07 70 07 01 0F 0F 70 01 07 00 00 00");
    return palette;
}
