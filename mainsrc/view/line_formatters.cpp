// The line formatters of the highlighting kinds: each copies one line into screen
// cells and colours it token by token with the editor's colour classes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "mainsrc/syntax/builtin_keywords.h"
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/delimiter_match.h"
#include "mainsrc/view/editor_colors.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/view/line_formatter_cells.h"
#include "mainsrc/syntax/line_scanners.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/text_characters.h"
#include "tvision/cp437.h"
#include "tvision/draw_buffer.h"

namespace {

// A mask of state bits. A preprocessor line with any of these bits set is drawn by
// preprocessorWithComments instead of wholly in Pre.
constexpr uint32_t commentMarks = 0x631;

// Only ASCII 0 to 9 count, independent of locale, so no byte of a multi-byte character is a digit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One line being coloured: its bytes, the cell where each byte starts, and the
// cells themselves.
class LinePainter {
public:
    // firstCells is one static buffer shared by every painter; it grows to length + 1 entries and
    // never shrinks. A later painter for a longer line may reallocate it, so only one painter can
    // be used at a time, and firstCell is meaningful only after copy or copyLine has filled it.
    LinePainter(const char *text, uint32_t length, LineCells &out, bool seeTabs)
        : text(text), n(int(length)), out(out), seeTabs(seeTabs), chars(text, length)
    {
        static std::vector<int> firstCells;
        if (firstCells.size() < size_t(length) + 1)
            firstCells.resize(size_t(length) + 1);
        firstCell = firstCells.data();
    }

    // Must run before paint, because it fills firstCell, which every paint reads to find the cells
    // of each byte.
    void copy(uchar cls) { out.copyLine(text, uint32_t(n), editorColorMap[cls], firstCell); }

    // Bytes [from, to) in a colour class; visible tabs keep their own colours.
    void paint(int from, int to, uchar cls)
    {
        // Clamping to n lets callers pass an end past the line, such as i + 2 at the last byte.
        // Byte i owns cells firstCell[i] up to firstCell[i + 1], so a tab recolours its whole
        // expansion, and bytes past the width give ranges that recolourCells clips away.
        to = std::min(to, n);
        for (int i = from; i < to; ++i)
            if (!(seeTabs && text[i] == '\t'))
                recolourCells(out.cells, out.width, firstCell[i], firstCell[i + 1], editorColorMap[cls], true);
    }

    // The index after the first occurrence of `close` at or after from, or n.
    int after(int from, const char *close) const
    {
        // When no closer is found the result is n, so an unclosed comment runs to the line end.
        size_t length = std::strlen(close);
        for (int i = from; i + int(length) <= n; ++i)
            if (std::memcmp(text + i, close, length) == 0)
                return i + int(length);
        return n;
    }

    // The index after a quoted text whose opening quote is before from; a backslash
    // escapes the next character when `escapes` is set.
    int afterQuote(int from, char quote, bool escapes) const
    {
        // For the text "a\"b" followed by a quote, with from at index 1, the backslash at 2 skips
        // byte 3 and the quote at 5 gives 6. Text that is never closed returns n.
        for (int i = from; i < n; ++i) {
            if (escapes && text[i] == '\\')
                ++i;
            else if (text[i] == quote)
                return i + 1;
        }
        return n;
    }

    int wordEnd(int from) const
    {
        // Steps a whole character at a time, so a multi-byte letter is never split. Returns from
        // unchanged when no word character is there.
        while (from < n && chars.wordAt(size_t(from)))
            from = next(from);
        return from;
    }

    // The index after the character at i.
    int next(int i) const { return int(chars.next(size_t(i))); }

    // Whether i < n holds a letter: a word character that is no digit.
    bool letterAt(int i) const { return i < n && chars.wordAt(size_t(i)) && !isDigit(text[i]); }

    bool at(int i, const char *s) const
    {
        size_t length = std::strlen(s);
        // The length check keeps the comparison inside the line near its end.
        return i + int(length) <= n && std::memcmp(text + i, s, length) == 0;
    }

