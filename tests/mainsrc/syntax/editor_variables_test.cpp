/*
 * Tests the editor variable store, an ordered list of name/value pairs. GetEditorVariable searches
 * the store first, then the process environment, then falls back to the caller's default. The
 * tests also cover the binary file the store is saved to and loaded from: a fixed header, then
 * records that each hold a two-byte little-endian length and that many bytes, read as name then
 * value. Loading fills in default values, lets the environment win over the file and upgrades
 * values from older versions. The store and the environment are process-wide, so each test frees
 * the store before and after and unsets the names it set.
 */
#include "mainsrc/syntax/editor_variables.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"

#include <gtest/gtest.h>
#include "tests/harness/case_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class EditorVariablesTest : public ::testing::Test {
protected:
    void SetUp() override { FreeEditorVariables(); }
    void TearDown() override
    {
        FreeEditorVariables();
        // Every environment name a test sets must be listed here, or it would leak into later
        // tests.
        for (const char *name : {"ORL_SHL.xyz", "ORL_TEST_ENV", "ORL_VERUSED", "ORL_CREATE_DST", "ORL_GDB_EXE"})
            unsetenv(name);
    }
    pelix::test::TempDir dir;
};

// Builds one file record as low length byte, high length byte, then the text; a 600-byte text
// gives 0x58, 0x02.
std::string record(const std::string &text)
{
    std::string bytes;
    bytes += char(text.size() & 0xFF);
    bytes += char(text.size() >> 8);
    return bytes + text;
}

std::string header()
{
    return std::string(editorVariablesHeader, editorVariablesHeaderLength);
}

TEST_F(EditorVariablesTest, LookupFallsBackToEnvironmentThenDefault)
{
    // Nothing stored and the name unset: the null default comes back.
    EXPECT_EQ(GetEditorVariable("ORL_SHL.xyz", nullptr), nullptr);
    setenv("ORL_SHL.xyz", "pascal", 1);
    EXPECT_STREQ(GetEditorVariable("ORL_SHL.xyz", nullptr), "pascal");
    AddEditorVariable("ORL_SHL.xyz", nullptr); // no value: skipped
    // Still found in the environment, because the skipped add left no entry to shadow it.
    EXPECT_STREQ(GetEditorVariable("ORL_SHL.xyz", "d"), "pascal");
    unsetenv("ORL_SHL.xyz");
    EXPECT_STREQ(GetEditorVariable("ORL_SHL.xyz", "d"), "d");
}

TEST_F(EditorVariablesTest, StoreAddAndIntegers)
{
    // Add appends even when the name exists, and lookup returns the first match.
    AddEditorVariable("A", "1");
    AddEditorVariable("A", "2");
    EXPECT_EQ(editorVariables().size(), 2u);
    EXPECT_STREQ(GetEditorVariable("A", nullptr), "1");
    // Store replaces the value of the first match in place, so the second entry keeps 2.
    StoreEditorVariable("A", "3");
    EXPECT_EQ(*editorVariables()[0].value, "3");
    EXPECT_EQ(*editorVariables()[1].value, "2");
    // Integers are parsed with C prefixes: 0x for hex, a leading 0 for octal.
    StoreEditorVariable("hex", "0x10");
    StoreEditorVariable("oct", "010");
    StoreEditorVariable("dec", "10");
    EXPECT_EQ(GetEditorVariableInt("hex", 0), 16);
    EXPECT_EQ(GetEditorVariableInt("oct", 0), 8);
    EXPECT_EQ(GetEditorVariableInt("dec", 0), 10);
    EXPECT_EQ(GetEditorVariableInt("unset", 7), 7);
    // Bits are ORed into the stored value, which is written back as hex text. Each call returns
    // the new value: 0x4 | 0x10 = 0x14, then clearing 4 leaves 0x10.
    EXPECT_EQ(StoreEditorVariableBits("bits", 4), 4);
    EXPECT_STREQ(GetEditorVariable("bits", nullptr), "0x4");
    EXPECT_EQ(StoreEditorVariableBits("bits", 0x10), 0x14);
    EXPECT_EQ(ClearEditorVariableBits("bits", 4), 0x10);
    // The mask is applied to the stored value, or to the default when the name is unset: 0xFF &
    // 0x30 = 0x30.
    EXPECT_EQ(TestEditorVariableBits("bits", 0x30, 0), 0x10);
    EXPECT_EQ(TestEditorVariableBits("nothing", 0x30, 0xFF), 0x30);
    // With nothing stored, the create-destination flags read as 1.
    EXPECT_EQ(GetCreateDstFlags(), 1);
}

