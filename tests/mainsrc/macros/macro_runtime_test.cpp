// The macro runtime: loading a macro file, running forms and macros, reporting errors.
#include <gtest/gtest.h>

#include "mainsrc/macros/macro_runtime.h"
#include "mainsrc/macros/slisp_editor.h"
#include "tests/harness/fifo.h"
#include "tests/harness/fixtures.h"

namespace {

class MacroRuntimeTest : public ::testing::Test {
protected:
    // DeInitMacros runs here even when the test already called it, as the first test does at the
    // end of each round, so the test depends on a second clean-up with no interpreter being
    // harmless.
    void TearDown() override { DeInitMacros(); }

    // Writes the text as macros.slp in the temporary directory and passes that path to InitMacros,
    // which sets up the interpreter and runs the file's forms.
    void load(const std::string &text) { InitMacros(dir.write("macros.slp", text).c_str()); }

    // Holds the directory that load writes into; each test gets its own.
    pelix::test::TempDir dir;
};

TEST_F(MacroRuntimeTest, WithoutAnInterpreterEveryEntryPointGivesUp)
{
    // The second round shows that DeInitMacros returns the runtime to the state it had before any
    // load, and not only the first time.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(InterpretMacroCode("(+ 1 2)", false), nullptr);
        EXPECT_EQ(ChooseAndRunMacro(), macroNoInterpreter);
        EXPECT_EQ(RunLastMacro(), macroNoInterpreter);
        EXPECT_EQ(RunMacroByName("x", false), macroNoInterpreter);
        EXPECT_EQ(GetMacroCollection(), nullptr);
        // With no interpreter, RunBoundMacro reports that it found nothing rather than that there
        // is no interpreter.
        EXPECT_EQ(RunBoundMacro(nullptr, "", false), macroNotFound);
        // Even before any run, the error report keeps its layout: its second line has the label
        // and an empty error type.
        EXPECT_EQ(MacroErrorReport()[1], "Type of error: ");
        // After a load and a clean-up everything is as before.
        load("(defmacro \"m\" (+ 1 2))");
        ASSERT_NE(GetMacroCollection(), nullptr);
        DeInitMacros();
    }
}

TEST_F(MacroRuntimeTest, FileFormsRunInOrderAndDefineMacros)
{
    // The file mixes a ';' comment with a paren inside it, a macro whose body fails, and stray
    // text with an unmatched ')' between forms, to show that the loader passes over all of these.
    load("; comments ( are skipped\n"
         "(defmacro \"First\" (setv \"ran\" 1))(defmacro \"second\" (+ x))\n"
         "stray text ) is skipped\n(defmacro \"third\" (+ 1 2))");
    TMacrosColl *macros = GetMacroCollection();
    ASSERT_NE(macros, nullptr);
    // All three defmacro forms were stored, so neither the comment nor the stray text ended the
    // file.
    ASSERT_EQ(macros->getCount(), 3);
    EXPECT_EQ(RunMacroByName("first", false), macroNotFound) << "names compare with case";
    EXPECT_EQ(RunMacroByName("First", false), macroRan);
    // "(+ x)" fails when it runs, not when it is defined: defmacro keeps the body text without
    // evaluating it.
    EXPECT_EQ(RunMacroByName("second", false), macroRunFailed);
    // Runs by name do not record a last macro, so there is still nothing to repeat.
    EXPECT_EQ(RunLastMacro(), macroNotFound) << "nothing chosen yet";
    // A bound text that names a macro runs that macro, and a text that is a form runs as code; a
    // failing form gives macroRunFailed, not macroNotFound.
    EXPECT_EQ(RunBoundMacro(nullptr, "third", false), macroRan);
    EXPECT_EQ(RunBoundMacro(nullptr, "(+ 1 1)", true), macroRan);
    EXPECT_EQ(RunBoundMacro(nullptr, "(+ 1 \"a\")", false), macroRunFailed);
}

