/*
 * Checks the built-in editor key table against a hand-written list of every binding. Sequences are
 * written as space-separated key texts, converted with TextToKeyCode and fed one key at a time to
 * a TKeyTranslate over the static default tree. Every key but the last must answer keyPrefix, and
 * the last must answer keyBound. One test translates each listed sequence; another walks the tree
 * itself and compares what it finds with the list, so a binding missing from either side fails.
 * Other tests check the stored totals, shared command lists and how an unbound key resets the
 * sequence.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/command_names.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/keytrans/key_translate.h"
#include "tvision/keys.h"

namespace {

// Every built-in binding: the key texts of the sequence and what it runs (command
// names; a command list as its names in order).
const std::map<std::string, std::string> expectedBindings = {
    {"Home", "LineStart"}, {"End", "LineEnd"},
    {"Up", "LineUp"}, {"Down", "LineDown"},
    {"PgUp", "PageUp"}, {"PgDn", "PageDown"},
    {"Left", "CharLeft"}, {"Right", "CharRight"},
    {"CtHome", "FirstLineInScreen"}, {"CtEnd", "LastLineInScreen"},
    {"CtPgUp", "TextStart"}, {"CtPgDn", "TextEnd"},
    {"CtLeft", "WordLeft"}, {"CtRight", "WordRight"},
    {"Esc", "HideSelect"}, {"BackSpace", "BackSpace"},
    {"Enter", "NewLine"}, {"Insert", "InsMode"},
    {"Delete", "DelCharClear"}, {"Macro", "ExpandCode"},
    {"ShBackSpace", "BackSpace"}, {"ShEnter", "NewLine"},
    {"ShHome", "SelectOn LineStart SelectOff"}, {"ShEnd", "SelectOn LineEnd SelectOff"},
    {"ShUp", "SelectOn LineUp SelectOff"}, {"ShDown", "SelectOn LineDown SelectOff"},
    {"ShPgUp", "SelectOn PageUp SelectOff"}, {"ShPgDn", "SelectOn PageDown SelectOff"},
    {"ShLeft", "SelectOn CharLeft SelectOff"}, {"ShRight", "SelectOn CharRight SelectOff"},
    {"CtA", "WordLeft"}, {"CtC", "PageDown"},
    {"CtD", "CharRight"}, {"CtE", "LineUp"},
    {"CtF", "WordRight"}, {"CtG", "DelChar"},
    {"CtH", "BackSpace"}, {"CtJ", "GotoEditorLine"},
    {"CtL", "SearchAgain"}, {"CtM", "NewLine"},
    {"CtN", "InsertNewLine"}, {"CtO", "IndentMode"},
    {"CtP", "IntelIndentMode"}, {"CtR", "PageUp"},
    {"CtS", "CharLeft"}, {"CtT", "DelWord"},
    {"CtU", "Undo"}, {"CtV", "InsMode"},
    {"CtX", "LineDown"}, {"CtY", "DelLine"},
    {"CtOpenBrace", "SearchStart"}, {"CtCloseBrace", "SearchEnd"},
    {"CtBackSpace", "DelPrevWord"}, {"CtTab", "SmartIndent"},
    {"CtEnter", "LoadFileUnderCur"}, {"CtSpace", "ExpandCode"},
    {"CtInsert", "Copy"}, {"CtDelete", "Clear"},
    {"Ct0", "GotoMark0"}, {"Ct1", "GotoMark1"},
    {"Ct2", "GotoMark2"}, {"Ct3", "GotoMark3"},
    {"Ct4", "GotoMark4"}, {"Ct5", "GotoMark5"},
    {"Ct6", "GotoMark6"}, {"Ct7", "GotoMark7"},
    {"Ct8", "GotoMark8"}, {"Ct9", "GotoMark9"},
    {"ShCtA", "SelectOn WordLeft SelectOff"}, {"ShCtC", "SelectOn PageDown SelectOff"},
    {"ShCtD", "SelectOn CharRight SelectOff"}, {"ShCtE", "SelectOn LineUp SelectOff"},
    {"ShCtF", "SelectOn WordRight SelectOff"}, {"ShCtR", "SelectOn PageUp SelectOff"},
    {"ShCtS", "SelectOn CharLeft SelectOff"}, {"ShCtX", "SelectOn LineDown SelectOff"},
    {"ShCt0", "SearchClPar"}, {"ShCt9", "SearchOpPar"},
    {"ShCtTab", "SmartUnIndent"}, {"ShCtHome", "SelectOn FirstLineInScreen SelectOff"},
    {"ShCtPgUp", "SelectOn TextStart SelectOff"}, {"ShCtLeft", "SelectOn WordLeft SelectOff"},
    {"ShCtRight", "SelectOn WordRight SelectOff"}, {"ShCtEnd", "SelectOn LastLineInScreen SelectOff"},
    {"ShCtPgDn", "SelectOn TextEnd SelectOff"}, {"ShCtInsert", "ReplaceSelect"},
    {"CtK B", "StartSelect"}, {"CtK CtB", "StartSelect"},
    {"CtK C", "CopyBlock"}, {"CtK CtC", "CopyBlock"},
    {"CtK H", "HideSelect"}, {"CtK CtH", "HideSelect"},
    {"CtK I", "IndentBlkOne"}, {"CtK CtI", "IndentBlkOne"},
    {"CtK K", "EndSelect"}, {"CtK CtK", "EndSelect"},
    {"CtK L", "MarkLine"}, {"CtK CtL", "MarkLine"},
    {"CtK M", "ToUpper"}, {"CtK CtM", "ToUpper"},
    {"CtK O", "ToLower"}, {"CtK CtO", "ToLower"},
    {"CtK R", "ReadBlock"}, {"CtK CtR", "ReadBlock"},
    {"CtK T", "MarkWord"}, {"CtK CtT", "MarkWord"},
    {"CtK U", "UnIndentBlkOne"}, {"CtK CtU", "UnIndentBlkOne"},
    {"CtK V", "MoveBlock"}, {"CtK CtV", "MoveBlock"},
    {"CtK W", "WriteBlock"}, {"CtK CtW", "WriteBlock"},
    {"CtK Y", "Cut"}, {"CtK CtY", "Cut"},
    {"CtK 0", "PutMark0"}, {"CtK Ct0", "PutMark0"},
    {"CtK 1", "PutMark1"}, {"CtK Ct1", "PutMark1"},
    {"CtK 2", "PutMark2"}, {"CtK Ct2", "PutMark2"},
    {"CtK 3", "PutMark3"}, {"CtK Ct3", "PutMark3"},
    {"CtK 4", "PutMark4"}, {"CtK Ct4", "PutMark4"},
    {"CtK 5", "PutMark5"}, {"CtK Ct5", "PutMark5"},
    {"CtK 6", "PutMark6"}, {"CtK Ct6", "PutMark6"},
    {"CtK 7", "PutMark7"}, {"CtK Ct7", "PutMark7"},
    {"CtK 8", "PutMark8"}, {"CtK Ct8", "PutMark8"},
    {"CtK 9", "PutMark9"}, {"CtK Ct9", "PutMark9"},
    {"CtK Tab", "IndentBlk"}, {"CtK CtTab", "IndentBlk"},
    {"CtK ShTab", "UnIndentBlk"}, {"CtK ShA", "ToggleMoveOnPaste"},
    {"CtK ShB", "SelRectStart"}, {"CtK ShC", "SelRectCopy"},
    {"CtK ShH", "SelRectHide"}, {"CtK ShK", "SelRectEnd"},
    {"CtK ShL", "SelRectDel"}, {"CtK ShM", "SelRectMove"},
    {"CtK ShP", "SelRectPaste"}, {"CtK ShT", "SelRectCut"},
    {"CtK ShV", "SelRectMove"}, {"CtQ A", "Replace"},
    {"CtQ CtA", "Replace"}, {"CtQ B", "GoBeginBlock"},
    {"CtQ CtB", "GoBeginBlock"}, {"CtQ C", "TextEnd"},
    {"CtQ CtC", "TextEnd"}, {"CtQ D", "LineEnd"},
    {"CtQ CtD", "LineEnd"}, {"CtQ E", "FirstLineInScreen"},
    {"CtQ CtE", "FirstLineInScreen"}, {"CtQ F", "Find"},
    {"CtQ CtF", "Find"}, {"CtQ H", "DelStart"},
    {"CtQ CtH", "DelStart"}, {"CtQ K", "GoEndBlock"},
    {"CtQ CtK", "GoEndBlock"}, {"CtQ L", "SelLength"},
    {"CtQ CtL", "SelLength"}, {"CtQ M", "ChooseMacro"},
    {"CtQ CtM", "ChooseMacro"}, {"CtQ R", "TextStart"},
    {"CtQ CtR", "TextStart"}, {"CtQ S", "LineStart"},
    {"CtQ CtS", "LineStart"}, {"CtQ X", "LastLineInScreen"},
    {"CtQ CtX", "LastLineInScreen"}, {"CtQ Y", "DelEnd"},
    {"CtQ CtY", "DelEnd"}, {"CtQ P", "JumpLastCursorPos"},
    {"CtQ Esc", "SearchComplement"}, {"CtQ 0", "GotoMark0"},
    {"CtQ Ct0", "GotoMark0"}, {"CtQ 1", "GotoMark1"},
    {"CtQ Ct1", "GotoMark1"}, {"CtQ 2", "GotoMark2"},
    {"CtQ Ct2", "GotoMark2"}, {"CtQ 3", "GotoMark3"},
    {"CtQ Ct3", "GotoMark3"}, {"CtQ 4", "GotoMark4"},
    {"CtQ Ct4", "GotoMark4"}, {"CtQ 5", "GotoMark5"},
    {"CtQ Ct5", "GotoMark5"}, {"CtQ 6", "GotoMark6"},
    {"CtQ Ct6", "GotoMark6"}, {"CtQ 7", "GotoMark7"},
    {"CtQ Ct7", "GotoMark7"}, {"CtQ 8", "GotoMark8"},
    {"CtQ Ct8", "GotoMark8"}, {"CtQ 9", "GotoMark9"},
    {"CtQ Ct9", "GotoMark9"},
};

// Renders a binding the way the expected list writes it: a command by its name, a macro as "macro"
// and its text, and a command list as its names joined by single spaces. Any other kind, such as a
// prefix, leaves the switch and reads "kind" plus its number, so a comparison shows it.
std::string describe(const KeyBinding &binding)
{
    switch (binding.kind) {
    case bindCommand: return EditorCommandName(binding.command);
    case bindMacro: return std::string("macro ") + binding.macro;
    case bindCommandList: {
        std::string names;
        // Spaces go only between names, so the text has no leading or trailing space.
        for (uint16_t command : binding.listCommands())
            names += (names.empty() ? "" : " ") + std::string(EditorCommandName(command));
        return names;
    }
    }
    return "kind " + std::to_string(binding.kind);
}

// Splits a sequence on whitespace and converts each word; TextToKeyCode answers 0 on success, and
// a failed word still pushes the code variable, so the key count matches the word count.
std::vector<uint16_t> keysOf(const std::string &sequence)
{
    std::vector<uint16_t> keys;
    std::istringstream words(sequence);
    for (std::string word; words >> word;) {
        unsigned code = 0;
        EXPECT_EQ(TextToKeyCode(word.c_str(), code), 0) << word;
        keys.push_back(static_cast<uint16_t>(code));
    }
    return keys;
}

// Feeds a sequence; every key but the last must be a prefix. Returns the last answer.
int feed(TKeyTranslate &translator, const std::string &sequence, KeyBinding &binding)
{
    // The sequence must yield at least one key, because the last one is read with back().
    const std::vector<uint16_t> keys = keysOf(sequence);
    // Writing the bound as i + 1 < size stops before the last key, whose answer goes back to the
    // caller unchecked.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        EXPECT_EQ(translator.translate(keys[i], binding), TKeyTranslate::keyPrefix) << sequence;
    return translator.translate(keys.back(), binding);
}

// Each test gets a fresh translator over the default tree's root in static storage, so it starts
// at the root with no pending prefix.
class DefaultKeyTableTest : public ::testing::Test {
protected:
    TKeyTranslate translator{defaultKeyTable.rootNode(), kbtStatic};
    KeyBinding binding;
};

TEST_F(DefaultKeyTableTest, EveryBindingTranslatesAsListed)
{
    for (const auto &[sequence, expected] : expectedBindings) {
        // The map iterates alphabetically, so sequences run back to back; the depth check after
        // each one shows that a bound key returns the translator to the root before the next
        // sequence.
        ASSERT_EQ(feed(translator, sequence, binding), TKeyTranslate::keyBound) << sequence;
        EXPECT_EQ(describe(binding), expected) << sequence;
        EXPECT_EQ(translator.sequenceDepth(), 0);
    }
}

// Collects every binding of the tree by walking its nodes.
void collect(TKeyTranslate &translator, KeyBindNode *node, const std::string &path,
             std::map<std::string, std::string> &found)
{
    // Holds one key's text; KeyCodeToText writes into it and returns it for appending.
    char text[keyTextSize];
    for (uint32_t i = 0; i < node->count; ++i) {
        const KeyBindEntry &entry = node->entries()[i];
        const std::string sequence = path + KeyCodeToText(text, entry.key);
        if (entry.kind == bindPrefix) {
            // A prefix entry's data is a signed byte offset from the root node, not from the
            // current node, to the child node.
            auto *child = reinterpret_cast<KeyBindNode *>(
                reinterpret_cast<char *>(translator.rootNode()) + static_cast<int32_t>(entry.data));
            // The trailing space makes child paths read like the list's keys, e.g. "CtK" followed
            // by "B" gives "CtK B".
            collect(translator, child, sequence + " ", found);
            continue;
        }
        KeyBinding binding;
        // Leaves are checked through the translator rather than read from the entry, so the walk
        // also confirms that every path it finds translates; an ASSERT failure here leaves only
        // this call of collect.
        ASSERT_EQ(feed(translator, sequence, binding), TKeyTranslate::keyBound) << sequence;
        found[sequence] = describe(binding);
    }
}

TEST_F(DefaultKeyTableTest, HoldsExactlyTheListedBindings)
{
    std::map<std::string, std::string> found;
    collect(translator, translator.rootNode(), "", found);
    // Map equality compares both the set of sequences and each description, so an extra, missing
    // or rebound key fails.
    EXPECT_EQ(found, expectedBindings);
}

TEST_F(DefaultKeyTableTest, CountsAndStoresTotals)
{
    // Totals include every leaf below a node. The Ctrl+K and Ctrl+Q subtrees hold 61 and 50 of the
    // 197, leaving 86 bound directly at the root, and the global editorKeyBindings starts on the
    // same static table.
    EXPECT_EQ(translator.getCount(), 197u);
    EXPECT_EQ(editorKeyBindings.getCount(), 197u);
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
    EXPECT_EQ(defaultKeyTable.root.header.total, 197u);
    EXPECT_EQ(defaultKeyTable.ctrlK.header.total, 61u);
    EXPECT_EQ(defaultKeyTable.ctrlQ.header.total, 50u);
}

TEST_F(DefaultKeyTableTest, SelectingBindingsShareTheirList)
{
    // ShCtC and ShPgDn both run SelectOn PageDown SelectOff, and the equal pointers show that both
    // entries point at a single stored list.
    ASSERT_EQ(feed(translator, "ShCtC", binding), TKeyTranslate::keyBound);
    const uint16_t *shiftCtrlC = binding.commandList;
    ASSERT_EQ(feed(translator, "ShPgDn", binding), TKeyTranslate::keyBound);
    EXPECT_EQ(binding.commandList, shiftCtrlC);
    EXPECT_EQ(describe(binding), "SelectOn PageDown SelectOff");
}

TEST_F(DefaultKeyTableTest, KeyBreakingASequenceIsUnboundAndNotRetried)
{
    // Home is bound at the root but not below Ctrl+K.
    ASSERT_EQ(feed(translator, "CtK", binding), TKeyTranslate::keyPrefix);
    // Depth 1 means one prefix key is pending.
    EXPECT_EQ(translator.sequenceDepth(), 1);
    // Home breaks the Ctrl+K sequence, so the answer is unbound and the depth drops to 0. Home is
    // not tried again at the root; only a second Home runs LineStart.
    EXPECT_EQ(translator.translate(kbHome, binding), TKeyTranslate::keyUnbound);
    EXPECT_EQ(translator.sequenceDepth(), 0);
    ASSERT_EQ(translator.translate(kbHome, binding), TKeyTranslate::keyBound);
    EXPECT_EQ(binding.command, cmcLineStart);
}

TEST_F(DefaultKeyTableTest, UnboundKeysAnswerZero)
{
    // "ShCtK" is unbound although CtK is a prefix, because the Shift bit makes it a different key
    // code; "CtK X" and "CtQ CtP" break real prefixes on their second key.
    for (const char *sequence : {"X", "CtK X", "CtQ CtP", "CtW", "AlX", "ShCtK"}) {
        EXPECT_EQ(feed(translator, sequence, binding), TKeyTranslate::keyUnbound) << sequence;
        EXPECT_EQ(translator.sequenceDepth(), 0) << sequence;
        // The next key starts at the root again.
        ASSERT_EQ(translator.translate(kbLeft, binding), TKeyTranslate::keyBound);
        EXPECT_EQ(binding.command, cmcCharLeft);
    }
}

}  // namespace