TEST_F(EditorVariablesTest, AFifoIsNeitherReadNorWritten)
{
    // A fifo takes the file's place; the test passes only if save and load return instead of
    // waiting on it.
    pelix::test::Fifo fifo(dir.path() + "/orlenvir.dat");
    StoreEditorVariable("ORL_GDB_EXE", "/usr/bin/gdb");
    EXPECT_TRUE(fifo.returnsPromptly([&] { SaveEditorVariables(fifo.path().c_str()); }));
    FreeEditorVariables();
    EXPECT_TRUE(fifo.returnsPromptly([&] { LoadEditorVariables(fifo.path().c_str()); }));
    // Nothing is read from the fifo, yet loading still sets defaults such as ORL_CONFQUIT.
    EXPECT_EQ(GetEditorVariable("ORL_GDB_EXE", nullptr), nullptr);
    EXPECT_STREQ(GetEditorVariable("ORL_CONFQUIT", nullptr), "0");
}

TEST_F(EditorVariablesTest, SaveWritesEnvironmentValuesAndLoadReadsThemBack)
{
    std::string path = dir.path() + "/orlenvir.dat";
    // This value exists only in the environment, yet save writes it under its name.
    setenv("ORL_GDB_EXE", "/usr/bin/gdb", 1);
    StoreEditorVariable("ORL_VERUSED", "0x504");
    StoreEditorVariable("ORL_TIPS1", "");     // empty: not written
    // Only a known set of names is saved, so NOT_SAVED is gone after the reload.
    StoreEditorVariable("NOT_SAVED", "x");
    SaveEditorVariables(path.c_str());
    unsetenv("ORL_GDB_EXE");
    FreeEditorVariables();

    LoadEditorVariables(path.c_str());
    EXPECT_STREQ(GetEditorVariable("ORL_GDB_EXE", nullptr), "/usr/bin/gdb");
    EXPECT_STREQ(GetEditorVariable("ORL_VERUSED", nullptr), "0x504");
    EXPECT_EQ(GetEditorVariable("NOT_SAVED", nullptr), nullptr);
    EXPECT_STREQ(GetEditorVariable("ORL_CONFQUIT", nullptr), "0");
}

