/*
 * Scans one line of text at a time for C, Pascal, Clipper or a definition-driven language. A state
 * word carries what is still open from the previous line (comments, strings, preprocessor lines),
 * and each scan returns how many bytes the line took, LF included. Each scanner is a template over
 * a probes type: the public scanLine functions pass NoProbes, while probeLine runs the same walk
 * with caller probes. Those probes can ask at each position, through a callable, what is open
 * there. Lines must be scanned in order, each call fed the state the previous one left.
 */
#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/line_scanners.h"

#include "mainsrc/syntax/delimiter_match.h"
#include "mainsrc/syntax/syntax_definitions.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// State bits shared by the scanners (others are per language):
//   0x1 end-of-line comment in the line        0x2 comment from the first non-blank on
//   0x4 preprocessor line                      0x8 the preprocessor line continues
//   0x10 comment 1 opened    0x20 comment 1 closed    0x40 inside comment 1 at the end
//   0x80 the line begins inside a comment
// C/C++: 0x800 a comment continues (backslash at its end), 0x2000 a string
//   continues, 0x4000 the line begins inside a string.
// Pascal: "(*" is comment 1; "{" is comment 2: 0x100 whole line from the first
//   non-blank, 0x200 opened, 0x400 closed, 0x800 inside at the end, 0x1000 begins
//   inside.
// Generic: comment 2 as Pascal's "{"; strings of kind 1, 2, 3 open at the end:
//   0x2000, 0x20000, 0x80000; the line begins inside them: 0x4000, 0x10000,
//   0x40000; 0x8000 an end-of-line comment continues.

namespace {

// Bits kept from the previous state; the others are recomputed for every line.
constexpr std::uint32_t keptStateBits = 0x2 | 0x4 | 0x40 | 0x80 | 0x100 | 0x800 | 0x1000 | 0x8000 | 0xFFF00000;

// The characters the C scanner acts on once past the leading blanks; runs of
// any others are skipped without looking at them one by one.
struct CSpecialCharacters {
    // Built at compile time; it must name the same six characters the SSE2 loop tests, or the
    // vector and byte paths would stop at different places.
    bool table[256] = {};
    constexpr CSpecialCharacters()
    {
        for (unsigned char c : {'\'', '"', '\\', '*', '#', '/'})
            table[c] = true;
    }
    bool operator()(char c) const { return table[static_cast<unsigned char>(c)]; }
};
constexpr CSpecialCharacters isCSpecial;

// Returns the first special character at or after p, or stop. The vector loop runs only while
// sixteen bytes remain before stop, so it never reads past the line; the byte loop takes the tail.
const char *skipOrdinaryC(const char *p, const char *stop)
{
#ifdef __SSE2__
    // Sixteen characters at a time while a whole block fits in the line.
    const __m128i quote = _mm_set1_epi8('\''), doubleQuote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'),
                  star = _mm_set1_epi8('*'), hash = _mm_set1_epi8('#'), slash = _mm_set1_epi8('/');
    while (stop - p >= 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, doubleQuote)),
                         _mm_or_si128(_mm_cmpeq_epi8(block, backslash), _mm_cmpeq_epi8(block, star))),
            _mm_or_si128(_mm_cmpeq_epi8(block, hash), _mm_cmpeq_epi8(block, slash)));
        // Each byte gives one mask bit, in order, so the lowest set bit is the earliest hit: mask
        // 0x20 means p + 5.
        if (int mask = _mm_movemask_epi8(hits))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < stop && !isCSpecial(*p))
        ++p;
    return p;
}

// The extent of one line: [begin, stop) holds its characters (a CR before the LF
// included), consumed counts the LF too.
struct LineExtent {
    const char *begin;
    const char *stop;
    const char *end;
    std::uint32_t consumed;