TEST_F(MacroRuntimeTest, AnErrorStopsTheFileAndIsReportedWithItsContext)
{
    // The third form is a type error. Loading stops there, so "three" is never defined and only
    // two macros exist.
    load("(defmacro \"one\" (+ 1 2))\n(defmacro \"two\" (+ 1 2)) (+ 1 \"oops\") (defmacro \"three\" (+ 1))");
    ASSERT_NE(GetMacroCollection(), nullptr);
    EXPECT_EQ(GetMacroCollection()->getCount(), 2);
    // The report has five lines: a header, the error type, a third line that is not checked, the
    // code around the error, and an end marker.
    std::vector<std::string> report = MacroErrorReport();
    ASSERT_EQ(report.size(), 5u);
    EXPECT_EQ(report[0], "Error in sLisp interpreter:");
    EXPECT_EQ(report[1], "Type of error: syntax");
    EXPECT_EQ(report[4], "End of SLP");
    // The code line starts with "Code: ..." and shows the failing text with a "<*>" marker in it.
    EXPECT_NE(report[3].find("<*>"), std::string::npos) << report[3];
    EXPECT_EQ(report[3].rfind("Code: ...", 0), 0u);
    EXPECT_NE(report[3].find("oops"), std::string::npos) << report[3];
}

TEST_F(MacroRuntimeTest, InterpretGivesThePositionBehindTheForm)
{
    // InterpretMacroCode needs an interpreter, and CreateMacroInterpreter makes one without
    // loading a file.
    CreateMacroInterpreter();
    const char *text = "(+ 1 (+ 2 3)) rest";
    // The result points just behind the first complete form. "(+ 1 (+ 2 3))" is 13 characters, so
    // text + 13 is the space before "rest"; the nested closing paren does not end the form early.
    EXPECT_EQ(InterpretMacroCode(text, false), text + 13);
    // RunMacroFileText gives 1 when every form ran. It gives 0 when the text ends inside a form,
    // and that is reported as a parser error rather than a syntax error.
    EXPECT_EQ(RunMacroFileText("(+ 1 2)(+ 3 4)"), 1);
    EXPECT_EQ(RunMacroFileText("(+ 1 2)(+ 3"), 0);
    EXPECT_EQ(MacroErrorReport()[1], "Type of error: parser");
}

TEST_F(MacroRuntimeTest, AMacroThatRedefinesItselfRunsToItsEnd)
{
    // The body's eval first replaces m's definition and then goes on with its second form, so the
    // running text has to stay usable after its entry is replaced.
    load("(defmacro \"m\" (eval (defmacro \"m\" (setv \"x\" 2)) (setv \"x\" (+ 40 1))))");
    EXPECT_EQ(RunMacroByName("m", false), macroRan);
    // After the run only the new body is stored, and the second run uses that one.
    EXPECT_STREQ(GetMacroCollection()->at(0)->code, "(setv \"x\" 2)");
    EXPECT_EQ(RunMacroByName("m", false), macroRan);
}


TEST_F(MacroRuntimeTest, AMissingFileLeavesAnEmptyInterpreter)
{
    // A path that does not exist is not an error: the interpreter is still created, with no
    // macros.
    InitMacros((dir.path() + "/none.slp").c_str());
    ASSERT_NE(GetMacroCollection(), nullptr);
    EXPECT_EQ(GetMacroCollection()->getCount(), 0);
    // With an interpreter but no macros, the chooser reports that none are defined rather than
    // that there is no interpreter.
    EXPECT_EQ(ChooseAndRunMacro(), macroNoneDefined);
}

TEST_F(MacroRuntimeTest, AFifoIsReadAsAMissingFile)
{
    // A named pipe stands at the macro file's path, and opening it to read would wait for a
    // writer.
    pelix::test::Fifo fifo(dir.path() + "/macros.slp");
    // returnsPromptly checks that InitMacros does not wait on the pipe; the empty collection shows
    // the pipe was handled like a missing file.
    EXPECT_TRUE(fifo.returnsPromptly([&] { InitMacros(fifo.path().c_str()); }));
    ASSERT_NE(GetMacroCollection(), nullptr);
    EXPECT_EQ(GetMacroCollection()->getCount(), 0);
}

} // namespace

#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/slisp_test_support.h"
#include "tests/mainsrc/support/view_test_app.h"

namespace {

class MacroCommandsTest : public editor_view_test::EditorWindowTest {
protected:
    void TearDown() override
    {
        // The interpreter is freed before the base class tears down the editor window.
        DeInitMacros();
        EditorWindowTest::TearDown();
    }

