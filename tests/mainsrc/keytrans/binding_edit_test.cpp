/*
 * Edits a key binding translator, starting from the built-in table: expanding it into editable
 * nodes, adding command lists and macros, deleting bindings, compacting them into one dynamic
 * block, expanding that block again, and switching back to an older table. Bindings are numbered
 * in the order ListedTexts lists them. Every expanded node keeps count, its own number of entries,
 * and total, the number of bindings below it, and adding or deleting a binding has to keep both
 * right along the whole path. The order of calls matters: adding and deleting need the expanded
 * form, a second expand is refused, and asking for a storage size on the static table ends the
 * program, as the death test checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_translate.h"
#include "tests/mainsrc/keytrans/binding_test_support.h"
#include "tvision/keys.h"

namespace {

constexpr uint16_t ctrlK = kbK | kbCtrlCode;
constexpr uint16_t ctrlQ = kbQ | kbCtrlCode;
// The number of bindings that getCount reports for the built-in table.
constexpr uint32_t builtInBindings = 197;

// A translator whose expanded nodes the tests can look at.
class EditedTranslator : public TKeyTranslate {
public:
    // Starts from the built-in table, held as static storage.
    explicit EditedTranslator(KeyBindNode *root = defaultKeyTable.rootNode()) : TKeyTranslate(root, kbtStatic) {}
    // expandedBase is set only after expand().
    KeyBindExpandedNode *expandedRoot() { return expandedBase; }
    // The child of the prefix `key` at the root.
    KeyBindExpandedNode *childOf(uint16_t key)
    {
        // Looks only among the root's entries. It returns null when the key is missing or is bound
        // directly rather than as a prefix.
        for (uint32_t i = 0; i < expandedBase->count; ++i)
            if (expandedBase->entries()[i].key == key && expandedBase->entries()[i].kind == bindPrefix)
                return expandedBase->entries()[i].child;
        return nullptr;
    }
};

// The number of the binding whose text starts with `start`, or -1.
int bindingNumber(TKeyTranslate &translator, const std::string &start)
{
    // rfind(start, 0) == 0 tests whether the text begins with start, so the first match in listed
    // order wins.
    const std::vector<std::string> texts = ListedTexts(translator);
    for (size_t n = 0; n < texts.size(); ++n)
        if (texts[n].rfind(start, 0) == 0)
            return static_cast<int>(n);
    return -1;
}

int addCommands(TKeyTranslate &translator, std::initializer_list<uint16_t> keys,
                std::initializer_list<uint16_t> commands = {cmcCut}, int *firstBinding = nullptr)
{
    TestSequence sequence(keys, commands);
    // Returns addKeySequence's answer unchanged: sequenceAdded, sequenceIsPrefix, or the number of
    // the binding that is in the way. firstBinding is written only in the prefix case.
    return translator.addKeySequence(&sequence.keys, &sequence.commands, bindCommand, firstBinding);
}

int addMacro(TKeyTranslate &translator, std::initializer_list<uint16_t> keys, const char *macro)
{
    TestSequence sequence(keys);
    // addKeySequence takes the macro text as a non-const char pointer, so the literal has to be
    // cast.
    return translator.addKeySequence(&sequence.keys, const_cast<char *>(macro), bindMacro);
}

TEST(BindingEdit, ExpandingKeepsEveryBindingAndHandsBackTheOldTable)
{
    EditedTranslator translator;
    bool wasDynamic = true;
    // For the static table, expand hands back the old root and reports it as not dynamic.
    EXPECT_EQ(translator.expand(wasDynamic), defaultKeyTable.rootNode());
    EXPECT_FALSE(wasDynamic);
    EXPECT_EQ(translator.storageType(), kbtExpanded);
    ASSERT_EQ(translator.getCount(), builtInBindings);

    const std::vector<std::string> texts = ListedTexts(translator);
    EXPECT_EQ(texts[0], "Esc  ->  HideSelect");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ShHome  ->  SelectOn LineStart SelectOff "), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "CtK B  ->  StartSelect"), texts.end());
    char text[8];
    // A number one past the last binding gives an empty text.
    translator.getText(text, builtInBindings, sizeof text - 1);
    EXPECT_STREQ(text, "");
}

TEST(BindingEdit, AddingAnswersWhatLiesOnThePath)
{
    EditedTranslator probe;
    bool wasDynamic;
    probe.expand(wasDynamic);
    const int firstUnderCtrlK = bindingNumber(probe, "CtK ");
    struct Case {
        const char *name;
        std::initializer_list<uint16_t> keys;
        int expected;
        int firstBinding;  // expected out value when the sequence is a prefix
    };
    // -7 marks firstBinding as untouched. For a prefix it becomes the number of the first binding
    // below that prefix, and the empty sequence counts as a prefix of the whole table, starting at
    // binding 0.
    const Case cases[] = {
        {"prefix alone", {ctrlK}, TKeyTranslate::sequenceIsPrefix, firstUnderCtrlK},
        {"no keys", {}, TKeyTranslate::sequenceIsPrefix, 0},
        {"existing binding", {ctrlK, kbB}, bindingNumber(probe, "CtK B  ->"), -7},
        {"binding is a prefix of the sequence", {kbHome, kbX}, bindingNumber(probe, "Home  ->"), -7},
        {"binding in the way two levels down", {ctrlK, kbB, kbX, kbY}, bindingNumber(probe, "CtK B  ->"), -7},
    };
    for (const Case &c : cases) {
        EditedTranslator translator;
        translator.expand(wasDynamic);
        int firstBinding = -7;
        EXPECT_EQ(addCommands(translator, c.keys, {cmcCut}, &firstBinding), c.expected) << c.name;
        EXPECT_EQ(firstBinding, c.firstBinding) << c.name;
        // A refused sequence leaves both the count and every listed text as they were.
        EXPECT_EQ(translator.getCount(), builtInBindings) << c.name;
        EXPECT_EQ(ListedTexts(translator), ListedTexts(probe)) << c.name;
    }
    EXPECT_GE(firstUnderCtrlK, 1);
}

TEST(BindingEdit, AddingUnderAPrefixRaisesEveryTotalOnThePath)
{
    EditedTranslator translator;
    bool wasDynamic;
    translator.expand(wasDynamic);
    KeyBindExpandedNode *ctrlKNode = translator.childOf(ctrlK);
    ASSERT_NE(ctrlKNode, nullptr);
    // count is the number of entries directly in this node, and total is the number of bindings
    // anywhere below it.
    const uint32_t entriesBefore = ctrlKNode->count;
    const uint32_t totalBefore = ctrlKNode->total;

    ASSERT_EQ(addCommands(translator, {ctrlK, kbX}), TKeyTranslate::sequenceAdded);
    // Adding may reallocate the node, so the old pointer must not be used again.
    ctrlKNode = translator.childOf(ctrlK);  // the node grew and may have moved
    EXPECT_EQ(ctrlKNode->count, entriesBefore + 1);
    EXPECT_EQ(ctrlKNode->total, totalBefore + 1);
    EXPECT_EQ(translator.expandedRoot()->total, builtInBindings + 1);
    EXPECT_EQ(translator.getCount(), builtInBindings + 1);
    KeyBindExpandedEntry *entries = ctrlKNode->entries();
    // The new entry is inserted in key order rather than appended at the end.
    EXPECT_TRUE(std::is_sorted(entries, entries + ctrlKNode->count,
                               [](const auto &a, const auto &b) { return a.key < b.key; }));
    EXPECT_GE(bindingNumber(translator, "CtK X  ->  Cut"), 0);
}

TEST(BindingEdit, AddedBindingsTranslateAfterCompacting)
{
    EditedTranslator translator;
    bool wasDynamic;
    translator.expand(wasDynamic);
    ASSERT_EQ(addCommands(translator, {ctrlK, kbX}, {cmcCopy, cmcPaste}), TKeyTranslate::sequenceAdded);
    ASSERT_EQ(addMacro(translator, {kbF12}, "(beep)"), TKeyTranslate::sequenceAdded);
    // A new prefix with a new child below it, and a new level under an existing prefix.
    ASSERT_EQ(addCommands(translator, {kbF11, kbA, kbB}, {cmcUndo}), TKeyTranslate::sequenceAdded);
    ASSERT_EQ(addCommands(translator, {ctrlQ, kbF1, kbF2}, {cmcLineUp}), TKeyTranslate::sequenceAdded);
    EXPECT_EQ(translator.getCount(), builtInBindings + 4);
    // F11 A is now a prefix of F11 A B, so binding it on its own is refused.
    EXPECT_EQ(addCommands(translator, {kbF11, kbA}), TKeyTranslate::sequenceIsPrefix);

    // compact packs the nodes into one dynamic block. translate is then fed one key at a time: it
    // answers keyPrefix for each prefix key and keyBound on the key that ends a sequence.
    translator.compact();
    ASSERT_EQ(translator.storageType(), kbtDynamic);
    EXPECT_EQ(translator.getCount(), builtInBindings + 4);
    KeyBinding binding;
    EXPECT_EQ(translator.translate(ctrlK, binding), TKeyTranslate::keyPrefix);
    ASSERT_EQ(translator.translate(kbX, binding), TKeyTranslate::keyBound);
    // Two commands are stored as a command list, not as a single command.
    ASSERT_EQ(binding.kind, bindCommandList);
    EXPECT_EQ(std::vector<uint16_t>(binding.listCommands().begin(), binding.listCommands().end()),
              (std::vector<uint16_t>{cmcCopy, cmcPaste}));
    ASSERT_EQ(translator.translate(kbF12, binding), TKeyTranslate::keyBound);
    EXPECT_STREQ(binding.macro, "(beep)");
    for (uint16_t key : {uint16_t(kbF11), uint16_t(kbA)})
        EXPECT_EQ(translator.translate(key, binding), TKeyTranslate::keyPrefix);
    ASSERT_EQ(translator.translate(kbB, binding), TKeyTranslate::keyBound);
    EXPECT_EQ(binding.command, cmcUndo);
    for (uint16_t key : {ctrlQ, uint16_t(kbF1)})
        EXPECT_EQ(translator.translate(key, binding), TKeyTranslate::keyPrefix);
    ASSERT_EQ(translator.translate(kbF2, binding), TKeyTranslate::keyBound);
    EXPECT_EQ(binding.command, cmcLineUp);
    // A built-in binding is still there after the additions and the compacting.
    ASSERT_EQ(translator.translate(kbHome, binding), TKeyTranslate::keyBound);
    EXPECT_EQ(binding.command, cmcLineStart);
}

TEST(BindingEdit, DeletingRemovesTheBindingAndPrefixesLeftEmpty)
{
    // A root with no entries, so the listed texts hold only what the test adds.
    KeyBindNode empty{0, 0};
    EditedTranslator translator(&empty);
    bool wasDynamic;
    translator.expand(wasDynamic);
    addCommands(translator, {kbA}, {cmcCut});
    addCommands(translator, {ctrlK, kbB}, {cmcCopy});
    addCommands(translator, {ctrlK, kbC}, {cmcPaste});
    addCommands(translator, {ctrlQ, kbF1, kbF2}, {cmcUndo});
    ASSERT_EQ(ListedTexts(translator),
              (std::vector<std::string>{"A  ->  Cut", "CtK B  ->  Copy", "CtK C  ->  Paste", "CtQ F1 F2  ->  Undo"}));

    struct Step {
        unsigned which;
        std::vector<std::string> left;
        uint32_t rootEntries;
    };
    // which is a listed number, and rootEntries counts the root's entries (A, CtK, CtQ). Deleting
    // CtQ F1 F2 removes both CtQ and F1, which are left empty, so the root goes from 3 to 2.
    // Deleting CtK C, the last binding under CtK, removes CtK and leaves 1.
    const Step steps[] = {
        {1, {"A  ->  Cut", "CtK C  ->  Paste", "CtQ F1 F2  ->  Undo"}, 3},  // first below a prefix
        {2, {"A  ->  Cut", "CtK C  ->  Paste"}, 2},                        // a chain of prefixes goes
        {1, {"A  ->  Cut"}, 1},                                            // the last below a prefix
        {0, {}, 0},
    };
    for (const Step &step : steps) {
        translator.deleteBinding(step.which);
        EXPECT_EQ(ListedTexts(translator), step.left) << step.which;
        EXPECT_EQ(translator.getCount(), step.left.size());
        EXPECT_EQ(translator.expandedRoot()->total, step.left.size());
        EXPECT_EQ(translator.expandedRoot()->count, step.rootEntries);
    }
    // Once the translator is fully emptied, a new prefix and binding can still be added.
    EXPECT_EQ(addCommands(translator, {ctrlK, kbB}), TKeyTranslate::sequenceAdded);
    EXPECT_EQ(ListedTexts(translator), std::vector<std::string>{"CtK B  ->  Cut"});
}

TEST(BindingEdit, CompactingAndExpandingAgainGivesTheSameBindings)
{
    EditedTranslator translator;
    bool wasDynamic;
    translator.expand(wasDynamic);
    // A macro of odd length checks that the block size still comes out as a multiple of 4.
    addMacro(translator, {kbF12}, "(a macro of odd length)");
    addCommands(translator, {ctrlK, kbX}, {cmcCopy, cmcPaste, cmcUndo});
    const std::vector<std::string> texts = ListedTexts(translator);
    // storageSize, measured while the table is expanded, has to equal the size of the block that
    // compact then builds.
    const uint32_t measured = translator.storageSize();

    translator.compact();
    ASSERT_EQ(translator.storageType(), kbtDynamic);
    EXPECT_EQ(translator.storageSize(), measured);
    EXPECT_EQ(measured % 4, 0u);
    KeyBindNode *block = translator.rootNode();
    // Expanding a dynamic table hands back its block, which the caller must free with std::free.
    EXPECT_EQ(translator.expand(wasDynamic), block);
    EXPECT_TRUE(wasDynamic);
    EXPECT_EQ(ListedTexts(translator), texts);
    std::free(block);
}

TEST(BindingEdit, ChangingBackToTheOldTableDropsTheEdits)
{
    EditedTranslator translator;
    bool wasDynamic;
    translator.expand(wasDynamic);
    addCommands(translator, {ctrlK, kbX});
    translator.compact();
    const uint32_t blockSize = translator.storageSize();

    // saved is the compacted block holding the built-ins plus CtK X. The edits made after it are
    // dropped by changeTable.
    KeyBindNode *saved = translator.expand(wasDynamic);
    ASSERT_TRUE(wasDynamic);
    const std::vector<std::string> before = ListedTexts(translator);
    addCommands(translator, {kbF12});
    translator.deleteBinding(0);
    // changeTable returns the number of bindings in the table it switches to: 197 built-ins plus
    // CtK X.
    EXPECT_EQ(translator.changeTable(saved, kbtDynamic), static_cast<int>(builtInBindings + 1));
    EXPECT_EQ(translator.storageType(), kbtDynamic);
    EXPECT_EQ(translator.storageSize(), blockSize);
    KeyBinding binding;
    EXPECT_EQ(translator.translate(kbF12, binding), TKeyTranslate::keyUnbound);
    EXPECT_EQ(translator.translate(ctrlK, binding), TKeyTranslate::keyPrefix);
    EXPECT_EQ(translator.translate(kbX, binding), TKeyTranslate::keyBound);

    KeyBindNode *block = translator.expand(wasDynamic);
    EXPECT_EQ(ListedTexts(translator), before);
    // Switching back to the built-in static table gives the plain count of 197 again.
    EXPECT_EQ(translator.changeTable(defaultKeyTable.rootNode(), kbtStatic), static_cast<int>(builtInBindings));
    EXPECT_EQ(translator.storageType(), kbtStatic);
    std::free(block);
}

TEST(BindingEdit, SequenceCollectionsListKeysAndCommands)
{
    // 599 has no command name, so its text is empty.
    TestSequence sequence({ctrlK, kbB | kbShiftCode, kbF1}, {cmcLineUp, 599, cmcCut});
    EXPECT_EQ(ListedTexts(sequence.keys), (std::vector<std::string>{"CtK", "ShB", "F1"}));
    EXPECT_EQ(ListedTexts(sequence.commands), (std::vector<std::string>{"cmcLineUp", "", "cmcCut"}));
    char text[4];
    // A limit of 3 cuts "cmcLineUp" down to its first three characters.
    sequence.commands.getText(text, 0, 3);
    EXPECT_STREQ(text, "cmc");
}

using BindingEditDeathTest = ::testing::Test;

TEST_F(BindingEditDeathTest, MisuseEndsTheProgram)
{
    // Adding without expanding first fails the check that the storage is expanded.
    EXPECT_DEATH(
        {
            EditedTranslator translator;
            addCommands(translator, {kbA});
        },
        "type==kbtExpanded");
    EXPECT_DEATH(
        {
            EditedTranslator translator;
            bool wasDynamic;
            translator.expand(wasDynamic);
            translator.expand(wasDynamic);
        },
        "type!=kbtExpanded");
    // Binding numbers run from 0 to total - 1, so asking for number total is refused.
    EXPECT_DEATH(
        {
            EditedTranslator translator;
            bool wasDynamic;
            translator.expand(wasDynamic);
            translator.deleteBinding(builtInBindings);
        },
        "base->total>which");
    // The storage size cannot be asked of the static table.
    EXPECT_DEATH(
        {
            EditedTranslator translator;
            translator.storageSize();
        },
        "type!=kbtStatic");
}

}  // namespace
