/*
 * Implements the stack-backed collections, whose items are offsets that addressOn adds to the
 * stack's block, or to 0 while there is no block. The string collections run a binary search with
 * a caller-given string order. The associative collection stores fixed-size Entry records on the
 * stack; each record points at key and value strings there and holds its own list collection. The
 * unsorted collections only turn items into addresses.
 */
#include "dialogs/sos_collections.h"

#include <cstring>

namespace {

char *addressOn(const TItemStack *stack, void *item)
{
    char *base = stack && stack->block ? stack->block : nullptr;
    // Adding as integers covers the case without a block: with a null base, item 0x1000 resolves
    // to 0x1000 itself.
    return reinterpret_cast<char *>(reinterpret_cast<uintptr_t>(base) + reinterpret_cast<uintptr_t>(item));
}

TStreamableClass registerSOSCol(TSOSCol::name, TSOSCol::build);

} // namespace

// ----- TNoCaseSOSStringCollection -----

char *TNoCaseSOSStringCollection::itemAddress(void *item)
{
    return addressOn(stack, item);
}

int TNoCaseSOSStringCollection::compare(void *key1, void *key2)
{
    return compareNoCase(itemAddress(key1), itemAddress(key2));
}

bool TNoCaseSOSStringCollection::searchText(const char *text, ccIndex &index,
                                            int (*order)(const char *, const char *))
{
    // Each probe compares the item at i with text in the given order, so the same search serves
    // both the case-blind and the case-sensitive collection.
    return searchBy([&](ccIndex i) { return order(itemAddress(items[i]), text); }, index);
}

bool TNoCaseSOSStringCollection::search(const char *text, ccIndex &index)
{
    return searchText(text, index, compareNoCase);
}

bool TNoCaseSOSStringCollection::searchExact(const char *text, ccIndex &index)
{
    ccIndex hit;
    if (!search(text, hit)) {
        index = hit;
        return false;
    }
    // Among the neighbours equal but for case, the first spelled exactly like text.
    auto equalButCase = [&](ccIndex i) { return compareNoCase(itemAddress(items[i]), text) == 0; };
    // A case-blind hit may land anywhere in a run of items that are equal but for case, so the run
    // is walked back to its start and then searched forward.
    ccIndex first = hit;
    while (first > 0 && equalButCase(first - 1))
        --first;
    for (ccIndex i = first; i < count && equalButCase(i); ++i) {
        if (std::strcmp(itemAddress(items[i]), text) == 0) {
            index = i;
            return true;
        }
    }
    // Equal but for case, yet no exact spelling: the result is false and index is left untouched.
    return false;
}

// ----- TSOSStringCollection -----

int TSOSStringCollection::compare(void *key1, void *key2)
{
    // Plain byte order, so 'B' sorts before 'a', unlike compareNoCase.
    return std::strcmp(itemAddress(key1), itemAddress(key2));
}

bool TSOSStringCollection::search(const char *text, ccIndex &index)
{
    return searchText(text, index, [](const char *a, const char *b) { return std::strcmp(a, b); });
}

// ----- TNCSAssociative -----

TNCSAssociative::Entry TNCSAssociative::entryAt(void *item) const
{
    Entry entry;
    // Returns a copy, so a change to the stored record needs putEntry afterwards.
    std::memcpy(&entry, addressOn(stack, item), sizeof entry);
    return entry;
}

void TNCSAssociative::putEntry(void *item, const Entry &entry)
{
    std::memcpy(addressOn(stack, item), &entry, sizeof entry);
}

char *TNCSAssociative::itemAddress(void *item)
{
    // An item is the offset of an Entry, and the key offset inside it leads to the string, so the
    // inherited compare and search order entries by key without regard to case.
    return addressOn(stack, sosItem(entryAt(item).key));
}

bool TNCSAssociative::addEntry(const char *key, const char *value, ccIndex &index)
{
    // The strings first, so that the entry can be filled in before it is linked.
    int32_t keyOffset = stack->pushString(key);
    // -1 marks a missing value, the same as in Entry.
    int32_t valueOffset = value ? stack->pushString(value) : -1;
    if (keyOffset < 0 || (value && valueOffset < 0))
        return false;
    // reserve gives the end offset the entry would need; if that lies beyond capacity the entry is
    // not made.
    uint32_t end = stack->reserve(sizeof(Entry));
    if (end > stack->capacity)
        return false;
    // Each entry gets its own list on the same stack, which freeItem later destroys.
    Entry entry{keyOffset, valueOffset, new TNoCaseSOSStringCollection(10, 5, stack)};
    // The record is written at the current top before link, and the result of link becomes the
    // collection item.
    std::memcpy(stack->block + stack->used, &entry, sizeof entry);
    index = insert(sosItem(stack->link(end)));
    return true;
}

void TNCSAssociative::setValue(const char *key, const char *value)
{
    ccIndex index;
    if (!search(key, index)) {
        addEntry(key, value, index);
        return;
    }
    // Only the value offset is replaced; if the push fails, the entry keeps its old value.
    int32_t valueOffset = value ? stack->pushString(value) : -1;
    if (value && valueOffset < 0)
        return;
    Entry entry = entryAt(items[index]);
    entry.value = valueOffset;
    putEntry(items[index], entry);
}

void TNCSAssociative::addToList(const char *key, const char *item)
{
    ccIndex index;
    // A missing key first gets an entry without a value; if that fails, the item is dropped.
    if (!search(key, index) && !addEntry(key, nullptr, index))
        return;
    int32_t itemOffset = stack->pushString(item);
    if (itemOffset >= 0)
        entryAt(items[index]).list->insert(sosItem(itemOffset));
}

bool TNCSAssociative::validIndex(ccIndex index)
{
    if (index >= 0 && index < count)
        return true;
    // Out of range, the collection's error is called with coIndexError and the callers return
    // null.
    error(coIndexError, index);
    return false;
}

char *TNCSAssociative::valueAt(ccIndex index)
{
    if (!validIndex(index))
        return nullptr;
    Entry entry = entryAt(items[index]);
    return entry.value < 0 ? nullptr : addressOn(stack, sosItem(entry.value));
}

TNoCaseSOSStringCollection *TNCSAssociative::listAt(ccIndex index)
{
    return validIndex(index) ? entryAt(items[index]).list : nullptr;
}

void TNCSAssociative::freeItem(void *item)
{
    // Only the list is destroyed; the key, the value and the Entry stay on the stack, which this
    // collection does not own.
    TObject::destroy(entryAt(item).list);
}

// ----- TNSSOSCol and TSOSCol -----

char *TNSSOSCol::itemAddress(void *item)
{
    return addressOn(stack, item);
}

const char *const TSOSCol::name = "TSOSCol";

TStreamable *TSOSCol::build()
{
    return new TSOSCol(streamableInit);
}

char *TSOSCol::itemAddress(void *item)
{
    return addressOn(stack, item);
}
