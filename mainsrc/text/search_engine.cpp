#include "mainsrc/text/search_engine.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pcre2.h>
#include <regex.h>
#include <string>
#include <vector>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/editor_notices.h"
#include "tvision/cp437.h"

uint16_t regexStyle = 0;
uint16_t replaceDollarTags = 0;
uint16_t regexAlways = 0;

namespace {

void showRegexError(const char *detail)
{
    std::string text = "Regular expression error: ";
    text += detail;
    editorNotices().messageBox(EditorNotices::error, text.c_str());
}

bool caseSensitive() { return editorFlags & efCaseSensitive; }

bool isPlainPattern(const char *pattern)
{
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(pattern); *p; ++p)
        if (!isWordChar(*p))
            return false;
    return true;
}

struct Span {
    const char *start = nullptr;
    size_t length = 0;
};

// ---- literal engine ----------------------------------------------------------------
struct LiteralEngine {
    std::string pattern;
    bool hasPattern = false;
} literal;

// ---- POSIX engine ------------------------------------------------------------------
struct PosixEngine {
    bool compiled = false;
    bool matched = false;
    regex_t regex{};
    std::vector<regmatch_t> slots;
    const char *text = nullptr;

    void release()
    {
        if (compiled)
            regfree(&regex);
        compiled = matched = false;
        slots.clear();
    }
} posix;

// ---- PCRE engine -------------------------------------------------------------------
// Where text from outside is UTF-8 the pattern matches characters (cases and word
// classes of Unicode); a pattern UTF mode refuses matches bytes.
struct PcreEngine {
    pcre2_code *code = nullptr;
    pcre2_match_data *match = nullptr;
    int pairs = 0;

    bool compiled() const { return code != nullptr; }
    void release()
    {
        pcre2_match_data_free(match);
        pcre2_code_free(code);
        match = nullptr;
        code = nullptr;
        pairs = 0;
    }
} pcre;

// The sub-matches of the last hit as offsets in the text searched (not in its view);
// an unset one is (-1, -1).
struct LastHit {
    const char *text = nullptr;
    std::vector<std::pair<long, long>> spans;
} lastHit;

// ---- replacement template ------------------------------------------------------------
struct ReplacementPiece {
    std::string literal;
    int tag = -1; // sub-match number, or -1 for literal text
};

struct ReplacementTemplate {
    bool parsed = false;
    std::vector<ReplacementPiece> pieces;
    int highestTag = 0;
    std::string plain; // the replacement as given, when tags are off
} replacement;

void parseReplacement(const char *text)
{
    replacement = ReplacementTemplate{};
    replacement.plain = text;
    if (!replaceDollarTags)
        return;
    std::string literalText;
    for (const char *p = text; *p;) {
        if (*p == '$' && p[1] >= '0' && p[1] <= '9') {
            long number = 0;
            ++p;
            while (*p >= '0' && *p <= '9') {
                if (number < INT_MAX / 10)
                    number = number * 10 + (*p - '0');
                ++p;
            }
            if (!literalText.empty())
                replacement.pieces.push_back({std::move(literalText), -1});
            literalText.clear();
            replacement.pieces.push_back({{}, int(number)});
            replacement.highestTag = std::max(replacement.highestTag, int(number));
            continue;
        }
        if (*p == '$' && p[1]) { // no escape: "$$" stays two dollar signs
            literalText.append(p, 2);
            p += 2;
            continue;
        }
        literalText += *p++;
    }
    if (!literalText.empty())
        replacement.pieces.push_back({std::move(literalText), -1});
    replacement.parsed = true;
}

void useLiteral(const char *pattern)
{
    literal.pattern = pattern;
    literal.hasPattern = true;
}

// A pattern of word characters only runs on the literal engine unless told otherwise.
bool searchedLiterally(const char *pattern)
{
    if (regexAlways || !isPlainPattern(pattern))
        return false;
    editorFlags |= efSearchLiteralFallback;
    useLiteral(pattern);
    return true;
}

int compilePosix(const char *pattern)
{
    posix.release();
    if (searchedLiterally(pattern))
        return 0;
    int flags = REG_NEWLINE;
    if (regexStyle == 1)
        flags |= REG_EXTENDED;
    if (!caseSensitive())
        flags |= REG_ICASE;
    int rc = regcomp(&posix.regex, pattern, flags);
    if (rc != 0) {
        char message[200];
        regerror(rc, &posix.regex, message, sizeof message);
        showRegexError(message);
        return -1;
    }
    // Slots beyond the pattern's groups could never be filled.
    size_t slots = std::min<size_t>(size_t(replacement.highestTag) + 1, posix.regex.re_nsub + 1);
    posix.slots.assign(std::max<size_t>(slots, 1), regmatch_t{-1, -1});
    posix.compiled = true;
    return 0;
}

