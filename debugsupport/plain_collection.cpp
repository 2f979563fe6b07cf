/*
 * A TCollection that frees its items with free() and never streams them.
 */
#include "debugsupport/plain_collection.h"

#include <cstdlib>

const char *const TPlainCollection::name = "TPlainCollection";

static TStreamableClass registerPlainCollection(TPlainCollection::name, TPlainCollection::build);

TStreamable *TPlainCollection::build()
{
    return new TPlainCollection(streamableInit);
}

// free(), matching the malloc blocks the items come from.
void TPlainCollection::freeItem(void *item)
{
    std::free(item);
}
