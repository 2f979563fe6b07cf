#pragma once
// Growable arrays of pointers: TNSCollection, and TCollection that can be streamed.
#include <climits>

#include "tvision/object.h"
#include "tvision/streamable.h"

using ccIndex = int;
using ccTestFunc = bool (*)(void *item, void *arg);
using ccAppFunc = void (*)(void *item, void *arg);

constexpr ccIndex ccNotFound = -1;
constexpr ccIndex maxCollectionSize = static_cast<ccIndex>(INT_MAX / sizeof(void *));

// Codes passed to TNSCollection::error.
constexpr ccIndex coIndexError = 1; // an index outside the items
constexpr ccIndex coOverflow = 2;   // the collection cannot grow

// The items are freed (freeItem) when the collection is shut down: release it with
// TObject::destroy. Deleting it directly frees only the array.
class TNSCollection : public TObject {
public:
    // Room for aLimit items at first; a full collection grows by aDelta items
    // (a delta of 0 makes it fixed-size).
    TNSCollection(ccIndex aLimit, ccIndex aDelta);
    ~TNSCollection() override;
    TNSCollection(const TNSCollection &) = delete;
    TNSCollection &operator=(const TNSCollection &) = delete;

    void shutDown() override;

    // A bad index goes to error() and gives null.
    void *at(ccIndex index);
    // Position of that very pointer, ccNotFound when absent.
    virtual ccIndex indexOf(void *item);

    void atFree(ccIndex index);
    void atRemove(ccIndex index);
    void remove(void *item);
    void removeAll();
    void free(void *item);
    void freeAll();

    void atInsert(ccIndex index, void *item);
    void atPut(ccIndex index, void *item);
    // Appends; returns the item's index.
    virtual ccIndex insert(void *item);

    // Called with coIndexError or coOverflow; reports the fault and ends the program.
    virtual void error(ccIndex code, ccIndex info);

    void *firstThat(ccTestFunc test, void *arg);
    void *lastThat(ccTestFunc test, void *arg);
    void forEach(ccAppFunc action, void *arg);
    // Removes the null items.
    void pack();
    // Resizes the array, never below the item count.
    virtual void setLimit(ccIndex aLimit);

    ccIndex getCount() const { return count; }
    ccIndex getLimit() const { return limit; }

protected:
    TNSCollection() = default;

    // What freeing an item means; the base does not know the items' type and frees nothing.
    virtual void freeItem(void *item);

    void **items = nullptr;
    ccIndex count = 0;
    ccIndex limit = 0;
    ccIndex delta = 0;
    // shutDown frees the items when set, else only forgets them.
    bool shouldDelete = true;

private:
    bool validIndex(ccIndex index) const { return index >= 0 && index < count; }
};

// A collection that can be written to an object stream: its count, limit and delta,
// then every item through writeItem.
class TCollection : public TNSCollection, public TStreamable {
public:
    TCollection(ccIndex aLimit, ccIndex aDelta) : TNSCollection(aLimit, aDelta) {}

protected:
    explicit TCollection(StreamableInit) {}

    void write(opstream &os) override;
    void *read(ipstream &is) override;

private:
    virtual void writeItem(void *item, opstream &os) = 0;
    virtual void *readItem(ipstream &is) = 0;
};
