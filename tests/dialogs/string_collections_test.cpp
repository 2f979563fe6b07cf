/*
 * Checks string collections whose items are offsets on a TItemStack, or plain addresses when the
 * stack holds nothing, sorted with or without ASCII case folding. It also covers the case-folding
 * associative table of keys to a value and a list, and streaming of pointer-based string
 * collections under their class names. Items are read back through itemAddress, which turns an
 * item into its text whichever way it is stored.
 */
#include "dialogs/sos_collections.h"
#include "dialogs/string_collections.h"
#include "tvision/pstream.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Makes a new[] copy for the collections that hold their strings by pointer rather than as stack
// offsets.
char *copyOf(const char *text)
{
    return std::strcpy(new char[std::strlen(text) + 1], text);
}

// Resolves each item through itemAddress in collection order, so the sort order can be compared as
// plain strings.
std::vector<std::string> stringsOf(TNoCaseSOSStringCollection &collection)
{
    std::vector<std::string> result;
    for (ccIndex i = 0; i < collection.getCount(); ++i)
        result.push_back(collection.itemAddress(collection.at(i)));
    return result;
}

// A failed search still sets the index to where the key would go: "cobol" falls after "C/C++" and
// before "HTML", so the index is 2.
TEST(NoCaseSOSStringCollection, EmptyStackSortsAndFindsPlainAddresses)
{
    TItemStack stack;
    auto *languages = new TNoCaseSOSStringCollection(5, 5, &stack);
    const char *names[] = {"Pascal", "C/C++", "awk", "HTML"};
    for (const char *name : names)
        languages->insert(sosItem(reinterpret_cast<intptr_t>(name)));
    EXPECT_EQ(stringsOf(*languages), (std::vector<std::string>{"awk", "C/C++", "HTML", "Pascal"}));
    ccIndex index = -1;
    EXPECT_TRUE(languages->search("c/c++", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(languages->search("cobol", index));
    EXPECT_EQ(index, 2);
    TObject::destroy(languages); // frees nothing: the names are not the collection's
    EXPECT_STREQ(names[1], "C/C++");
}

// Items are offsets from the start of the stack's block, so pushing many strings, which can move
// the block, leaves them readable. The case-sensitive order puts "Alpha" before "alpha" and does
// not find "ALPHA".
TEST(NoCaseSOSStringCollection, ItemsAreOffsetsOnTheStack)
{
    TItemStack stack;
    TSOSStringCollection strings(5, 5, &stack);
    for (const char *word : {"beta", "Alpha", "alpha"})
        strings.insert(sosItem(stack.pushString(word)));
    // Growing the stack moves the block; offsets stay valid.
    for (int i = 0; i < 100; ++i)
        stack.pushString("filler filler filler");
    EXPECT_EQ(stringsOf(strings), (std::vector<std::string>{"Alpha", "alpha", "beta"}));
    ccIndex index;
    EXPECT_TRUE(strings.search("alpha", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(strings.search("ALPHA", index));
}

// The four comparers differ only in case: the no-case ones treat "abc" and "ABC" as equal, while
// the byte comparer puts 'a' (0x61) after 'A' (0x41). In "abD" and "ABc" the first differing
// folded bytes give 'd' - 'c' = 1, and the shorter "ab" sorts first.
TEST(StringCollections, CaseDecidesOnlyWhereItShould)
{
    TItemStack stack;
    TNoCaseSOSStringCollection noCaseSOS(5, 5, &stack);
    TSOSStringCollection caseSOS(5, 5, &stack);
    TNoCaseStringCollection noCase(5, 5);
    TStringCollectionW byBytes(5, 5);
    int32_t abc = stack.pushString("abc"), ABC = stack.pushString("ABC");
    EXPECT_EQ(noCaseSOS.compare(sosItem(abc), sosItem(ABC)), 0);
    EXPECT_NE(caseSOS.compare(sosItem(abc), sosItem(ABC)), 0);
    char lower[] = "abc", upper[] = "ABC";
    EXPECT_EQ(noCase.compare(lower, upper), 0);
    EXPECT_GT(byBytes.compare(lower, upper), 0);
    // Only ASCII letters fold; the difference is that of the first differing folded bytes.
    EXPECT_EQ(compareNoCase("\x80", "\x87"), 0x80 - 0x87);
    EXPECT_EQ(compareNoCase("abD", "ABc"), 'd' - 'c');
    EXPECT_LT(compareNoCase("ab", "ABC"), 0);
}

// With duplicates on, the three case variants of "make" sort together, and searchExact picks the
// one spelled like the key. "mAKE" matches only in folded case, so the index is left at its
// starting 7. "nothing" matches nothing and gets the insertion point 4, before "zoo".
TEST(NoCaseSOSStringCollection, SearchExactFindsTheSpellingAmongCaseVariants)
{
    TItemStack stack;
    TNoCaseSOSStringCollection words(5, 5, &stack);
    words.duplicates = true;
    for (const char *word : {"apple", "make", "MAKE", "Make", "zoo"})
        words.insert(sosItem(stack.pushString(word)));
    struct {
        const char *key;
        bool found;
        ccIndex index;
    } cases[] = {{"make", true, -2}, {"MAKE", true, -2}, {"Make", true, -2}, {"mAKE", false, 7},
                 {"apple", true, 0}, {"zoo", true, 4}, {"nothing", false, 4}};
    for (const auto &test : cases) {
        ccIndex index = 7;
        EXPECT_EQ(words.searchExact(test.key, index), test.found) << test.key;
        if (test.index == -2)
            EXPECT_STREQ(words.itemAddress(words.at(index)), test.key);
        else
            EXPECT_EQ(index, test.index) << test.key;
    }
}

// Keys fold case, so "Keyword", "keyword" and "KEYWORD" are one entry. The second setValue
// replaces the value, and the list keeps both added items. "Alone" sorts first and has a list but
// no value.
TEST(NCSAssociative, KeysKeepValuesAndLists)
{
    TItemStack stack;
    auto *table = new TNCSAssociative(5, 5, &stack);
    table->setValue("Keyword", "first");
    table->addToList("keyword", "one");
    table->addToList("keyword", "two");
    table->addToList("Alone", "only");
    table->setValue("KEYWORD", "second");
    ASSERT_EQ(table->getCount(), 2);
    EXPECT_STREQ(table->itemAddress(table->at(0)), "Alone");
    EXPECT_EQ(table->valueAt(0), nullptr);
    EXPECT_STREQ(table->valueAt(1), "second");
    TNoCaseSOSStringCollection *list = table->listAt(1);
    ASSERT_EQ(list->getCount(), 2);
    EXPECT_STREQ(list->itemAddress(list->at(0)), "one");
    EXPECT_EQ(table->listAt(0)->getCount(), 1);
    TObject::destroy(table); // destroys the lists
}

// Records each error call instead of running the base handling, so bad indices can be checked.
class RecordingAssociative : public TNCSAssociative {
public:
    using TNCSAssociative::TNCSAssociative;
    void error(ccIndex code, ccIndex info) override { errors.push_back({code, info}); }
    std::vector<std::pair<ccIndex, ccIndex>> errors;
};

// With one entry, index 1 and index -1 are both out of range. Each reports coIndexError with the
// bad index and returns null.
TEST(NCSAssociative, BadIndexGoesToError)
{
    TItemStack stack;
    RecordingAssociative table(5, 5, &stack);
    table.setValue("k", "v");
    EXPECT_EQ(table.valueAt(1), nullptr);
    EXPECT_EQ(table.listAt(-1), nullptr);
    EXPECT_EQ(table.errors, (std::vector<std::pair<ccIndex, ccIndex>>{{coIndexError, 1}, {coIndexError, -1}}));
    table.shutDown();
}

// Each collection is written with its own class name. The no-case collection reads back sorted
// with "A" first, and the 300-character item comes back whole.
TEST(StringCollections, StreamUnderTheirOwnNames)
{
    auto *noCase = new TNoCaseStringCollection(5, 5);
    for (const char *word : {"b", "A", "c"})
        noCase->insert(copyOf(word));
    auto *wide = new TStringCollectionW(5, 5);
    wide->insert(copyOf(std::string(300, 'w').c_str()));

    std::stringbuf buffer;
    opstream os(&buffer);
    os << noCase << wide;
    EXPECT_NE(buffer.str().find("TNoCaseStringCollection"), std::string::npos);
    EXPECT_NE(buffer.str().find("TStringCollectionW"), std::string::npos);
    TObject::destroy(noCase);
    TObject::destroy(wide);

    ipstream is(&buffer);
    TNoCaseStringCollection *noCaseRead = nullptr;
    TStringCollectionW *wideRead = nullptr;
    is >> noCaseRead >> wideRead;
    ASSERT_TRUE(is.good());
    ASSERT_EQ(noCaseRead->getCount(), 3);
    EXPECT_STREQ(static_cast<char *>(noCaseRead->at(0)), "A");
    EXPECT_EQ(std::string(static_cast<char *>(wideRead->at(0))), std::string(300, 'w'));
    TObject::destroy(noCaseRead);
    TObject::destroy(wideRead);
}

} // namespace
