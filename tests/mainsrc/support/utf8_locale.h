#pragma once
// Runs a test as the program runs in a UTF-8 locale: the C library's character type is
// C.UTF-8 and the screen shows text from outside as UTF-8. Everything goes back when it
// ends.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "tvision/cp437.h"
#include "tvision/memory_screen.h"
#include "tvision/screen.h"

class Utf8Locale {
public:
    explicit Utf8Locale(bool utf8 = true)
        : savedLocale(std::setlocale(LC_CTYPE, nullptr)), savedBackend(TScreen::backend())
    {
        if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
            ADD_FAILURE() << "no C.UTF-8 locale";
        screen.setUtf8Text(utf8);
        TScreen::setBackend(&screen);
    }
    ~Utf8Locale()
    {
        TScreen::setBackend(savedBackend);
        std::setlocale(LC_CTYPE, savedLocale.c_str());
    }
    Utf8Locale(const Utf8Locale &) = delete;
    Utf8Locale &operator=(const Utf8Locale &) = delete;

private:
    std::string savedLocale;
    TScreenBackend *savedBackend;
    TMemoryScreen screen;
};

// The locale's own case mapping of a UTF-8 text, character by character, for comparing
// with the editor's: a character whose other case takes another number of bytes stays.
// Only for valid UTF-8.
inline std::string localeCaseOf(const std::string &text, bool upper)
{
    std::string result;
    std::mbstate_t in{};
    for (size_t i = 0; i < text.size();) {
        wchar_t c = 0;
        const size_t n = std::mbrtowc(&c, text.data() + i, text.size() - i, &in);
        if (n == 0 || n > 4)
            return "(not UTF-8)";
        char out[MB_LEN_MAX];
        std::mbstate_t state{};
        const size_t m = std::wcrtomb(out, wchar_t(upper ? std::towupper(c) : std::towlower(c)), &state);
        result.append(m == n ? std::string(out, m) : text.substr(i, n));
        i += n;
    }
    return result;
}

// How a UTF-8 locale reads a text, worked out with the C library's own decoder: each
// byte that starts no character stands as the code page 437 glyph the screen shows for
// it. origin[i] is the text offset of the character that holds reading byte i;
// origin[text.size()] is the text's length. Needs the locale of Utf8Locale.
struct GlyphReading {
    std::string text;
    std::vector<size_t> origin;
};

inline GlyphReading glyphReading(const std::string &text)
{
    GlyphReading reading;
    for (size_t i = 0; i < text.size();) {
        std::mbstate_t state{};
        wchar_t c = 0;
        size_t n = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
        if (n == 0) { // NUL
            n = 1;
        } else if (n > 4) { // a byte that starts no character
            c = wchar_t(cp437ToUnicode(static_cast<unsigned char>(text[i])));
            n = 1;
        }
        char out[MB_LEN_MAX];
        std::mbstate_t outState{};
        const size_t m = std::wcrtomb(out, c, &outState);
        reading.text.append(out, m);
        reading.origin.insert(reading.origin.end(), m, i);
        i += n;
    }
    reading.origin.push_back(text.size());
    return reading;
}