    // For the text a, b, CR, LF, stop is the LF at offset 3 and consumed is 4. With no LF both run
    // to textEnd, so an empty range gives consumed 0.
    LineExtent(const char *line, const char *textEnd) : begin(line), end(textEnd)
    {
        const void *lf = line < textEnd ? std::memchr(line, '\n', textEnd - line) : nullptr;
        stop = lf ? static_cast<const char *>(lf) : textEnd;
        consumed = std::uint32_t((lf ? stop + 1 : textEnd) - line);
    }

    // The character at p is the last byte of the text or stands before CR or LF.
    bool lastBeforeLineEnd(const char *p) const
    {
        // Tests against the text end, not stop, so the byte after p may be the LF itself; a
        // backslash before CR LF counts as last.
        return p + 1 >= end || p[1] == '\r' || p[1] == '\n';
    }
};

void setIf(std::uint32_t *summary, std::uint32_t value)
{
    if (summary != nullptr)
        *summary = value;
}

std::uint32_t summaryOf(bool string, bool character, bool comment, bool preprocessor)
{
    return (string ? summaryString : 0) | (character ? summaryChar : 0) | (comment ? summaryComment : 0) |
           (preprocessor ? summaryPreprocessor : 0);
}

// The probes of an ordinary scan: none.
struct NoProbes {
    // at never calls the summary callable, so ordinary scans build no summaries, and done() being
    // false lets them run to the line end.
    template <class Summary> void at(const char *, Summary) {}
    void finish() {}
    static constexpr bool done() { return false; }
};

} // namespace

