#pragma once
// Streamable string collections of the editor family: the usual byte order under its
// own stream name, and an order that ignores the case of ASCII letters.
#include "tvision/string_collection.h"

// Compares with ASCII letters folded to lower case; the difference of the first
// differing folded bytes.
int compareNoCase(const char *a, const char *b);

class TStringCollectionW : public TStringCollection {
public:
    TStringCollectionW(ccIndex aLimit, ccIndex aDelta) : TStringCollection(aLimit, aDelta) {}
    static TStreamable *build();
    static const char *const name;

protected:
    explicit TStringCollectionW(StreamableInit) : TStringCollection(streamableInit) {}
    const char *streamableName() const override { return name; }
};

class TNoCaseStringCollection : public TStringCollection {
public:
    TNoCaseStringCollection(ccIndex aLimit, ccIndex aDelta) : TStringCollection(aLimit, aDelta) {}
    int compare(void *key1, void *key2) override;
    static TStreamable *build();
    static const char *const name;

protected:
    explicit TNoCaseStringCollection(StreamableInit) : TStringCollection(streamableInit) {}
    const char *streamableName() const override { return name; }
};
