#pragma once
// A collection kept in the order of its items' keys.
#include "tvision/collection.h"

class TSortedCollection : public TCollection {
public:
    TSortedCollection(ccIndex aLimit, ccIndex aDelta) : TCollection(aLimit, aDelta) {}

    // Binary search for key: true when found. index is the match (the first of equal
    // keys when duplicates are allowed) or where the key would be inserted.
    virtual bool search(void *key, ccIndex &index);
    // Position of that very item, ccNotFound when absent.
    ccIndex indexOf(void *item) override;
    // Inserts in key order and returns the index; without duplicates an item whose key
    // is already present is not inserted, and the index is that of the present one.
    ccIndex insert(void *item) override;

    virtual void *keyOf(void *item) { return item; }
    // Negative, zero or positive as key1 sorts before, with or after key2.
    virtual int compare(void *key1, void *key2) = 0;

    bool duplicates = false;

protected:
    explicit TSortedCollection(StreamableInit) : TCollection(streamableInit) {}

    // The binary search behind search(): order(i) compares item i with the key sought.
    template <class Order>
    bool searchBy(Order order, ccIndex &index)
    {
        ccIndex low = 0;
        ccIndex high = count - 1;
        bool found = false;
        while (low <= high) {
            ccIndex middle = low + (high - low) / 2;
            int c = order(middle);
            if (c < 0) {
                low = middle + 1;
            } else {
                high = middle - 1;
                if (c == 0) {
                    found = true;
                    if (!duplicates)
                        low = middle;
                }
            }
        }
        index = low;
        return found;
    }

    // The collection, then the duplicates flag.
    void write(opstream &os) override;
    void *read(ipstream &is) override;
};
