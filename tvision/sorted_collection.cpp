/*
 * Builds search, indexOf and insert on top of the template searchBy. The subclass's compare and
 * keyOf supply the order, and the duplicates flag is streamed after the items.
 */
#include "tvision/sorted_collection.h"

#include "tvision/pstream.h"

bool TSortedCollection::search(void *key, ccIndex &index)
{
    // A negative result means item i sorts before the key, so searchBy keeps looking to the right.
    return searchBy([&](ccIndex i) { return compare(keyOf(items[i]), key); }, index);
}

ccIndex TSortedCollection::indexOf(void *item)
{
    ccIndex index;
    if (!search(keyOf(item), index))
        return ccNotFound;
    // With duplicates, search lands on the first equal key, so the loop walks along the equal keys
    // until it finds this very pointer.
    if (duplicates)
        while (index < count && items[index] != item &&
               compare(keyOf(items[index]), keyOf(item)) == 0)
            ++index;
    return index < count && items[index] == item ? index : ccNotFound;
}

ccIndex TSortedCollection::insert(void *item)
{
    ccIndex index;
    // The index is returned even when an equal key blocks the insert.
    if (!search(keyOf(item), index) || duplicates)
        atInsert(index, item);
    return index;
}

void TSortedCollection::write(opstream &os)
{
    TCollection::write(os);
    // The flag is stored as a single byte, and read() takes any non-zero byte as true.
    os << static_cast<uchar>(duplicates);
}

void *TSortedCollection::read(ipstream &is)
{
    TCollection::read(is);
    duplicates = is.readByte() != 0;
    return this;
}
