// The editor's search and replace on text from outside in a UTF-8 locale. The input is
// a settings byte, then the pattern, the replacement and the text, each behind a NUL:
// every hit of a walk over the text must lie in it on a character boundary of the text
// as the screen shows it, and be the hit a fresh search finds.
#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/glyph_view.h"
#include "mainsrc/text/search_engine.h"
#include "tvision/memory_screen.h"
#include "tvision/screen.h"

namespace {

// The next field of the input, up to a NUL or its end.
std::string field(const char *&at, const char *end)
{
    const char *stop = static_cast<const char *>(std::memchr(at, 0, size_t(end - at)));
    if (!stop)
        stop = end;
    std::string text(at, stop);
    at = stop < end ? stop + 1 : end;
    return text;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TMemoryScreen screen;
    static const bool ready = [] {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        screen.setUtf8Text(true);
        TScreen::setBackend(&screen);
        return true;
    }();
    (void)ready;
    if (size < 1)
        return 0;
    const uint8_t settings = data[0];
    const char *at = reinterpret_cast<const char *>(data) + 1, *end = reinterpret_cast<const char *>(data) + size;
    const std::string pattern = field(at, end), replacement = field(at, end), text(at, end);
    if (pattern.empty() || text.size() > 4096)
        return 0;
    // The C library's POSIX compiler copies a pattern's tree for each "+" or "{" that
    // repeats it, so stacked ones take time doubling with each: not what is looked at here.
    const int styleOfPattern = (settings >> 2) % 3;
    if ((settings & 1) && styleOfPattern != 2 && std::count_if(pattern.begin(), pattern.end(), [](char c) {
                                                       return c == '+' || c == '{';
                                                   }) > 6)
        return 0;

    GlyphView view;
    view.build(text.data(), text.size());
    for (size_t i = 0; i <= text.size(); ++i)
        check(view.fromView(view.toView(i), false) == i);

    editorFlags = (settings & 1 ? efRegularExpressions : 0) | (settings & 2 ? efCaseSensitive : 0);
    regexStyle = uint16_t(styleOfPattern);
    regexAlways = (settings >> 4) & 1;
    replaceDollarTags = (settings >> 5) & 1;
    if (compileSearch(pattern.c_str(), replacement.c_str()) != 0)
        return 0;
    const TextCharacters chars(true);
    const uint32_t length = uint32_t(text.size());
    SearchMemo memo;
    for (uint32_t from = 0; from <= length;) {
        uint32_t matchLength = 0, freshLength = 0;
        const long hit = runSearch(text.data(), length, from, matchLength, &memo);
        check(hit == runSearch(text.data(), length, from, freshLength));
        if (hit < 0)
            break;
        check(matchLength == freshLength && uint32_t(hit) >= from && size_t(hit) + matchLength <= text.size());
        check(chars.boundaryFrom(text.data(), text.size(), size_t(hit)) == size_t(hit));
        bool mustFree = false;
        uint32_t madeLength = 0;
        const char *made = buildReplacement(mustFree, madeLength);
        if (mustFree)
            std::free(const_cast<char *>(made));
        from = uint32_t(hit) + std::max<uint32_t>(matchLength, 1);
    }
    releaseSearchEngines();
    return 0;
}