    // A preprocessor line with comments: "Pre" with its comment parts in "Comment".
    void preprocessorWithComments(bool beginsInComment)
    {
        copy(clPre);
        int i = 0;
        if (beginsInComment) {
            i = after(0, "*/");
            paint(0, i, clComment);
        }
        while (i < n) {
            if (at(i, "//")) {
                paint(i, n, clComment);
                return;
            }
            if (at(i, "/*")) {
                int end = after(i + 2, "*/");
                paint(i, end, clComment);
                i = end;
            } else {
                ++i;
            }
        }
    }

    const char *text;
    int n;
    LineCells &out;
    bool seeTabs;
    // Walks the same bytes as text; next and wordAt work on byte offsets, so every index in this
    // class is a byte index.
    CharacterWalk chars;
    // The first cell of each byte, plus one extra entry for the line end.
    int *firstCell;
};

// The colour of a hexadecimal constant "0x...": its class and the token's end.
uchar cHexColour(const LinePainter &p, int i, int &end)
{
    // end covers the whole word, so trailing junk makes the token illegal as one piece.
    end = p.wordEnd(i);
    int j = i + 2;
    // Leading zeros count as digits but not toward the length limit: "0x00000000FF" has 2
    // significant digits.
    while (j < p.n && p.text[j] == '0')
        ++j;
    int significantStart = j;
    bool anyDigit = j > i + 2;
    while (j < p.n && std::isxdigit(uchar(p.text[j])))
        ++j;
    anyDigit = anyDigit || j > significantStart;
    int significant = j - significantStart;
    int k = j;
    auto is = [&](int x, char c) { return x < p.n && std::tolower(uchar(p.text[x])) == c; };
    // The suffix may be u, l, ll, ul, ull, lu or llu, in any letter case.
    if (is(k, 'u'))
        ++k;
    if (is(k, 'l')) {
        ++k;
        if (is(k, 'l'))
            ++k;
    }
    // A u after l or ll is taken only when no u came first, which gives lu and llu.
    if (k > j && !is(j, 'u') && is(k, 'u'))
        ++k;
    int suffix = k - j;
    int characters = 2 + significant + suffix;
    // Valid needs a digit, a suffix that ends the word, and at most 10 characters (19 with a
    // suffix). "0xFFFFFFFF" has 10 and is valid, "0x1FFFFFFFF" has 11 and is illegal, and "0x1g"
    // stops before the word ends, so it is illegal.
    bool valid = anyDigit && k == end && characters <= (suffix ? 19 : 10);
    return valid ? clHex : clIllegal;
}

// The number at i (a digit, or '.' before a digit): its class and end.
uchar cNumberColour(const LinePainter &p, int i, int &end)
{
    const char *text = p.text;
    int tokenEnd = p.wordEnd(i);
    // Hex is handed off whole, and cHexColour sets end.
    if (text[i] == '0' && i + 1 < p.n && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return cHexColour(p, i, end);
    int length = 0;
    // A leading zero followed only by digits 0 to 7 across the whole word, at least two bytes
    // long, is octal: "017" is octal, while a lone "0" goes on to classifyCNumber.
    if (text[i] == '0' && tokenEnd - i >= 2 &&
        std::all_of(text + i, text + tokenEnd, [](char c) { return c >= '0' && c <= '7'; })) {
        end = tokenEnd;
        return clOctal;
    }
    // By its use here, kind 0 is illegal, kind 2 is float and any other kind is integer. At least
    // one byte is always consumed, so the token loop advances.
    int kind = classifyCNumber(text + i, p.n - i, length);
    end = i + std::max(length, 1);
    // A leading zero with an 8 or 9 anywhere in the word cannot be octal: only a float
    // classification survives, so "09" is illegal.
    if (text[i] == '0' && std::any_of(text + i, text + tokenEnd, [](char c) { return c == '8' || c == '9'; }))
        return kind == 2 ? clFloat : clIllegal;
    return kind == 0 ? clIllegal : kind == 2 ? clFloat : clInteger;
}

void colourC(LinePainter &p, uint32_t state)
{
    const char *text = p.text;
    const int n = p.n;
    int i = 0;
    if (state & lsBeginsInComment1) {
        i = p.after(0, "*/");
        p.paint(0, i, clComment);
    } else if (state & 0x4000) {
        i = p.afterQuote(0, '"', true);
        p.paint(0, i, clString);
    }
    while (i < n) {
        const char c = text[i];
        // By default a token is one character, and cls 0 leaves the normal colour written by
        // copyLine.
        int end = p.next(i);
        uchar cls = 0;
        // Quotes are tested before comment openers, so a "//" inside a string is not a comment.
        if (c == '"') {
            end = p.afterQuote(i + 1, '"', true);
            cls = clString;
        } else if (c == '\'') {
            end = p.afterQuote(i + 1, '\'', true);
            cls = clChar;
        } else if (c == '\\' || c == '#') {
            cls = clIllegal;
        } else if (p.at(i, "//")) {
            end = n;
            cls = clComment;
        } else if (p.at(i, "/*")) {
            end = p.after(i + 2, "*/");
            cls = clComment;
        } else if (p.letterAt(i)) {
            end = p.wordEnd(i);
            cls = clIdent;
            // Only words that start with a lower-case letter or '_' are looked up in the keyword
            // table, case-sensitively. Any other word can still be a user word.
            if ((std::islower(uchar(c)) || c == '_') && findKeyword(text + i, end - i, true, cKeywordTable))
                cls = clReserved;
            else if (findUserWord(text + i, end - i))
                cls = clUser;
        } else if (isDigit(c)) {
            cls = cNumberColour(p, i, end);
        } else if (c == '.' && i + 1 < n && isDigit(text[i + 1])) {
            int length = 0;
            int kind = classifyCNumber(text + i, n - i, length);
            end = i + std::max(length, 1);
            // A number led by '.' is painted only when it is classified as float or illegal; as an
            // integer it keeps the normal colour.
            cls = kind == 0 ? clIllegal : kind == 2 ? clFloat : 0;
        } else if (charClassTable[uchar(c)] & chCSymbol) {
            cls = clSymbol;
        } else if (charClassTable[uchar(c)] & chCSymbol2) {
            cls = clSymbol2;
        }
        if (cls)
            p.paint(i, end, cls);
        i = end;
    }
}

void colourPascal(LinePainter &p, uint32_t state)
{
    const char *text = p.text;
    const int n = p.n;
    int i = 0;
    // Two comment forms carry over from earlier lines: "(* ... *)" through lsBeginsInComment1, and
    // "{ ... }" through bit 0x1000.
    if (state & lsBeginsInComment1) {
        i = p.after(0, "*)");
        p.paint(0, i, clComment);
    } else if (state & 0x1000) {
        i = p.after(0, "}");
        p.paint(0, i, clComment);
    }
    while (i < n) {
        const char c = text[i];
        int end = p.next(i);
        uchar cls = 0;
        if (c == '\'') {
            // Pascal strings have no escapes. A doubled quote ends one string and starts the next,
            // so 'it''s' is painted as two adjacent strings, 'it' and 's', which read as one.
            end = p.afterQuote(i + 1, '\'', false);
            cls = clString;
        } else if (c == '\\') {
            cls = clIllegal;
        } else if (p.at(i, "(*")) {
            end = p.after(i + 2, "*)");
            cls = clComment;
        } else if (c == '{') {
            end = p.after(i + 1, "}");
            cls = clComment;
        } else if (p.letterAt(i)) {
            end = p.wordEnd(i);
            cls = clIdent;
            // Keywords match case-insensitively.
            if (findKeyword(text + i, end - i, false, pascalKeywordTable))
                cls = clReserved;
            else if (findUserWord(text + i, end - i))
                cls = clUser;
        } else if (c == '$') {
            int length = 0;
            // isHexNumber starts at the '$' and its length counts the bytes after it: if it
            // reports 2 for "$FF", end is i + 3.
            if (isHexNumber(text + i, n - i, length)) {
                end = i + 1 + length;
                cls = clHex;
            } else {
                // A '$' without hex digits is illegal together with the word that follows it.
                end = std::max(p.wordEnd(i + 1), i + 1);
                cls = clIllegal;
            }
        } else if (isDigit(c)) {
            int length = 0;
            int kind = classifyPascalNumber(text + i, n - i, length);
            end = i + std::max(length, 1);
            cls = kind == 0 ? clIllegal : kind == 2 ? clFloat : clInteger;
        } else if (c == '.' && i + 1 < n && isDigit(text[i + 1])) {
            // A '.' directly before a digit is illegal here: both bytes are marked, and tokenising
            // resumes after them.
            end = i + 2;
            cls = clIllegal;
        } else if (p.at(i, "..")) {
            // This is checked after the '.'-digit case, so ".." is a range symbol only when its
            // first dot is not followed by a digit.
            end = i + 2;
            cls = clSymbol2;
        } else if (charClassTable[uchar(c)] & chPascalSymbol) {
            cls = clSymbol;
        } else if (charClassTable[uchar(c)] & chPascalSymbol2) {
            cls = clSymbol2;
        }
        if (cls)
            p.paint(i, end, cls);
        i = end;
    }
}

// Per-language settings for formatHighlighted: the state bits that make the whole line a comment,
// the bits that tell preprocessorWithComments the line opens in a comment, and the token pass used
// for ordinary lines.
struct HighlightStyle {
    uint32_t wholeCommentBits;
    uint32_t beginsInCommentBits;
    void (*colour)(LinePainter &painter, uint32_t state);
};

// The frame every highlighting formatter shares: whole-line comments and
// preprocessor lines, the token pass, padding, the selection and column markers.
void formatHighlighted(const TCEditor &e, TScreenCell *cells, uint32_t lineOffset, int count, ushort colors,
                       uint32_t lineLength, uint32_t state, int *markers, HighlightStyle style)
{
    // The row is count cells wide, and cells must hold count + TabSize cells, as LineCells
    // requires.
    LineCells out(cells, count, e.TabSize, e.SeeTabs);
    LinePainter painter(e.buffer + lineOffset, lineLength, out, e.SeeTabs);
    const uint32_t blockStart = e.blockStart, blockEnd = e.blockEnd;
    // colors packs the normal attribute in its low byte and the selection attribute in its high
    // byte.
    const uchar normal = uchar(colors), marked = uchar(colors >> 8);
    const uint32_t wholeComment = style.wholeCommentBits;
    uchar padAttr = normal;
    if (lineLength == 0) {
        // An empty line writes nothing but sets firstCell[0] to 0, which the selection lookup
        // below reads.
        painter.copy(clNormal);
    } else if (state & wholeComment) {
        // Whole-comment lines and plain preprocessor lines pad in their own colour, so the colour
        // reaches the right edge; every other case pads in normal.
        painter.copy(clComment);
        padAttr = editorColorMap[clComment];
    } else if ((state & lsPreprocessor) && (state & commentMarks)) {
        painter.preprocessorWithComments(state & style.beginsInCommentBits);
    } else if (state & lsPreprocessor) {
        painter.copy(clPre);
        padAttr = editorColorMap[clPre];
    } else {
        // Ordinary lines are written in normal first, and the token pass then recolours byte
        // ranges over them.
        out.copyLine(painter.text, lineLength, normal, painter.firstCell);
        style.colour(painter, state);
    }
    out.pad(padAttr);
    // A NUL ends what is seen of a line: the rest stays blank.
    if (const void *nul = std::memchr(painter.text, 0, lineLength)) {
        // The column goes back to the NUL byte's first cell, clipped to count. For "ab\0cd" that
        // is cell 2, so cells 2 onward are padded again.
        out.column = std::min(painter.firstCell[static_cast<const char *>(nul) - painter.text], count);
        out.pad(padAttr);
    }

    if (e.selectionExists()) {
        const uint32_t lineEnd = lineOffset + lineLength;
        // The block is [blockStart, blockEnd) in buffer offsets. A blockStart equal to lineEnd
        // still counts, so a block that starts at the line end and runs on marks the padding after
        // the text.
        if (blockStart <= lineEnd && blockEnd > lineOffset) {
            // TransparentSel keeps each cell's foreground and changes only its background.
            const bool full = !e.TransparentSel;
            int from = painter.firstCell[std::max(blockStart, lineOffset) - lineOffset];
            // A block that runs past the line end takes the rest of the row; otherwise it stops at
            // blockEnd's first cell. For a line at offset 100 of length 10 with block 103 to 106,
            // cells firstCell[3] up to firstCell[6] are recoloured.
            int to = blockEnd > lineEnd ? count : painter.firstCell[blockEnd - lineOffset];
            recolourCells(cells, count, from, to, marked, full);
        }
    }
    // Markers come last, so their background replaces even the selection's on marked cells.
    applyColumnMarkers(cells, count, markers);
}

// The Clipper "logical" constants between dots.
bool clipperLogical(const char *word, int length)
{
    // Words match case-insensitively and in full: the constants ".T." and ".And." qualify, but
    // ".Tr." does not.
    static const char *const words[] = {"t", "f", "y", "n", "or", "and", "not"};
    for (const char *w : words)
        if (int(std::strlen(w)) == length) {
            int i = 0;
            while (i < length && std::tolower(uchar(word[i])) == w[i])
                ++i;
            if (i == length)
                return true;
        }
    return false;
}

void colourClipper(LinePainter &p, uint32_t state)
{
    const char *text = p.text;
    const int n = p.n;
    int i = 0;
    if (state & lsBeginsInComment1) {
        i = p.after(0, "*/");
        p.paint(0, i, clComment);
        for (int j = i; j < n; ++j)
            if (text[j] != ' ' && text[j] != '\t' && text[j] != 26) {
                p.paint(0, n, clIllegal);
                return;
            }
    }
    while (i < n) {
        const char c = text[i];
        int end = p.next(i);
        uchar cls = 0;
        // Both quote kinds delimit strings, each closed by the same kind, with no escapes.
        if (c == '"' || c == '\'') {
            end = p.afterQuote(i + 1, c, false);
            cls = clString;
        } else if (c == '\\') {
            cls = clIllegal;
        } else if (p.at(i, "//") || p.at(i, "&&")) {
            end = n;
            cls = clComment;
        } else if (p.at(i, "/*")) {
            end = p.after(i + 2, "*/");
            cls = clComment;
        } else if (c == '*' || c == ' ' || c == '-') {
            // Only a comment at the start of the line; elsewhere the usual tokens.
            bool leading = std::all_of(text, text + i, isBlank);
            // A '*' preceded only by blanks begins a line comment when more than three bytes
            // remain from it; otherwise it and the next byte are illegal. "*abc" is a comment, "*
            // x" is not.
            if (leading && c == '*') {
                end = n - i > 3 ? n : i + 2;
                cls = n - i > 3 ? clComment : clIllegal;
            } else if (charClassTable[uchar(c)] & chClipperSymbol) {
                cls = clSymbol;
            }
        } else if (p.letterAt(i)) {
            end = p.wordEnd(i);
            cls = clIdent;
            if (findKeyword(text + i, end - i, false, clipperKeywordTable))
                cls = clReserved;
            else if (findUserWord(text + i, end - i))
                cls = clUser;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text[i + 1]))) {
            int length = 0;
            int kind = classifyCNumber(text + i, n - i, length);
            end = i + std::max(length, 1);
            cls = kind == 0 ? clIllegal : kind == 2 ? clFloat : clInteger;
        } else if (c == '.' && p.letterAt(i + 1)) {
            int wordEnd = p.wordEnd(i + 1);
            // A dotted word must close with '.' to be a logical constant; ".x" and ".foo." are
            // illegal up to the word, and the dot if there is one.
            bool closed = wordEnd < n && text[wordEnd] == '.';
            end = closed ? wordEnd + 1 : wordEnd;
            cls = closed && clipperLogical(text + i + 1, wordEnd - i - 1) ? clReserved : clIllegal;
        } else if (charClassTable[uchar(c)] & chClipperSymbol) {
            cls = clSymbol;
        }
        if (cls)
            p.paint(i, end, cls);
        i = end;
    }
}

