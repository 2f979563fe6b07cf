/*
 * Tests whether line text starts with a syntax delimiter. Both entry points share one loop that
 * differs only in its first index, and the shared case switch decides whether each text byte is
 * upper-cased before comparing.
 */
#include "mainsrc/syntax/delimiter_match.h"

#include "tvision/cp437.h"

bool delimiterCaseSensitive = false;

namespace {

bool matchDelimiterFrom(int first, const Delimiter &delimiter, long available, const char *text)
{
    if (delimiter.length == 0 || delimiter.length > available)
        return false;
    for (int i = first; i < delimiter.length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Only the text side is converted, so the stored delimiter must already be upper case.
        if (!delimiterCaseSensitive)
            c = cp437ToUpper(c);
        if (c != static_cast<unsigned char>(delimiter.text[i]))
            return false;
    }
    return true;
}

} // namespace

bool matchDelimiter(const Delimiter &delimiter, long available, const char *text)
{
    return matchDelimiterFrom(0, delimiter, available, text);
}

bool matchDelimiterRest(const Delimiter &delimiter, long available, const char *text)
{
    return matchDelimiterFrom(1, delimiter, available, text);
}
