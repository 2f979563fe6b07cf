/*
 * Drives the key-assignment dialogs through the test application's fake screen. Keys and text are
 * queued first, then the dialog runs and consumes them, and the test checks what the global
 * editorKeyBindings holds afterwards. Accepted changes move the table from the static default tree
 * to a dynamic block, and teardown puts the static default back so each test starts from it. Every
 * queued key must be read, which ties each push list to the exact buttons and boxes the dialogs
 * show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/binding_file.h"
#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_assign.h"
#include "mainsrc/keytrans/key_translate.h"
#include "tests/mainsrc/keytrans/binding_test_support.h"
#include "tests/tvision/test_app.h"
#include "tvision/driver_state.h"
#include "tvision/string_collection.h"
#include "tvision/util.h"

namespace {

using tvtest::alt;
using tvtest::ctrl;

// Number of bindings in the default table; counts after edits are checked against it.
constexpr uint32_t builtInBindings = 197;

class KeyAssignTest : public tvtest::AppTest {
protected:
    void TearDown() override
    {
        // A key left in the queue means a dialog closed earlier than the test expected.
        EXPECT_EQ(screen->pendingEvents(), 0u) << "keys left unread";
        // Restoring the static default table keeps one test's edits out of the next.
        editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
        tvtest::AppTest::TearDown();
    }

    void push(std::initializer_list<ushort> keys)
    {
        for (ushort key : keys)
            screen->pushKey(key);
    }

    // What editorKeyBindings binds the keys to: the command, or 0.
    static unsigned boundCommand(std::initializer_list<ushort> keys)
    {
        KeyBinding binding;
        int answer = TKeyTranslate::keyUnbound;
        for (ushort key : keys)
            answer = editorKeyBindings.translate(key, binding);
        // Only the last key's answer counts, and a macro or command list gives 0 just as an
        // unbound key does.
        return answer == TKeyTranslate::keyBound && binding.kind == bindCommand ? binding.command : 0;
    }

    static bool hasBinding(const std::string &text)
    {
        // Compares whole list texts in the form "CtK B  ->  StartSelect".
        const std::vector<std::string> texts = ListedTexts(editorKeyBindings);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
};

TEST_F(KeyAssignTest, TheKeySelectorAnswersAnyKey)
{
    // Esc, Enter and Tab, which would otherwise close or move within a dialog, come back as the
    // chosen key.
    for (ushort key : {ushort(kbF5), ushort(kbEsc), ushort(kbEnter), ctrl(kbK), ushort(kbTab)}) {
        screen->pushKey(key);
        EXPECT_EQ(SelectKeyDialog(), key);
    }
}

TEST_F(KeyAssignTest, ACommandIsChosenByName)
{
    screen->pushText("NoCommand");
    screen->pushKey(kbEnter);
    // The answer is the full command number, 600 for NoCommand, not the offset that
    // EditorCommandNumber gives; a typed name matches without case, and Esc answers -1.
    EXPECT_EQ(ChooseEditorCommand(), 600);
    screen->pushText("undo");
    screen->pushKey(kbEnter);
    EXPECT_EQ(ChooseEditorCommand(), cmcUndo);
    screen->pushKey(kbEsc);
    EXPECT_EQ(ChooseEditorCommand(), -1);
}

TEST_F(KeyAssignTest, StoringABindingAsksWhatToDoWithOneInTheWay)
{
    struct Case {
        const char *name;
        std::initializer_list<uint16_t> keys;
        std::initializer_list<ushort> answers;  // keys for the boxes
        int stored;
        const char *text;  // a binding there afterwards
    };
    // A free sequence is stored without a question, and a prefix of existing bindings is refused
    // even when its box is accepted. An existing binding is replaced on Enter and kept on Esc, and
    // a sequence that starts with a bound key replaces that binding on Enter.
    const Case cases[] = {
        {"free sequence", {ctrl(kbK), kbX}, {}, 1, "CtK X  ->  Cut"},
        {"prefix of others", {ctrl(kbK)}, {kbEnter}, 0, "CtK B  ->  StartSelect"},
        {"replaced", {ctrl(kbK), kbB}, {kbEnter}, 1, "CtK B  ->  Cut"},
        {"kept", {ctrl(kbK), kbB}, {kbEsc}, 0, "CtK B  ->  StartSelect"},
        {"longer than a binding", {kbHome, kbX}, {kbEnter}, 1, "Home X  ->  Cut"},
    };
    for (const Case &c : cases) {
        bool wasDynamic;
        // Each case starts from a freshly expanded copy of the default table; wasDynamic is not
        // checked.
        editorKeyBindings.expand(wasDynamic);
        TestSequence sequence(c.keys);
        push(c.answers);
        EXPECT_EQ(StoreKeyBinding(&sequence.keys, bindCommand, &sequence.commands), c.stored) << c.name;
        EXPECT_EQ(screen->pendingEvents(), 0u) << c.name;
        EXPECT_TRUE(hasBinding(c.text)) << c.name;
        // The count grows by one only for a store that asked nothing, because a replacement
        // removes as many bindings as it adds; e.g. "free sequence" gives 197 + 1 and "replaced"
        // gives 197 + 0.
        EXPECT_EQ(editorKeyBindings.getCount(), builtInBindings + (c.stored && c.answers.size() == 0)) << c.name;
        editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
    }
}

TEST_F(KeyAssignTest, OkWithoutChangesKeepsTheTable)
{
    push({kbEnter});
    // Enter presses OK; with nothing changed the dialog answers false and leaves the static
    // default tree in place, pointer and all.
    EXPECT_FALSE(KeyAssignmentDialog());
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
    EXPECT_EQ(editorKeyBindings.rootNode(), defaultKeyTable.rootNode());
}

TEST_F(KeyAssignTest, CancellingAfterChangesAsksAndRestoresTheTable)
{
    // Delete the first binding (Esc); Cancel: the question, answered Cancel, keeps the
    // dialog; Cancel again, answered OK, drops the change.
    push({kbDelete, kbEsc, kbEsc, kbEsc, kbEnter});
    EXPECT_FALSE(KeyAssignmentDialog());
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
    EXPECT_EQ(editorKeyBindings.rootNode(), defaultKeyTable.rootNode());
    EXPECT_EQ(editorKeyBindings.getCount(), builtInBindings);
    // Esc carried the deleted binding, so finding it again proves the change was dropped.
    EXPECT_EQ(boundCommand({kbEsc}), cmcHideSelect);
}

TEST_F(KeyAssignTest, AcceptedChangesAreCompactedAndRestoredFromADynamicTable)
{
    // Delete the first binding, press OK, then Enter on the confirmation.
    push({kbDelete, kbEnter, kbEnter});
    EXPECT_TRUE(KeyAssignmentDialog());
    // The accepted change leaves a dynamic block with one binding fewer, and Esc no longer binds.
    EXPECT_EQ(editorKeyBindings.storageType(), kbtDynamic);
    EXPECT_EQ(editorKeyBindings.getCount(), builtInBindings - 1);
    EXPECT_EQ(boundCommand({kbEsc}), 0u);
    const uint32_t blockSize = editorKeyBindings.storageSize();

    // Editing the dynamic table and cancelling puts that very block back.
    KeyBindNode *block = editorKeyBindings.rootNode();
    // Delete, then Cancel, then OK on the question that drops the change.
    push({kbDelete, kbEsc, kbEnter});
    EXPECT_FALSE(KeyAssignmentDialog());
    // Cancelling puts back the very block, not a rebuilt copy, as the unchanged pointer and size
    // show.
    EXPECT_EQ(editorKeyBindings.rootNode(), block);
    EXPECT_EQ(editorKeyBindings.storageSize(), blockSize);
    EXPECT_EQ(editorKeyBindings.getCount(), builtInBindings - 1);
}

TEST_F(KeyAssignTest, AddingASequenceBoundToCommands)
{
    // Add; in the sequence: Add F11, Add Ctrl+B, OK; in the commands: Add Undo, Insert
    // Copy before it, OK; then OK and the confirmation.
    push({kbInsert, kbInsert, kbF11, alt(kbA), ctrl(kbB), kbEnter, kbInsert});
    screen->pushText("Undo");
    push({kbEnter, kbInsert, kbHome});
    screen->pushText("Copy");
    push({kbEnter, kbEnter, kbEnter, kbEnter});
    EXPECT_TRUE(KeyAssignmentDialog());
    ASSERT_EQ(editorKeyBindings.storageType(), kbtDynamic);
    EXPECT_EQ(editorKeyBindings.getCount(), builtInBindings + 1);
    KeyBinding binding;
    // F11 became a new prefix, and Ctrl+B beneath it runs the list with Copy first, because Insert
    // placed it before the selected Undo.
    EXPECT_EQ(editorKeyBindings.translate(kbF11, binding), TKeyTranslate::keyPrefix);
    ASSERT_EQ(editorKeyBindings.translate(ctrl(kbB), binding), TKeyTranslate::keyBound);
    ASSERT_EQ(binding.kind, bindCommandList);
    EXPECT_EQ(std::vector<uint16_t>(binding.listCommands().begin(), binding.listCommands().end()),
              (std::vector<uint16_t>{cmcCopy, cmcUndo}));
}

TEST_F(KeyAssignTest, AddingSLispCodeAndAMacroName)
{
    // sLisp code: Add F12, pick "sLisp code", OK, type the code, OK.
    push({kbInsert, kbInsert, kbF12, alt(kbL), kbEnter});
    screen->pushText("(beep)");
    push({kbEnter});
    // A macro: Add F9, pick "Macro", OK, OK on the first name; then accept.
    push({kbInsert, kbInsert, kbF9, alt(kbM), kbEnter, kbEnter, kbEnter, kbEnter});
    TStringCollection names(2, 2);
    names.insert(newStr("second"));
    names.insert(newStr("first"));
    // A static local lets the lambda reach the collection without capturing anything.
    static TCollection *macroNames;
    macroNames = &names;
    keyAssignMacroNames = [] { return macroNames; };
    // The provider is set after the keys are queued and before the dialog asks for names;
    // resetting it afterwards leaves later tests with no macro names.
    EXPECT_TRUE(KeyAssignmentDialog());
    keyAssignMacroNames = nullptr;

    KeyBinding binding;
    ASSERT_EQ(editorKeyBindings.translate(kbF12, binding), TKeyTranslate::keyBound);
    EXPECT_STREQ(binding.macro, "(beep)");
    ASSERT_EQ(editorKeyBindings.translate(kbF9, binding), TKeyTranslate::keyBound);
    // TStringCollection keeps its items sorted, so "first" is the first name offered even though
    // it was inserted second.
    EXPECT_STREQ(binding.macro, "first");
    // freeAll releases the strings made with newStr before the collection goes out of scope.
    names.freeAll();
}

TEST_F(KeyAssignTest, AMacroNeedsANameToChooseFrom)
{
    // No macros: the empty list's OK stores nothing and the sequence dialog stays
    // until it is cancelled; then the key-assignment dialog closes unchanged.
    push({kbInsert, kbInsert, kbF9, alt(kbM), kbEnter, kbEnter, kbEsc, kbEnter});
    // keyAssignMacroNames is null here, so the macro list offers no names.
    EXPECT_FALSE(KeyAssignmentDialog());
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
}

TEST_F(KeyAssignTest, AltKeysAndKeypadSettings)
{
    // Two Downs and Enter pick the third choice and set the mode to 2, while Up followed by Esc
    // leaves it at 2.
    TDriverState::altKeyMode = 0;
    push({kbDown, kbDown, kbEnter});
    EXPECT_TRUE(AltKeysDialog());
    EXPECT_EQ(TDriverState::altKeyMode, 2);
    push({kbUp, kbEsc});
    EXPECT_FALSE(AltKeysDialog());
    EXPECT_EQ(TDriverState::altKeyMode, 2);

    // Starting from the untranslated mapping, Down selects the translated one and Up selects the
    // untranslated one again.
    SelectKeypadMapping(false);
    push({kbDown, kbEnter});
    EXPECT_TRUE(KeyPadDialog());
    EXPECT_TRUE(KeypadTranslated());
    push({kbUp, kbEnter});
    EXPECT_TRUE(KeyPadDialog());
    EXPECT_FALSE(KeypadTranslated());
}

TEST_F(KeyAssignTest, TheScanViewerTakesEveryKeyAndEndsWithOk)
{
    push({kbF5, kbEsc, kbTab});
    TEvent ok{};
    ok.what = evCommand;
    ok.message.command = cmOK;
    // The queued keys are taken as scan input rather than closing the viewer; only the cmOK
    // command event ends it.
    screen->pushEvent(ok);
    EXPECT_TRUE(ScanViewerDialog());
}

}  // namespace