// The definition-driven pass, over currentSyntaxDefinition.
class GenericColouring {
public:
    // Holds only references, so the painter and the definition must outlive the pass.
    GenericColouring(LinePainter &p, const SyntaxDefinition &d) : p(p), d(d) {}

    void run(uint32_t state)
    {
        const char *text = p.text;
        const int n = p.n;
        // Sets the shared delimiterCaseSensitive before any delimiter is matched in this pass.
        delimiterCaseSensitive = d.caseSensitive();
        int i = 0;
        // The state bits pick what the line continues: comment 1 or 2 up to its closer, or a
        // string of one of three classes up to a closing character of that class. The search
        // starts at byte 0 because this line holds no opener.
        if (state & lsBeginsInComment1)
            i = paintTo(0, 0, d.closeComment1, clComment);
        else if (state & 0x1000)
            i = paintTo(0, 0, d.closeComment2, clComment);
        else if (state & 0x4000)
            i = paintString(0, 0, ccString1, clString);
        else if (state & 0x10000)
            i = paintString(0, 0, ccString2, clChar);
        else if (state & 0x40000)
            i = paintString(0, 0, ccString3, clString);
        // firstNonBlank is taken after the carried-over part, so a first-use end-of-line comment
        // can follow a comment that closed on this line.
        while (i < n && isBlank(text[i]))
            ++i;
        firstNonBlank = i;
        while (i < n)
            i = token(i);
    }

private:
    uint16_t classOf(int i) const { return d.charClass[uchar(p.text[i])]; }
    // The classes of the character at i: one of several bytes is part of a name when
    // it is a letter or a digit, and nothing else.
    uint16_t characterClassAt(int i) const
    {
        // Multi-byte characters cannot index charClass: letters and digits among them both start
        // and continue a name, and anything else has no class.
        if (!p.chars.multiByteAt(size_t(i)))
            return classOf(i);
        return p.chars.wordAt(size_t(i)) ? uint16_t(ccInsideName | ccStartsName) : uint16_t(0);
    }
    bool isHexDigit(int i) const { return i < p.n && std::isxdigit(uchar(p.text[i])); }

