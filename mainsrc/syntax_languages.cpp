/*
 * Keeps the language names in a vector sorted without ASCII case, placing each new name by binary
 * search and skipping names already present.
 */
#include "mainsrc/syntax_languages.h"

#include <cctype>

int compareWithoutCase(const std::string &a, const std::string &b)
{
    std::size_t n = 0;
    for (;; ++n) {
        // Past the end of a string 0 is compared, so a prefix sorts first: "ab" against "abc"
        // gives 0 - 'c', below zero.
        int x = n < a.size() ? std::tolower(static_cast<unsigned char>(a[n])) : 0;
        int y = n < b.size() ? std::tolower(static_cast<unsigned char>(b[n])) : 0;
        if (x != y || x == 0)
            return x - y;
    }
}

bool SyntaxLanguageList::search(const std::string &name, int &index) const
{
    int lo = 0, hi = count() - 1;
    bool found = false;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        int c = compareWithoutCase(names_[mid], name);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // With hi already at mid - 1, this ends the loop at once and leaves index at the
                // match.
                lo = mid;
            }
        }
    }
    // Without a match, lo is the insertion point: in ["a", "c"], searching "b" moves lo to 1 and
    // then hi to 0, so index is 1.
    index = lo;
    return found;
}

void SyntaxLanguageList::insert(const std::string &name)
{
    int index;
    if (!search(name, index))
        names_.insert(names_.begin() + index, name);
}
