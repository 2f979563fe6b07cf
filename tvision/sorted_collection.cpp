#include "tvision/sorted_collection.h"

#include "tvision/pstream.h"

bool TSortedCollection::search(void *key, ccIndex &index)
{
    ccIndex low = 0;
    ccIndex high = count - 1;
    bool found = false;
    while (low <= high) {
        ccIndex middle = low + (high - low) / 2;
        int order = compare(keyOf(items[middle]), key);
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (order == 0) {
                found = true;
                if (!duplicates)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

ccIndex TSortedCollection::indexOf(void *item)
{
    ccIndex index;
    if (!search(keyOf(item), index))
        return ccNotFound;
    if (duplicates)
        while (index < count && items[index] != item &&
               compare(keyOf(items[index]), keyOf(item)) == 0)
            ++index;
    return index < count && items[index] == item ? index : ccNotFound;
}

ccIndex TSortedCollection::insert(void *item)
{
    ccIndex index;
    if (!search(keyOf(item), index) || duplicates)
        atInsert(index, item);
    return index;
}

void TSortedCollection::write(opstream &os)
{
    TCollection::write(os);
    os << static_cast<uchar>(duplicates);
}

void *TSortedCollection::read(ipstream &is)
{
    TCollection::read(is);
    duplicates = is.readByte() != 0;
    return this;
}
