// The line formatters of the highlighting kinds: each copies one line into screen
// cells and colours it token by token with the editor's colour classes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "mainsrc/builtin_keywords.h"
#include "mainsrc/char_classes.h"
#include "mainsrc/delimiter_match.h"
#include "mainsrc/editor_colors.h"
#include "mainsrc/editor_view.h"
#include "mainsrc/line_formatter_cells.h"
#include "mainsrc/line_scanners.h"
#include "mainsrc/syntax_definitions.h"
#include "tvision/cp437.h"
#include "tvision/draw_buffer.h"

namespace {

// If any of these state bits is set on a preprocessor line, the line goes through
// preprocessorWithComments instead of being painted wholly as Pre.
constexpr uint32_t commentMarks = 0x631;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWord(char c) { return isWordChar(uchar(c)); }
// Word characters other than digits start identifiers; words that start with a digit take the
// number paths.
bool isLetter(char c) { return isWord(c) && !isDigit(c); }

// One line being coloured: its bytes, the cell where each byte starts, and the
// cells themselves.
class LinePainter {
public:
    LinePainter(const char *text, uint32_t length, LineCells &out, bool seeTabs)
        : text(text), n(int(length)), out(out), seeTabs(seeTabs)
    {
        // One buffer is shared by every painter and is only ever grown, so formatting a line
        // allocates nothing once the longest line has been seen. It has length + 1 entries so that
        // firstCell[i + 1] exists for the last byte. Building another painter may reallocate it,
        // which leaves an earlier painter's firstCell stale.
        static std::vector<int> firstCells;
        if (firstCells.size() < size_t(length) + 1)
            firstCells.resize(size_t(length) + 1);
        firstCell = firstCells.data();
    }

    // copyLine gets firstCell, which paint and the selection code later read to turn byte indexes
    // into cells, so a copy must come before any paint.
    void copy(uchar cls) { out.copyLine(text, uint32_t(n), editorColorMap[cls], firstCell); }

    // Bytes [from, to) in a colour class; visible tabs keep their own colours.
    void paint(int from, int to, uchar cls)
    {
        // Clamping lets callers pass ends beyond the line. Each byte recolours the span
        // [firstCell[i], firstCell[i + 1]), so a byte that occupies several cells is covered
        // whole.
        to = std::min(to, n);
        for (int i = from; i < to; ++i)
            if (!(seeTabs && text[i] == '\t'))
                recolourCells(out.cells, out.width, firstCell[i], firstCell[i + 1], editorColorMap[cls], true);
    }

    // The index after the first occurrence of `close` at or after from, or n.
    int after(int from, const char *close) const
    {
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
        for (int i = from; i < n; ++i) {
            // With escapes, a backslash and the byte after it are skipped together, so in a\"b"
            // the escaped quote does not close the text. An unterminated quote returns n.
            if (escapes && text[i] == '\\')
                ++i;
            else if (text[i] == quote)
                return i + 1;
        }
        return n;
    }

    // The end of the run of word characters starting at from; from itself when there is none.
    int wordEnd(int from) const
    {
        while (from < n && isWord(text[from]))
            ++from;
        return from;
    }