namespace {

// Walks one C/C++ line. Literal and comment state live in local flags while s gathers the bits for
// the next line; the state and summary are written only at the end.
template <class Probes>
std::uint32_t scanC(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary, Probes &probes)
{
    LineExtent extent(line, end);
    std::uint32_t previous = state;
    std::uint32_t s = previous & keptStateBits;
    bool comment = false, lineComment = false, string = false, character = false;
    // A block comment open at the end of the last line (0x40), or a // comment continued by a
    // trailing backslash (0x800), starts this line inside a comment. In that case 0x80 and 0x2 are
    // set and 0x800 is dropped, so the comment continues again only if this line also ends in a
    // backslash.
    if (previous & (0x40 | 0x800)) {
        s = (s | 0x82) & ~0x800u;
        comment = true;
    } else {
        s &= ~0x82u;
    }
    // 0x8 is not among the kept bits, so a preprocessor line continues only when this line sets it
    // again.
    bool preprocessor = (previous & 0x8) != 0;
    s = preprocessor ? s | 0x4 : s & ~0x4u;
    if (previous & 0x2000) {
        s |= 0x4000;
        string = true;
    }

    // Passed to the probes so that the summary is worked out only when a probe asks for it.
    auto now = [&] { return summaryOf(string, character, comment, preprocessor); };
    bool lineStart = true;
    for (const char *p = extent.begin; p < extent.stop; ++p) {
        probes.at(p, now);
        if (probes.done())
            break;
        // Until the first non-blank nothing is skipped, since '#' and the 0x2 bit depend on
        // knowing where it is. The probes are called again where the skip lands, having already
        // seen where it started.
        if (!lineStart) {
            p = skipOrdinaryC(p, extent.stop);
            if (p == extent.stop)
                break;
            probes.at(p, now);
        }
        char c = *p;
        bool atLineStart = lineStart;
        if (!isLineSpace(c))
            lineStart = false;
        bool hasNext = p + 1 < extent.stop;
        // Quotes toggle only outside comments and the other literal kind, so an apostrophe inside
        // a double-quoted string opens nothing.
        if (c == '\'') {
            if (!comment && !string)
                character = !character;
            continue;
        }
        if (c == '"') {
            if (!comment && !character)
                string = !string;
            continue;
        }
        // A backslash just before the line end carries an open string, comment or preprocessor
        // line into the next line. Elsewhere inside a literal it takes the next character with it,
        // so an escaped quote does not close the string.
        if (c == '\\') {
            if (extent.lastBeforeLineEnd(p)) {
                if (string)
                    s |= 0x2000;
                if (comment)
                    s |= 0x800;
                if (preprocessor)
                    s |= 0x8;
            } else if (string || character) {
                ++p;
            }
            continue;
        }
        if (string || character)
            continue;
        // The closer ends only a block comment, opened here (0x40) or begun at the first non-blank
        // (0x2); after // it is ignored. Closing sets 0x20 and clears both bits.
        if (c == '*' && hasNext && p[1] == '/' && !lineComment && (s & 0x42)) {
            s = (s | 0x20) & ~0x42u;
            comment = false;
            ++p;
            continue;
        }
        if (c == '#' && atLineStart) {
            preprocessor = true;
            s |= 0x4;
            continue;
        }
        if (c == '/' && hasNext && !comment && (p[1] == '/' || p[1] == '*')) {
            if (p[1] == '/') {
                s |= 0x1;
                lineComment = true;
            } else {
                s |= 0x50;
            }
            if (atLineStart)
                s |= 0x2;
            comment = true;
            ++p;
        }
    }
    if (string) {
        s |= 0x2000;
        if (preprocessor)
            s |= 0x8;
    } else if (preprocessor && (s & 0x40)) {
        s |= 0x8;
    }
    probes.finish();
    state = s;
    setIf(summary, summaryOf(string, character, comment, preprocessor));
    return extent.consumed;
}

// Walks one Pascal line. A quote never opens a string on a preprocessor line or in a comment, and
// the string flag is not carried to the next line.
template <class Probes>
std::uint32_t scanPascal(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary,
                         Probes &probes)
{
    LineExtent extent(line, end);
    std::uint32_t previous = state;
    std::uint32_t s = previous & keptStateBits;
    // When both comment bits were left, the paren comment is resumed and the brace comment is not.
    bool parenComment = (previous & 0x40) != 0;
    bool braceComment = !parenComment && (previous & 0x800) != 0;
    s = parenComment ? s | 0x82 : s & ~0x82u;
    // Resuming a brace comment sets 0x100 and 0x1000; otherwise 0x100, 0x800 and 0x1000 are all
    // cleared. 0x800 stays set while the brace comment is open, and the next line resumes from it.
    s = braceComment ? s | 0x1100 : s & ~0x1900u;
    bool preprocessor = (previous & 0x8) != 0;
    s = preprocessor ? s | 0x4 : s & ~0x4u;
    bool string = false;

    auto now = [&] { return summaryOf(string, false, parenComment || braceComment, preprocessor); };
    bool lineStart = true;
    for (const char *p = extent.begin; p < extent.stop; ++p) {
        probes.at(p, now);
        if (probes.done())
            break;
        char c = *p;
        bool atLineStart = lineStart;
        if (!isLineSpace(c))
            lineStart = false;
        bool hasNext = p + 1 < extent.stop;
        bool inComment = parenComment || braceComment;
        // A doubled quote toggles twice: 'it''s' toggles four times and ends closed.
        if (c == '\'') {
            if (!preprocessor && !inComment)
                string = !string;
            continue;
        }
        if (string)
            continue;
        if (c == '{' && !inComment) {
            // As the first non-blank, 0xB00 is inside (0x800) | opened (0x200) | whole line
            // (0x100); elsewhere 0xA00 is used.
            s |= atLineStart ? 0xB00 : 0xA00;
            braceComment = true;
        } else if (c == '}' && !parenComment && (s & 0x900)) {
            s = (s | 0x400) & ~0x900u;
            braceComment = false;
        } else if (c == '(' && hasNext && p[1] == '*' && !inComment) {
            s |= atLineStart ? 0x52 : 0x50;
            parenComment = true;
            ++p;
        } else if (c == '*' && hasNext && p[1] == ')' && !braceComment && (s & 0x42)) {
            s = (s | 0x20) & ~0x42u;
            parenComment = false;
            ++p;
        } else if (c == '#' && atLineStart) {
            preprocessor = true;
            s |= 0x4;
        } else if (c == '\\' && preprocessor && extent.lastBeforeLineEnd(p)) {
            s |= 0x8;
        }
    }
    probes.finish();
    state = s;
    setIf(summary, summaryOf(string, false, parenComment || braceComment, preprocessor));
    return extent.consumed;
}

// Walks one Clipper line, handling block comments, three end-of-line comment openers, two
// independent quote kinds, and ';' to continue a preprocessor line. Quotes are not carried to the
// next line.
template <class Probes>
std::uint32_t scanClipper(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary,
                          Probes &probes)
{
    LineExtent extent(line, end);
    std::uint32_t previous = state;
    std::uint32_t s = previous & keptStateBits & ~0x1900u;
    bool comment = (previous & 0x40) != 0;
    s = comment ? s | 0x82 : s & ~0x82u;
    bool preprocessor = (previous & 0x8) != 0;
    s = preprocessor ? s | 0x4 : s & ~0x4u;
    bool doubleQuoted = false, singleQuoted = false, lineComment = false;

    auto now = [&] { return summaryOf(doubleQuoted, singleQuoted, comment || lineComment, preprocessor); };
    bool lineStart = true;
    for (const char *p = extent.begin; p < extent.stop; ++p) {
        probes.at(p, now);
        if (probes.done())
            break;
        char c = *p;
        bool atLineStart = lineStart;
        if (!isLineSpace(c))
            lineStart = false;
        bool hasNext = p + 1 < extent.stop;
        if (c == '"') {
            if (!preprocessor && !comment && !singleQuoted)
                doubleQuoted = !doubleQuoted;
            continue;
        }
        if (c == '\'') {
            if (!preprocessor && !comment && !doubleQuoted)
                singleQuoted = !singleQuoted;
            continue;
        }
        if (doubleQuoted || singleQuoted)
            continue;
        // Tested before comments, so a trailing ';' continues a preprocessor line even inside a
        // block comment.
        if (c == ';' && preprocessor && extent.lastBeforeLineEnd(p)) {
            s |= 0x8;
            continue;
        }
        if (comment) {
            if (c == '*' && hasNext && p[1] == '/' && (s & 0x42)) {
                s = (s | 0x20) & ~0x42u;
                comment = false;
                ++p;
            }
            continue;
        }
        // The "* -" opener needs four bytes from p in the text and no 0x1 or 0x2 bit already set.
        bool starDash = c == '*' && extent.end - p >= 4 && p[1] == ' ' && p[2] == '-' && (s & 0x3) == 0;
        // Each opener ends the walk, since the rest of the line is comment; the final probe lands
        // just past the opener.
        if ((c == '/' && hasNext && p[1] == '/') || (c == '&' && hasNext && p[1] == '&') || starDash) {
            s |= atLineStart ? 0x3 : 0x1;
            lineComment = true;
            // "* -" needs one more character after it to count.
            probes.at(p + (starDash ? 4 : 2), now);
            break;
        }
        if (c == '/' && hasNext && p[1] == '*') {
            s |= atLineStart ? 0x52 : 0x50;
            comment = true;
            ++p;
        } else if (c == '#' && atLineStart) {
            preprocessor = true;
            s |= 0x4;
        }
    }
    probes.finish();
    state = s;
    setIf(summary, summaryOf(doubleQuoted, singleQuoted, comment || lineComment, preprocessor));
    return extent.consumed;
}

// The definition-driven scanner's walk over one line.
template <class Probes> class GenericLineScan {
public:
    // Resumes at most one comment, checked in this order: comment 1 (0x40), then comment 2
    // (0x800), then a continued end-of-line comment (0x8000). The last reuses 0x82 as a comment
    // carried in, and 0x8000 itself is dropped so that only a new trailing escape sets it.
    GenericLineScan(const SyntaxDefinition &definition, const LineExtent &extent, std::uint32_t previous,
                    Probes &probes)
        : d(definition), x(extent), probes(probes)
    {
        s = previous & keptStateBits & ~0x8000u;
        if (previous & 0x40) {
            s |= 0x82;
            inComment1 = true;
        } else if (previous & 0x800) {
            s |= 0x1100;
            inComment2 = true;
        } else if (previous & 0x8000) {
            s |= 0x82;
            inEolComment = true;
        } else {
            s &= ~0x82u;
        }
        if (!inComment2)
            s &= ~0x1100u;
        preprocessor = (previous & 0x8) != 0;
        s = preprocessor ? s | 0x4 : s & ~0x4u;
        // Only one string kind is resumed, the first of 1, 2, 3 whose open bit is set, and its
        // begins-inside bit is set; the open bits themselves are not kept.
        if (previous & 0x2000)
            carriedString = 1;
        else if (previous & 0x20000)
            carriedString = 2;
        else if (previous & 0x80000)
            carriedString = 3;
        static const std::uint32_t beginsInside[] = {0, 0x4000, 0x10000, 0x40000};
        s |= beginsInside[carriedString];
    }

    std::uint32_t run(std::uint32_t *summary)
    {
        const char *p = x.begin;
        // A line with no characters, or only a CR, passes a carried string straight through, still
        // open.
        bool emptyLine = x.stop == x.begin || (x.stop == x.begin + 1 && *x.begin == '\r');
        if (carriedString != 0 && emptyLine) {
            openString = carriedString;
            markStringOpen();
            probeAt(p, openString);
        } else {
            p = startInsideSomething(p);
            while (p < x.stop) {
                probeAt(p, openString);
                if (probes.done())
                    break;
                p = step(p);
            }
        }
        // A preprocessor line that ends inside either block comment continues.
        if (preprocessor && (s & (0x40 | 0x800)))
            s |= 0x8;
        probes.finish();
        setIf(summary, summaryWith(openString));
        return s;
    }

private:
    const SyntaxDefinition &d;
    const LineExtent &x;
    Probes &probes;
    std::uint32_t s = 0;
    bool inComment1 = false, inComment2 = false, inEolComment = false, preprocessor = false;
    int carriedString = 0, openString = 0;
    bool lineStart = true;

    static constexpr std::uint16_t stringClass[] = {0, ccString1, ccString2, ccString3};

    // What is open with string kind `string` open (0: none) and the flags as they are.
    std::uint32_t summaryWith(int string) const
    {
        bool inComment = inComment1 || inComment2 || inEolComment;
        return (string == 1 ? summaryString : 0) | (string == 2 ? summaryChar : 0) |
               (string == 3 ? summaryString3 : 0) | (inComment ? summaryComment : 0) |
               (preprocessor ? summaryPreprocessor : 0);
    }
    void probeAt(const char *p, int string)
    {
        probes.at(p, [this, string] { return summaryWith(string); });
    }

    bool isEscape(const char *p) const { return d.escape != 0 && static_cast<unsigned char>(*p) == d.escape; }
    std::uint16_t classOf(const char *p) const { return d.charClass[static_cast<unsigned char>(*p)]; }

    void markStringOpen()
    {
        static const std::uint32_t openAtEnd[] = {0, 0x2000, 0x20000, 0x80000};
        s |= openAtEnd[openString];
        if (preprocessor)
            s |= 0x8;
    }

    // Runs a string from p (after its opening character) to its closing
    // character; kind 0 is a short string, which never continues.
    const char *runString(const char *p, int kind, std::uint16_t closing)
    {
        probeAt(p, kind);
        for (; p < x.stop; ++p) {
            if (isEscape(p)) {
                if (!x.lastBeforeLineEnd(p))
                    ++p;
                continue;
            }
            if (classOf(p) & closing)
                return p + 1;
        }
        if (kind != 0) {
            openString = kind;
            markStringOpen();
        }
        return x.stop;
    }

    // The end of the close delimiter on this line, or null.
    const char *findClose(const char *p, const Delimiter &close) const
    {
        for (; p < x.stop; ++p)
            if (matchDelimiter(close, x.stop - p, p))
                return p + close.length;
        return nullptr;
    }

    // Looks for the close delimiter of a comment from p; found, the comment ends
    // there (closedBit set, openBits cleared), else it runs past the line end.
    const char *closeComment(const char *p, const Delimiter &close, std::uint32_t closedBit,
                             std::uint32_t openBits, bool &inComment)
    {
        // The probe at p reports the comment as open whatever the flag said; the flag is then
        // restored before the search.
        const bool wasInComment = inComment;
        inComment = true;
        probeAt(p, 0);
        inComment = wasInComment;
        if (const char *after = findClose(p, close)) {
            s = (s | closedBit) & ~openBits;
            inComment = false;
            return after;
        }
        // When no closer is found, the open bit (0x40 or 0x800) stays in s and the next line
        // resumes inside the comment.
        inComment = true;
        return x.stop;
    }
    const char *closeComment1(const char *p) { return closeComment(p, d.closeComment1, 0x20, 0x42, inComment1); }
    const char *closeComment2(const char *p) { return closeComment(p, d.closeComment2, 0x400, 0x900, inComment2); }

    // An end-of-line comment runs to the line end; an escape character just
    // before the line end continues it on the next line.
    const char *runEolComment(const char *p)
    {
        probeAt(p, 0);
        // The last character before the LF, a CR set aside, decides: an escape there sets 0x8000
        // and the comment runs on.
        const char *last = x.stop;
        if (last > p && last[-1] == '\r')
            --last;
        if (last > p && isEscape(last - 1))
            s |= 0x8000;
        return x.stop;
    }

    const char *startInsideSomething(const char *p)
    {
        // Only the construct chosen in the constructor is finished here, before ordinary stepping
        // starts.
        if (inComment1)
            return closeComment1(p);
        if (inComment2)
            return closeComment2(p);
        if (inEolComment)
            return runEolComment(p);
        if (carriedString != 0)
            return runString(p, carriedString, stringClass[carriedString]);
        return p;
    }

    bool eolCommentAllowed(const Delimiter &delimiter, bool firstColumnOnly, bool firstUseOnly, const char *p,
                           bool atLineStart) const
    {
        // First-column openers must start at the line's first byte; first-use openers must be the
        // first non-blank.
        if (!matchDelimiter(delimiter, x.stop - p, p))
            return false;
        if (firstColumnOnly && p != x.begin)
            return false;
        return !(firstUseOnly && !atLineStart);
    }

    const char *step(const char *p)
    {
        bool atLineStart = lineStart;
        if (!isLineSpace(*p))
            lineStart = false;
        std::uint16_t cls = classOf(p);

        // With the escape-anywhere flag, an escape pair is skipped whole before the string and
        // comment tests, so an escaped quote or comment opener opens nothing.
        if ((d.flagsB & shlEscapeAnywhere) && isEscape(p) && !x.lastBeforeLineEnd(p))
            return p + 2;
        // A character in several string classes opens the lowest kind; a short string closes only
        // on its own class and is never carried.
        for (int kind = 1; kind <= 3; ++kind)
            if (cls & stringClass[kind])
                return runString(p + 1, kind, stringClass[kind]);
        if (cls & ccShortString)
            return runString(p + 1, 0, ccShortString);
        unsigned char c = static_cast<unsigned char>(*p);
        // The c != 0 test keeps a NUL byte from matching a preprocessor character left at 0.
        if (atLineStart && c != 0 && (c == d.preprocessor || c == d.preprocessor2)) {
            preprocessor = true;
            s |= 0x4;
            return p + 1;
        }

        if (preprocessor && isEscape(p) && x.lastBeforeLineEnd(p))
            s |= 0x8;
        // The class bit only says this character can open the comment; the rest of the delimiter
        // is compared, and the comment body is then run through on this line.
        if ((cls & ccOpenComment1) && matchDelimiterRest(d.openComment1, x.stop - p, p)) {
            s |= atLineStart ? 0x52 : 0x50;
            return closeComment1(p + d.openComment1.length);
        }
        if ((cls & ccOpenComment2) && matchDelimiterRest(d.openComment2, x.stop - p, p)) {
            s |= atLineStart ? 0xB00 : 0xA00;
            return closeComment2(p + d.openComment2.length);
        }
        if (cls & ccEolComment) {
            // End-of-line comment 1 is tried before comment 2; once one opens, the rest of the
            // line is its body.
            const Delimiter *opener = nullptr;
            if (eolCommentAllowed(d.eolComment1, d.flagsA & shlEolcInFirstCol1, d.flagsA & shlEolcInFirstUse1, p,
                                  atLineStart))
                opener = &d.eolComment1;
            else if (eolCommentAllowed(d.eolComment2, d.flagsA & shlEolcInFirstCol2,
                                       d.flagsB & shlEolcInFirstUse2, p, atLineStart))
                opener = &d.eolComment2;
            if (opener != nullptr) {
                s |= atLineStart ? 0x3 : 0x1;
                inEolComment = true;
                return runEolComment(p + opener->length);
            }
        }
        // A special symbol takes its continuation character with it, so that character is never
        // stepped on alone.
        if ((cls & ccSpecialSymbol) && p + 1 < x.stop && (classOf(p + 1) & ccSpecialSymbolCont))
            return p + 2;
        return p + 1;
    }
};

template <class Probes>
std::uint32_t scanGeneric(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary,
                          Probes &probes)
{
    // With no current definition an empty default one is used, so the scan still runs.
    static const SyntaxDefinition noDefinition;
    const SyntaxDefinition &definition = currentSyntaxDefinition ? *currentSyntaxDefinition : noDefinition;
    // Set before any delimiter comparison and left set after the call, so later delimiter matching
    // still sees this definition's case rule.
    delimiterCaseSensitive = definition.caseSensitive();
    LineExtent extent(line, end);
    GenericLineScan<Probes> scan(definition, extent, state, probes);
    state = scan.run(summary);
    return extent.consumed;
}

} // namespace

