#pragma once
// The shared shape of the parameter and directory lists: a collection of heap
// strings in order, each streamed as a stream string.
#include "tvision/collection.h"

class THeapStringList : public TCollection {
public:
    THeapStringList() : TCollection(10, 10) {}

    // Appends a copy of text.
    void add(const char *text);
    // The item at index as a string.
    const char *text(ccIndex index) { return static_cast<const char *>(at(index)); }
    // Removes all items and adds copies of the other list's items in order.
    void assign(THeapStringList &other);

protected:
    explicit THeapStringList(StreamableInit) : TCollection(streamableInit) {}
    // Frees every item; a list that owns its strings frees them when it goes away.
    ~THeapStringList() override;
    void freeItem(void *item) override;

private:
    void writeItem(void *item, opstream &os) override;
    void *readItem(ipstream &is) override;
};