pcre2_code *compilePcrePattern(const char *pattern, uint32_t options, int &error)
{
    PCRE2_SIZE errorOffset = 0;
    // Lines end in CR LF: "$" stands before the CR, "^" after the LF.
    pcre2_compile_context *context = pcre2_compile_context_create(nullptr);
    if (context)
        pcre2_set_newline(context, PCRE2_NEWLINE_CRLF);
    pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, options, &error,
                                     &errorOffset, context);
    pcre2_compile_context_free(context);
    if (code)
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE); // optional speed-up
    return code;
}

int compilePcre(const char *pattern)
{
    pcre.release();
    if (searchedLiterally(pattern))
        return 0;
    uint32_t options = PCRE2_MULTILINE;
    if (!caseSensitive())
        options |= PCRE2_CASELESS;
    int error = 0;
    if (outsideTextIsUtf8())
        pcre.code = compilePcrePattern(pattern, options | PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, error);
    if (!pcre.code)
        pcre.code = compilePcrePattern(pattern, options, error);
    if (!pcre.code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        showRegexError(reinterpret_cast<const char *>(message));
        return -1;
    }
    pcre.match = pcre2_match_data_create_from_pattern(pcre.code, nullptr);
    if (!pcre.match) {
        pcre.release();
        return -1;
    }
    return 0;
}

bool literalInUse()
{
    return !(editorFlags & efRegularExpressions) || (editorFlags & efSearchLiteralFallback);
}

long runLiteral(const char *text, uint32_t length, uint32_t start, uint32_t &matchLength)
{
    if (!literal.hasPattern)
        return -1;
    const char *pattern = literal.pattern.c_str();
    long found = caseSensitive() ? findTextExact(text + start, length - start, pattern)
                                 : findTextNoCase(text + start, length - start, pattern);
    if (found < 0)
        return -1;
    matchLength = uint32_t(literal.pattern.size());
    return found + long(start);
}

// Matches line by line, each line without its line end, so that "$" and "\\s" never
// see the CR.
long runPosix(const char *text, uint32_t length, uint32_t start, uint32_t &matchLength)
{
    posix.matched = false;
    if (!posix.compiled || length > uint32_t(INT_MAX))
        return -1;
    for (uint32_t from = start; from <= length;) {
        const char *lineFeed = static_cast<const char *>(std::memchr(text + from, '\n', length - from));
        uint32_t next = lineFeed ? uint32_t(lineFeed - text) + 1 : length + 1;
        uint32_t end = lineFeed ? uint32_t(lineFeed - text) : length;
        if (lineFeed && end > 0 && text[end - 1] == '\r')
            --end;
        if (from > end) { // between the CR and the LF
            from = next;
            continue;
        }
        // A line entered in its middle does not start at "^".
        const int flags = REG_STARTEND | (from > 0 && text[from - 1] != '\n' ? REG_NOTBOL : 0);
        posix.slots[0].rm_so = regoff_t(from);
        posix.slots[0].rm_eo = regoff_t(end);
        int rc = regexec(&posix.regex, text, posix.slots.size(), posix.slots.data(), flags);
        if (rc == 0) {
            posix.matched = true;
            matchLength = uint32_t(posix.slots[0].rm_eo - posix.slots[0].rm_so);
            return long(posix.slots[0].rm_so);
        }
        if (rc != REG_NOMATCH) {
            char message[200];
            regerror(rc, &posix.regex, message, sizeof message);
            showRegexError(message);
            posix.release();
            return -1;
        }
        if (!lineFeed)
            break;
        from = next;
    }
    return -1;
}

long runPcre(const char *text, uint32_t length, uint32_t start, uint32_t &matchLength)
{
    pcre.pairs = 0;
    if (!pcre.compiled())
        return -1;
    const int rc = pcre2_match(pcre.code, reinterpret_cast<PCRE2_SPTR>(text), length, start, 0, pcre.match, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH)
        return -1;
    if (rc < 0) {
        showRegexError("PCRE Exec error");
        pcre.release();
        return -1;
    }
    pcre.pairs = rc == 0 ? int(pcre2_get_ovector_count(pcre.match)) : rc;
    const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(pcre.match);
    matchLength = uint32_t(ovector[1] - ovector[0]);
    return long(ovector[0]);
}

