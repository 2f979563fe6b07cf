// Commands with no key of their own in the built-in table, run the way a user runs
// them: bound to a key in the editor's key bindings and pressed in an editor window.
// The key name inserter, the macro code runners and the mode line writer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/keytrans/binding_sequences.h"
#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/keytrans/key_translate.h"
#include "mainsrc/macros/macro_runtime.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/shl_test_languages.h"
#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;

namespace {

// A name that TextToKeyCode rejects, by returning non-zero, fails the test with that name. The
// returned code then keeps whatever the call left, starting from 0.
ushort keyCode(const char *name)
{
    unsigned code = 0;
    EXPECT_EQ(TextToKeyCode(name, code), 0) << name;
    return ushort(code);
}

class BoundCommandTest : public EditorWindowTest {
protected:
    // The macro interpreter is created once for the whole suite and destroyed after its last test.
    static void SetUpTestSuite() { CreateMacroInterpreter(); }
    static void TearDownTestSuite() { DestroyMacroInterpreter(); }
    void TearDown() override
    {
        // Restores the built-in key table, so a binding made by bindAltF12 does not reach the next
        // test.
        editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
        EditorWindowTest::TearDown();
    }

    // Binds Alt+F12 to `command`, as the key assignment dialog does.
    void bindAltF12(ushort command)
    {
        bool wasDynamic = false;
        // The bindings are expanded before the sequence is added and compacted after it. A failed
        // step fails the test and returns from this helper.
        ASSERT_NE(editorKeyBindings.expand(wasDynamic), nullptr);
        TKeySeqCol keys;
        TComSeqCol commands;
        keys.insertValue(keyCode("AlF12"));
        commands.insertValue(command);
        ASSERT_EQ(editorKeyBindings.addKeySequence(&keys, &commands, bindCommand), TKeyTranslate::sequenceAdded);
        ASSERT_TRUE(editorKeyBindings.compact());
    }
    void pressAltF12() { key(keyCode("AlF12")); }

    std::string text() const { return editor_test::text(*editor); }
};

// ---- InsertKeyName: the next key pressed is not run but written as its name ----

TEST_F(BoundCommandTest, InsertKeyNameWritesTheNameOfTheNextKey)
{
    const struct {
        const char *key;
        uchar character;
        const char *expected;
    } cases[] = {
        {"CtHome", 0, "aCtHomeb\r\n"},
        {"ShF3", 0, "aShF3b\r\n"},
        {"AlF12", 0, "aAlF12b\r\n"}, // the bound key itself is only named
    };
    // Each case opens a fresh window and binds the key again. The TearDown and app = nullptr at
    // the end of the loop drop the window and the binding before the next open.
    for (const auto &c : cases) {
        open("ab\n", TRect(0, 0, 40, 8));
        bindAltF12(cmcInsertKeyName);
        place(1, 0);
        // Alt+F12 runs InsertKeyName. The key pushed after it is not run but named at column 1,
        // between 'a' and 'b'.
        screen->pushKey(keyCode("AlF12"));
        screen->pushKey(keyCode(c.key), c.character);
        app->pump();
        EXPECT_EQ(text(), c.expected) << c.key;
        // For 'CtHome', the cursor goes from column 1 to column 7.
        EXPECT_EQ(cursor().x, int(1 + std::strlen(c.key))) << "the cursor stands after the name";
        editor->handleCommand(cmcUndo);
        EXPECT_EQ(text(), "ab\r\n") << c.key << ": one undo takes the name away";
        TearDown();
        app = nullptr;
    }
}

TEST_F(BoundCommandTest, InsertKeyNameLeavesAReadOnlyTextAlone)
{
    // The third argument opens the text read-only, so nothing is inserted.
    open("ab\n", TRect(0, 0, 40, 8), true);
    bindAltF12(cmcInsertKeyName);
    screen->pushKey(keyCode("AlF12"));
    screen->pushKey(keyCode("CtHome"));
    app->pump();
    EXPECT_EQ(text(), "ab\r\n");
}

// ---- RunSel_sLisp and RunEnter_sLisp: macro code in the text, run in place ----

// The code closes the window of the editor it runs in: the window goes once the key
// is done with.
TEST_F(BoundCommandTest, SelectedCodeMayCloseItsOwnWindow)
{
    open("(SendCommands 4)\n", TRect(0, 0, 60, 8));
    bindAltF12(cmcRunSel_sLisp);
    // Bytes 0 to 16 are exactly the expression on the first line.
    editor->blockStart = 0;
    editor->blockEnd = 16;
    pressAltF12();
    EXPECT_FALSE(isOnDesktop());
}

TEST_F(BoundCommandTest, RunSelectionRunsTheSelectedCodeAndNothingWithoutOne)
{
    open("(ShowInStatusLine \"ran\")\nnext\n", TRect(0, 0, 60, 8));
    bindAltF12(cmcRunSel_sLisp);
    TCEditor::statusText.clear();
    pressAltF12();
    EXPECT_EQ(TCEditor::statusText, "") << "no selection: nothing runs";
    editor->blockStart = 0;
    // The 24 bytes are the expression without its line end.
    editor->blockEnd = 24;
    pressAltF12();
    EXPECT_EQ(TCEditor::statusText, "ran");
    // Running the code leaves the text as it was.
    EXPECT_EQ(text(), "(ShowInStatusLine \"ran\")\r\nnext\r\n");
}

TEST_F(BoundCommandTest, RunExpressionRunsTheParenthesisedCodeAroundTheCursor)
{
    const std::string code = "x (ShowInStatusLine \"ran\") y";
    const struct {
        const char *where;
        int column;
        // In the code line, the opening parenthesis is column 2, the closing one column 25 and 'y'
        // column 27. So the first three cases run the expression, and the cases on 'x' and 'y' run
        // nothing.
        const char *status;
    } cases[] = {
        {"on the opening parenthesis", 2, "ran"},
        {"inside the expression", 10, "ran"},
        {"on the closing parenthesis", 25, "ran"},
        {"before any parenthesis", 0, ""},
        {"after the expression", 27, ""},
    };
    for (const auto &c : cases) {
        open(code + "\n", TRect(0, 0, 60, 8));
        bindAltF12(cmcRunEnter_sLisp);
        place(c.column, 0);
        TCEditor::statusText.clear();
        pressAltF12();
        EXPECT_EQ(TCEditor::statusText, c.status) << c.where;
        EXPECT_EQ(text(), code + "\r\n") << c.where;
        TearDown();
        app = nullptr;
    }
}

TEST_F(BoundCommandTest, RunExpressionRefusesAnExpressionOf1022BytesOrMore)
{
    // The wrapper around the a's is 21 bytes, 19 before and 2 after. So 'fits' holds 1000 a's in
    // 1021 bytes, and 'tooLong' holds one more.
    const std::string fits = "(ShowInStatusLine \"" + std::string(1021 - 21, 'a') + "\")";
    ASSERT_EQ(fits.size(), 1021u);
    const std::string tooLong = "(ShowInStatusLine \"" + std::string(1022 - 21, 'a') + "\")";
    for (const std::string &code : {fits, tooLong}) {
        open(code + "\n", TRect(0, 0, 60, 8));
        bindAltF12(cmcRunEnter_sLisp);
        TCEditor::statusText.clear();
        pressAltF12();
        // A run shows the 1000 a's in the status line; a refused one leaves it empty.
        EXPECT_EQ(TCEditor::statusText.size(), code == fits ? 1021u - 21 : 0u) << code.size() << " bytes";
        TearDown();
        app = nullptr;
    }
}

// ---- PasteEmacsMode: the mode line of the syntax in effect ----

class PasteModeLineTest : public BoundCommandTest {
protected:
    void SetUp() override
    {
        // Loads one syntax whose end-of-line comment is '//' and whose modes are c and cc. It
        // becomes index 0 of languages.list, the index openWithSyntax selects.
        ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Line\nEOLComment1=//\nEmacsModes=c,cc\nEnd\n", "",
                                                languages.list),
                  shlLoaded);
    }
    void openWithSyntax(const std::string &source, bool readOnly = false)
    {
        open(source, TRect(0, 0, 60, 8), readOnly);
        editor->syntaxIndex = 0;
        // The written mode line reports this tab size as tab-width.
        editor->TabSize = 8;
        bindAltF12(cmcPasteEmacsMode);
    }

    TestLanguageList languages;
};

