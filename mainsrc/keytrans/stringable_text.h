#pragma once
// Hands a list line to a TStringable caller: at most `maxLen` characters and the terminator.
#include <algorithm>
#include <cstring>
#include <string_view>

inline void CopyStringableText(char *dest, std::string_view text, int maxLen)
{
    const size_t length = std::min(text.size(), static_cast<size_t>(std::max(maxLen, 0)));
    std::memcpy(dest, text.data(), length);
    dest[length] = '\0';
}
