#pragma once
// The key sequence and the command list of a binding being added: collections whose
// items are 16-bit values kept in the item pointers themselves, listed line by line.
#include <cstdint>

#include "dialogs/stringable.h"
#include "tvision/collection.h"

class TValueSeqCol : public TNSCollection, public TStringable {
public:
    explicit TValueSeqCol(ccIndex aLimit = 8, ccIndex aDelta = 8) : TNSCollection(aLimit, aDelta)
    {
        shouldDelete = false;
    }
    ~TValueSeqCol() override { TNSCollection::shutDown(); }

    ccIndex insertValue(uint16_t value) { return insert(asItem(value)); }
    void insertValueAt(ccIndex index, uint16_t value) { atInsert(index, asItem(value)); }
    uint16_t valueAt(ccIndex index) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(at(index))); }
    uint32_t getCount() override { return static_cast<uint32_t>(TNSCollection::getCount()); }

private:
    static void *asItem(uint16_t value) { return reinterpret_cast<void *>(static_cast<uintptr_t>(value)); }
};

// Key codes; an item's text is its key text ("CtK").
class TKeySeqCol : public TValueSeqCol {
public:
    using TValueSeqCol::TValueSeqCol;
    void getText(char *dest, unsigned item, int maxLen) override;
};

// Editor command numbers; an item's text is "cmc" and the command's name, or empty
// for a command without a name.
class TComSeqCol : public TValueSeqCol {
public:
    using TValueSeqCol::TValueSeqCol;
    void getText(char *dest, unsigned item, int maxLen) override;
};
