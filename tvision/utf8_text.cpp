/*
 * Decodes UTF-8 strictly and finds sequence boundaries by stepping back over tail bytes and
 * decoding again from there. Those boundaries decide which screen cells hold a printable character
 * of their own and which hold its tail. For each cell of a row, shownGlyph then tells what a UTF-8
 * terminal displays. Character widths come from wcwidth under a C.UTF-8 locale that is switched in
 * only for the calling thread and only for the call.
 */
#include "tvision/utf8_text.h"

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <locale.h>

#include "tvision/cp437.h"

namespace {

bool isTail(uchar byte) { return (byte & 0xC0) == 0x80; }

// The start of the valid sequence that holds text[at], which may begin before it; `at`
// when none does.
size_t sequenceStart(std::string_view text, size_t at)
{
    if (at >= text.size())
        return at;
    // Steps back at most three bytes, and only while text[at] is a tail byte. A sequence starting
    // `back` bytes earlier holds text[at] only if its length exceeds back. In E2 82 AC with at=2,
    // back=1 decodes 82 AC to 0 (82 is no lead), and back=2 decodes 3 > 2, so the start is 0.
    for (size_t back = 1; back <= 3 && back <= at && isTail(uchar(text[at])); ++back) {
        char32_t character;
        if (decodeUtf8(text.substr(at - back), character) > int(back))
            return at - back;
    }
    return at;
}

} // namespace

int decodeUtf8(std::string_view text, char32_t &character)
{
    if (text.empty())
        return 0;
    const uchar lead = uchar(text[0]);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    int length;
    char32_t value;
    uchar low = 0x80, high = 0xBF;   // the range of the second byte
    // C0 and C1 are left out because they could only begin overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;        // overlong
        else if (lead == 0xED)
            high = 0x9F;       // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;        // overlong
        else if (lead == 0xF4)
            high = 0x8F;       // beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of text is invalid rather than partial, so callers take its
    // bytes one at a time.
    if (text.size() < size_t(length))
        return 0;
    const uchar second = uchar(text[1]);
    if (second < low || second > high)
        return 0;
    // Each byte adds six bits. For E2 82 AC, the value starts at 0x2, becomes (0x2<<6)|0x02 =
    // 0x82, then (0x82<<6)|0x2C = 0x20AC.
    value = value << 6 | (second & 0x3F);
    for (int i = 2; i < length; ++i) {
        const uchar next = uchar(text[size_t(i)]);
        if (!isTail(next))
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    character = value;
    return length;
}

std::string encodeUtf8(char32_t c)
{
    std::string out;
    // The length follows from the value's size: 0x20AC is at least 0x800 and below 0x10000, so it
    // gives three bytes, E2 82 AC.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

size_t utf8BoundaryBefore(std::string_view text, size_t at) { return sequenceStart(text, at); }

size_t utf8BoundaryAfter(std::string_view text, size_t at)
{
    const size_t start = sequenceStart(text, at);
    // An ASCII byte, a lead byte or an invalid byte at `at` is its own boundary. Inside a longer
    // sequence, the end is that sequence's start plus its decoded length.
    if (start == at)
        return at;
    char32_t character;
    return start + size_t(decodeUtf8(text.substr(start), character));
}

int unicodeColumns(char32_t character)
{
    // The widths of the C library's UTF-8 tables, the ones a terminal on this system uses,
    // whatever locale the program runs in.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    // Without that locale, only printable ASCII takes a column and everything else counts as zero.
    if (utf8 == locale_t(nullptr))
        return character >= 0x20 && character < 0x7F ? 1 : 0;
    // uselocale affects only this thread and is set back straight after wcwidth, so the program's
    // own locale is never touched.
    const locale_t previous = uselocale(utf8);
    const int columns = wcwidth(wchar_t(character));
    uselocale(previous);
    // wcwidth's -1 for non-printable characters, and any width other than 1 or 2, becomes 0.
    return columns == 1 || columns == 2 ? columns : 0;
}

void markUtf8Cells(TScreenCell *cells, size_t count, std::string_view text, size_t first)
{
    if (first >= text.size())
        return;
    const size_t end = std::min(text.size(), first + count);
    // Starts from a sequence that may begin before `first`, so its tail cells are found. Its lead
    // byte lies outside cells, and the j loops clamp to first.
    size_t i = sequenceStart(text, first);
    while (i < end) {
        if (uchar(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t character = 0;
        const int length = decodeUtf8(text.substr(i), character);
        // Invalid bytes and zero-width characters advance a single byte, so a valid sequence right
        // after them is still found.
        if (length == 0 || unicodeColumns(character) == 0) {
            ++i;
            continue;
        }
        bool shown = true;
        // Every byte of the sequence that lies within the cells must still be the one the text put
        // there; if any differs, none of its cells are marked.
        for (size_t j = std::max(i, first); j < std::min(i + size_t(length), end); ++j)
            shown = shown && cells[j - first].ch == uchar(text[j]);
        if (shown) {
            for (size_t j = std::max(i, first); j < std::min(i + size_t(length), end); ++j) {
                TScreenCell &cell = cells[j - first];
                cell.text = j == i ? TCellText::utf8Start : TCellText::utf8Tail;
                cell.character = j == i ? character : 0;
            }
        }
        i += size_t(length);
    }
}

TShownGlyph shownGlyph(const TScreenCell *row, int width, int x)
{
    const TScreenCell &cell = row[x];
    switch (cell.text) {
    case TCellText::utf8Start:
        // A double-width character shows only when its tail cell follows within the row; otherwise
        // the cell shows a blank one column wide.
        if (unicodeColumns(cell.character) == 2)
            return x + 1 < width && row[x + 1].text == TCellText::utf8Tail ? TShownGlyph{cell.character, 2}
                                                                            : TShownGlyph{U' ', 1};
        return {cell.character, 1};
    case TCellText::utf8Tail:
        // A tail after a double-width start takes zero cells because the start covers it. A tail
        // whose start is narrow, or no longer a start, shows a blank.
        if (x > 0 && row[x - 1].text == TCellText::utf8Start && unicodeColumns(row[x - 1].character) == 2)
            return {U' ', 0};
        return {U' ', 1};
    case TCellText::cp437:
        break;
    }
    // Cells never marked as UTF-8 show their byte through the code page 437 table.
    return {cp437ToUnicode(cell.ch), 1};
}
