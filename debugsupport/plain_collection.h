#pragma once
// A collection whose items are never streamed: readItem yields null and writeItem
// writes nothing. Its items are blocks from malloc (heap strings, for instance) and
// are freed with free(); a collection of other items overrides freeItem.
#include "tvision/collection.h"

class TPlainCollection : public TCollection {
public:
    TPlainCollection(ccIndex aLimit, ccIndex aDelta) : TCollection(aLimit, aDelta) {}

    static TStreamable *build();
    static const char *const name;

protected:
    explicit TPlainCollection(StreamableInit) : TCollection(streamableInit) {}
    const char *streamableName() const override { return name; }
    void freeItem(void *item) override;

private:
    void writeItem(void *, opstream &) override {}
    void *readItem(ipstream &) override { return nullptr; }
};
