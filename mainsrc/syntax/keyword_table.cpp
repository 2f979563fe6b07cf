/*
 * Builds a keyword table in the order its lookup compares, and searches it. The build lowers,
 * sorts and de-duplicates the words. It then records, for each length, where that length's run
 * starts and how long it is, and for each word its first byte and the prefix it shares with the
 * next word of that length. findKeyword uses these to walk only one run and to leave it early.
 */
#include "mainsrc/syntax/keyword_table.h"

#include "tvision/cp437.h"

#include <algorithm>
#include <cctype>

namespace {

// Putting length first makes each length one contiguous run; bytes compare unsigned, as
// findKeyword does.
bool byLengthThenBytes(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

int sharedPrefix(const std::string &a, const std::string &b)
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return int(n);
}

} // namespace

bool buildKeywordTable(KeywordTable &table, bool withCase, std::vector<std::string> &words)
{
    if (!withCase)
        for (std::string &word : words)
            for (char &c : word)
                c = char(std::tolower(static_cast<unsigned char>(c)));

    freeKeywordTable(table);
    table.words = words;
    table.withCase = withCase;
    std::sort(table.words.begin(), table.words.end(), byLengthThenBytes);
    table.words.erase(std::unique(table.words.begin(), table.words.end()), table.words.end());

    table.longest = table.words.empty() ? 0 : int(table.words.back().size());
    // Sized longest + 1 so that a length indexes directly; an empty list gives longest 0, which
    // the first test of every lookup rejects.
    table.countByLength.assign(table.longest + 1, 0);
    table.firstIndexByLength.assign(table.longest + 1, 0);
    for (std::size_t i = 0; i < table.words.size(); ++i) {
        std::size_t length = table.words[i].size();
        if (table.countByLength[length]++ == 0)
            table.firstIndexByLength[length] = int(i);
    }
    for (std::size_t i = 0; i < table.words.size(); ++i) {
        const std::string &word = table.words[i];
        table.firstChars.push_back(word.empty() ? 0 : static_cast<unsigned char>(word[0]));
        bool lastOfLength = i + 1 == table.words.size() || table.words[i + 1].size() != word.size();
        table.commonPrefix.push_back(lastOfLength ? 0 : sharedPrefix(word, table.words[i + 1]));
    }
    return true;
}

int findKeyword(const char *text, int length, bool withCase, const KeywordTable &table)
{
    if (length <= 0 || length > table.longest || table.countByLength[length] == 0)
        return 0;
    auto at = [&](int j) {
        unsigned char c = static_cast<unsigned char>(text[j]);
        return withCase ? c : cp437ToLower(c);
    };
    int index = table.firstIndexByLength[length];
    int end = index + table.countByLength[length];
    while (index < end && table.firstChars[index] != at(0))
        ++index;
    if (index == end)
        return 0;
    // Moving to the next word is allowed only while it shares the j bytes already matched. With
    // "for" and "fun" (shared prefix 1), the lookup of "fun" moves on at j = 1 and matches. The
    // lookup of "fox" fails at j = 2, since 1 < 2.
    for (int j = 1; j < length; ++j) {
        while (static_cast<unsigned char>(table.words[index][j]) != at(j)) {
            if (index + 1 == end || table.commonPrefix[index] < j)
                return 0;
            ++index;
        }
    }
    return index + 1;
}

void freeKeywordTable(KeywordTable &table)
{
    table = KeywordTable();
}