// Sub-match n of the last hit in the text searched, as offsets; false when unset.
bool engineSubMatch(int n, long hit, uint32_t matchLength, long &begin, long &end)
{
    if (literalInUse()) {
        if (n != 0)
            return false;
        begin = hit;
        end = hit + long(matchLength);
        return true;
    }
    if (regexStyle == 2) {
        if (n >= pcre.pairs)
            return false;
        const PCRE2_SIZE *ovector = pcre2_get_ovector_pointer(pcre.match);
        if (ovector[2 * n] == PCRE2_UNSET)
            return false;
        begin = long(ovector[2 * n]);
        end = long(ovector[2 * n + 1]);
        return true;
    }
    if (size_t(n) >= posix.slots.size() || posix.slots[n].rm_so < 0)
        return false;
    begin = long(posix.slots[n].rm_so);
    end = long(posix.slots[n].rm_eo);
    return true;
}

// How many sub-matches the engine recorded for the last hit, unset ones among them.
int enginePairs()
{
    if (literalInUse())
        return 1;
    return regexStyle == 2 ? pcre.pairs : int(posix.slots.size());
}

// Keeps the sub-matches a replacement may use of the hit just found, in offsets of
// `text`; `view`, when given, is what was searched.
void rememberHit(const char *text, const GlyphView *view, long hit, uint32_t matchLength)
{
    lastHit.text = text;
    lastHit.spans.clear();
    // Tags beyond the pattern's groups insert nothing.
    const int wanted = std::min(replacement.parsed ? replacement.highestTag + 1 : 1, enginePairs());
    for (int n = 0; n < wanted; ++n) {
        long begin = -1, end = -1;
        if (engineSubMatch(n, hit, matchLength, begin, end) && view) {
            begin = long(view->fromView(size_t(begin), false));
            end = long(view->fromView(size_t(end), true));
        }
        lastHit.spans.emplace_back(begin, end);
    }
}

bool lastSubMatch(int n, Span &span)
{
    if (n < 0 || size_t(n) >= lastHit.spans.size() || lastHit.spans[size_t(n)].first < 0)
        return false;
    const auto [begin, end] = lastHit.spans[size_t(n)];
    span = {lastHit.text + begin, size_t(end - begin)};
    return true;
}

// Ignore-case search character by character: both sides' characters compared through
// their folded keys.
long findFoldedCharacters(const TextCharacters &chars, const char *text, uint32_t length, const char *pattern,
                          size_t patternLength)
{
    std::vector<uint32_t> keys;
    for (size_t k = 0; k < patternLength;) {
        int n = 0;
        keys.push_back(chars.foldedAt(pattern + k, patternLength - k, n));
        k += size_t(n);
    }
    for (size_t i = 0; i + patternLength <= length; ++i) {
        size_t at = i;
        size_t matched = 0;
        while (matched < keys.size()) {
            int n = 0;
            if (chars.foldedAt(text + at, length - at, n) != keys[matched])
                break;
            at += size_t(n);
            ++matched;
        }
        if (matched == keys.size() && at - i == patternLength)
            return long(i);
    }
    return -1;
}

long findText(const char *text, uint32_t length, const char *pattern, bool foldCase)
{
    size_t patternLength = std::strlen(pattern);
    if (length == 0 || patternLength == 0 || patternLength > length)
        return -1;
    const auto *t = reinterpret_cast<const unsigned char *>(text);
    const auto *p = reinterpret_cast<const unsigned char *>(pattern);
    if (!foldCase) {
        const void *hit = memmem(text, length, pattern, patternLength);
        return hit ? long(static_cast<const char *>(hit) - text) : -1;
    }
    // An ASCII pattern matches only ASCII bytes, which fold alike either way.
    const TextCharacters chars(outsideTextIsUtf8());
    const bool asciiPattern = std::all_of(p, p + patternLength, [](unsigned char c) { return c < 0x80; });
    if (chars.multiByte() && !asciiPattern)
        return findFoldedCharacters(chars, text, length, pattern, patternLength);
    const uchar *upper = cp437UpperTable();
    const unsigned char first = upper[p[0]];
    for (size_t i = 0; i + patternLength <= length; ++i) {
        if (upper[t[i]] != first)
            continue;
        size_t k = 1;
        while (k < patternLength && upper[t[i + k]] == upper[p[k]])
            ++k;
        if (k == patternLength)
            return long(i);
    }
    return -1;
}

} // namespace

int compileSearch(const char *pattern, const char *replacementText)
{
    // A literal fallback chosen for an earlier pattern must not decide this one's engine.
    editorFlags &= ~efSearchLiteralFallback;
    if (replacementText)
        parseReplacement(replacementText);
    // A stray byte in the pattern stands for its glyph, as it does in the text.
    const std::string own = outsideTextIsUtf8() ? withStrayBytesAsGlyphs(pattern, std::strlen(pattern)) : pattern;
    if (!(editorFlags & efRegularExpressions)) {
        useLiteral(own.c_str());
        return 0;
    }
    return regexStyle == 2 ? compilePcre(own.c_str()) : compilePosix(own.c_str());
}

