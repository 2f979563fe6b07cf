/*
 * Tests the persistent streams: opstream writes fixed-width little-endian values, length-prefixed
 * strings and objects, and ipstream reads them back, building objects through the classes
 * registered by name; fpstream does the same on a file. Node, registered as "Node", holds a
 * pointer to another node, so the tests can write shared and self references and check that each
 * comes back as one object. The failure tests cut or damage a stream. They check that reading sets
 * fail or bad, reads nothing more, and leaves any object built so far for the caller to delete.
 */
#include "tvision/pstream.h"
#include "tvision/string_collection.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/harness/fixtures.h"

namespace {

// A streamable list node: a name and a pointer to another node (possibly itself).
class Node : public TObject, public TStreamable {
public:
    explicit Node(std::string aName = {}) : name(std::move(aName)) {}
    // The registration calls build to make an empty Node, which read then fills.
    static TStreamable *build() { return new Node; }

    std::string name;
    Node *next = nullptr;
    short small = 0;
    int large = 0;

protected:
    const char *streamableName() const override { return "Node"; }
    // The field order written here, name, small, large and next, is the order read must take them
    // back in.
    void write(opstream &os) override
    {
        os.writeString(name.c_str());
        os << small << large << next;
    }
    void *read(ipstream &is) override
    {
        // readString returns a new[] buffer, or null for a string written as nullptr;
        // unique_ptr<char[]> frees it, and null becomes an empty name.
        std::unique_ptr<char[]> text(is.readString());
        name = text ? text.get() : "";
        is >> small >> large >> next;
        return this;
    }
};

// The name given here must match streamableName, or the reader finds no builder for the record.
TStreamableClass registerNode("Node", Node::build);

// A class whose stream name nobody registered.
class Stranger : public TStreamable {
protected:
    // No registration exists for "Stranger", so reading its record cannot build anything.
    const char *streamableName() const override { return "Stranger"; }
    void write(opstream &os) override { os << 1; }
    void *read(ipstream &is) override { return this; }
};

std::string bytesOf(const std::stringbuf &buffer)
{
    return buffer.str();
}

TEST(Stream, ValuesAreLittleEndianOfTheirWidth)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    // The widths are 1, 2 and 4 bytes, lowest byte first: 11 bytes in all, with -2 stored as FE FF
    // FF FF.
    os << static_cast<uchar>(0xAB) << static_cast<short>(0x1234) << 0x01020304 << -2;
    EXPECT_EQ(bytesOf(buffer), std::string("\xAB\x34\x12\x04\x03\x02\x01\xFE\xFF\xFF\xFF", 11));

    ipstream is(&buffer);
    uchar byte;
    short word;
    int first, second;
    is >> byte >> word >> first >> second;
    EXPECT_TRUE(is.good());
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(first, 0x01020304);
    EXPECT_EQ(second, -2);

    // After the read past the end sets eof, clear and seekg(1) skip the first byte, so the word
    // 0x1234 is read again.
    is.readByte(); // past the end
    EXPECT_TRUE(is.eof());
    is.clear();
    is.seekg(1);
    EXPECT_EQ(is.readWord(), 0x1234);
    EXPECT_TRUE(is.good());
}

TEST(Stream, StringsOfAnyLengthAndNullRoundTrip)
{
    // Lengths around 254 and far above 65535 check that long strings survive; nullptr, written
    // after them, reads back as null, apart from the empty string.
    const std::string cases[] = {"", "short", std::string(253, 'a'), std::string(254, 'b'),
                                 std::string(300, 'c'), std::string(70000, 'd')};
    std::stringbuf buffer;
    opstream os(&buffer);
    for (const std::string &text : cases)
        os.writeString(text.c_str());
    os.writeString(nullptr);

    ipstream is(&buffer);
    for (const std::string &text : cases) {
        std::unique_ptr<char[]> read(is.readString());
        ASSERT_TRUE(read) << text.size();
        EXPECT_EQ(read.get(), text);
    }
    EXPECT_EQ(is.readString(), nullptr);
    EXPECT_TRUE(is.good());
}

TEST(Stream, BoundedReadKeepsThePrefixAndConsumesTheRest)
{
    std::stringbuf buffer;
    opstream os(&buffer);
    os.writeString("abcdefgh");
    os << 7;
    ipstream is(&buffer);
    char text[4];
    // The bounded read fills at most size - 1 characters plus the terminator, "abc", and returns
    // the caller's buffer. It skips the rest, so the next int is 7.
    EXPECT_EQ(is.readString(text, sizeof text), text);
    EXPECT_STREQ(text, "abc");
    int after;
    is >> after;
    EXPECT_EQ(after, 7);
}

TEST(Stream, StringCollectionRoundTrip)
{
    auto *strings = new TStringCollection(2, 5);
    // With duplicates on, both copies of "Ant" stay; the collection keeps its strings sorted, so
    // they read back as Ant, Ant, the x's, zebra.
    strings->duplicates = true;
    for (const std::string &word : {std::string("zebra"), std::string("Ant"), std::string(400, 'x'),
                                    std::string("Ant")}) {
        char *copy = new char[word.size() + 1];
        std::strcpy(copy, word.c_str());
        strings->insert(copy);
    }
    std::stringbuf buffer;
    opstream os(&buffer);
    os << strings;
    // The original is destroyed before reading, so the collection read back cannot share its
    // strings.
    TObject::destroy(strings);

    ipstream is(&buffer);
    TStringCollection *read = nullptr;
    is >> read;
    ASSERT_TRUE(is.good());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getCount(), 4);
    EXPECT_STREQ(static_cast<char *>(read->at(0)), "Ant");
    EXPECT_STREQ(static_cast<char *>(read->at(1)), "Ant");
    EXPECT_EQ(std::string(static_cast<char *>(read->at(2))), std::string(400, 'x'));
    EXPECT_STREQ(static_cast<char *>(read->at(3)), "zebra");
    EXPECT_TRUE(read->duplicates);
    TObject::destroy(read);
}

