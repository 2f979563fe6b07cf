/*
 * Declares TStringCollection. Its items must be arrays made with new[], because freeItem releases
 * them with delete[]; stored items are owned by the collection.
 */
#pragma once
// A sorted collection of new[] strings, ordered byte by byte.
#include "tvision/sorted_collection.h"

class TStringCollection : public TSortedCollection {
public:
    TStringCollection(ccIndex aLimit, ccIndex aDelta) : TSortedCollection(aLimit, aDelta) {}

    int compare(void *key1, void *key2) override;

    static TStreamable *build();
    static const char *const name;

protected:
    // This constructor is used only by build, leaving the collection to be filled by read().
    explicit TStringCollection(StreamableInit) : TSortedCollection(streamableInit) {}

    const char *streamableName() const override { return name; }
    void freeItem(void *item) override;

private:
    void writeItem(void *item, opstream &os) override;
    void *readItem(ipstream &is) override;
};