    // Paints from `from` up to and including `close` (searched from `search`), or
    // to the line end.
    int paintTo(int from, int search, const Delimiter &close, uchar cls)
    {
        int end = p.n;
        for (int j = search; j < p.n; ++j)
            if (matchDelimiter(close, p.n - j, p.text + j)) {
                end = j + close.length;
                break;
            }
        p.paint(from, end, cls);
        return end;
    }

    // A string whose opening character is before `search`: up to the next character
    // of the same class; the escape character skips the next one.
    int paintString(int from, int search, uint16_t quoteClass, uchar cls)
    {
        int end = p.n;
        for (int j = search; j < p.n; ++j) {
            // An escape of 0 turns escapes off; otherwise the escape skips the following byte,
            // whatever it is.
            if (d.escape && p.text[j] == char(d.escape)) {
                ++j;
                continue;
            }
            if (classOf(j) & quoteClass) {
                end = j + 1;
                break;
            }
        }
        p.paint(from, end, cls);
        return end;
    }

    bool eolAllowed(const Delimiter &delimiter, bool firstColumnOnly, bool firstUseOnly, int i) const
    {
        // firstColumnOnly demands byte 0 itself, with no blanks before it; firstUseOnly demands
        // the first non-blank byte of the line.
        if (!matchDelimiter(delimiter, p.n - i, p.text + i))
            return false;
        if (firstColumnOnly && i != 0)
            return false;
        return !(firstUseOnly && i != firstNonBlank);
    }

