/*
 * Splits file names into drive, directory, base name and extension, and builds heap strings or
 * buffer contents from those parts. splitName does the cutting for SplitFileName, GetDirectory and
 * FormatFileName. GetBaseName and StripDirectory use baseNameOf, which looks only at the last '/'
 * and '.'. GetFullPath alone reaches the file system, through std::filesystem.
 */
#include "debugsupport/file_names.h"

#include <malloc.h>

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "debugsupport/heap_string.h"

namespace {

struct NameParts {
    char drive = 0;
    std::string_view directory, base, extension;
};

// Example: "c:/src/main.cpp" gives drive 'c', directory "/src/", base "main" and extension ".cpp";
// ".profile" gives an empty base and extension ".profile". The views point into name.
NameParts splitName(std::string_view name)
{
    NameParts parts;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        parts.drive = name[0];
        name.remove_prefix(2);
    }
    std::size_t slash = name.rfind('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    parts.directory = name.substr(0, nameStart);
    std::string_view rest = name.substr(nameStart);
    std::size_t dot = rest.rfind('.');
    parts.base = dot == std::string_view::npos ? rest : rest.substr(0, dot);
    parts.extension = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
    return parts;
}

// Unlike splitName, it does not take off a drive prefix. Only the last '.' is cut, so "a/b.tar.gz"
// without its extension gives "b.tar".
std::string_view baseNameOf(std::string_view name, bool keepExtension)
{
    std::size_t slash = name.rfind('/');
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (!keepExtension) {
        std::size_t dot = base.rfind('.');
        if (dot != std::string_view::npos)
            base = base.substr(0, dot);
    }
    return base;
}

// The view need not end in NUL, so it is copied into a std::string first.
char *newString(std::string_view text)
{
    return NewString(std::string(text).c_str());
}

void store(char **holder, std::string_view text)
{
    if (holder)
        *holder = newString(text);
}

// A null or empty name stands for the current directory. When absolute fails, the name is
// normalised as it stands. Trailing '/' are trimmed, yet "/" stays.
std::string normalisedFullPath(const char *name)
{
    std::error_code failed;
    std::filesystem::path path = std::filesystem::absolute(name && *name ? name : ".", failed);
    if (failed)
        path = name ? name : "";
    std::string result = path.lexically_normal().string();
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

} // namespace

char *GetBaseName(const char *name, char **out, int keepExtension)
{
    *out = newString(baseNameOf(name, keepExtension));
    return *out;
}

void StripDirectory(char *name, int keepExtension)
{
    std::string_view base = baseNameOf(name, keepExtension);
    // memmove, since the base name lies inside the same buffer and the two ranges can overlap.
    std::memmove(name, base.data(), base.size());
    name[base.size()] = 0;
}

void GetFullPath(char **holder, int newCopy)
{
    std::string full = normalisedFullPath(*holder);
    // A null holder has no block to reuse, so it always gets a new string.
    if (newCopy || !*holder) {
        FreeString(holder);
        *holder = NewString(full.c_str());
        return;
    }
    // Heap strings come from malloc, so the block's real size is known.
    if (malloc_usable_size(*holder) < full.size() + 1) {
        char *grown = static_cast<char *>(std::realloc(*holder, full.size() + 1));
        if (!grown)
            throw std::bad_alloc();
        *holder = grown;
    }
    std::memcpy(*holder, full.c_str(), full.size() + 1);
}

void SplitFileName(const char *name, char *drive, char **directory, char **base, char **extension)
{
    NameParts parts = splitName(name);
    if (drive)
        *drive = parts.drive;
    store(directory, parts.directory);
    store(base, parts.base);
    store(extension, parts.extension);
}

void GetDirectory(const char *name, char **directory, char **base, char **extension)
{
    NameParts parts = splitName(name);
    std::string withDrive;
    if (parts.drive) {
        withDrive += parts.drive;
        withDrive += ':';
    }
    withDrive += parts.directory;
    store(directory, withDrive);
    store(base, parts.base);
    store(extension, parts.extension);
}

void FormatFileName(const char *name, const char *format, ...)
{
    // Without a leading '%' no destination would be taken before the first letter, so nothing is
    // done.
    if (!format || format[0] != '%')
        return;
    NameParts parts = splitName(name);
    va_list destinations;
    va_start(destinations, format);
    char *destination = nullptr;
    // Appends at the current end of destination, so each destination must have room for everything
    // its letters add.
    auto append = [&destination](std::string_view text) {
        std::size_t length = std::strlen(destination);
        text.copy(destination + length, text.size());
        destination[length + text.size()] = 0;
    };
    for (const char *step = format; *step; ++step) {
        if (*step == '%') {
            // Example: "%D%F" on "c:/a/b.txt" fills the first buffer with "c:/a/" and the second
            // with "b". A null destination stops the walk before any later letter is read.
            destination = va_arg(destinations, char *);
            if (!destination)
                break;
            destination[0] = 0;
            continue;
        }
        switch (*step) {
        case 'D':
            if (parts.drive) {
                const char drivePrefix[] = {parts.drive, ':'};
                append(std::string_view(drivePrefix, 2));
            }
            append(parts.directory);
            break;
        case 'd':
            append(parts.directory);
            break;
        case 'F':
            append(parts.base);
            break;
        case 'f':
            append(parts.base);
            append(parts.extension);
            break;
        case 'e':
            append(parts.extension);
            break;
        default:
            break;
        }
    }
    va_end(destinations);
}
