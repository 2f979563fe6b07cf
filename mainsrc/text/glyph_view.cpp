#include "mainsrc/text/glyph_view.h"

#include <algorithm>

#include "mainsrc/syntax/text_characters.h"
#include "tvision/cp437.h"
#include "tvision/utf8_text.h"

namespace {

// Appends text[0..length) to `out`, each stray byte as its glyph; calls
// `marked(textOffset, glyphStart, glyphEnd)` for each of them.
template <class Marked> void appendGlyphs(std::string &out, const char *text, size_t length, Marked marked)
{
    for (size_t from = 0; from < length;) {
        const size_t stray = from + firstInvalidUtf8(text + from, length - from);
        out.append(text + from, stray - from);
        if (stray == length)
            break;
        const size_t glyphStart = out.size();
        out += encodeUtf8(cp437ToUnicode(uchar(text[stray])));
        marked(stray, glyphStart, out.size());
        from = stray + 1;
    }
}

} // namespace

void GlyphView::build(const char *text, size_t length)
{
    view.clear();
    strayAt.clear();
    glyphAt.clear();
    glyphEnd.clear();
    view.reserve(length + length / 8);
    appendGlyphs(view, text, length, [this](size_t stray, size_t start, size_t end) {
        strayAt.push_back(stray);
        glyphAt.push_back(start);
        glyphEnd.push_back(end);
    });
}

size_t GlyphView::toView(size_t at) const
{
    // The stray bytes before `at`; the text runs on unchanged behind the last of them.
    const size_t before = size_t(std::lower_bound(strayAt.begin(), strayAt.end(), at) - strayAt.begin());
    if (before == 0)
        return at;
    return glyphEnd[before - 1] + (at - strayAt[before - 1] - 1);
}

size_t GlyphView::fromView(size_t at, bool roundUp) const
{
    // The glyphs that end at or before `at`.
    const size_t before = size_t(std::upper_bound(glyphEnd.begin(), glyphEnd.end(), at) - glyphEnd.begin());
    if (before < glyphAt.size() && glyphAt[before] < at)
        return strayAt[before] + (roundUp ? 1 : 0);
    if (before == 0)
        return at;
    return strayAt[before - 1] + 1 + (at - glyphEnd[before - 1]);
}

std::string withStrayBytesAsGlyphs(const char *text, size_t length)
{
    std::string out;
    appendGlyphs(out, text, length, [](size_t, size_t, size_t) {});
    return out;
}