TEST(Stream, SharedAndSelfReferencesComeBackAsOneObject)
{
    Node first("first"), second("second");
    first.small = -3;
    first.large = 100000;
    first.next = &second;
    second.next = &second;

    std::stringbuf buffer;
    opstream os(&buffer);
    // second is written inside first as its next; the later &second is the same object again. The
    // null pointer is written as null.
    os << &first << &second << static_cast<Node *>(nullptr);

    ipstream is(&buffer);
    // readNull starts non-null, so the test sees the read overwrite it.
    Node *readFirst = nullptr, *readSecond = nullptr, *readNull = &first;
    is >> readFirst >> readSecond >> readNull;
    ASSERT_TRUE(is.good());
    ASSERT_NE(readFirst, nullptr);
    EXPECT_EQ(readFirst->name, "first");
    EXPECT_EQ(readFirst->small, -3);
    EXPECT_EQ(readFirst->large, 100000);
    EXPECT_EQ(readFirst->next, readSecond);
    EXPECT_EQ(readSecond->name, "second");
    EXPECT_EQ(readSecond->next, readSecond);
    EXPECT_EQ(readNull, nullptr);
    // Objects read through pointers belong to the caller, who deletes them.
    delete readFirst;
    delete readSecond;
}

TEST(Stream, ObjectWrittenByReferenceIsReadIntoAnExistingObject)
{
    Node node("by reference");
    std::stringbuf buffer;
    opstream os(&buffer);
    // Writing by reference and reading into target fill an object that already exists; no new one
    // is built.
    os << node;
    Node target;
    ipstream is(&buffer);
    is >> target;
    EXPECT_TRUE(is.good());
    EXPECT_EQ(target.name, "by reference");
}

TEST(Stream, StreamEndingEarlyFailsAtEveryCut)
{
    Node first("first"), second("second");
    first.next = &second;
    std::stringbuf buffer;
    opstream os(&buffer);
    os << &first;
    const std::string whole = buffer.str();

    // Every prefix of the record must fail, from the empty stream to one byte short.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        std::stringbuf part(whole.substr(0, cut));
        ipstream is(&part);
        Node *read = nullptr;
        is >> read;
        EXPECT_TRUE(is.fail()) << "cut at " << cut;
        // A node cut short may come back partly built, possibly with its next, and both are freed
        // here.
        if (read) {
            delete read->next;
            delete read;
        }
    }
}

TEST(Stream, UnregisteredClassOrWrongClassBreaksTheStream)
{
    Stranger stranger;
    std::stringbuf buffer;
    opstream os(&buffer);
    os << &stranger << 42;
    ipstream is(&buffer);
    Node *read = nullptr;
    is >> read;
    EXPECT_EQ(read, nullptr);
    EXPECT_TRUE(is.bad());
    // after starts at 5, so the test sees the read on the broken stream leave 0.
    int after = 5;
    is >> after;
    EXPECT_EQ(after, 0); // nothing more is read from a broken stream

    Node node("node");
    std::stringbuf other;
    opstream nodeOut(&other);
    nodeOut << &node;
    ipstream wrongClass(&other);
    TStringCollection *strings = nullptr;
    // A Node record read through a TStringCollection pointer has the wrong class: the pointer
    // stays null and the stream goes bad.
    wrongClass >> strings;
    EXPECT_EQ(strings, nullptr);
    EXPECT_TRUE(wrongClass.bad());
}

TEST(Stream, DamagedLengthsFailWithoutHugeAllocations)
{
    const std::string cases[] = {
        std::string("\xFE\xF0\xFF\xFF\xFF" "abc", 8),                    // string claiming 4 GiB
        std::string("\x02[\x10StringCollection", 19),                     // unknown class name
        std::string("\x02[\x11TStringCollection\xFF\xFF\xFF\x7F\x00\x00\x00\x00\x00\x00\x00\x00", 31), // count far beyond the data
        std::string("\x01\x05\x00\x00\x00", 5),                          // reference to an object never read
        std::string("\x07", 1),                                          // no such pointer kind
    };
    for (const std::string &bytes : cases) {
        std::stringbuf buffer(bytes);
        ipstream is(&buffer);
        // The first case is a bare string, read with readString; the others are object records.
        if (bytes[0] == '\xFE') {
            EXPECT_EQ(is.readString(), nullptr);
        } else {
            // An object cut short may come back partly read; the caller still owns it.
            TStringCollection *read = nullptr;
            is >> read;
            if (read)
                TObject::destroy(read);
        }
        EXPECT_TRUE(is.fail());
    }
}

TEST(Stream, FileStreamWritesAndReadsBack)
{
    pelix::test::TempDir dir;
    const std::string path = dir.path() + "/objects.stm";
    {
        fpstream out(path.c_str(), std::ios::out | std::ios::trunc);
        ASSERT_TRUE(out.is_open());
        Node node("on disk");
        out << &node;
        // Checking good after close confirms that the data reached the file.
        out.close();
        EXPECT_TRUE(out.good());
    }
    fpstream in(path.c_str(), std::ios::in);
    Node *read = nullptr;
    in >> read;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, "on disk");
    delete read;

    // The file's directory does not exist, so opening fails and the stream is left bad.
    fpstream missing((dir.path() + "/none/x.stm").c_str(), std::ios::in);
    EXPECT_FALSE(missing.is_open());
    EXPECT_TRUE(missing.bad());
}

} // namespace
