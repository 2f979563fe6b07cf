/*
 * Tests saving and loading the key-binding file, and the global editor bindings built on it. A
 * saved file is a 36-byte signature, a version byte, two more bytes, a 32-bit block size, the
 * compacted binding block, and a trailing four-byte word that version 3 files lack. The tests
 * write files with SaveKeyBindFile, read them back with LoadKeyBindFile, and damage or build
 * blocks byte by byte. A failed load must leave the translator on its previous root and storage
 * type, with one message in PendingKeyBindError. altKeyMode and key mapping 23 are global driver
 * state that saving records and loading restores, so SetUp resets them before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/binding_file.h"
#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_translate.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"
#include "tests/harness/full_disk.h"
#include "tests/mainsrc/keytrans/binding_test_support.h"
#include "tests/tvision/test_app.h"
#include "tvision/driver_state.h"
#include "tvision/keys.h"
#include "tvision/msg_box.h"

namespace {

// Ctrl+K, used as the prefix key of two-key sequences.
constexpr uint16_t ctrlK = kbK | kbCtrlCode;
// Signature, version byte, two bytes, then the 32-bit block size. The same sum is the file offset
// where the block starts, so the damage cases use it as the block base.
constexpr size_t headerSize = 36 + 1 + 2 + 4;

using Bytes = std::vector<char>;

Bytes readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, so a size check then fails instead of
    // the test crashing.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &path, const Bytes &bytes)
{
    // Truncates any existing file before writing.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <typename T>
void put(Bytes &bytes, size_t at, T value)
{
    // memcpy writes at any offset, aligned or not, in host byte order, which matches how the block
    // was saved.
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

void add(TKeyTranslate &translator, std::initializer_list<uint16_t> keys, std::initializer_list<uint16_t> commands)
{
    TestSequence sequence(keys, commands);
    // An ASSERT inside a helper only returns from the helper, so a failed add is reported but the
    // calling test goes on.
    ASSERT_EQ(translator.addKeySequence(&sequence.keys, &sequence.commands, bindCommand), TKeyTranslate::sequenceAdded);
}

class BindingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with altKeyMode 0 and mapping 23 cleared, so a restored value can only
        // come from a loaded file.
        TDriverState::altKeyMode = 0;
        TDriverState::setKeyMapping(23, 0);
        // Showing a message needs a screen; a known one tells whether loading set another.
        SetKeyBindError("None yet", "");
    }
    // The text PendingKeyBindError returns for SetUp's message, with an empty file name. Finding
    // it after a load proves the load set no message of its own.
    static constexpr const char *noNewMessage = "None yet, file \"\"\n";

    std::string path(const char *name) { return dir.path() + "/" + name; }

    // The built-in table with one binding of each kind added, compacted.
    static void editBuiltIn(TKeyTranslate &translator)
    {
        // Bindings can only be added to the expanded form. compact() then turns the table back
        // into one block.
        bool wasDynamic;
        translator.expand(wasDynamic);
        add(translator, {ctrlK, kbX}, {cmcCopy, cmcPaste});
        TKeySeqCol macroKeys;
        macroKeys.insertValue(kbF12);
        // A macro binding takes its text as a char pointer instead of a command list.
        translator.addKeySequence(&macroKeys, const_cast<char *>("(odd)"), bindMacro);
        translator.compact();
    }

    pelix::test::TempDir dir;
    // A node with no entries and a total of zero, used as the root of translators that a load is
    // about to fill.
    KeyBindNode emptyRoot{0, 0};
};

TEST_F(BindingFileTest, SavedBindingsLoadBackEveryOne)
{
    TKeyTranslate edited(defaultKeyTable.rootNode(), kbtStatic);
    editBuiltIn(edited);
    // These values are saved with the file, then cleared before loading, so the checks after the
    // load show that the file restored them.
    TDriverState::altKeyMode = 3;
    TDriverState::setKeyMapping(23, 1);
    ASSERT_EQ(SaveKeyBindFile(edited, path("keys.bin").c_str()), 0);
    // The file is the header, the compacted block (storageSize bytes) and the trailing four-byte
    // word.
    EXPECT_EQ(readFile(path("keys.bin")).size(), headerSize + edited.storageSize() + 4);

    TDriverState::altKeyMode = 0;
    TDriverState::setKeyMapping(23, 0);
    TKeyTranslate loaded(&emptyRoot, kbtStatic);
    ASSERT_EQ(LoadKeyBindFile(loaded, path("keys.bin").c_str()), 0);
    EXPECT_STREQ(PendingKeyBindError(), noNewMessage);
    // A successful load replaces the static root with a dynamic block of its own.
    EXPECT_EQ(loaded.storageType(), kbtDynamic);
    EXPECT_EQ(loaded.getCount(), edited.getCount());
    EXPECT_EQ(TDriverState::altKeyMode, 3);
    EXPECT_NE(TDriverState::keyMapping(23), 0u);

    ASSERT_EQ(SaveKeyBindFile(loaded, path("again.bin").c_str()), 0);
    // Saving the loaded table again gives the same bytes, so the load kept every field the save
    // wrote.
    EXPECT_EQ(readFile(path("again.bin")), readFile(path("keys.bin")));

    bool wasDynamic;
    // Both tables are expanded the same way before their texts are compared, and the pointer that
    // expand returns is freed here.
    std::free(edited.expand(wasDynamic));
    std::free(loaded.expand(wasDynamic));
    const std::vector<std::string> texts = ListedTexts(loaded);
    EXPECT_EQ(texts, ListedTexts(edited));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "CtK X  ->  Copy Paste "), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "F12  ->  (odd)"), texts.end());
}

TEST_F(BindingFileTest, AFailedSaveKeepsThePreviousFile)
{
    const std::string target = path("keys.bin");
    { std::ofstream(target) << "previous bindings"; }
    TKeyTranslate builtIn(defaultKeyTable.rootNode(), kbtStatic);

    // Let no file grow past a few bytes, so that writing the header fails.
    int result = 0;
    {
        // The limit holds only inside this scope, so it cannot affect reading the file back
        // afterwards.
        pelix::test::FileSizeLimit tiny(8);
        result = SaveKeyBindFile(builtIn, target.c_str());
    }

    EXPECT_EQ(result, 1);
    const Bytes kept = readFile(target);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous bindings");
    // No half-written file is left beside it.
    int status = 0;
    // The grep pattern is "keys.bin" followed by any one character, so it counts files named after
    // the target plus a suffix but not the target itself. A count of 0 means no temporary file is
    // left.
    EXPECT_EQ(pelix::test::runCommand("ls " + path("") + " | grep -c keys.bin.", &status), "0\n");
}

// Saved through a symbolic link, the link stays and the file it names gets the bindings.
TEST_F(BindingFileTest, ASymbolicLinkStaysALinkAndItsFileIsWritten)
{
    ASSERT_EQ(::mkdir(path("real").c_str(), 0755), 0);
    writeFile(path("real/keys.bin"), Bytes{'o', 'l', 'd'});
    // The link is relative, so it resolves against the directory that holds it.
    ASSERT_EQ(::symlink("real/keys.bin", path("keys.bin").c_str()), 0);
    TKeyTranslate builtIn(defaultKeyTable.rootNode(), kbtStatic);
    ASSERT_EQ(SaveKeyBindFile(builtIn, path("keys.bin").c_str()), 0);
    struct stat status {};
    // lstat looks at the link itself, so the check fails if the save replaced the link with a
    // regular file.
    ASSERT_EQ(::lstat(path("keys.bin").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    const Bytes saved = readFile(path("real/keys.bin"));
    ASSERT_GE(saved.size(), 36u);
    EXPECT_EQ(std::memcmp(saved.data(), keyBindFileSignature, 36), 0);
}

TEST_F(BindingFileTest, TheBuiltInTableIsSavedAsNoBlockAndLoadingThatKeepsTheTable)
{
    TKeyTranslate builtIn(defaultKeyTable.rootNode(), kbtStatic);
    TDriverState::altKeyMode = 2;
    ASSERT_EQ(SaveKeyBindFile(builtIn, path("builtin.bin").c_str()), 0);
    const Bytes bytes = readFile(path("builtin.bin"));
    // 47 is the 43-byte header plus the trailing word. The built-in table adds no block bytes.
    ASSERT_EQ(bytes.size(), 47u);
    EXPECT_EQ(std::memcmp(bytes.data(), keyBindFileSignature, 36), 0);
    EXPECT_EQ(bytes[36], 4);

    TKeyTranslate edited(defaultKeyTable.rootNode(), kbtStatic);
    editBuiltIn(edited);
    KeyBindNode *block = edited.rootNode();
    TDriverState::altKeyMode = 0;
    TDriverState::setKeyMapping(23, 1);
    // A file with no block leaves the translator's edited block in place. It still restores
    // altKeyMode and clears mapping 23, because both were saved while they held those values.
    EXPECT_EQ(LoadKeyBindFile(edited, path("builtin.bin").c_str()), 0);
    EXPECT_EQ(edited.rootNode(), block);
    EXPECT_EQ(TDriverState::altKeyMode, 2);
    EXPECT_EQ(TDriverState::keyMapping(23), 0u);
}

TEST_F(BindingFileTest, VersionThreeHasNoKeypadWord)
{
    TKeyTranslate edited(defaultKeyTable.rootNode(), kbtStatic);
    editBuiltIn(edited);
    ASSERT_EQ(SaveKeyBindFile(edited, path("keys.bin").c_str()), 0);
    Bytes bytes = readFile(path("keys.bin"));
    // Version 3 is marked in byte 36 and lacks the final four bytes.
    bytes[36] = 3;
    bytes.resize(bytes.size() - 4);
    writeFile(path("v3.bin"), bytes);

    TDriverState::setKeyMapping(23, 1);
    TKeyTranslate loaded(&emptyRoot, kbtStatic);
    ASSERT_EQ(LoadKeyBindFile(loaded, path("v3.bin").c_str()), 0);
    EXPECT_EQ(loaded.getCount(), edited.getCount());
    // With no trailing word to read, mapping 23 keeps the value it had before the load.
    EXPECT_EQ(TDriverState::keyMapping(23), 1u);
}

TEST_F(BindingFileTest, AMissingFileIsNoError)
{
    TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
    EXPECT_EQ(LoadKeyBindFile(translator, path("absent.bin").c_str()), 0);
    // A missing file sets no message and leaves the built-in static table in place.
    EXPECT_STREQ(PendingKeyBindError(), noNewMessage);
    EXPECT_EQ(translator.storageType(), kbtStatic);
    EXPECT_EQ(translator.rootNode(), defaultKeyTable.rootNode());
}

// A small saved tree: root {A: command, Ctrl+K: prefix at 24}, child {B: macro
// "(beep)" at 48, C: list of two commands at 56}; the block is 64 bytes and starts at
// byte 43 of the file.
Bytes smallFile(const std::string &path)
{
    KeyBindNode empty{0, 0};
    TKeyTranslate translator(&empty, kbtStatic);
    bool wasDynamic;
    translator.expand(wasDynamic);
    add(translator, {kbA}, {cmcCut});
    TKeySeqCol macroKeys;
    macroKeys.insertValue(ctrlK);
    macroKeys.insertValue(kbB);
    translator.addKeySequence(&macroKeys, const_cast<char *>("(beep)"), bindMacro);
    add(translator, {ctrlK, kbC}, {cmcCopy, cmcPaste});
    translator.compact();
    // The damage offsets in the next test depend on this exact size and layout.
    EXPECT_EQ(translator.storageSize(), 64u);
    EXPECT_EQ(SaveKeyBindFile(translator, path.c_str()), 0);
    return readFile(path);
}

TEST_F(BindingFileTest, ADamagedFileIsRejectedAndTheTableKept)
{
    const Bytes good = smallFile(path("small.bin"));
    ASSERT_EQ(good.size(), headerSize + 64 + 4);
    // Nodes are a 32-bit count and a 32-bit total. Each entry that follows is a 16-bit key, a
    // 16-bit kind and a 32-bit value. So the root's Ctrl+K entry has its kind at 18 and its value
    // at 20, the child node starts at 24, and the child's C entry has its kind at 42. The list at
    // 56 starts with its 16-bit length. Byte 39 of the file holds the block size.
    constexpr size_t block = headerSize;
    struct Case {
        const char *name;
        std::function<void(Bytes &)> damage;
        const char *message;
    };
    // Each case changes one field. For example, 5 at block+24 claims five entries in the child
    // node, which only has room for two. A prefix value of 0 points back at the root, and 1000
    // points past the 64-byte block. A short file fails while reading; a file that reads fully but
    // breaks the tree's rules is a "Wrong file".
    const Case cases[] = {
        {"signature", [](Bytes &b) { b[3] = 'x'; }, "Wrong file"},
        {"short signature", [](Bytes &b) { b.resize(20); }, "Wrong file"},
        {"version", [](Bytes &b) { b[36] = 5; }, "Wrong version"},
        {"no version", [](Bytes &b) { b.resize(36); }, "Error while reading"},
        {"truncated block", [](Bytes &b) { b.resize(block + 30); }, "Error while reading"},
        {"no keypad word", [](Bytes &b) { b.resize(b.size() - 2); }, "Error while reading"},
        {"block size past the end", [](Bytes &b) { put<uint32_t>(b, 39, 0xFFFFFFF0); }, "Error while reading"},
        {"block smaller than a node", [](Bytes &b) { put<uint32_t>(b, 39, 4); b.erase(b.begin() + block + 4, b.begin() + block + 64); }, "Wrong file"},
        {"prefix outside the block", [](Bytes &b) { put<uint32_t>(b, block + 20, 1000); }, "Wrong file"},
        {"prefix back to the root", [](Bytes &b) { put<uint32_t>(b, block + 20, 0); }, "Wrong file"},
        {"too many entries", [](Bytes &b) { put<uint32_t>(b, block + 24, 5); }, "Wrong file"},
        {"unknown kind", [](Bytes &b) { put<uint16_t>(b, block + 10, 9); }, "Wrong file"},
        {"keys out of order", [](Bytes &b) { put<uint16_t>(b, block + 8, 0x7FF); }, "Wrong file"},
        {"wrong total", [](Bytes &b) { put<uint32_t>(b, block + 4, 7); }, "Wrong file"},
        {"list longer than the block", [](Bytes &b) { put<uint16_t>(b, block + 56, 1000); }, "Wrong file"},
        {"macro without its end",
         [](Bytes &b) {
             // Turning C into a command leaves the list bytes at 56 unreferenced, so overwriting
             // 48 to 63 only changes the macro text.
             put<uint16_t>(b, block + 42, bindCommand);  // the list entry no longer points at the list
             // Sixteen 'x' bytes fill the block from the macro to its end, so the macro text has
             // no terminating zero inside the block.
             std::memset(b.data() + block + 48, 'x', 16);
         },
         "Wrong file"},
    };
    // Each case damages a fresh copy of the good file and loads it into a fresh built-in
    // translator.
    for (const Case &c : cases) {
        Bytes bytes = good;
        c.damage(bytes);
        writeFile(path("damaged.bin"), bytes);
        TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
        EXPECT_EQ(LoadKeyBindFile(translator, path("damaged.bin").c_str()), 1) << c.name;
        EXPECT_EQ(translator.rootNode(), defaultKeyTable.rootNode()) << c.name;
        EXPECT_EQ(translator.storageType(), kbtStatic) << c.name;
        // The message is the reason, then ", file", then the quoted path and a newline, the same
        // form as noNewMessage.
        const std::string expected = std::string(c.message) + ", file \"" + path("damaged.bin") + "\"\n";
        ASSERT_NE(PendingKeyBindError(), nullptr) << c.name;
        EXPECT_EQ(PendingKeyBindError(), expected) << c.name;
    }
}

// A binding block laid out by hand, and the version 4 file that holds it.
struct BindingBlock {
    Bytes block;

    template <class T> void append(const T &value)
    {
        const char *bytes = reinterpret_cast<const char *>(&value);
        block.insert(block.end(), bytes, bytes + sizeof value);
    }
    Bytes file() const
    {
        // Builds a version 4 file with the two bytes after the version zeroed, the block size in
        // host order, the block, and a zero trailing word.
        Bytes file(keyBindFileSignature, keyBindFileSignature + 36);
        file.push_back(4);
        file.insert(file.end(), {0, 0});
        const uint32_t size = uint32_t(block.size());
        file.insert(file.end(), reinterpret_cast<const char *>(&size), reinterpret_cast<const char *>(&size) + 4);
        file.insert(file.end(), block.begin(), block.end());
        file.insert(file.end(), {0, 0, 0, 0});
        return file;
    }
};

// The binding editor and the loader keep one limit: what the one takes the other reads
// back, and one key more neither takes.
TEST_F(BindingFileTest, TheLongestKeySequenceIsTakenAndLoadedAndOneMoreIsNeither)
{
    const int longest = TKeyTranslate::maxSequenceLength;
    KeyBindNode empty{0, 0};
    TKeyTranslate translator(&empty, kbtStatic);
    bool wasDynamic;
    translator.expand(wasDynamic);
    TComSeqCol commands;
    commands.insertValue(cmcCut);
    TKeySeqCol keys(longest + 1, 0);
    for (int i = 0; i < longest + 1; ++i)
        keys.insertValue(kbA);
    EXPECT_EQ(translator.addKeySequence(&keys, &commands, bindCommand), TKeyTranslate::sequenceTooLong);
    // Removing one key leaves exactly maxSequenceLength keys, which addKeySequence accepts.
    keys.atRemove(0);
    ASSERT_EQ(translator.addKeySequence(&keys, &commands, bindCommand), TKeyTranslate::sequenceAdded);
    translator.compact();
    ASSERT_EQ(SaveKeyBindFile(translator, path("longest.bin").c_str()), 0);
    TKeyTranslate loaded(defaultKeyTable.rootNode(), kbtStatic);
    EXPECT_EQ(LoadKeyBindFile(loaded, path("longest.bin").c_str()), 0);
    // The root's total counts the single binding below it.
    EXPECT_EQ(loaded.rootNode()->total, 1u);

    // A file nested deeper than that is damaged.
    BindingBlock deep;
    constexpr uint32_t nodeBytes = sizeof(KeyBindNode) + sizeof(KeyBindEntry);
    for (uint32_t level = 0; level < uint32_t(longest); ++level) {
        deep.append(KeyBindNode{1, 1});
        // Each prefix points to the next node, which starts right after this one. For example,
        // level 0 points to offset nodeBytes. The longest prefixes plus the final A make a path
        // one key longer than addKeySequence allows.
        deep.append(KeyBindEntry{kbA, bindPrefix, (level + 1) * nodeBytes});
    }
    deep.append(KeyBindNode{1, 1});
    deep.append(KeyBindEntry{kbA, bindCommand, cmcCut});
    const Bytes file = deep.file();
    writeFile(path("deep.bin"), file);
    TKeyTranslate refused(defaultKeyTable.rootNode(), kbtStatic);
    EXPECT_EQ(LoadKeyBindFile(refused, path("deep.bin").c_str()), 1);
    EXPECT_EQ(refused.rootNode(), defaultKeyTable.rootNode());
}

// A block whose prefixes share one child node: `levels` nodes of two prefix entries
// that both lead to the next node, and a last node of one command.
Bytes sharedSubtreeFile(int levels)
{
    BindingBlock shared;
    constexpr uint32_t nodeBytes = sizeof(KeyBindNode) + 2 * sizeof(KeyBindEntry);
    for (int level = 0; level < levels; ++level) {
        // The total is the number of command entries reached through both prefixes. For levels 1
        // the root counts 2 and the last node counts 1. At 32 or more, the shift would go past 32
        // bits, so 0 is written there. Either way the file is rejected, because a node is shared.
        const uint32_t below = levels - level < 32 ? 1u << (levels - level) : 0;  // as counted through both
        const uint32_t child = uint32_t(level + 1) * nodeBytes;
        shared.append(KeyBindNode{2, below});
        shared.append(KeyBindEntry{kbA, bindPrefix, child});
        shared.append(KeyBindEntry{kbB, bindPrefix, child});
    }
    shared.append(KeyBindNode{1, 1});
    shared.append(KeyBindEntry{kbC, bindCommand, cmcCut});
    return shared.file();
}

TEST_F(BindingFileTest, OnlyATreeIsAccepted)
{
    // Two levels share a node; forty would take 2^40 steps if shared nodes were
    // followed each time.
    for (int levels : {1, 40}) {
        writeFile(path("shared.bin"), sharedSubtreeFile(levels));
        TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
        EXPECT_EQ(LoadKeyBindFile(translator, path("shared.bin").c_str()), 1) << levels;
        EXPECT_EQ(translator.rootNode(), defaultKeyTable.rootNode());
        // Refusing the shared node must also be quick at 40 levels, where following both paths
        // would take 2^40 steps.
        EXPECT_EQ(PendingKeyBindError(), "Wrong file, file \"" + path("shared.bin") + "\"\n");
    }
}

// A prefix key whose node holds nothing would let an edit step into it and delete
// the bindings beside it; only the root may be empty (every binding deleted).
TEST_F(BindingFileTest, APrefixLeadingToNoBindingIsRefused)
{
    constexpr uint32_t rootBytes = sizeof(KeyBindNode) + 2 * sizeof(KeyBindEntry);
    BindingBlock hollow;
    hollow.append(KeyBindNode{2, 1});
    hollow.append(KeyBindEntry{kbF12, bindCommand, cmcCut});
    // The prefix points to the node that starts right after the root's two entries.
    hollow.append(KeyBindEntry{ctrlK, bindPrefix, rootBytes});
    hollow.append(KeyBindNode{0, 0});
    writeFile(path("hollow.bin"), hollow.file());
    TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
    EXPECT_EQ(LoadKeyBindFile(translator, path("hollow.bin").c_str()), 1);
    EXPECT_EQ(translator.rootNode(), defaultKeyTable.rootNode());
    EXPECT_EQ(PendingKeyBindError(), "Wrong file, file \"" + path("hollow.bin") + "\"\n");

    BindingBlock none;
    none.append(KeyBindNode{0, 0});
    writeFile(path("none.bin"), none.file());
    // A root with no entries is accepted and loads as an empty dynamic table.
    EXPECT_EQ(LoadKeyBindFile(translator, path("none.bin").c_str()), 0);
    EXPECT_EQ(translator.storageType(), kbtDynamic);
    EXPECT_EQ(translator.getCount(), 0u);
}

TEST_F(BindingFileTest, SavingFailsVisibly)
{
    TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
    EXPECT_EQ(SaveKeyBindFile(translator, path("no/such/dir.bin").c_str()), 1);
    // Runs only where /dev/full can be opened, since writes to it fail for lack of space.
    if (std::ifstream("/dev/full").good()) {
        EXPECT_EQ(SaveKeyBindFile(translator, "/dev/full"), 1);
    }
}

TEST_F(BindingFileTest, AMessageIsFormattedWithTheFileName)
{
    SetKeyBindError("Wrong version", "a.bin");
    // A later message replaces an earlier one.
    SetKeyBindError("Wrong file", "b.bin");
    EXPECT_STREQ(PendingKeyBindError(), "Wrong file, file \"b.bin\"\n");
    const std::string longName(1000, 'n');
    SetKeyBindError("Wrong file", longName.c_str());
    // With a 1000-character name, the message is cut to 591 characters.
    EXPECT_EQ(std::strlen(PendingKeyBindError()), 591u);
}

using BindingFileDeathTest = BindingFileTest;

TEST_F(BindingFileDeathTest, AnExpandedTableIsNotSaved)
{
    EXPECT_DEATH(
        {
            TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
            bool wasDynamic;
            translator.expand(wasDynamic);
            SaveKeyBindFile(translator, path("x.bin").c_str());
        },
        "type!=kbtExpanded");
}

// The global bindings with their boxes, on the in-memory screen.
class KeyBindingsTest : public tvtest::AppTest {
protected:
    void TearDown() override
    {
        // Resets without asking, so no box is left waiting on the screen.
        ResetKeyBindings(false);
        tvtest::AppTest::TearDown();
    }
    std::string path(const char *name) { return dir.path() + "/" + name; }
    // The dry screens shown since the last call, as one text.
    std::string shown()
    {
        std::string all;
        for (const std::string &screen : app->dryScreens)
            all += screen;
        // Clearing means the next call shows only what appeared after this one.
        app->dryScreens.clear();
        return all;
    }

    pelix::test::TempDir dir;
};

TEST_F(KeyBindingsTest, LoadSaveAndResetTheEditorsBindings)
{
    // The table is still the built-in one, so resetting asks nothing and returns 0.
    EXPECT_EQ(ResetKeyBindings(true), 0);
    EXPECT_EQ(shown(), "");

    TKeyTranslate edited(defaultKeyTable.rootNode(), kbtStatic);
    bool wasDynamic;
    edited.expand(wasDynamic);
    add(edited, {ctrlK, kbX}, {cmcCut});
    edited.compact();
    ASSERT_EQ(SaveKeyBindFile(edited, path("keys.bin").c_str()), 0);

    LoadKeyBindings(path("keys.bin").c_str());
    EXPECT_EQ(editorKeyBindings.storageType(), kbtDynamic);
    EXPECT_EQ(editorKeyBindings.getCount(), edited.getCount());

    // Saving to the file the bindings were loaded from shows no box, while saving to another file
    // reports it.
    EXPECT_EQ(SaveKeyBindings(path("keys.bin").c_str()), 0);  // the file it came from: no box
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(SaveKeyBindings(path("other.bin").c_str()), 0);
    EXPECT_NE(shown().find("Data saved to file"), std::string::npos);
    EXPECT_EQ(readFile(path("other.bin")), readFile(path("keys.bin")));
    EXPECT_EQ(SaveKeyBindings(path("no/such/dir.bin").c_str()), 1);

    // No key is queued, so the warning box ends as cancelled and the dynamic table is kept.
    EXPECT_EQ(ResetKeyBindings(true), 0);  // Esc cancels the warning
    EXPECT_NE(shown().find("You'll lose all the changes"), std::string::npos);
    EXPECT_EQ(editorKeyBindings.storageType(), kbtDynamic);
    // Enter confirms the next warning, so the reset goes back to the built-in static table.
    screen->pushKey(kbEnter);
    EXPECT_EQ(ResetKeyBindings(true), 1);
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
    EXPECT_EQ(editorKeyBindings.rootNode(), defaultKeyTable.rootNode());
    // The number of bindings in the built-in table.
    EXPECT_EQ(editorKeyBindings.getCount(), 197u);
}

TEST_F(KeyBindingsTest, ALoadErrorIsShownOnce)
{
    // Sixty 'x' bytes fail the signature check.
    writeFile(path("bad.bin"), Bytes(60, 'x'));
    LoadKeyBindings(path("bad.bin").c_str());
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
    ShowKeyBindError();
    const std::string box = shown();
    EXPECT_NE(box.find("Error while loading the keyboard"), std::string::npos);
    EXPECT_NE(box.find("Wrong file"), std::string::npos);
    // Showing the error clears it, so the second ShowKeyBindError draws nothing.
    EXPECT_EQ(PendingKeyBindError(), nullptr);
    ShowKeyBindError();
    EXPECT_EQ(shown(), "");
}

TEST_F(BindingFileTest, AFifoIsNeitherReadNorWritten)
{
    pelix::test::Fifo fifo(path("keys.bin"));
    TKeyTranslate translator(defaultKeyTable.rootNode(), kbtStatic);
    int loaded = -1, saved = -1;
    // returnsPromptly guards against a call that blocks on the FIFO. Loading treats it as nothing
    // to load and returns 0, while saving refuses with 1.
    EXPECT_TRUE(fifo.returnsPromptly([&] { loaded = LoadKeyBindFile(translator, fifo.path().c_str()); }));
    EXPECT_TRUE(fifo.returnsPromptly([&] { saved = SaveKeyBindFile(translator, fifo.path().c_str()); }));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(saved, 1);
}

}  // namespace
