#pragma once
// Characters of text from outside (files, the program's strings) for the commands that
// look at characters: case conversion, ignore-case comparison and whole-word tests.
// Where the screen shows such text as UTF-8 (the locale is UTF-8), a valid UTF-8
// sequence is one character, classed and case-mapped by the locale; a character whose
// other case takes another number of bytes keeps its case. Everywhere else, and for
// every byte that is not part of a valid sequence, a byte is a code page 437 character.
#include <cstddef>
#include <cstdint>

#include "mainsrc/syntax/char_classes.h"

// Whether text from outside is UTF-8: the one decision the drawing code makes.
bool outsideTextIsUtf8();

enum class CaseChange { upper, lower, invert };

class TextCharacters {
public:
    explicit TextCharacters(bool utf8) : utf8(utf8) {}

    // Whether a character may take several bytes.
    bool multiByte() const { return utf8; }

    // The length in bytes of the character at text[0..available) (at least 1).
    int lengthAt(const char *text, size_t available) const;

    // The first character boundary in text[0..length) at or after `at`: a place inside
    // a character moves past its end.
    size_t boundaryFrom(const char *text, size_t length, size_t at) const;
    // The last character boundary at or before `at`: a place inside a character moves
    // back to its start.
    size_t boundaryBefore(const char *text, size_t length, size_t at) const;

    // Whether the character at text[at..length) / the one ending at `at` is a word
    // character (a letter, a digit or "_").
    bool wordCharAt(const char *text, size_t length, size_t at) const;
    bool wordCharBefore(const char *text, size_t at) const;

    // Whether the character at text[0..available) is a letter / a lower-case letter.
    bool isLetterAt(const char *text, size_t available) const;
    bool isLowerAt(const char *text, size_t available) const;

    // Changes the case of the character at text[0..available) in place; its length.
    int changeCaseAt(char *text, size_t available, CaseChange change) const;

    // A key that two characters share when they are equal without case, and the
    // character's length; 0 past the end.
    uint32_t foldedAt(const char *text, size_t available, int &length) const;

private:
    bool utf8;
};

// A text walked one character at a time, for everything that looks for words (word
// motion and selection, the word under the cursor, word deletion, the highlighters'
// tokens): an offset is read as the character that holds it, and every offset given
// back is a character boundary.
class CharacterWalk {
public:
    CharacterWalk(const char *text, size_t length) : CharacterWalk(text, length, outsideTextIsUtf8()) {}
    CharacterWalk(const char *text, size_t length, bool utf8) : chars(utf8), text(text), length(length) {}

    // The start of the character that holds text[at] (at < length).
    size_t startOf(size_t at) const
    {
        if (!chars.multiByte() || (uchar(text[at]) & 0xC0) != 0x80)
            return at;
        return chars.boundaryBefore(text, length, at);
    }
    // The end of the character that holds text[at] (at < length).
    size_t next(size_t at) const
    {
        if (!chars.multiByte() || uchar(text[at]) < 0x80)
            return at + 1;
        const size_t start = startOf(at);
        return start + size_t(chars.lengthAt(text + start, length - start));
    }
    // The first character boundary at or after `at` (at <= length).
    size_t boundaryFrom(size_t at) const { return chars.boundaryFrom(text, length, at); }
    // The start of the character that holds text[at - 1] (0 < at <= length).
    size_t previous(size_t at) const { return startOf(at - 1); }
    // Whether the character that holds text[at] / text[at - 1] is a word character.
    bool wordAt(size_t at) const
    {
        if (!chars.multiByte() || uchar(text[at]) < 0x80)
            return isWordChar(uchar(text[at]));
        return chars.wordCharAt(text, length, startOf(at));
    }
    bool wordBefore(size_t at) const { return at > 0 && wordAt(at - 1); }
    // Whether the character that holds text[at] takes more than one byte.
    bool multiByteAt(size_t at) const { return next(at) - startOf(at) > 1; }

private:
    TextCharacters chars;
    const char *text;
    size_t length;
};

// The offset of the first byte in text[0..length) that is not part of a valid UTF-8
// sequence, or length.
size_t firstInvalidUtf8(const char *text, size_t length);
bool isValidUtf8(const char *text, size_t length);