namespace {
bool betweenCrAndLf(const char *text, uint32_t length, uint64_t at)
{
    return at > 0 && at < length && text[at] == '\n' && text[at - 1] == '\r';
}

// The first match from `start` in text[0..length) as runSearch finds it.
long searchIn(const char *text, uint32_t length, uint32_t start, uint32_t &matchLength)
{
    // Behind a final line end there is no line, so nothing to match there.
    const uint32_t lastPlace = text[length - 1] == '\n' ? length - 1 : length;
    if (start > lastPlace)
        return -1;
    const bool literally = literalInUse();
    if (!literally && regexStyle != 2) {
        const long hit = runPosix(text, length, start, matchLength);
        return hit > long(lastPlace) ? -1 : hit;
    }
    // A hit may not cut a line end in two.
    for (uint32_t from = start; from <= lastPlace;) {
        const long hit = literally ? runLiteral(text, length, from, matchLength) : runPcre(text, length, from, matchLength);
        if (hit > long(lastPlace))
            return -1;
        if (hit < 0 || (!betweenCrAndLf(text, length, uint64_t(hit)) &&
                        !betweenCrAndLf(text, length, uint64_t(hit) + matchLength)))
            return hit;
        from = uint32_t(hit) + 1;
    }
    return -1;
}

// The view in which a UTF-8 locale searches the text, or nullptr where the text itself
// is searched: outside such a locale, or where it holds no stray byte.
const GlyphView *glyphViewFor(const char *text, uint32_t length, SearchMemo &memo)
{
    if (memo.text != text || memo.length != length) {
        memo.text = text;
        memo.length = length;
        memo.hasStrayByte = outsideTextIsUtf8() && !isValidUtf8(text, length);
        if (memo.hasStrayByte)
            memo.view.build(text, length);
    }
    // A view too long for the engines' offsets leaves the text as it is.
    return memo.hasStrayByte && memo.view.size() < UINT32_MAX ? &memo.view : nullptr;
}
} // namespace

long runSearch(const char *text, uint32_t length, uint32_t start, uint32_t &matchLength, SearchMemo *memo)
{
    if (length == 0 || start > length)
        return -1;
    SearchMemo own;
    const GlyphView *view = glyphViewFor(text, length, memo ? *memo : own);
    const char *searched = view ? view->data() : text;
    const uint32_t searchedLength = view ? uint32_t(view->size()) : length;
    uint32_t from = view ? uint32_t(view->toView(start)) : start;
    if (outsideTextIsUtf8())
        from = uint32_t(TextCharacters(true).boundaryFrom(searched, searchedLength, from));
    const long hit = searchIn(searched, searchedLength, from, matchLength);
    if (hit < 0)
        return -1;
    rememberHit(text, view, hit, matchLength);
    if (!view)
        return hit;
    const size_t begin = view->fromView(size_t(hit), false);
    matchLength = uint32_t(view->fromView(size_t(hit) + matchLength, true) - begin);
    return long(begin);
}

const char *buildReplacement(bool &mustFree, uint32_t &length)
{
    mustFree = false;
    if (!replaceDollarTags || !(editorFlags & efRegularExpressions)) {
        length = uint32_t(replacement.plain.size());
        return replacement.plain.c_str();
    }
    if (!replacement.parsed) {
        length = 0;
        return nullptr;
    }
    std::string result;
    for (const ReplacementPiece &piece : replacement.pieces) {
        Span span;
        if (piece.tag < 0)
            result += piece.literal;
        else if (lastSubMatch(piece.tag, span))
            result.append(span.start, span.length);
    }
    char *text = static_cast<char *>(std::malloc(result.size() + 1));
    if (!text) {
        length = 0;
        return nullptr;
    }
    std::memcpy(text, result.c_str(), result.size() + 1);
    length = uint32_t(result.size());
    mustFree = true;
    return text;
}

void releaseSearchEngines()
{
    posix.release();
    pcre.release();
}

long findTextExact(const char *text, uint32_t length, const char *pattern)
{
    return findText(text, length, pattern, false);
}

long findTextNoCase(const char *text, uint32_t length, const char *pattern)
{
    return findText(text, length, pattern, true);
}

void getSubMatch(int n, long &start, long &length, const size_t *offsets, int pairs)
{
    if (n < 0 || n >= pairs || offsets[2 * n] == size_t(-1)) {
        start = -1;
        length = 0;
        return;
    }
    start = long(offsets[2 * n]);
    length = long(offsets[2 * n + 1] - offsets[2 * n]);
}
