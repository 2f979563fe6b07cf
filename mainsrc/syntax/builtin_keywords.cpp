/*
 * Holds the reserved-word collections and lookup tables of the built-in highlighters, chooses the
 * user-word table for lookups, and classifies number tokens. rebuildKeywordTables copies each
 * collection into a string list and builds its table case-sensitively. findUserWord reads
 * currentSyntaxDefinition on each call. The C and Pascal number scans read digits and an optional
 * fraction, then share finishNumber. finishNumber handles the exponent, the C suffixes and the
 * check that no word character follows; when that check fails, the whole word becomes an invalid
 * token.
 */
#include "mainsrc/syntax/builtin_keywords.h"

#include <cctype>
#include <string>
#include <vector>

#include "mainsrc/syntax/char_classes.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "mainsrc/syntax/text_characters.h"

TNoCaseStringCollection *cReservedWords = nullptr;
TNoCaseStringCollection *pascalReservedWords = nullptr;
TNoCaseStringCollection *globalUserWords = nullptr;
TNoCaseStringCollection *clipperReservedWords = nullptr;

KeywordTable cKeywordTable;
KeywordTable pascalKeywordTable;
KeywordTable globalUserWordTable;
KeywordTable clipperKeywordTable;

namespace {

// The table is freed first, so a null collection leaves it empty and still counts as success.
bool buildFrom(KeywordTable &table, TNoCaseStringCollection *words)
{
    freeKeywordTable(table);
    if (!words)
        return true;
    std::vector<std::string> list;
    for (ccIndex i = 0; i < words->getCount(); ++i)
        list.emplace_back(static_cast<const char *>(words->at(i)));
    return buildKeywordTable(table, true, list);
}

bool isWordAt(const char *text, int i, int available)
{
    return i < available && CharacterWalk(text, size_t(available)).wordAt(size_t(i));
}

int digitsFrom(const char *text, int i, int available)
{
    while (i < available && isAsciiDigit(text[i]))
        ++i;
    return i;
}

// An exponent at i: the index after it, or i when there is none; -1 when it is cut.
int exponentFrom(const char *text, int i, int available)
{
    if (i >= available || (text[i] != 'e' && text[i] != 'E'))
        return i;
    int j = i + 1;
    if (j < available && (text[j] == '+' || text[j] == '-'))
        ++j;
    // An "e" with no digit after it ("1e" or "1e+") is a cut exponent, and the caller then treats
    // the rest of the word as invalid.
    if (j >= available || !isAsciiDigit(text[j]))
        return -1;
    return digitsFrom(text, j, available);
}

// Runs from i over the word characters and sets length from the start of text, returning 0 for not
// a number; for "12abc" with i = 2, length becomes 5.
int invalidToken(const char *text, int i, int available, int &length)
{
    const CharacterWalk chars(text, size_t(available));
    while (i < available && chars.wordAt(size_t(i)))
        i = int(chars.next(size_t(i)));
    length = i;
    return 0;
}

// Integer suffixes u, l, ul, lu, ll, ull, llu in either case: their length.
int integerSuffix(const char *text, int i, int available)
{
    // A 'u' may come first, then 'l' or "ll". A trailing 'u' is taken only when none came first
    // and an 'l' was read: "ull" gives 3, "lu" 2. For "lul", 2 is returned and the last 'l' fails
    // the word check later.
    auto is = [&](int k, char c) { return k < available && std::tolower(uchar(text[k])) == c; };
    int k = i;
    bool u = false;
    if (is(k, 'u')) {
        u = true;
        ++k;
    }
    if (is(k, 'l')) {
        ++k;
        if (is(k, 'l'))
            ++k;
    }
    if (!u && k > i && is(k, 'u'))
        ++k;
    return k - i;
}

// The exponent, the suffixes (C) and the check that no letter follows, from i.
int finishNumber(const char *text, int i, int available, bool floating, bool cSuffixes, int &length)
{
    // Example "1.5e3f": the caller stops at 3, the exponent ends at 5 and sets floating, 'f' is
    // taken as the suffix, so 2 is returned with length 6.
    int afterExponent = exponentFrom(text, i, available);
    if (afterExponent < 0)
        return invalidToken(text, i, available, length);
    if (afterExponent != i) {
        floating = true;
        i = afterExponent;
    }
    if (cSuffixes && floating) {
        if (i < available && (text[i] == 'f' || text[i] == 'F' || text[i] == 'l' || text[i] == 'L'))
            ++i;
    } else if (cSuffixes) {
        i += integerSuffix(text, i, available);
    }
    if (isWordAt(text, i, available))
        return invalidToken(text, i, available, length);
    length = i;
    return floating ? 2 : 1;
}

} // namespace

bool rebuildKeywordTables()
{
    bool ok = buildFrom(cKeywordTable, cReservedWords);
    // Each build runs before `ok` is tested, so every table is built even after one fails.
    ok = buildFrom(globalUserWordTable, globalUserWords) && ok;
    ok = buildFrom(pascalKeywordTable, pascalReservedWords) && ok;
    return buildFrom(clipperKeywordTable, clipperReservedWords) && ok;
}

bool findUserWord(const char *text, int length)
{
    const SyntaxDefinition *definition = currentSyntaxDefinition;
    // A definition whose word list is empty or absent falls back to the global user words.
    if (definition && definition->userWords && !definition->userWords->empty())
        return findKeyword(text, length, definition->userWordTable) != 0;
    return findKeyword(text, length, globalUserWordTable) != 0;
}

int classifyCNumber(const char *text, int available, int &length)
{
    int i = digitsFrom(text, 0, available);
    bool floating = false;
    if (i < available && text[i] == '.') {
        floating = true;
        i = digitsFrom(text, i + 1, available);
    }
    return finishNumber(text, i, available, floating, true, length);
}

int classifyPascalNumber(const char *text, int available, int &length)
{
    int i = digitsFrom(text, 0, available);
    bool floating = false;
    // "1..10" is a range: the dots are not part of the number.
    if (i < available && text[i] == '.' && !(i + 1 < available && text[i + 1] == '.')) {
        floating = true;
        i = digitsFrom(text, i + 1, available);
    }
    return finishNumber(text, i, available, floating, false, length);
}

// Scanning starts at 1 to pass the marker character: for "x1F;", i stops at 3 and length is 2,
// while "$1.5" is rejected by the dot.
bool isHexNumber(const char *text, int available, int &length)
{
    int i = 1;
    while (i < available && std::isxdigit(uchar(text[i])))
        ++i;
    length = i - 1;
    return length > 0 && !(i < available && text[i] == '.');
}