    // Holds the macro files a test writes.
    pelix::test::TempDir files;
};

TEST_F(MacroCommandsTest, EditorCommandsChooseRepeatAndRunMacrosOnTheEditor)
{
    // Two macros, kept in file order, so the chooser lists "a" first and "b" second.
    InitMacros(files.write("m.slp", "(defmacro \"a\" (InsertText \"1\"))(defmacro \"b\" (InsertText \"2\"))").c_str());
    open("text\n");
    // Keys queued for the chooser's list: Down moves to the second macro and Enter picks it.
    screen->pushKey(kbDown);
    screen->pushKey(kbEnter);
    ChooseMacroCommand(editor);
    // Macro b inserted "2" at the cursor, and macroTargetEditor is cleared once the run is over.
    EXPECT_EQ(editor_test::text(*editor), "2text\r\n");
    EXPECT_EQ(macroTargetEditor, nullptr);

    // The key queue is empty now, and this cancelled choice must leave the last chosen macro as it
    // was.
    ChooseMacroCommand(editor); // the list is closed with Esc
    EXPECT_EQ(editor_test::text(*editor), "2text\r\n");

    // Repeating runs b, the last macro actually chosen.
    EXPECT_TRUE(editor->handleCommand(cmcRepeatMacro));
    EXPECT_EQ(editor_test::text(*editor), "22text\r\n");
    // Each InsertText leaves the cursor behind its text, so "2", then "1", then "x" line up in
    // order before "text".
    EXPECT_EQ(RunBoundMacro(editor, "a", false), macroRan);
    EXPECT_EQ(RunBoundMacro(editor, "(InsertText \"x\")", false), macroRan);
    EXPECT_EQ(editor_test::text(*editor), "221xtext\r\n");
}

// A run leaves alone an editor its macro closed. A macro the editor itself runs, in the
// middle of one of its events, closes the window once that event is done.
TEST_F(MacroCommandsTest, AMacroThatClosesItsOwnEditorsWindow)
{
    CreateMacroInterpreter();
    open("text\n");
    dirtyTheStack();
    // This run happens outside any of the editor's events, so the window is already gone when it
    // returns and the target has been cleared.
    EXPECT_EQ(RunMacroText(editor, "(SendCommands 4)", false), macroRan);
    EXPECT_FALSE(isOnDesktop());
    EXPECT_EQ(macroTargetEditor, nullptr);

    // Destroys the old application so that open builds a new window.
    TObject::destroy(app);
    open("(SendCommands 4)\n");
    // Selects the 16 characters of "(SendCommands 4)", without the line end, for the nested
    // run-selection command.
    editor->blockStart = 0;
    editor->blockEnd = 16;
    // The nested run sits inside the editor's own command handling, so the outer macro's
    // InsertText still finds the editor and puts "!" at the start.
    EXPECT_EQ(RunMacroText(editor, "(+ (SendCommands cmcRunSel_sLisp) (InsertText \"!\"))", false), macroRan);
    EXPECT_EQ(editor_test::text(*editor), "!(SendCommands 4)\r\n");
    EXPECT_EQ(macroTargetEditor, nullptr);
    // With no unsaved changes, the pending close can go ahead when the events are pumped.
    editor->modified = false;
    // Processing the queued events carries out the close that was deferred.
    app->pump();
    EXPECT_FALSE(isOnDesktop());
}

TEST_F(MacroCommandsTest, TheSelectionRunsAsCode)
{
    CreateMacroInterpreter();
    open("(InsertText \"<>\")\nend\n");
    // With no block, running the selection does nothing.
    editor->runSelectionAsMacro();
    EXPECT_EQ(editor_test::text(*editor), "(InsertText \"<>\")\r\nend\r\n") << "nothing selected";
    // A macro that runs the selection as another macro keeps its own target.
    editor->blockStart = 0;
    // The 17 characters cover "(InsertText \"<>\")" without its line end.
    editor->blockEnd = 17;
    // The selection inserts "<>" at the cursor and the outer macro adds "!" after it. The nested
    // run does not clear the target the outer macro still uses.
    EXPECT_EQ(RunMacroText(editor, "(+ (SendCommands cmcRunSel_sLisp) (InsertText \"!\"))", false), macroRan);
    EXPECT_EQ(editor_test::text(*editor), "<>!(InsertText \"<>\")\r\nend\r\n");
    EXPECT_EQ(macroTargetEditor, nullptr);
    // Each insertion is its own undo step, so two undos bring back the original text.
    editor->handleCommand(cmcUndo);
    editor->handleCommand(cmcUndo);
    ASSERT_EQ(editor_test::text(*editor), "(InsertText \"<>\")\r\nend\r\n");

    // A block whose start lies after its end does not count as a selection.
    editor->blockStart = 17;
    editor->blockEnd = 0;
    editor->runSelectionAsMacro();
    EXPECT_EQ(editor_test::text(*editor), "(InsertText \"<>\")\r\nend\r\n") << "a reversed block";
    editor->blockStart = 0;
    editor->blockEnd = 17;
    // The cursor moves to the start of the second line. The selected code runs at the cursor, not
    // at the block, so "<>" lands before "end".
    place(0, 1);
    editor->runSelectionAsMacro();
    EXPECT_EQ(editor_test::text(*editor), "(InsertText \"<>\")\r\n<>end\r\n");
}

} // namespace