    int nameEnd(int i) const
    {
        // Always takes at least the starting character, then every following character classed as
        // inside a name.
        int j = p.next(i);
        while (j < p.n && (characterClassAt(j) & ccInsideName))
            j = p.next(j);
        return j;
    }

    int word(int i, int end)
    {
        const char *text = p.text;
        const bool withCase = d.caseSensitive();
        // Without partial keywords only whole words are matched, and a word that starts with no
        // letter gets no Ident colour.
        if (!(d.flagsA & shlPartialKeywords)) {
            if (findKeyword(text + i, end - i, withCase, d.keywordTable))
                p.paint(i, end, clReserved);
            else if (findUserWord(text + i, end - i))
                p.paint(i, end, clUser);
            else if (p.letterAt(i))
                p.paint(i, end, clIdent);
            return end;
        }
        std::string key(text + i, size_t(end - i));
        // Folding uses cp437ToLower, so for lower_bound to work, d.keywords must be sorted and,
        // for case-insensitive definitions, hold folded entries.
        if (!withCase)
            for (char &c : key)
                c = char(cp437ToLower(uchar(c)));
        if (d.keywords) {
            const std::vector<std::string> &words = *d.keywords;
            auto at = std::lower_bound(words.begin(), words.end(), key);
            if (at != words.end() && *at == key) {
                p.paint(i, end, clReserved);
                return end;
            }
            // Only the entry just before where the word would sort is tried as a prefix. With the
            // keywords "end" and "for", "endif" sorts between them, so "end" is painted and the
            // token pass resumes at "if".
            if (at != words.begin()) {
                const std::string &before = *(at - 1);
                if (!before.empty() && before.size() < key.size() && key.compare(0, before.size(), before) == 0) {
                    p.paint(i, i + int(before.size()), clReserved);
                    return i + int(before.size());
                }
            }
        }
        if (findUserWord(text + i, end - i))
            p.paint(i, end, clUser);
        else if (p.letterAt(i))
            p.paint(i, end, clIdent);
        return end;
    }