    // Bounds-checked, so a marker cut off by the line end never matches.
    bool at(int i, const char *s) const
    {
        size_t length = std::strlen(s);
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
    int *firstCell;
};

// The colour of a hexadecimal constant "0x...": its class and the token's end.
uchar cHexColour(const LinePainter &p, int i, int &end)
{
    // end covers the whole word, so trailing letters make the token illegal when k stops short of
    // it. For "0x1g", end is 4 but k is 3.
    end = p.wordEnd(i);
    int j = i + 2;
    while (j < p.n && p.text[j] == '0')
        ++j;
    // Leading zeros after "0x" are skipped and do not count toward the length limit: "0x00FF" has
    // 2 significant digits, so characters is 4.
    int significantStart = j;
    bool anyDigit = j > i + 2;
    while (j < p.n && std::isxdigit(uchar(p.text[j])))
        ++j;
    anyDigit = anyDigit || j > significantStart;
    int significant = j - significantStart;
    int k = j;
    auto is = [&](int x, char c) { return x < p.n && std::tolower(uchar(p.text[x])) == c; };
    if (is(k, 'u'))
        ++k;
    if (is(k, 'l')) {
        ++k;
        if (is(k, 'l'))
            ++k;
    }
    // Also accepts the unsigned mark after the long marks. For "0x1LU", k reaches 5, which equals
    // end. For "0x1ULU", k stops at 5 while end is 6, so the token is Illegal.
    if (k > j && !is(j, 'u') && is(k, 'u'))
        ++k;
    int suffix = k - j;
    int characters = 2 + significant + suffix;
    // The limit counts "0x", the significant digits and the suffix: 10 without a suffix, 19 with
    // one. "0x123456789" has 11 characters and is Illegal.
    bool valid = anyDigit && k == end && characters <= (suffix ? 19 : 10);
    return valid ? clHex : clIllegal;
}

// The number at i (a digit, or '.' before a digit): its class and end.
uchar cNumberColour(const LinePainter &p, int i, int &end)
{
    const char *text = p.text;
    int tokenEnd = p.wordEnd(i);
    // "0x" and "0X" are sent to the hex check before the octal test can claim the leading 0.
    if (text[i] == '0' && i + 1 < p.n && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return cHexColour(p, i, end);
    int length = 0;
    // A word of at least two characters, all of them 0-7 and starting with 0, is octal as a whole
    // ("017"). A lone "0" goes to classifyCNumber.
    if (text[i] == '0' && tokenEnd - i >= 2 &&
        std::all_of(text + i, text + tokenEnd, [](char c) { return c >= '0' && c <= '7'; })) {
        end = tokenEnd;
        return clOctal;
    }
    // Kind 0 means illegal, 2 float, and anything else integer. end advances by at least one byte
    // even when length is 0.
    int kind = classifyCNumber(text + i, p.n - i, length);
    end = i + std::max(length, 1);
    // A leading 0 with an 8 or 9 anywhere in the word is Illegal ("09") unless classifyCNumber
    // reports a float.
    if (text[i] == '0' && std::any_of(text + i, text + tokenEnd, [](char c) { return c == '8' || c == '9'; }))
        return kind == 2 ? clFloat : clIllegal;
    return kind == 0 ? clIllegal : kind == 2 ? clFloat : clInteger;
}

void colourC(LinePainter &p, uint32_t state)
{
    const char *text = p.text;
    const int n = p.n;
    int i = 0;
    // When the state carries a block comment, or the bit this code treats as an open double-quoted
    // string, the carried-over part is painted first and the token scan starts after it.
    if (state & lsBeginsInComment1) {
        i = p.after(0, "*/");
        p.paint(0, i, clComment);
    } else if (state & 0x4000) {
        i = p.afterQuote(0, '"', true);
        p.paint(0, i, clString);
    }
    while (i < n) {
        const char c = text[i];
        int end = i + 1;
        // cls stays 0 for bytes that keep the normal colour, such as blanks. Each branch leaves
        // end past i, so the scan moves forward.
        uchar cls = 0;
        if (c == '"') {
            end = p.afterQuote(i + 1, '"', true);
            cls = clString;
        } else if (c == '\'') {
            end = p.afterQuote(i + 1, '\'', true);
            cls = clChar;
        } else if (c == '\\' || c == '#') {
            // A backslash or '#' outside strings and comments is Illegal here; preprocessor lines
            // were routed away before this pass.
            cls = clIllegal;
        } else if (p.at(i, "//")) {
            end = n;
            cls = clComment;
        } else if (p.at(i, "/*")) {
            end = p.after(i + 2, "*/");
            cls = clComment;
        } else if (isLetter(c)) {
            end = p.wordEnd(i);
            cls = clIdent;
            // Only words starting with a lower-case letter or '_' are tried as keywords. The other
            // words, and lower-case words that are not keywords, may still be user words.
            if ((std::islower(uchar(c)) || c == '_') && findKeyword(text + i, end - i, true, cKeywordTable))
                cls = clReserved;
            else if (findUserWord(text + i, end - i, true))
                cls = clUser;
        } else if (isDigit(c)) {
            cls = cNumberColour(p, i, end);
        } else if (c == '.' && i + 1 < n && isDigit(text[i + 1])) {
            int length = 0;
            int kind = classifyCNumber(text + i, n - i, length);
            end = i + std::max(length, 1);
            // A leading-dot number of any kind other than 0 or 2 gets no class and keeps the
            // normal colour.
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
    // Two block comment forms: the first bit continues a "(*" comment and the 0x1000 bit continues
    // a "{" comment. Each closes only on its own marker.
    if (state & lsBeginsInComment1) {
        i = p.after(0, "*)");
        p.paint(0, i, clComment);
    } else if (state & 0x1000) {
        i = p.after(0, "}");
        p.paint(0, i, clComment);
    }
    while (i < n) {
        const char c = text[i];
        int end = i + 1;
        uchar cls = 0;
        if (c == '\'') {
            // There are no escapes: in 'it''s' the doubled quote ends one string at 4 and starts
            // another, and both parts paint as String.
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
        } else if (isLetter(c)) {
            end = p.wordEnd(i);
            cls = clIdent;
            if (findKeyword(text + i, end - i, false, pascalKeywordTable))
                cls = clReserved;
            else if (findUserWord(text + i, end - i, true))
                cls = clUser;
        } else if (c == '$') {
            int length = 0;
            // If isHexNumber rejects the text, the '$' and the word right after it are marked
            // Illegal.
            if (isHexNumber(text + i, n - i, length)) {
                end = i + 1 + length;
                cls = clHex;
            } else {
                end = std::max(p.wordEnd(i + 1), i + 1);
                cls = clIllegal;
            }
        } else if (isDigit(c)) {
            int length = 0;
            int kind = classifyPascalNumber(text + i, n - i, length);
            end = i + std::max(length, 1);
            cls = kind == 0 ? clIllegal : kind == 2 ? clFloat : clInteger;
        } else if (c == '.' && i + 1 < n && isDigit(text[i + 1])) {
            // A number starting with '.' is Illegal in Pascal. For ".25", ".2" is Illegal and
            // scanning resumes with "5" as a number.
            end = i + 2;
            cls = clIllegal;
        } else if (p.at(i, "..")) {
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

// wholeCommentBits: any of these state bits paints the whole line as Comment. beginsInCommentBits:
// tells preprocessorWithComments that the line opens inside a comment. colour: the token pass.
struct HighlightStyle {
    uint32_t wholeCommentBits;
    uint32_t beginsInCommentBits;
    void (*colour)(LinePainter &painter, uint32_t state);
};

// The frame every highlighting formatter shares: whole-line comments and
// preprocessor lines, the token pass, padding, the selection and column markers.
void formatHighlighted(const TCEditor &e, ushort *cells, uint32_t lineOffset, int count, ushort colors,
                       uint32_t lineLength, uint32_t state, int *markers, HighlightStyle style)
{
    LineCells out(cells, count, e.TabSize, e.SeeTabs);
    LinePainter painter(e.buffer + lineOffset, lineLength, out, e.SeeTabs);
    const uint32_t blockStart = e.blockStart, blockEnd = e.blockEnd;
    const uchar normal = uchar(colors), marked = uchar(colors >> 8);
    const uint32_t wholeComment = style.wholeCommentBits;
    // The padding takes the line's class colour only when the whole line is one class (comment or
    // plain preprocessor), so the colour reaches the window edge.
    uchar padAttr = normal;
    if (lineLength == 0) {
        painter.copy(clNormal);
    } else if (state & wholeComment) {
        painter.copy(clComment);
        padAttr = editorColorMap[clComment];
    } else if ((state & lsPreprocessor) && (state & commentMarks)) {
        painter.preprocessorWithComments(state & style.beginsInCommentBits);
    } else if (state & lsPreprocessor) {
        painter.copy(clPre);
        padAttr = editorColorMap[clPre];
    } else {
        // The token pass paints over this normal-coloured copy by byte index through firstCell.
        out.copyLine(painter.text, lineLength, normal, painter.firstCell);
        style.colour(painter, state);
    }
    out.pad(padAttr);

    // The selection [blockStart, blockEnd) is painted after the syntax colours, so it shows over
    // them. A block ending beyond the line runs to the last cell.
    if (!e.selHidden && blockStart < blockEnd) {
        const uint32_t lineEnd = lineOffset + lineLength;
        // <= lineEnd lets a block that starts at the line's end mark the padding. With a line at
        // offset 100, length 10, and a block from 110 to 120, cells from firstCell[10] to count
        // are recoloured.
        if (blockStart <= lineEnd && blockEnd > lineOffset) {
            const bool full = !e.TransparentSel;
            int from = painter.firstCell[std::max(blockStart, lineOffset) - lineOffset];
            int to = blockEnd > lineEnd ? count : painter.firstCell[blockEnd - lineOffset];
            recolourCells(cells, count, from, to, marked, full);
        }
    }
    // Column markers come last, over both syntax and selection colours.
    applyColumnMarkers(cells, count, markers);
}

} // namespace

void TCEditor::formatLineC(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                           uint32_t state, uint32_t, int *markers)
{
    // C lines use the plain whole-comment and begins-in-comment bits and colourC for tokens.
    formatHighlighted(*this, cells, lineOffset, count, colors, lineLength, state, markers,
                      HighlightStyle{lsWholeComment, lsBeginsInComment1, colourC});
}

void TCEditor::formatLinePascal(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                uint32_t state, uint32_t, int *markers)
{
    // Pascal adds the 0x100 state bit to the whole-comment test.
    formatHighlighted(*this, cells, lineOffset, count, colors, lineLength, state, markers,
                      HighlightStyle{lsWholeComment | 0x100, lsBeginsInComment1, colourPascal});
}

void TCEditor::formatLineClipper(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                 uint32_t state, uint32_t line, int *markers)
{
    // Clipper lines get no token colouring and go straight to the plain formatter.
    formatLinePlain(cells, lineOffset, count, colors, lineLength, state, line, markers);
}

void TCEditor::formatLineGeneric(ushort *cells, uint32_t lineOffset, int count, ushort colors, uint32_t lineLength,
                                 uint32_t state, uint32_t line, int *markers)
{
    // Generic lines, like Clipper ones, use the plain formatter unchanged.
    formatLinePlain(cells, lineOffset, count, colors, lineLength, state, line, markers);
}
