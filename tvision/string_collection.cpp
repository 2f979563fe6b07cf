/*
 * TStringCollection keeps C strings sorted by strcmp. It frees them with delete[] and streams them
 * with writeString and readString, so the items that read() rebuilds are owned by the collection.
 */
#include "tvision/string_collection.h"

#include <cstring>

#include "tvision/pstream.h"

const char *const TStringCollection::name = "TStringCollection";

// A static registration lets streams rebuild this class by name.
static TStreamableClass registerStringCollection(TStringCollection::name, TStringCollection::build);

TStreamable *TStringCollection::build()
{
    return new TStringCollection(streamableInit);
}

int TStringCollection::compare(void *key1, void *key2)
{
    // strcmp orders byte by byte, so upper case sorts before lower case. With duplicates off, a
    // string equal to one already held is not inserted.
    return std::strcmp(static_cast<const char *>(key1), static_cast<const char *>(key2));
}

void TStringCollection::freeItem(void *item)
{
    delete[] static_cast<char *>(item);
}

void TStringCollection::writeItem(void *item, opstream &os)
{
    os.writeString(static_cast<const char *>(item));
}

void *TStringCollection::readItem(ipstream &is)
{
    return is.readString();
}