    int token(int i)
    {
        const char *text = p.text;
        const int n = p.n;
        const char c = text[i];
        const uint16_t cls = characterClassAt(i);
        // With escape-anywhere set, the escape and the byte after it form one symbol; the min
        // keeps the return inside the line when the escape is the last byte.
        if ((d.flagsB & shlEscapeAnywhere) && d.escape && c == char(d.escape)) {
            p.paint(i, i + 2, clSymbol);
            return std::min(i + 2, n);
        }
        // String classes are checked before comment openers, so openers inside strings are
        // ignored; each search starts at the byte after the opening quote.
        if (cls & ccString1)
            return paintString(i, i + 1, ccString1, clString);
        if (cls & ccString2)
            return paintString(i, i + 1, ccString2, clChar);
        if (cls & ccString3)
            return paintString(i, i + 1, ccString3, clString);
        if (cls & ccShortString)
            return paintString(i, i + 1, ccShortString, clChar);
        // The c != 0 test keeps a NUL byte from matching when preprocessor or preprocessor2 is
        // zero.
        if (c != 0 && (c == char(d.preprocessor) || c == char(d.preprocessor2))) {
            p.paint(i, i + 1, clIllegal);
            return i + 1;
        }
        if (matchDelimiter(d.openComment1, n - i, text + i))
            return paintTo(i, i + d.openComment1.length, d.closeComment1, clComment);
        if (matchDelimiter(d.openComment2, n - i, text + i))
            return paintTo(i, i + d.openComment2.length, d.closeComment2, clComment);
        // Either end-of-line comment, subject to its first-column and first-use flags, takes the
        // rest of the line.
        if (eolAllowed(d.eolComment1, d.flagsA & shlEolcInFirstCol1, d.flagsA & shlEolcInFirstUse1, i) ||
            eolAllowed(d.eolComment2, d.flagsA & shlEolcInFirstCol2, d.flagsB & shlEolcInFirstUse2, i)) {
            p.paint(i, n, clComment);
            return n;
        }
        // As with the Pascal '$', isHexNumber starts at the marker's last byte and its length
        // counts the bytes after it. For marker "0x" at 10 in "0xFF", last is 11, and a length of
        // 2 gives end 14. The marker itself is always consumed.
        if (d.hexMarker.length && matchDelimiter(d.hexMarker, n - i, text + i)) {
            int last = i + d.hexMarker.length - 1;
            int length = 0;
            bool hex = isHexNumber(text + last, n - last, length);
            int end = last + 1 + length;
            p.paint(i, std::max(end, last + 1), hex ? clHex : clIllegal);
            return std::max(end, last + 1);
        }
        if (!(d.flagsA & shlNoCheckNumbers)) {
            int length = 0, kind = -1;
            // Numbers led by a digit follow classifyPascalNumber, and numbers led by '.' follow
            // classifyCNumber.
            if (isDigit(c))
                kind = classifyPascalNumber(text + i, n - i, length);
            else if (c == '.' && i + 1 < n && isDigit(text[i + 1]))
                kind = classifyCNumber(text + i, n - i, length);
            if (kind >= 0) {
                // The number's bytes are consumed whatever the colour. A '.'-led integer, or an
                // illegal number under shlRelaxNumberCheck, keeps the normal colour.
                int end = i + std::max(length, 1);
                if (kind == 2)
                    p.paint(i, end, clFloat);
                else if (kind == 1 && isDigit(c))
                    p.paint(i, end, clInteger);
                else if (kind == 0 && !(d.flagsA & shlRelaxNumberCheck))
                    p.paint(i, end, clIllegal);
                return end;
            }
        }
        if (cls & ccStartsName)
            return word(i, nameEnd(i));
        // A special symbol followed by a byte of its continuation class forms one two-byte symbol.
        if ((cls & ccSpecialSymbol) && i + 1 < n && (classOf(i + 1) & ccSpecialSymbolCont)) {
            p.paint(i, i + 2, clSymbol);
            return i + 2;
        }
        if (cls & ccSymbol1)
            p.paint(i, i + 1, clSymbol);
        else if (cls & ccSymbol2)
            p.paint(i, i + 1, clSymbol2);
        else if (d.escape && c == char(d.escape))
            p.paint(i, i + 1, clIllegal);
        else if (p.letterAt(i))
            p.paint(i, p.next(i), clIdent);
        // Anything else advances by one character and stays uncoloured unless matched above.
        return p.next(i);
    }