// Each public scanner runs its walk with NoProbes; probeLine recognises these four by address.
std::uint32_t scanLineC(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary)
{
    NoProbes none;
    return scanC(line, end, state, summary, none);
}

std::uint32_t scanLinePascal(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary)
{
    NoProbes none;
    return scanPascal(line, end, state, summary, none);
}

std::uint32_t scanLineClipper(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary)
{
    NoProbes none;
    return scanClipper(line, end, state, summary, none);
}

std::uint32_t scanLineGeneric(const char *line, const char *end, std::uint32_t &state, std::uint32_t *summary)
{
    NoProbes none;
    return scanGeneric(line, end, state, summary, none);
}

// Picks the probing walk by comparing addresses, so the probes see exactly the decisions of the
// ordinary scan. The state is a copy, so the caller's state is not advanced. Any other scanner
// goes to cutAtEachPlace.
void probeLine(LineScanner scan, const char *line, const char *end, std::uint32_t state, LineProbes &probes)
{
    if (scan == scanLineC) {
        scanC(line, end, state, nullptr, probes);
    } else if (scan == scanLinePascal) {
        scanPascal(line, end, state, nullptr, probes);
    } else if (scan == scanLineClipper) {
        scanClipper(line, end, state, nullptr, probes);
    } else if (scan == scanLineGeneric) {
        scanGeneric(line, end, state, nullptr, probes);
    } else {
        probes.cutAtEachPlace(scan, line, state);
    }
}
