/*
 * Keeps an array of void pointers, with count in use and limit allocated. Every insert, removal
 * and lookup works on items[0..count) and shifts the tail with memmove to keep the array packed.
 * Growth goes through setLimit, which never goes below count and keeps the old array when
 * allocation fails. Bad indexes and overflow go to error, which in the base prints a message and
 * aborts. freeItem decides what freeing means, and shutDown frees or forgets the items according
 * to shouldDelete before releasing the array. TCollection writes count, limit and delta before the
 * items and reads them back in that order.
 */
#include "tvision/collection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tvision/pstream.h"

// A negative delta is taken as 0, which makes the collection fixed-size.
TNSCollection::TNSCollection(ccIndex aLimit, ccIndex aDelta) : delta(std::max(aDelta, 0))
{
    setLimit(aLimit);
}

TNSCollection::~TNSCollection()
{
    delete[] items;
}

void TNSCollection::shutDown()
{
    if (shouldDelete)
        freeAll();
    else
        removeAll();
    // The limit can reach 0 only because count was zeroed just before; setLimit then releases the
    // array.
    setLimit(0);
    TObject::shutDown();
}

void *TNSCollection::at(ccIndex index)
{
    if (!validIndex(index)) {
        error(coIndexError, index);
        return nullptr;
    }
    return items[index];
}

ccIndex TNSCollection::indexOf(void *item)
{
    for (ccIndex i = 0; i < count; ++i)
        if (items[i] == item)
            return i;
    return ccNotFound;
}

void TNSCollection::atFree(ccIndex index)
{
    if (!validIndex(index)) {
        error(coIndexError, index);
        return;
    }
    void *item = items[index];
    // The item is taken out before freeItem runs, so freeItem works on an item the collection no
    // longer holds.
    atRemove(index);
    freeItem(item);
}

void TNSCollection::atRemove(ccIndex index)
{
    if (!validIndex(index)) {
        error(coIndexError, index);
        return;
    }
    --count;
    // Shifts the items after index down one place: removing index 1 of 4 moves 2 items.
    std::memmove(items + index, items + index + 1, (count - index) * sizeof(void *));
}

void TNSCollection::remove(void *item)
{
    // An absent item gives ccNotFound, which atRemove reports as an index error.
    atRemove(indexOf(item));
}

void TNSCollection::removeAll()
{
    // Only forgets the items; none is freed.
    count = 0;
}

void TNSCollection::free(void *item)
{
    ccIndex index = indexOf(item);
    if (index == ccNotFound) {
        error(coIndexError, index);
        return;
    }
    atRemove(index);
    freeItem(item);
}

void TNSCollection::freeAll()
{
    for (ccIndex i = 0; i < count; ++i)
        freeItem(items[i]);
    count = 0;
}

void TNSCollection::atInsert(ccIndex index, void *item)
{
    if (index < 0 || index > count) {
        error(coIndexError, index);
        return;
    }
    // A collection that may grow grows by its delta at least, and by half of what it
    // holds when that is more, so that adding item after item stays linear.
    if (count == limit && delta > 0)
        setLimit(count + std::max(delta, count / 2));
    // With delta 5, a full collection of 40 grows to 60, since 40/2 is more than 5. Overflow is
    // reported when delta is 0 or setLimit could not get a larger array.
    if (count == limit) {
        error(coOverflow, count);
        return;
    }
    // Inserting at count moves nothing and simply appends.
    std::memmove(items + index + 1, items + index, (count - index) * sizeof(void *));
    items[index] = item;
    ++count;
}

void TNSCollection::atPut(ccIndex index, void *item)
{
    if (!validIndex(index)) {
        error(coIndexError, index);
        return;
    }
    items[index] = item;
}

ccIndex TNSCollection::insert(void *item)
{
    ccIndex index = count;
    atInsert(index, item);
    return index;
}

void TNSCollection::error(ccIndex code, ccIndex info)
{
    std::fprintf(stderr, "%s (%d)\n",
                 code == coIndexError ? "Collection index out of range" : "Collection overflow", info);
    std::abort();
}

void *TNSCollection::firstThat(ccTestFunc test, void *arg)
{
    for (ccIndex i = 0; i < count; ++i)
        if (test(items[i], arg))
            return items[i];
    return nullptr;
}

void *TNSCollection::lastThat(ccTestFunc test, void *arg)
{
    // Tests from the last item backwards, so the last match is the one returned.
    for (ccIndex i = count - 1; i >= 0; --i)
        if (test(items[i], arg))
            return items[i];
    return nullptr;
}

void TNSCollection::forEach(ccAppFunc action, void *arg)
{
    for (ccIndex i = 0; i < count; ++i)
        action(items[i], arg);
}

void TNSCollection::pack()
{
    // std::remove keeps the order of the non-null items and returns the new end.
    void **kept = std::remove(items, items + count, nullptr);
    count = static_cast<ccIndex>(kept - items);
}

void TNSCollection::setLimit(ccIndex aLimit)
{
    // The limit is kept between count and maxCollectionSize: asking for 0 while holding 10 items
    // gives 10.
    aLimit = std::clamp(aLimit, count, maxCollectionSize);
    if (aLimit == limit)
        return;
    void **grown = nullptr;
    if (aLimit > 0) {
        grown = new (std::nothrow) void *[aLimit];
        if (!grown)
            return; // the old array stays; atInsert reports the overflow
        std::copy(items, items + count, grown);
    }
    delete[] items;
    items = grown;
    limit = aLimit;
}

void TNSCollection::freeItem(void *)
{
}

void TCollection::write(opstream &os)
{
    os << count << limit << delta;
    for (ccIndex i = 0; i < count; ++i)
        writeItem(items[i], os);
}

void *TCollection::read(ipstream &is)
{
    int savedCount = 0, savedLimit = 0, savedDelta = 0;
    is >> savedCount >> savedLimit >> savedDelta;
    if (is.fail() || savedCount < 0 || savedLimit < 0 || savedDelta < 0 ||
        savedCount > maxCollectionSize) {
        is.error(pstream::peInvalidType);
        return this;
    }
    delta = savedDelta;
    // Grown as the items arrive, so that a damaged count cannot claim a huge array.
    for (ccIndex i = 0; i < savedCount; ++i) {
        void *item = readItem(is);
        if (is.fail()) {
            // An item read just before the failure is freed, since it will not be inserted.
            if (item)
                freeItem(item);
            return this;
        }
        // Doubles the array, starting at 16, so reading n items reallocates only about log2(n)
        // times.
        if (count == limit)
            setLimit(std::max(limit * 2, 16));
        atInsert(count, item);
    }
    // The saved limit is kept only when it exceeds the items read by at most max(delta, 256). With
    // 10 items, delta 5 and a saved limit of 300, the array is cut to 10.
    if (savedLimit > count && savedLimit - count <= std::max(savedDelta, 256))
        setLimit(savedLimit);
    else
        setLimit(count);
    return this;
}