    LinePainter &p;
    const SyntaxDefinition &d;
    int firstNonBlank = 0;
};

void colourGeneric(LinePainter &p, uint32_t state)
{
    // Without a current syntax definition, the line keeps the normal colour written by copyLine.
    if (currentSyntaxDefinition)
        GenericColouring(p, *currentSyntaxDefinition).run(state);
}

} // namespace

void TCEditor::formatLineC(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                           uint32_t state, uint32_t, int *markers)
{
    // The unnamed parameter is unused. For C, lsWholeComment alone marks a whole-comment line.
    formatHighlighted(*this, cells, lineOffset, count, colors, lineLength, state, markers,
                      HighlightStyle{lsWholeComment, lsBeginsInComment1, colourC});
}

void TCEditor::formatLinePascal(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                uint32_t state, uint32_t, int *markers)
{
    // Pascal also treats state bit 0x100 as a whole-comment line.
    formatHighlighted(*this, cells, lineOffset, count, colors, lineLength, state, markers,
                      HighlightStyle{lsWholeComment | 0x100, lsBeginsInComment1, colourPascal});
}


void TCEditor::formatLineClipper(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                 uint32_t state, uint32_t, int *markers)
{
    formatHighlighted(*this, cells, lineOffset, count, colors, lineLength, state, markers,
                      HighlightStyle{lsWholeComment, lsBeginsInComment1, colourClipper});
}

void TCEditor::formatLineGeneric(TScreenCell *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                 uint32_t state, uint32_t, int *markers)
{
    // The generic formatter adds bit 0x100 to the whole-comment bits, and bit 0x1000 to the bits
    // that tell preprocessorWithComments the line opens in a comment.
    formatHighlighted(*this, cells, lineOffset, count, colors, lineLength, state, markers,
                      HighlightStyle{lsWholeComment | 0x100, lsBeginsInComment1 | 0x1000, colourGeneric});
}
