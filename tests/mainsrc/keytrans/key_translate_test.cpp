/*
 * Tests TKeyTranslate on hand-built trees in static, dynamic and expanded storage. The dynamic
 * tree is a malloc'd block whose entries reach children, macro text and command lists by byte
 * offset; the expanded tree uses separately allocated nodes, built by a subclass that sets the
 * translator's fields directly. translate walks one node per key and answers prefix, bound or
 * unbound, and findEntry looks only at the current node. getText lists expanded bindings as text,
 * and death tests check that the constructor, translate and getText each abort in the wrong
 * storage state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/key_translate.h"
#include "tvision/keys.h"

namespace {

constexpr uint16_t ctrlK = kbK | kbCtrlCode;

// A binding file's block: root {A: macro, Ctrl+K: prefix, B: command},
// child {C: command list, Ctrl+C: command}, then the macro text and the list.
struct DynamicBlock {
    KeyBindNode root;
    KeyBindEntry rootEntries[3];
    KeyBindNode child;
    KeyBindEntry childEntries[2];
    // Seven bytes hold "(beep)" and its terminator.
    char macro[8];
    // A length word followed by the commands: 3, then three command numbers.
    uint16_t list[4];
};

KeyBindNode *newDynamicBlock()
{
    // Offsets count from the block start, which is also the root node because root is the first
    // member.
    auto *block = static_cast<DynamicBlock *>(std::malloc(sizeof(DynamicBlock)));
    *block = DynamicBlock{
        {3, 0},
        {{kbA, bindMacro, offsetof(DynamicBlock, macro)},
         {kbB, bindCommand, cmcCut},
         {ctrlK, bindPrefix, offsetof(DynamicBlock, child)}},
        {2, 0},
        {{kbC, bindCommandList, offsetof(DynamicBlock, list)},
         {kbC | kbCtrlCode, bindCommand, cmcCopy}},
        "(beep)",
        {3, cmcSelectOn, cmcLineEnd, cmcSelectOff},
    };
    return &block->root;
}

TEST(KeyTranslate, DynamicBlockIsCountedAndTranslated)
{
    TKeyTranslate translator(newDynamicBlock(), kbtDynamic);
    // The stored total was 0 and construction sets it to 4: the two leaves at the root plus the
    // two in the child, with the prefix entry itself not counted.
    EXPECT_EQ(translator.getCount(), 4u);
    EXPECT_EQ(translator.rootNode()->total, 4u);

    KeyBinding binding;
    ASSERT_EQ(translator.translate(kbA, binding), TKeyTranslate::keyBound);
    EXPECT_EQ(binding.kind, bindMacro);
    EXPECT_STREQ(binding.macro, "(beep)");

    ASSERT_EQ(translator.translate(ctrlK, binding), TKeyTranslate::keyPrefix);
    ASSERT_EQ(translator.translate(kbC, binding), TKeyTranslate::keyBound);
    // The binding reports the last key, C, not the Ctrl+K prefix.
    EXPECT_EQ(binding.key, kbC);
    EXPECT_EQ(binding.kind, bindCommandList);
    // listCommands leaves out the length word, giving three commands.
    const std::vector<uint16_t> commands(binding.listCommands().begin(), binding.listCommands().end());
    EXPECT_EQ(commands, (std::vector<uint16_t>{cmcSelectOn, cmcLineEnd, cmcSelectOff}));

    // After the child binding the translator is back at the root, where B binds Cut.
    ASSERT_EQ(translator.translate(kbB, binding), TKeyTranslate::keyBound);
    EXPECT_EQ(binding.kind, bindCommand);
    EXPECT_EQ(binding.command, cmcCut);
}

TEST(KeyTranslate, FindEntryLooksAtTheCurrentNodeOnly)
{
    TKeyTranslate translator(newDynamicBlock(), kbtDynamic);
    ASSERT_NE(translator.findEntry(kbB), nullptr);
    EXPECT_EQ(translator.findEntry(kbB)->data, cmcCut);
    // C lives only in the child node, so it is not found from the root.
    EXPECT_EQ(translator.findEntry(kbC), nullptr);
    KeyBinding binding;
    translator.translate(ctrlK, binding);
    // After Ctrl+K the current node is the child, so the root's B is no longer visible.
    EXPECT_EQ(translator.findEntry(kbB), nullptr);
    ASSERT_NE(translator.findEntry(kbC | kbCtrlCode), nullptr);
}

TEST(KeyTranslate, EmptyRootAnswersZeroToEveryKey)
{
    KeyBindNode empty{0, 0};
    TKeyTranslate translator(&empty, kbtStatic);
    EXPECT_EQ(translator.getCount(), 0u);
    KeyBinding binding;
    // Each of the first 0x800 key codes answers unbound.
    for (unsigned key = 0; key < 0x800; ++key)
        ASSERT_EQ(translator.translate(static_cast<uint16_t>(key), binding), TKeyTranslate::keyUnbound);
}

// Binding texts exist in the expanded form; this fixture builds one by hand:
// Esc: command, Macro: macro text, ShHome: list, Ctrl+K B: command.
class ExpandedTranslator : public TKeyTranslate {
public:
    // Starts as an empty static translator and then swaps in an expanded tree, since the base
    // constructor refuses kbtExpanded, as the death test shows.
    ExpandedTranslator() : TKeyTranslate(&emptyRoot, kbtStatic)
    {
        auto *child = newNode(1);
        // The third field holds the command; the macro, list and child pointers are assigned after
        // the brace initialiser.
        child->entries()[0] = {kbB, bindCommand, {cmcStartSelect}};
        child->total = 1;
        auto *root = newNode(4);
        KeyBindExpandedEntry *entries = root->entries();
        entries[0] = {kbEsc, bindCommand, {cmcHideSelect}};
        entries[1] = {kbMacro, bindMacro, {}};
        entries[1].macro = strdup("(beep)");
        entries[2] = {kbHome | kbShiftCode, bindCommandList, {}};
        // The list's first word is its length, 3, followed by three commands.
        entries[2].commandList = static_cast<uint16_t *>(std::malloc(4 * sizeof(uint16_t)));
        const uint16_t list[] = {3, cmcSelectOn, cmcLineStart, cmcSelectOff};
        std::memcpy(entries[2].commandList, list, sizeof list);
        entries[3] = {ctrlK, bindPrefix, {}};
        entries[3].child = child;
        root->total = 4;
        type = kbtExpanded;
        expandedBase = expandedCurrent = root;
        // A count of 4 is the three root leaves plus B below Ctrl+K.
        count = 4;
    }

private:
    static KeyBindExpandedNode *newNode(uint32_t entries)
    {
        // One allocation holds the node header followed by its entries, and total starts at 0 for
        // the caller to fill.
        auto *node = static_cast<KeyBindExpandedNode *>(
            std::malloc(sizeof(KeyBindExpandedNode) + entries * sizeof(KeyBindExpandedEntry)));
        node->count = entries;
        node->total = 0;
        return node;
    }
    // Empty root that the base constructor starts from before the expanded tree replaces it.
    static inline KeyBindNode emptyRoot{0, 0};
};

TEST(KeyTranslate, BindingTextsOfAnExpandedTree)
{
    ExpandedTranslator translator;
    char text[80];
    const char *expected[] = {
        "Esc  ->  HideSelect",
        "Macro  ->  (beep)",
        "ShHome  ->  SelectOn LineStart SelectOff ",
        "CtK B  ->  StartSelect",
        "",
    };
    for (unsigned item = 0; item < std::size(expected); ++item) {
        // Items are numbered in walk order with children under their prefix, and an index past the
        // last binding gives an empty text; a command list's text ends with a space after each
        // name.
        translator.getText(text, item, sizeof text - 1);
        EXPECT_STREQ(text, expected[item]) << item;
    }
    // A limit of 5 cuts the text to its first five characters.
    translator.getText(text, 0, 5);
    EXPECT_STREQ(text, "Esc  ");
}

using KeyTranslateDeathTest = ::testing::Test;

TEST_F(KeyTranslateDeathTest, MisuseInTheWrongStorageStateEndsTheProgram)
{
    KeyBindNode empty{0, 0};
    // The abort message names the check that failed, and a plain translator refuses to start in
    // expanded storage.
    EXPECT_DEATH(TKeyTranslate(&empty, kbtExpanded), "type!=kbtExpanded, file keytrans");
    // translate requires a tree that is not expanded, and getText requires an expanded one.
    EXPECT_DEATH(
        {
            ExpandedTranslator translator;
            KeyBinding binding;
            translator.translate(kbA, binding);
        },
        "type!=kbtExpanded");
    EXPECT_DEATH(
        {
            TKeyTranslate translator(&empty, kbtStatic);
            char text[8];
            translator.getText(text, 0, 7);
        },
        "type==kbtExpanded");
}

}  // namespace
