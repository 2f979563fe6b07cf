/*
 * Reads each character of outside text either as one valid UTF-8 sequence or as a single code page
 * 437 byte, and answers boundary, word, letter, case and folding questions on that basis. Every
 * TextCharacters method first asks multiByteAt for a decoded multi-byte character. When that gives
 * 0, the method falls back to the byte's code page 437 class or case table. The utf8 flag, fixed
 * at construction and by default taken from outsideTextIsUtf8, is the only state; with it false,
 * every byte is its own character. firstInvalidUtf8 and isValidUtf8 check a whole buffer
 * regardless of that flag.
 */
#include "mainsrc/syntax/text_characters.h"

#include <cstring>
#include <string>
#include <string_view>
#include <wctype.h>

#include "mainsrc/syntax/char_classes.h"
#include "tvision/cp437.h"
#include "tvision/screen.h"
#include "tvision/utf8_text.h"

namespace {

// Keys of bytes outside valid sequences lie beyond every character of Unicode.
constexpr uint32_t strayByteKey = 0x200000;

// Thresholds follow UTF-8: U+00E9 is below 0x800 and takes 2 bytes, U+20AC is below 0x10000 and
// takes 3; everything from 0x10000 up counts as 4.
int encodedLength(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// The locale's other case of c, or c itself when that takes another number of bytes.
char32_t sameLength(char32_t c, wint_t mapped)
{
    // Keeping the byte length lets a case change overwrite the character in place. A character
    // whose towupper or towlower result would need another number of bytes comes back unchanged.
    return encodedLength(char32_t(mapped)) == encodedLength(c) ? char32_t(mapped) : c;
}

} // namespace

// Without a screen backend, outside text counts as not UTF-8.
bool outsideTextIsUtf8() { return TScreen::backend() && TScreen::backend()->showsUtf8Text(); }

namespace {

// The character of several bytes at text[0..available), or 0 when there is none there
// (an ASCII byte, a byte outside a valid sequence, or text that is not UTF-8).
int multiByteAt(bool utf8, const char *text, size_t available, char32_t &c)
{
    // Bytes below 0x80 always give 0, so callers handle them with the single-byte tables; when
    // utf8 is false every byte takes that path.
    if (!utf8 || available == 0 || uchar(text[0]) < 0x80)
        return 0;
    // A zero from decodeUtf8 (no valid sequence here) passes straight through, so a stray lead or
    // continuation byte stands alone as one byte.
    return decodeUtf8(std::string_view(text, available), c);
}

} // namespace

int TextCharacters::lengthAt(const char *text, size_t available) const
{
    char32_t c;
    const int length = multiByteAt(utf8, text, available, c);
    // A zero (ASCII, stray byte or non-UTF-8 mode) counts as one byte, so a caller stepping by
    // this length always advances.
    return length > 0 ? length : 1;
}

size_t TextCharacters::boundaryFrom(const char *text, size_t length, size_t at) const
{
    // A place inside a character is at most 3 bytes past its start, so each earlier byte is tried
    // as a start. For a 3-byte character at 10..13 and at = 12, back 1 decodes nothing from the
    // continuation byte at 11, and back 2 decodes 3 bytes from 10, which is more than 2, giving
    // 13.
    for (size_t back = 1; utf8 && back <= 3 && back <= at; ++back) {
        char32_t c;
        const size_t n = size_t(multiByteAt(utf8, text + at - back, length - (at - back), c));
        if (n > back)
            return at - back + n;
    }
    // No earlier start reaches past `at`, so it already is a boundary; this is always the case
    // when utf8 is false.
    return at;
}

size_t TextCharacters::boundaryBefore(const char *text, size_t length, size_t at) const
{
    // The same search as boundaryFrom, giving the start instead of the end: at = 12 inside 10..13
    // gives 10.
    for (size_t back = 1; utf8 && back <= 3 && back <= at; ++back) {
        char32_t c;
        if (size_t(multiByteAt(utf8, text + at - back, length - (at - back), c)) > back)
            return at - back;
    }
    return at;
}

bool TextCharacters::wordCharAt(const char *text, size_t length, size_t at) const
{
    char32_t c;
    if (multiByteAt(utf8, text + at, length - at, c) > 0)
        return iswalnum(wint_t(c));
    return isWordChar(uchar(text[at]));
}

bool TextCharacters::wordCharBefore(const char *text, size_t at) const
{
    if (at == 0)
        return false;
    // A result equal to back means text[at-back..at) is exactly one whole character, since at most
    // back bytes are offered. Lengths start at 2 because a one-byte character is left to the
    // fallback below.
    for (size_t back = 2; utf8 && back <= 4 && back <= at; ++back) {
        char32_t c;
        if (multiByteAt(utf8, text + at - back, back, c) == int(back))
            return iswalnum(wint_t(c));
    }
    // This also covers a stray byte just before `at`, which is classed alone.
    return isWordChar(uchar(text[at - 1]));
}

bool TextCharacters::isLetterAt(const char *text, size_t available) const
{
    char32_t c;
    if (multiByteAt(utf8, text, available, c) > 0)
        return iswalpha(wint_t(c));
    // Single bytes, stray bytes in UTF-8 mode included, use the code page 437 class table.
    return cp437CharClass(uchar(text[0])) & cpcLetter;
}

bool TextCharacters::isLowerAt(const char *text, size_t available) const
{
    char32_t c;
    if (multiByteAt(utf8, text, available, c) > 0)
        return iswlower(wint_t(c));
    return cp437CharClass(uchar(text[0])) & cpcLower;
}

int TextCharacters::changeCaseAt(char *text, size_t available, CaseChange change) const
{
    char32_t c;
    const int length = multiByteAt(utf8, text, available, c);
    // ASCII and stray bytes go through the code page 437 case tables even in UTF-8 mode.
    if (length == 0) {
        const uchar byte = uchar(text[0]);
        const bool upper = change == CaseChange::upper ||
                           (change == CaseChange::invert && (cp437CharClass(byte) & cpcLower));
        text[0] = char(upper ? cp437ToUpper(byte) : cp437ToLower(byte));
        return 1;
    }
    // For invert, a lower-case character goes up and anything else goes through towlower, which
    // leaves characters without case as they are.
    const bool upper = change == CaseChange::upper || (change == CaseChange::invert && iswlower(wint_t(c)));
    const std::string other = encodeUtf8(sameLength(c, upper ? towupper(wint_t(c)) : towlower(wint_t(c))));
    // sameLength keeps the new encoding as long as the decoded one, so only this character's bytes
    // are overwritten and nothing after it shifts.
    std::memcpy(text, other.data(), other.size());
    return length;
}

uint32_t TextCharacters::foldedAt(const char *text, size_t available, int &length) const
{
    // A length of 0 tells the caller the end was reached.
    length = 0;
    if (available == 0)
        return 0;
    char32_t c;
    length = multiByteAt(utf8, text, available, c);
    if (length > 0)
        return uint32_t(sameLength(c, towupper(wint_t(c))));
    length = 1;
    const uchar byte = uchar(text[0]);
    const uint32_t key = cp437ToUpper(byte);
    // In UTF-8 mode a stray high byte is or'ed with strayByteKey, so it never equals a decoded
    // character whose code point has the same number.
    return utf8 && byte >= 0x80 ? strayByteKey | key : key;
}

size_t firstInvalidUtf8(const char *text, size_t length)
{
    size_t i = 0;
    while (i < length) {
        // ASCII runs go a word at a time.
        uint64_t word;
        if (length - i >= sizeof word) {
            // memcpy reads 8 bytes without any alignment requirement. The mask is the same in
            // every byte, so byte order does not matter.
            std::memcpy(&word, text + i, sizeof word);
            // No byte in the word has its top bit set, so all 8 are ASCII and valid.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (uchar(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        const int n = decodeUtf8(std::string_view(text + i, length - i), c);
        // This is the first byte that starts no valid sequence, including a sequence cut short at
        // the end of the text.
        if (n == 0)
            return i;
        i += size_t(n);
    }
    return length;
}

bool isValidUtf8(const char *text, size_t length) { return firstInvalidUtf8(text, length) == length; }
