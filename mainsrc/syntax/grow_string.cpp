#include "mainsrc/syntax/grow_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The length of `text` to take: `length` characters, or all of it for -1.
std::size_t lengthOf(const char *text, int length)
{
    if (!text)
        return 0;
    return length < 0 ? std::strlen(text) : std::size_t(length);
}

// Room for `needed` characters and the NUL, growing by at least half each time so that
// appending stays linear, but never beyond what the length can count.
void reserve(GrowString &string, int needed)
{
    if (string.text && needed <= string.capacity)
        return;
    const long long grown = string.capacity + string.capacity / 2LL;
    const int capacity = int(std::min<long long>(std::max<long long>(needed, grown), GrowStringLongest));
    auto *text = static_cast<char *>(std::realloc(string.text, std::size_t(capacity) + 1));
    if (!text)
        throw std::bad_alloc();
    string.text = text;
    string.capacity = capacity;
}

} // namespace

bool GrowStringInit(GrowString &string, const char *text, int length)
{
    string.length = 0;
    const std::size_t wanted = lengthOf(text, length);
    reserve(string, wanted <= std::size_t(GrowStringLongest) ? int(wanted) : 0);
    string.text[0] = '\0';
    return GrowStringAppend(string, text, length);
}

bool GrowStringAppend(GrowString &string, const char *text, int length, int longest)
{
    const std::size_t added = lengthOf(text, length);
    if (string.length > longest || added > std::size_t(longest - string.length))
        return false;
    reserve(string, string.length + int(added));
    if (added > 0)
        std::memmove(string.text + string.length, text, added);
    string.length += int(added);
    string.text[string.length] = '\0';
    return true;
}

char *GrowStringRelease(GrowString &string)
{
    reserve(string, string.length);
    char *text = string.text;
    string = GrowString{};
    return text;
}

void GrowStringFree(GrowString &string)
{
    std::free(string.text);
    string = GrowString{};
}

char *NewStringN(const char *text, std::size_t n)
{
    auto *copy = static_cast<char *>(std::malloc(n + 1));
    if (!copy)
        throw std::bad_alloc();
    if (n)
        std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}
