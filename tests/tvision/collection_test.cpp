/*
 * Tests for the collection classes: TNSCollection growth, order and index errors,
 * TSortedCollection search and duplicates, and TStringCollection byte order and item lookup.
 * RecordingCollection overrides error so that bad calls are logged rather than ending the program.
 * Its items are plain integers stored in pointer slots, so nothing is owned or freed.
 * IntCollection orders those integers numerically and streams nothing. The last test keeps the
 * default error and expects the process to die.
 */
#include "tvision/string_collection.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records errors instead of ending the program; items are ints cast to pointers.
class RecordingCollection : public TNSCollection {
public:
    using TNSCollection::TNSCollection;
    // Each call records its code and info; the tests check only the code, the count and the items.
    void error(ccIndex code, ccIndex info) override { errors.emplace_back(code, info); }
    std::vector<std::pair<ccIndex, ccIndex>> errors;
};

void *item(intptr_t value)
{
    // The integer is stored as the pointer value itself, so 0 gives a null item, which pack
    // removes.
    return reinterpret_cast<void *>(value);
}

class IntCollection : public TSortedCollection {
public:
    IntCollection() : TSortedCollection(4, 4) {}
    int compare(void *a, void *b) override
    {
        auto x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
        // x > y converts to 1, so the result is -1, 0 or 1.
        return x < y ? -1 : x > y;
    }
    const char *streamableName() const override { return "IntCollection"; }
    void writeItem(void *, opstream &) override {}
    void *readItem(ipstream &) override { return nullptr; }
};

TEST(Collection, GrowsByDeltaAndKeepsOrder)
{
    RecordingCollection collection(2, 3);
    for (intptr_t i = 1; i <= 6; ++i)
        collection.insert(item(i));
    EXPECT_EQ(collection.getCount(), 6);
    // Limit 2 with delta 3: the third insert grows the limit to 5, and the sixth to 8.
    EXPECT_EQ(collection.getLimit(), 8); // 2, then 5, then 8
    collection.atInsert(0, item(0));
    // After atInsert(0, 0) the items are 0..6; removing index 3 drops the 3.
    collection.atRemove(3);
    std::vector<intptr_t> seen;
    // forEach takes a plain function and an argument: the captureless lambda converts to one, and
    // the vector travels through the argument.
    collection.forEach([](void *p, void *out) { static_cast<std::vector<intptr_t> *>(out)->push_back(reinterpret_cast<intptr_t>(p)); }, &seen);
    EXPECT_EQ(seen, (std::vector<intptr_t>{0, 1, 2, 4, 5, 6}));
    EXPECT_TRUE(collection.errors.empty());
}

TEST(Collection, FixedSizeCollectionReportsOverflow)
{
    // Delta 0 lets the collection never grow past its limit of 1, so the second insert reports
    // coOverflow and the item is not added.
    RecordingCollection collection(1, 0);
    collection.insert(item(1));
    collection.insert(item(2));
    ASSERT_EQ(collection.errors.size(), 1u);
    EXPECT_EQ(collection.errors[0].first, coOverflow);
    EXPECT_EQ(collection.getCount(), 1);
}

TEST(Collection, BadIndexGoesToErrorAndChangesNothing)
{
    struct Case {
        const char *what;
        void (*run)(RecordingCollection &);
    } cases[] = {
        {"at(-1)", [](RecordingCollection &c) { EXPECT_EQ(c.at(-1), nullptr); }},
        {"at(count)", [](RecordingCollection &c) { EXPECT_EQ(c.at(2), nullptr); }},
        {"atRemove(count)", [](RecordingCollection &c) { c.atRemove(2); }},
        {"atFree(-5)", [](RecordingCollection &c) { c.atFree(-5); }},
        {"atPut(count)", [](RecordingCollection &c) { c.atPut(2, item(9)); }},
        {"atInsert(count + 1)", [](RecordingCollection &c) { c.atInsert(3, item(9)); }},
        {"remove(absent)", [](RecordingCollection &c) { c.remove(item(7)); }},
    };
    // Each case starts from a fresh two-item collection and must produce exactly one coIndexError,
    // leaving count and items unchanged. atInsert at the count itself appends, so count + 1 is the
    // first bad index there.
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        RecordingCollection collection(4, 4);
        collection.insert(item(1));
        collection.insert(item(2));
        test.run(collection);
        ASSERT_EQ(collection.errors.size(), 1u);
        EXPECT_EQ(collection.errors[0].first, coIndexError);
        EXPECT_EQ(collection.getCount(), 2);
        EXPECT_EQ(collection.at(1), item(2));
    }
}

