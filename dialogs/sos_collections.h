#pragma once
// Collections whose items are offsets of records kept in a TItemStack ("SOS": strings
// on a stack). While the stack has no block its base counts as 0, so that an item is
// then simply the address of its record. The stack is not owned.
#include <cstdint>

#include "dialogs/item_stack.h"
#include "dialogs/string_collections.h"
#include "tvision/collection.h"

// An offset (or an address while the stack is empty) as a collection item.
inline void *sosItem(intptr_t offsetOrAddress)
{
    return reinterpret_cast<void *>(offsetOrAddress);
}

// A sorted collection of strings on a stack, compared without regard to ASCII case.
class TNoCaseSOSStringCollection : public TStringCollection {
public:
    TNoCaseSOSStringCollection(ccIndex aLimit, ccIndex aDelta, TItemStack *aStack)
        : TStringCollection(aLimit, aDelta), stack(aStack) {}

    int compare(void *key1, void *key2) override;
    // Where the item's string lies.
    virtual char *itemAddress(void *item);

    using TStringCollection::search;
    // Binary search for a plain string; true when found, index is the match or the
    // insertion point.
    bool search(const char *text, ccIndex &index);
    // Finds the item spelled exactly like text, case included.
    bool searchExact(const char *text, ccIndex &index);

    TItemStack *stack;

protected:
    void freeItem(void *) override {}
    // The binary search of search(text, index) with the given string order.
    bool searchText(const char *text, ccIndex &index, int (*order)(const char *, const char *));
};

// The same with a case-sensitive order.
class TSOSStringCollection : public TNoCaseSOSStringCollection {
public:
    using TNoCaseSOSStringCollection::TNoCaseSOSStringCollection;
    int compare(void *key1, void *key2) override;
    using TNoCaseSOSStringCollection::search;
    bool search(const char *text, ccIndex &index);
};

// Keys on a stack, each with an optional value string and a list of further strings.
class TNCSAssociative : public TNoCaseSOSStringCollection {
public:
    TNCSAssociative(ccIndex aLimit, ccIndex aDelta, TItemStack *aStack)
        : TNoCaseSOSStringCollection(aLimit, aDelta, aStack) {}

    // The key's string.
    char *itemAddress(void *item) override;

    // A null value leaves the key without one.
    void setValue(const char *key, const char *value);
    void addToList(const char *key, const char *item);
    // The value string of the entry at index, null when it has none.
    char *valueAt(ccIndex index);
    TNoCaseSOSStringCollection *listAt(ccIndex index);

protected:
    void freeItem(void *item) override;

private:
    struct Entry {
        int32_t key;
        int32_t value; // -1 = none
        TNoCaseSOSStringCollection *list;
    };
    Entry entryAt(void *item) const;
    void putEntry(void *item, const Entry &entry);
    // Inserts a new entry for key with an optional value; false when the stack cannot hold it.
    bool addEntry(const char *key, const char *value, ccIndex &index);
    bool validIndex(ccIndex index);
};

// Unsorted offsets.
class TNSSOSCol : public TNSCollection {
public:
    TNSSOSCol(ccIndex aLimit, ccIndex aDelta, TItemStack *aStack)
        : TNSCollection(aLimit, aDelta), stack(aStack) {}
    virtual char *itemAddress(void *item);
    TItemStack *stack;

protected:
    void freeItem(void *) override {}
};

// Unsorted offsets in a streamable collection; the items themselves are not streamed.
class TSOSCol : public TCollection {
public:
    TSOSCol(ccIndex aLimit, ccIndex aDelta, TItemStack *aStack)
        : TCollection(aLimit, aDelta), stack(aStack) {}
    virtual char *itemAddress(void *item);
    TItemStack *stack;

    static TStreamable *build();
    static const char *const name;

protected:
    explicit TSOSCol(StreamableInit) : TCollection(streamableInit), stack(nullptr) {}
    const char *streamableName() const override { return name; }
    void freeItem(void *) override {}

private:
    void writeItem(void *, opstream &) override {}
    void *readItem(ipstream &) override { return nullptr; }
};
