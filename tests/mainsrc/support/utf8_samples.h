#pragma once
// Random texts of UTF-8 characters, blanks, tabs and line ends, with or without bytes
// that are not UTF-8, and where their characters start.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "mainsrc/syntax/char_classes.h"
#include "tvision/utf8_text.h"

namespace utf8_samples {

// The characters of a text as a UTF-8 terminal reads it: where each one starts.
inline std::vector<bool> characterStarts(const std::string &text)
{
    std::vector<bool> starts(text.size() + 1, false);
    for (size_t i = 0; i < text.size();) {
        starts[i] = true;
        char32_t c;
        const int n = uchar(text[i]) < 0x80 ? 1 : decodeUtf8(std::string_view(text).substr(i), c);
        i += size_t(n > 0 ? n : 1);
    }
    starts[text.size()] = true;
    return starts;
}

// Characters of one to four bytes, blanks, a tab and a line end.
inline const std::vector<std::string> &characterPieces()
{
    static const std::vector<std::string> pieces = {
        "a", "Z", "_", "7", " ", "\t", "\n", "(", ".", "é", "ß", "Ä", "ï", "日", "本", "—", "“", "”", "€", "😀", "\xCC\x81",
    };
    return pieces;
}

inline std::string randomText(std::mt19937 &random, bool strayBytes)
{
    const std::vector<std::string> &pieces = characterPieces();
    static const std::vector<std::string> stray = {"\x82", "\xC3", "\xE9", "\xA9", "\xE6\x97"};
    std::string text;
    const int count = int(random() % 40);
    for (int i = 0; i < count; ++i)
        text += strayBytes && random() % 6 == 0 ? stray[random() % stray.size()] : pieces[random() % pieces.size()];
    return text;
}

} // namespace utf8_samples
