#pragma once

#include <string>
#include <vector>

// A keyword lookup table: the words grouped by length and, within one length, in
// the byte order that the lookup compares in, each with the length of the prefix
// it shares with the next word of its length. A lookup touches only the words of
// the token's length and stops at the first mismatch no later word can repair.
struct KeywordTable {
    std::vector<std::string> words;           // by length, then byte order
    std::vector<unsigned char> firstChars;    // first character of each word
    std::vector<int> commonPrefix;            // shared with the next word of its length
    std::vector<int> countByLength;           // index: length
    std::vector<int> firstIndexByLength;      // index: length
    int longest = 0;                          // 0: every lookup fails
    bool withCase = true;                     // false: the words are lower case
};

// Builds the table from a word list. Without case the words are lower-cased
// (ASCII) in place first. Words are sorted and duplicates dropped in the order
// the lookup compares, so a list sorted for another comparison still gives a
// working table.
bool buildKeywordTable(KeywordTable &table, bool withCase, std::vector<std::string> &words);
// The 1-based index of the word in table order, or 0. Without case the text is
// lower-cased (code page 437) before comparing.
int findKeyword(const char *text, int length, bool withCase, const KeywordTable &table);
// The same by the case rule the table was built with.
inline int findKeyword(const char *text, int length, const KeywordTable &table)
{
    return findKeyword(text, length, table.withCase, table);
}
void freeKeywordTable(KeywordTable &table);
