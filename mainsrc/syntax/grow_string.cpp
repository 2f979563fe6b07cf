#include "mainsrc/syntax/grow_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

int lengthOf(const char *text, int length)
{
    if (!text)
        return 0;
    return length < 0 ? int(std::strlen(text)) : length;
}

// Room for `needed` characters and the NUL, growing by at least half each time so that
// appending stays linear.
void reserve(GrowString &string, int needed)
{
    if (string.text && needed <= string.capacity)
        return;
    int capacity = std::max(needed, string.capacity + string.capacity / 2);
    auto *text = static_cast<char *>(std::realloc(string.text, size_t(capacity) + 1));
    if (!text)
        throw std::bad_alloc();
    string.text = text;
    string.capacity = capacity;
}

} // namespace

void GrowStringInit(GrowString &string, const char *text, int length)
{
    string.length = 0;
    reserve(string, lengthOf(text, length));
    string.text[0] = '\0';
    GrowStringAppend(string, text, length);
}

void GrowStringAppend(GrowString &string, const char *text, int length)
{
    length = lengthOf(text, length);
    reserve(string, string.length + length);
    if (length > 0)
        std::memmove(string.text + string.length, text, size_t(length));
    string.length += length;
    string.text[string.length] = '\0';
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