// A save that cannot be completed (here: over the file size limit) keeps the old file.
TEST_F(EditorVariablesTest, AFailedSaveKeepsTheOldFile)
{
    std::string path = dir.path() + "/orlenvir.dat";
    auto contents = [&path] {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    StoreEditorVariable("ORL_VERUSED", "0x504");
    SaveEditorVariables(path.c_str());
    const std::string old = contents();
    StoreEditorVariable("ORL_VERUSED", std::string(200, '7').c_str());
    {
        // The limit allows the old file plus 8 bytes, far less than the 200-character value needs,
        // so the write cannot finish.
        pelix::test::FileSizeLimit limit(old.size() + 8);
        SaveEditorVariables(path.c_str());
    }
    // The file must be byte for byte the same, neither truncated nor partly rewritten.
    EXPECT_EQ(contents(), old);
}

struct FileCase {
    const char *name;
    std::string contents;
    const char *variable;
    const char *expected; // null: not stored
};

// Prints the case name in failure messages.
std::ostream &operator<<(std::ostream &out, const FileCase &c)
{
    return out << c.name;
}

// Reuses the plain fixture, so each case starts with an empty store and a clean environment.
class EditorVariablesFile : public EditorVariablesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(EditorVariablesFile, Reads)
{
    const FileCase &c = GetParam();
    std::string path = dir.write("orlenvir.dat", c.contents);
    LoadEditorVariables(path.c_str());
    const char *value = GetEditorVariable(c.variable, nullptr);
    if (c.expected == nullptr)
        EXPECT_EQ(value, nullptr);
    else
        EXPECT_STREQ(value, c.expected);
}

// Any other header, or a header cut short, means nothing is read. A truncated value, or a name
// with no value after it, stores nothing. Values of 512 bytes or more are not stored while 511 is
// kept, and reading goes on after a 600-byte record. An empty file still yields the defaults.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorVariablesFile,
    ::testing::Values(
        FileCase{"Record", header() + record("ORL_X") + record("v"), "ORL_X", "v"},
        FileCase{"OtherHeader", "ORL's editor environment\x1A" + std::string(1, '\0') + record("ORL_X") + record("v"),
                 "ORL_X", nullptr},
        FileCase{"ShortHeader", std::string(editorVariablesHeader, 10), "ORL_X", nullptr},
        FileCase{"Empty", "", "ORL_X", nullptr},
        FileCase{"TruncatedValue", header() + record("ORL_X") + std::string("\x05\x00" "ab", 4), "ORL_X", nullptr},
        FileCase{"NameWithoutValue", header() + record("ORL_X"), "ORL_X", nullptr},
        FileCase{"TooLongRecordSkipped",
                 header() + record("ORL_LONG") + record(std::string(600, 'v')) + record("ORL_X") + record("after"),
                 "ORL_X", "after"},
        FileCase{"TooLongValueNotStored", header() + record("ORL_LONG") + record(std::string(512, 'v')), "ORL_LONG",
                 nullptr},
        FileCase{"LongestValueKept", header() + record("ORL_LONG") + record(std::string(511, 'v')), "ORL_LONG",
                 "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"
                 "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"
                 "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"
                 "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"
                 "vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv"
                 "vvvvvvvvvvv"},
        FileCase{"DefaultsWithoutFile", "", "ORL_CREATE_DST", "1"}),
                         pelix::test::namedBy(&FileCase::name));

TEST_F(EditorVariablesTest, EnvironmentWinsAndOldVersionsAreUpgraded)
{
    // The file holds an old version number, an old create-destination value and a name that is
    // also set in the environment.
    std::string path = dir.write("orlenvir.dat", header() + record("ORL_VERUSED") + record("0x446") +
                                                     record("ORL_CREATE_DST") + record("0x5") +
                                                     record("ORL_TEST_ENV") + record("file"));
    setenv("ORL_TEST_ENV", "environment", 1);
    LoadEditorVariables(path.c_str());
    // The environment wins over the file.
    EXPECT_STREQ(GetEditorVariable("ORL_TEST_ENV", nullptr), "environment");
    // Version 0x446 is replaced by 0x504, and create-destination 0x5 comes out as 0x51.
    // ORL_VARIOUS1, absent from the file, is given 0 rather than the -1 default.
    EXPECT_EQ(GetEditorVariableInt("ORL_VERUSED", 0), 0x504);
    EXPECT_EQ(GetEditorVariableInt("ORL_CREATE_DST", 0), 0x51);
    EXPECT_EQ(GetEditorVariableInt("ORL_VARIOUS1", -1), 0);
}

TEST(StringCopyLimited, CopiesAtMostSizeLessOne)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // Size 4 copies three characters and a terminator and returns a pointer to that terminator;
    // byte 4 keeps its x.
    char *end = StringCopyLimited(buffer, "abcdefghij", 4);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(end, buffer + 3);
    EXPECT_EQ(buffer[4], 'x');
    EXPECT_EQ(StringCopyLimited(buffer, "ab", 8), buffer + 2);
    // Size 0 returns the start, and the test expects the first byte to be a terminator.
    EXPECT_EQ(StringCopyLimited(buffer, "ab", 0), buffer);
    EXPECT_EQ(buffer[0], '\0');
}

} // namespace
