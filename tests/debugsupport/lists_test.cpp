/*
 * Tests the string lists. TParamList splits an argument line into words and joins them back,
 * quoting only where needed. TDirList splits a directory list on ';' or on blanks and joins it for
 * editing. Both survive a round trip through the library's object streams, while a
 * TPlainCollection's items are not written. Join results are checked by parsing them back and
 * comparing the words, including a seeded pseudo-random run over the characters parse treats
 * specially.
 */
#include "debugsupport/dir_list.h"
#include "debugsupport/param_list.h"
#include "debugsupport/plain_collection.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "debugsupport/heap_string.h"
#include "tvision/pstream.h"

namespace {

// Copies the texts into a vector so whole lists compare with EXPECT_EQ and print readably on
// failure.
std::vector<std::string> itemsOf(THeapStringList &list)
{
    std::vector<std::string> items;
    for (ccIndex i = 0; i < list.getCount(); ++i)
        items.push_back(list.text(i));
    return items;
}

using Words = std::vector<std::string>;

TEST(ParamList, Parse)
{
    struct {
        const char *text;
        bool ok;
        Words words;
    } cases[] = {
        {"a 'b c' \"d'e\"", true, {"a", "b c", "d'e"}},
        {"x\\\"y", true, {"x\\\"y"}},                  // backslash and quote kept
        {"ab\"c d\"e", true, {"abc de"}},              // quotes in the middle of a word
        {"  one   two  ", true, {"one", "two"}},
        {"'' x", true, {"", "x"}},                     // an empty word of its own
        {"'a\\'b' c", true, {"a\\'b", "c"}},           // an escaped quote does not close
        {"a\\b c\\", true, {"a\\b", "c\\"}},           // other backslashes are ordinary
        {"done 'open", false, {"done"}},               // unmatched quote: the words before stay
        {"", true, {}},
        {nullptr, true, {}},
    };
    for (const auto &test : cases) {
        // Each list starts with other words, so the expected results show that parse replaces the
        // old contents. Even on an unmatched quote, only the words parsed so far remain.
        TParamList list("old words");
        EXPECT_EQ(list.parse(test.text), test.ok) << (test.text ? test.text : "null");
        EXPECT_EQ(itemsOf(list), test.words) << (test.text ? test.text : "null");
    }
}

std::string joined(const Words &words)
{
    TParamList list;
    for (const std::string &word : words)
        list.add(word.c_str());
    char *line = nullptr;
    // join stores its text in line and returns it, so the text is copied into a std::string before
    // line is freed.
    std::string text = list.join(&line);
    FreeString(&line);
    return text;
}

Words parsedBack(const std::string &line)
{
    TParamList list;
    // A failed parse is reported with the joined line, which makes a bad quoting choice easy to
    // see.
    EXPECT_TRUE(list.parse(line.c_str())) << line;
    return itemsOf(list);
}

TEST(ParamList, JoinQuotesOnlyWhatNeedsIt)
{
    // Worked cases: "b c" holds a blank and gets double quotes, a word holding double quotes gets
    // single ones, and an empty word becomes "" while $HOME and a*.c stay bare.
    EXPECT_EQ(joined({"a", "b c", "d'e"}), "a \"b c\" \"d'e\"");
    EXPECT_EQ(joined({"say \"hi there\""}), "'say \"hi there\"'");
    EXPECT_EQ(joined({"", "-x", "$HOME", "a*.c"}), "\"\" -x $HOME a*.c");
    EXPECT_EQ(joined({}), "");
}

TEST(ParamList, JoinParsesBackToTheSameWords)
{
    const Words cases[] = {
        {"", "say \"hi there\"", "last"},
        {"it's", "x;y", "$(touch f)", "`id`", "a*.c", "-n", "  lead", "trail  "},
        {"both ' and \"", "'\"'", "\"'", "' '"},
        {"back\\", "back\\ slash", "\\\\", "a\\ b\\", "\\", "\\ "},
        {"\\\"", "\\'", "x\\\"y z", "\\'\"\\ ", "\"\\", "'\\"},
        {"", ""},
    };
    for (const Words &words : cases)
        EXPECT_EQ(parsedBack(joined(words)), words) << joined(words);
}

TEST(ParamList, JoinParsesBackForRandomWords)
{
    // Words drawn from the characters parse() treats specially.
    const char alphabet[] = {' ', '\'', '"', '\\', 'a', '$'};
    // A fixed seed makes any failing round repeat on every run; the upper bits of each linear
    // congruential step, taken modulo range, give a value in [0, range).
    unsigned state = 12345;
    auto next = [&state](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    for (int round = 0; round < 3000; ++round) {
        // This gives 0 to 3 words of 0 to 6 characters each, so empty lists and empty words occur
        // too.
        Words words(next(4));
        for (std::string &word : words)
            for (unsigned n = next(7); n > 0; --n)
                word += alphabet[next(sizeof alphabet)];
        // ASSERT stops at the first failing round, so one bug cannot flood the output over 3000
        // rounds.
        ASSERT_EQ(parsedBack(joined(words)), words) << joined(words);
    }
}

TEST(DirList, Parse)
{
    struct {
        const char *text;
        Words items;
    } cases[] = {
        {"a;;b", {"a", "b"}},                        // empty items are dropped
        {"a; b", {"a", "b"}},                        // items are trimmed
        {" ; a ;  ;", {"a"}},
        {"a b", {"a", "b"}},
        {"  a   b  ", {"a", "b"}},                   // runs of blanks count as one
        {"a;b c", {"a", "b c"}},                     // ';' chosen: blanks stay inside
        {"/my src ; /usr/include", {"/my src", "/usr/include"}},
        {"/my src;", {"/my src"}},
        {"c:\\src d:/inc", {"c:\\src", "d:/inc"}},
        {"single", {"single"}},
        {"", {}},
        {"   ", {}},
        {";", {}},
    };
    for (const auto &test : cases) {
        // Like the parameter lists, each list starts with an item that parse must discard.
        TDirList list("old");
        list.parse(test.text);
        EXPECT_EQ(itemsOf(list), test.items) << test.text;
    }
    // parse(nullptr) is checked on its own and must leave the list empty.
    TDirList list("old");
    list.parse(nullptr);
    EXPECT_EQ(list.getCount(), 0);
}

TEST(DirList, JoinForEditingParsesBackToTheSameDirectories)
{
    struct {
        Words items;
        const char *line;
    } cases[] = {
        {{"c:\\src", "d:/inc"}, "c:\\src d:/inc"},
        {{"/my src", "/inc"}, "/my src; /inc"},
        {{"/inc", "/my src", "/b"}, "/inc; /my src; /b"},
        {{"/my src"}, "/my src;"},
        {{"/only"}, "/only"},
        {{}, ""},
    };
    for (const auto &test : cases) {
        TDirList list;
        for (const std::string &item : test.items)
            list.add(item.c_str());
        char *line = nullptr;
        // When any item holds a blank, items are joined with "; ", and a single such item gets a
        // trailing ';' so that it is read back as one item rather than split on the blank.
        // Otherwise a blank separates the items.
        EXPECT_STREQ(list.joinForEditing(&line), test.line);
        // Constructing a TDirList from a line parses it, and the round trip relies on that.
        TDirList again(line);
        EXPECT_EQ(itemsOf(again), test.items) << test.line;
        FreeString(&line);
    }
}

TEST(DirList, JoinWithSeparatorAndAssign)
{
    TDirList list("a;b;c");
    char *line = nullptr;
    EXPECT_STREQ(list.join(&line, ", "), "a, b, c");
    FreeString(&line);
    TDirList copy("x");
    // assign replaces the copy's own item x with the three items of list.
    copy.assign(list);
    EXPECT_EQ(itemsOf(copy), (Words{"a", "b", "c"}));
}

TEST(StringLists, StreamRoundTrip)
{
    auto *params = new TParamList("one 'two words'");
    // The second directory is 300 characters long, so a long item must come back whole from the
    // stream.
    auto *dirs = new TDirList(("/src;" + std::string(300, 'd')).c_str());
    std::stringbuf buffer;
    opstream os(&buffer);
    // Both are written through pointers; the originals are destroyed before reading, so the lists
    // read back owe nothing to them.
    os << params << dirs;
    TObject::destroy(params);
    TObject::destroy(dirs);

    ipstream is(&buffer);
    TParamList *paramsRead = nullptr;
    TDirList *dirsRead = nullptr;
    is >> paramsRead >> dirsRead;
    // A stream that is no longer good would mean a read failed, so the items are checked only
    // after this.
    ASSERT_TRUE(is.good());
    EXPECT_EQ(itemsOf(*paramsRead), (Words{"one", "two words"}));
    EXPECT_EQ(itemsOf(*dirsRead), (Words{"/src", std::string(300, 'd')}));
    delete paramsRead; // deleting frees the strings too
    delete dirsRead;
}

TEST(PlainCollection, ItemsAreNotStreamed)
{
    // The arguments are the collection's initial limit and growth step.
    auto *plain = new TPlainCollection(10, 10);
    plain->insert(NewString("kept in memory only"));
    std::stringbuf buffer;
    opstream os(&buffer);
    // Only the collection is written, and its item's text must not appear anywhere in the buffer.
    os << plain;
    TObject::destroy(plain);
    EXPECT_EQ(buffer.str().find("kept"), std::string::npos);
}

} // namespace
