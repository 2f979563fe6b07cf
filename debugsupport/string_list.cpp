/*
 * Keeps an ordered list of owned heap strings: add and assign store NewString copies, freeItem
 * releases each with std::free, and streaming writes and reads every item as a stream string.
 */
#include "debugsupport/string_list.h"

#include <cstdlib>

#include "debugsupport/heap_string.h"
#include "tvision/pstream.h"

THeapStringList::~THeapStringList()
{
    freeAll();
}

void THeapStringList::add(const char *text)
{
    insert(NewString(text));
}

void THeapStringList::assign(THeapStringList &other)
{
    freeAll();
    for (ccIndex i = 0; i < other.getCount(); ++i)
        add(other.text(i));
}

void THeapStringList::freeItem(void *item)
{
    std::free(item);
}

void THeapStringList::writeItem(void *item, opstream &os)
{
    os.writeString(static_cast<const char *>(item));
}

void *THeapStringList::readItem(ipstream &is)
{
    char *read = is.readString();
    if (!read)
        return nullptr;
    // The stream's buffer is released with delete[], and a NewString copy is kept, since freeItem
    // frees items with std::free.
    char *item = NewString(read);
    delete[] read;
    return item;
}
