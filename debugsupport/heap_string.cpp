/*
 * Owns the malloc-based heap strings: allocation, copying, appending and in-place byte
 * conversions.
 */
#include "debugsupport/heap_string.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tvision/cp437.h"

namespace {

// Throws std::bad_alloc rather than returning null, so callers never check the block.
char *allocate(std::size_t size)
{
    char *block = static_cast<char *>(std::malloc(size));
    if (!block)
        throw std::bad_alloc();
    return block;
}

template <class Convert>
void convertBytes(char *text, Convert convert)
{
    if (!text)
        return;
    // Each byte goes to convert as an unsigned value, so bytes above 127 reach the code page 437
    // tables as 128 to 255.
    for (; *text; ++text)
        *text = static_cast<char>(convert(static_cast<uchar>(*text)));
}

} // namespace

void FreeString(char **holder)
{
    std::free(*holder);
    *holder = nullptr;
}

char *NewString(const char *text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    char *copy = allocate(length + 1);
    // The copy is skipped for zero length, so a null text is never read.
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}

char *SetString(char **holder, const char *text)
{
    *holder = NewString(text);
    return *holder;
}

char *AppendString(char **holder, const char *text)
{
    if (!*holder)
        return SetString(holder, text);
    if (!text)
        return *holder;
    std::size_t oldLength = std::strlen(*holder);
    std::size_t addedLength = std::strlen(text);
    // realloc may move the block. The holder is set only after it succeeds, so on failure it still
    // owns the old string. Copying addedLength + 1 bytes brings the NUL along.
    char *grown = static_cast<char *>(std::realloc(*holder, oldLength + addedLength + 1));
    if (!grown)
        throw std::bad_alloc();
    std::memcpy(grown + oldLength, text, addedLength + 1);
    *holder = grown;
    return grown;
}

char *AppendStrings(char **holder, ...)
{
    va_list texts;
    va_start(texts, holder);
    // The list must end with a null pointer.
    while (const char *text = va_arg(texts, const char *))
        AppendString(holder, text);
    va_end(texts);
    return *holder;
}

void StringToLower(char *text)
{
    convertBytes(text, cp437ToLower);
}

void StringToUpper(char *text)
{
    convertBytes(text, cp437ToUpper);
}

void BackslashesToSlashes(char *text)
{
    convertBytes(text, [](uchar ch) { return ch == '\\' ? uchar('/') : ch; });
}