TEST(Collection, PackDropsNullItems)
{
    RecordingCollection collection(4, 4);
    for (intptr_t value : {0, 1, 0, 2, 0})
        collection.insert(item(value));
    // The three null items go and the order of the rest stays.
    collection.pack();
    ASSERT_EQ(collection.getCount(), 2);
    EXPECT_EQ(collection.at(0), item(1));
    EXPECT_EQ(collection.at(1), item(2));
}

TEST(SortedCollection, SearchGivesMatchOrInsertionIndex)
{
    IntCollection collection;
    for (intptr_t value : {30, 10, 20})
        collection.insert(item(value));
    struct {
        intptr_t key;
        bool found;
        ccIndex index;
    } cases[] = {{5, false, 0}, {10, true, 0}, {15, false, 1}, {20, true, 1}, {30, true, 2}, {40, false, 3}};
    for (const auto &test : cases) {
        ccIndex index = -1;
        EXPECT_EQ(collection.search(item(test.key), index), test.found) << test.key;
        EXPECT_EQ(index, test.index) << test.key;
    }
}

TEST(SortedCollection, DuplicatesFlagDecidesWhetherEqualKeysAreKept)
{
    IntCollection unique;
    unique.insert(item(1));
    // With duplicates false, an equal key is not added.
    EXPECT_EQ(unique.insert(item(1)), 0);
    EXPECT_EQ(unique.getCount(), 1);

    IntCollection many;
    many.duplicates = true;
    for (intptr_t value : {2, 1, 2, 2, 3})
        many.insert(item(value));
    EXPECT_EQ(many.getCount(), 5);
    ccIndex index;
    EXPECT_TRUE(many.search(item(2), index));
    // Sorted, the items are 1 2 2 2 3; search lands on the first 2, at index 1.
    EXPECT_EQ(index, 1); // the first of the equal keys
}

TEST(StringCollection, SortsByBytesAndFindsExactItem)
{
    auto *strings = new TStringCollection(2, 2);
    // 'A' (0x41) sorts before 'a' (0x61), and the 0x80 byte sorts last, so strings are compared as
    // unsigned bytes.
    const char *words[] = {"pear", "Apple", "apple", "\x80zeta"};
    for (const char *word : words) {
        char *copy = new char[std::strlen(word) + 1];
        std::strcpy(copy, word);
        strings->insert(copy);
    }
    std::vector<std::string> order;
    for (ccIndex i = 0; i < strings->getCount(); ++i)
        order.push_back(static_cast<char *>(strings->at(i)));
    EXPECT_EQ(order, (std::vector<std::string>{"Apple", "apple", "pear", "\x80zeta"}));
    EXPECT_EQ(strings->indexOf(strings->at(2)), 2);
    char probe[] = "pear";
    // indexOf looks for that exact item, so an equal string held elsewhere in memory is not found.
    EXPECT_EQ(strings->indexOf(probe), ccNotFound); // an equal string, but not that item
    TObject::destroy(strings);
}

} // namespace

namespace {

TEST(CollectionDeathTest, DefaultErrorEndsTheProgram)
{
    TNSCollection collection(1, 1);
    // With the default error, index 0 in an empty collection ends the process with this message.
    EXPECT_DEATH(collection.at(0), "Collection index out of range");
}

} // namespace