TEST_F(PasteModeLineTest, WritesTheModeLineAtTheStartOrAfterTheInterpreterLine)
{
    const std::string modeLine = "// -*- mode:c; tab-width: 8 -*-\r\n";
    const struct {
        const char *name;
        std::string text, expected;
    } cases[] = {
        {"PlainText", "int x;\n", modeLine + "int x;\r\n"},
        {"InterpreterLine", "#!/bin/sh\necho\n", "#!/bin/sh\r\n" + modeLine + "echo\r\n"},
        {"InterpreterLineAlone", "#!/bin/sh", "#!/bin/sh\r\n" + modeLine},
        {"OwnModeLineIsRewritten", "// -*- mode:c; tab-width: 4 -*-\nx\n", modeLine + "x\r\n"},
        {"OwnModeLineFurtherDown", "a\n// -*- mode:cc; tab-width: 3 -*-\n", "a\r\n" + modeLine},
    };
    // A '#!' first line stays first, and the mode line goes after it, with a line end added if the
    // file had none. An existing '//' mode line, at the top or further down, is replaced in place
    // whatever its mode or tab width.
    for (const auto &c : cases) {
        editor_test::Recorder notices;
        openWithSyntax(c.text);
        const std::string before = text();
        pressAltF12();
        EXPECT_EQ(text(), c.expected) << c.name;
        EXPECT_TRUE(editor->modified) << c.name;
        EXPECT_TRUE(notices.boxes.empty()) << c.name;
        // The whole change, even with an added line end, is one undo step.
        editor->handleCommand(cmcUndo);
        EXPECT_EQ(text(), before) << c.name << ": one undo gives the text back";
        TearDown();
        app = nullptr;
    }
}

TEST_F(PasteModeLineTest, AModeLineInOtherCommentsIsLeftWithAnError)
{
    editor_test::Recorder notices;
    openWithSyntax("/* -*- mode:c; tab-width: 8 -*- */\nx\n");
    pressAltF12();
    EXPECT_EQ(text(), "/* -*- mode:c; tab-width: 8 -*- */\r\nx\r\n");
    EXPECT_EQ(notices.boxes, std::vector<std::string>{"Emacs mode already pasted without this editor"});
    EXPECT_FALSE(editor->modified);
}

TEST_F(PasteModeLineTest, NothingHappensReadOnlyOrWithoutAModeForTheSyntax)
{
    openWithSyntax("int x;\n", true);
    pressAltF12();
    EXPECT_EQ(text(), "int x;\r\n");
    TearDown();
    app = nullptr;
    openWithSyntax("int x;\n");
    // -1 selects no syntax, so there is no mode to write.
    editor->syntaxIndex = -1;
    pressAltF12();
    EXPECT_EQ(text(), "int x;\r\n");
    EXPECT_FALSE(editor->modified);
}

} // namespace