#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_translate.h"

namespace {

TEST_F(MacroCommandsTest, AKeyBoundToAMacroRunsIt)
{
    CreateMacroInterpreter();
    // The bound code is a string inside a string, so its inner quotes are escaped twice: once for
    // C++ and once for sLisp.
    ASSERT_NE(InterpretMacroCode("(KeyBindings (BindKey \"AlF12\" \"(InsertText \\\"k\\\")\"))", false), nullptr);
    open("text\n");
    // Alt+F12 goes through the editor's key handling, which finds the binding and runs its text as
    // a macro on this editor.
    key(kbF12 | kbAltRCode);
    // Puts the default static table back, since KeyBindings replaced the global one.
    editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
    EXPECT_EQ(editor_test::text(*editor), "ktext\r\n");
}

TEST_F(MacroCommandsTest, AKeySequenceLongerThanABindingMayBeIsNotInstalled)
{
    CreateMacroInterpreter();
    std::string keys = "AlF12";
    // The sequence is maxSequenceLength + 1 keys long, one key more than a binding can hold.
    for (int i = 0; i < TKeyTranslate::maxSequenceLength; ++i)
        keys += ",AlF11";
    // The form still evaluates to a value even though the binding is refused.
    const char *result = InterpretMacroCode(("(KeyBindings (BindKey \"" + keys + "\" 600))").c_str(), false);
    ASSERT_NE(result, nullptr);
    // Both the root node and the static storage type show the default table is still in place.
    EXPECT_EQ(editorKeyBindings.rootNode(), defaultKeyTable.rootNode()) << "the bindings are as they were";
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
}

} // namespace

namespace {

// The bound text lives in the table that the macro replaces while it runs.
TEST_F(MacroCommandsTest, ABoundMacroThatChangesTheKeyBindingsRunsToItsEnd)
{
    CreateMacroInterpreter();
    // When it runs, the bound macro binds Alt+F11 in a new table and then inserts "k".
    ASSERT_NE(InterpretMacroCode("(KeyBindings (BindKey \"AlF12\" \"(eval (KeyBindings (BindKey \\\"AlF11\\\" 600))"
                                 " (InsertText \\\"k\\\"))\"))",
                                 false),
              nullptr);
    // Installing bindings switches the editor to a dynamically stored table.
    ASSERT_EQ(editorKeyBindings.storageType(), kbtDynamic);
    open("text\n");
    key(kbF12 | kbAltRCode);
    // The insert after the rebinding still happened.
    EXPECT_EQ(editor_test::text(*editor), "ktext\r\n");
    EXPECT_EQ(editorKeyBindings.storageType(), kbtDynamic);
    editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
}

TEST_F(MacroCommandsTest, ACommandListThatChangesTheKeyBindingsRunsToItsEnd)
{
    // The file's only macro installs a new table when it runs.
    InitMacros(files.write("m.slp", "(defmacro \"rebind\" (KeyBindings (BindKey \"AlF11\" 600)))").c_str());
    // Alt+F12 runs a command list: first the macro chooser, then a move to the line end.
    ASSERT_NE(InterpretMacroCode("(KeyBindings (BindKey \"AlF12\" cmcChooseMacro cmcLineEnd))", false), nullptr);
    ASSERT_EQ(editorKeyBindings.storageType(), kbtDynamic);
    open("text\n");
    // Enter picks "rebind", the only item in the chooser that the key's first command opens.
    screen->pushKey(kbEnter);
    key(kbF12 | kbAltRCode);
    // Column 4 is the end of "text", so cmcLineEnd ran even though the macro had replaced the
    // table holding the list.
    EXPECT_EQ(editor->cursorX, 4) << "the command after the macro ran too";
    editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic);
}

} // namespace
