/*
 * Provides the ASCII case-folding comparison used by the collections, plus the stream registration
 * and factories of the two string collections. Each build function creates an empty object for the
 * stream to fill.
 */
#include "dialogs/string_collections.h"

namespace {

int foldAscii(unsigned char ch)
{
    // Only A to Z fold; bytes above 127 compare as they are.
    return ch >= 'A' && ch <= 'Z' ? ch + ('a' - 'A') : ch;
}

TStreamableClass registerStringCollectionW(TStringCollectionW::name, TStringCollectionW::build);
TStreamableClass registerNoCaseStringCollection(TNoCaseStringCollection::name,
                                                TNoCaseStringCollection::build);

} // namespace

int compareNoCase(const char *a, const char *b)
{
    auto *left = reinterpret_cast<const unsigned char *>(a);
    auto *right = reinterpret_cast<const unsigned char *>(b);
    for (;; ++left, ++right) {
        int difference = foldAscii(*left) - foldAscii(*right);
        // Stops at the first folded difference or where both strings end. If b ends first, the
        // difference is positive: "abc" against "AB" gives the code of 'c'.
        if (difference != 0 || *left == 0)
            return difference;
    }
}

const char *const TStringCollectionW::name = "TStringCollectionW";

TStreamable *TStringCollectionW::build()
{
    return new TStringCollectionW(streamableInit);
}

const char *const TNoCaseStringCollection::name = "TNoCaseStringCollection";

TStreamable *TNoCaseStringCollection::build()
{
    return new TNoCaseStringCollection(streamableInit);
}

int TNoCaseStringCollection::compare(void *key1, void *key2)
{
    return compareNoCase(static_cast<const char *>(key1), static_cast<const char *>(key2));
}
