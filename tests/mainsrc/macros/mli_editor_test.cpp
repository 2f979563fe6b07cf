// The editor's macro commands run on a small editor with a known text.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/macros/slisp_editor.h"
#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/text/search_engine.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/mainsrc/support/shl_test_languages.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/slisp_test_support.h"
#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;

namespace {

// Evaluates forms in its own TMLIEditor, apart from the global runtime, against a window that
// openTarget makes the global macroTargetEditor.
class MacroEditorTest : public EditorWindowTest {
protected:
    std::ostringstream output;
    // The interpreter gets its own array and variable collections and writes printed text to
    // output, which the tests read.
    TMLIEditor lisp{new TMLIArraySimple(10, 10), new TLispVariableCol(5, 5), &output};

    void TearDown() override
    {
        // The global target is cleared before the base class destroys the window, so it does not
        // outlive the editor.
        macroTargetEditor = nullptr;
        EditorWindowTest::TearDown();
    }

    void openTarget(const std::string &text)
    {
        open(text, TRect(0, 0, 40, 10));
        // Editor commands in forms act on this editor.
        macroTargetEditor = editor;
    }

    // evalLispForm gives the result as text: a number, a quoted string, or "error 0x..." with the
    // interpreter's code.
    std::string eval(const std::string &form) { return evalLispForm(lisp, form); }

    void expectForms(std::initializer_list<FormCase> cases)
    {
        // Each failing case reports its own form.
        for (const FormCase &c : cases)
            EXPECT_EQ(eval(c.form), c.expected) << c.form;
    }
};

TEST_F(MacroEditorTest, ConstantsOfTheThreePrefixes)
{
    // A constant needs its exact prefix and case: CmcLineUp, edfLineUp and made-up names under any
    // of the three prefixes are all unknown and give the same error. CR is a string holding a
    // carriage return.
    expectForms({
        {"(- cmcLineUp 656)", "0"},
        {"(+ edfInfCPU 0)", "3"},
        {"(+ edfMBOKButton 0)", "1024"},
        {"(+ cmcBogus 0)", "error 0x2005"},
        {"(+ CmcLineUp 0)", "error 0x2005"},
        {"(+ edfLineUp 0)", "error 0x2005"},
        {"(+ cmeBogus 0)", "error 0x2005"},
        {"(left CR 1)", "\"\r\""},
    });
    // The interpreter's cmcLineUp has the same value as the program's constant, 656.
    EXPECT_EQ(cmcLineUp, 656);
}

TEST_F(MacroEditorTest, CommandsWithoutATargetGiveNothing)
{
    // Without a target, editor commands give 0 or an empty string instead of failing.
    // GetSystemInfo needs no editor and gives "" for an unknown item. A missing argument is an
    // error.
    expectForms({
        {"(SendCommands cmcLineUp)", "0"},
        {"(GetSelection)", "\"\""},
        {"(WhichEditor)", "\"\""},
        {"(GetCursorX)", "0"},
        {"(ForceUpdate)", "0"},
        {"(SelectionExists)", "0"},
        {"(FindString \"x\")", "\"\""},
        {"(GetSyntaxLang)", "\"\""},
        {"(GetMaxWindowNumber)", "0"},
        {"(GetSystemInfo edfInfCPU)", "\"x86\""},
        {"(GetSystemInfo edfInfCompiler)", "\"GCC\""},
        {"(GetSystemInfo 9)", "\"\""},
        {"(GetSystemInfo)", "error 0x2003"},
        {"(SendCommands)", "error 0x2003"},
    });
}

TEST_F(MacroEditorTest, CursorCommandsAndEditorCommands)
{
    openTarget("alpha beta\nsecond line\nthird\n");
    // SetCursorXY answers with the line the cursor ends on: 1 here, and 0 when the cursor is on
    // the first line.
    EXPECT_EQ(eval("(SetCursorXY 3 1)"), "1");
    EXPECT_EQ(eval("(GetCursorX)"), "3");
    EXPECT_EQ(eval("(GetCursorY)"), "1");
    EXPECT_EQ(eval("(SetCursorXY 1)"), "1");
    EXPECT_EQ(eval("(GetCursorX)"), "1");
    // SendCommands gives the number of commands it sent. Line up and then line end put the cursor
    // at column 10, the end of "alpha beta".
    EXPECT_EQ(eval("(SendCommands cmcLineUp cmcLineEnd)"), "2");
    EXPECT_EQ(cursor(), (TPoint{10, 0}));
    // A line past the end leaves the cursor on a real line, and the answer is that line's number.
    std::string lastLine = eval("(SetCursorXY 0 99)");
    EXPECT_EQ(lastLine, std::to_string(editor->cursorY));
    EXPECT_LT(editor->cursorY, 4);
    // A string where a number belongs is a type error.
    EXPECT_EQ(eval("(SetCursorXY \"a\")"), "error 0x2004");
}

// A command sent to the program is meant for whoever has the focus, as a key's is: the
// editor's window closes. The rest of the macro then has no editor to work on.
TEST_F(MacroEditorTest, AMacroMayCloseTheWindowOfItsEditor)
{
    openTarget("one\n");
    dirtyTheStack();
    // eval runs both forms and gives the last one's value. After the close, InsertText has no
    // target and gives 0.
    EXPECT_EQ(eval("(eval (SendCommands 4) (InsertText \"after close\"))"), "0");
    EXPECT_FALSE(isOnDesktop());
    EXPECT_EQ(macroTargetEditor, nullptr);
    // Later forms find no target either.
    EXPECT_EQ(eval("(GetCursorX)"), "0");
}

TEST_F(MacroEditorTest, WordSelectionAndFileName)
{
    openTarget("alpha beta\nsecond line\n");
    // With the cursor at the start, the word under it is the first word.
    EXPECT_EQ(eval("(WordUnderCursor)"), "\"alpha\"");
    EXPECT_EQ(eval("(SelectionExists)"), "0");
    EXPECT_EQ(eval("(GetSelection)"), "\"\"");
    // FindString gives the text as it appears in the buffer and selects it, with the cursor at the
    // match's end, (11,1).
    EXPECT_EQ(eval("(FindString \"LINE\")"), "\"line\"") << "case-insensitive by default";
    EXPECT_EQ(eval("(SelectionExists)"), "1");
    EXPECT_EQ(eval("(GetSelection)"), "\"line\"");
    EXPECT_EQ(cursor(), (TPoint{11, 1}));
    // A case-sensitive search finds nothing and gives "".
    EXPECT_EQ(eval("(FindString \"LINE\" edfCaseSensitive)"), "\"\"");
    // Searching from the start finds the "a" at column 0, leaving the cursor at 1. FindAgain then
    // finds the last letter of "alpha", at column 4.
    EXPECT_EQ(eval("(FindString \"a\" edfFromBeggining)"), "\"a\"");
    EXPECT_EQ(cursor(), (TPoint{1, 0}));
    EXPECT_EQ(eval("(FindAgain)"), "\"a\"");
    EXPECT_EQ(cursor(), (TPoint{5, 0}));
    // The text has no "a" that stands alone as a word.
    EXPECT_EQ(eval("(FindString \"a\" (| edfFromBeggining edfWholeWordsOnly))"), "\"\"");
    // The regular expression "s.c" matches "sec" in "second".
    EXPECT_EQ(eval("(FindString \"s.c\" (| edfFromBeggining edfRegularEx))"), "\"sec\"");
    // WhichEditor gives the part of the editor's file name that its flag asks for, and with no
    // flag it gives the whole path.
    EXPECT_EQ(eval("(WhichEditor edfWEExtension)"), "\".txt\"");
    EXPECT_EQ(eval("(WhichEditor edfWENameNoExt)"), "\"fixture\"");
    EXPECT_EQ(eval("(WhichEditor)"), "\"" + path + "\"");
    EXPECT_EQ(eval("(WhichEditor edfWEPath)"), "\"" + path.substr(0, path.rfind('/') + 1) + "\"");
    EXPECT_EQ(eval("(WhichEditor edfWEFullNoExt)"), "\"" + path.substr(0, path.rfind('.')) + "\"");
    EXPECT_EQ(eval("(WhichEditor edfWEDisk)"), "\"\"") << "no drive letter";
}

TEST_F(MacroEditorTest, WhichEditorSplitsANameWithADriveLetter)
{
    openTarget("x\n");
    // Writes a name with a drive letter straight into the editor's file name buffer, where
    // WhichEditor reads it.
    std::strcpy(editor->fileName, "c:/src/main.c");
    expectForms({
        {"(WhichEditor edfWEDisk)", "\"c:\""},
        {"(WhichEditor edfWEPath)", "\"c:/src/\""},
        {"(WhichEditor edfWEFullNoExt)", "\"c:/src/main\""},
        {"(WhichEditor edfWENameNoExt)", "\"main\""},
        {"(WhichEditor edfWEExtension)", "\".c\""},
        {"(WhichEditor edfWEFull)", "\"c:/src/main.c\""},
    });
}

TEST_F(MacroEditorTest, InsertTextAtTheCursor)
{
    struct InsertCase {
        const char *form;
        const char *expected;
        TPoint cursor;
        bool selected;
    };
    // In the inserted text, \r, \l and \n each make one line break, written as CR LF. A second
    // argument of 1 selects the inserted text, leaving the cursor behind it at (6,0). With "0 0"
    // the cursor stays before the text at (4,0).
    const InsertCase cases[] = {
        {"(InsertText \"new \")", "one new two\r\n", {8, 0}, false},
        {"(InsertText \"a\\rb\")", "one a\r\nbtwo\r\n", {1, 1}, false},
        {"(InsertText \"a\\lb\")", "one a\r\nbtwo\r\n", {1, 1}, false},
        {"(InsertText \"\\l\\r\\n\\r\")", "one\r\n\r\n\r\n\r\ntwo\r\n", {0, 4}, false},
        {"(InsertText \"xy\" 1)", "one xytwo\r\n", {6, 0}, true},
        {"(InsertText \"xy\" 0 0)", "one xytwo\r\n", {4, 0}, false},
    };
    for (const InsertCase &c : cases) {
        openTarget("one two\n");
        // Each case starts in a fresh window with the cursor just after "one ".
        place(4, 0);
        EXPECT_EQ(eval(c.form), "1") << c.form;
        EXPECT_EQ(editor_test::text(*editor), c.expected) << c.form;
        EXPECT_EQ(cursor(), c.cursor) << c.form;
        EXPECT_EQ(eval("(SelectionExists)"), c.selected ? "1" : "0") << c.form;
        // Tearing down and clearing app lets the next openTarget start a new application.
        TearDown();
        app = nullptr;
    }
    // After the last tear-down there is no target, so InsertText gives 0. A number as the text is
    // a type error.
    EXPECT_EQ(eval("(InsertText \"x\")"), "0") << "no target";
    EXPECT_EQ(eval("(InsertText 5)"), "error 0x2004");
}

TEST_F(MacroEditorTest, ReplaceStringAndAgain)
{
    openTarget("cat dog cat\ncat\n");
    // ReplaceString replaces only the first match after the cursor and gives 1.
    EXPECT_EQ(eval("(ReplaceString \"cat\" \"cow\")"), "1");
    EXPECT_EQ(editor_test::text(*editor), "cow dog cat\r\ncat\r\n");
    // ReplaceAgain goes on from behind the previous replacement.
    EXPECT_EQ(eval("(ReplaceAgain)"), "1");
    EXPECT_EQ(editor_test::text(*editor), "cow dog cow\r\ncat\r\n");
    // Replace-all from the start changes every "cat" still left, here only the one on the second
    // line.
    EXPECT_EQ(eval("(ReplaceString \"c.t\" \"<x>\" (| edfRegularEx edfReplaceAll edfFromBeggining))"), "1");
    EXPECT_EQ(editor_test::text(*editor), "cow dog cow\r\n<x>\r\n");
    // No "cat" is left, so the answer is 0.
    EXPECT_EQ(eval("(ReplaceString \"cat\" \"x\" edfFromBeggining)"), "0");
    // An empty replacement removes the word but keeps the spaces on either side.
    EXPECT_EQ(eval("(ReplaceString \"cow\" \"\" (| edfReplaceAll edfFromBeggining))"), "1");
    EXPECT_EQ(editor_test::text(*editor), " dog \r\n<x>\r\n") << "the blanks stay";
}

TEST_F(MacroEditorTest, ReplaceAllOfEmptyMatchesEnds)
{
    struct Case {
        const char *text, *form, *expected;
    };
    // Each empty match is used once and the search then moves past it. "$" matches at each line
    // end, "x*" at every position, "^" at each line start, and "a\K" just after each "a". In the
    // last case every empty spot on a line gets "a" and a new line break, so "ab" turns into three
    // breaks and the search never comes back to spots it has passed.
    for (const Case &c : {
             Case{"ab\na\n", "(ReplaceString \"$\" \";\" (| edfRegularEx edfReplaceAll edfFromBeggining))",
                  "ab;\r\na;\r\n"},
             Case{"ab\na\n", "(ReplaceString \"x*\" \"!\" (| edfRegularEx edfReplaceAll edfFromBeggining))",
                  "!a!b!\r\n!a!\r\n"},
             Case{"ab\na", "(ReplaceString \"^\" \"> \" (| edfRegularEx edfPerlRegEx edfReplaceAll edfFromBeggining))",
                  "> ab\r\n> a"},
             Case{"aaa", "(ReplaceString \"a\\\\K\" \"!\" (| edfRegularEx edfPerlRegEx edfReplaceAll edfFromBeggining))",
                  "a!a!a!"},
             Case{"ab\ncd\nef\ngh",
                  "(ReplaceString \"x*\" \"a\\r\" (| edfRegularEx edfReplaceAll edfFromBeggining))",
                  "a\r\naa\r\nba\r\n\r\na\r\nca\r\nda\r\n\r\na\r\nea\r\nfa\r\n\r\na\r\nga\r\nha\r\n"},
         }) {
        openTarget(c.text);
        const std::string before = editor_test::text(*editor);
        EXPECT_EQ(eval(c.form), "1") << c.form;
        EXPECT_EQ(editor_test::text(*editor), c.expected) << c.form;
        editor->handleCommand(cmcUndo);
        // One undo takes back the whole replace-all.
        EXPECT_EQ(editor_test::text(*editor), before) << "one undo step: " << c.form;
        TearDown();
        app = nullptr;
    }
}

TEST_F(MacroEditorTest, SearchFlagsReachTheCommentFilterAndTheReplaceTags)
{
    TestLanguageList languages;
    // Loads a C/C++ definition that uses the internal highlighter, so the flags that look at
    // comments have comment positions to work with.
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=C/C++\nFiles=c,h\nUseInternal=1\nEnd\n", "", languages.list),
              shlLoaded);
    openTarget("x = 1; /* x */ x\n");
    // Turns on highlighting for this editor so it knows where the comment lies.
    setEditorHighlighting(*editor, 1, 0);
    struct Case {
        const char *form;
        uint32_t selected;
    };
    for (const Case &c : {Case{"(FindString \"x\" (| edfFromBeggining edfSearchInComm))", 10},
                          Case{"(FindString \"x\" (| edfFromBeggining edfSearchOutComm))", 0},
                          Case{"(FindAgain)", 15}}) {
        EXPECT_EQ(eval(c.form), "\"x\"") << c.form;
        EXPECT_EQ(editor->blockStart, c.selected) << c.form;
    }

    // Saves the global replace settings that the flags change, so the test can check afterwards
    // that they were restored.
    const uint16_t tags = replaceDollarTags, always = regexAlways;
    // With edfTagsText, $1 and $2 stand for the groups, so "= 1" becomes "1 =". Without that flag,
    // the next replacement puts "<$1>" in literally.
    EXPECT_EQ(eval("(ReplaceString \"(=) (1)\" \"$2 $1\" (| edfRegularEx edfExtendedRegEx edfTagsText edfFromBeggining))"),
              "1");
    EXPECT_EQ(eval("(ReplaceString \"(;)\" \"<$1>\" (| edfRegularEx edfExtendedRegEx edfFromBeggining))"), "1");
    EXPECT_EQ(editor_test::text(*editor), "x 1 =<$1> /* x */ x\r\n");
    // $0 stands for the whole match, so the first x gets brackets.
    EXPECT_EQ(eval("(ReplaceString \"x\" \"[$0]\" (| edfRegularEx edfTagsText edfNoOptimizeRegEx edfFromBeggining))"),
              "1");
    EXPECT_EQ(editor_test::text(*editor), "[x] 1 =<$1> /* x */ x\r\n");
    EXPECT_EQ(replaceDollarTags, tags) << "the editor's settings are put back";
    EXPECT_EQ(regexAlways, always);
}

TEST_F(MacroEditorTest, WordUnderCursorMaximum)
{
    openTarget(std::string(90, 'w') + " " + std::string(150, 'v') + "\n");
    // The argument is a maximum length, and the 90-letter word fits within 100.
    EXPECT_EQ(eval("(length (WordUnderCursor 100))"), "90");
    EXPECT_EQ(eval("(SetCursorXY 91)"), "0");
    // A word longer than the maximum gives an empty string, not a cut-off word.
    EXPECT_EQ(eval("(length (WordUnderCursor 100))"), "0") << "longer than the maximum";
    EXPECT_EQ(eval("(length (WordUnderCursor 2))"), "150");
    EXPECT_EQ(eval("(length (WordUnderCursor))"), "150");
}

TEST_F(MacroEditorTest, DefmacroStoresTheListText)
{
    // defmacro gives 1 and stores the body's text without running it.
    EXPECT_EQ(eval("(defmacro \"hello\" (print \"one\"))"), "1");
    // Defining "Hello" after "hello" leaves a single entry, now spelled "Hello" and holding the
    // new body.
    EXPECT_EQ(eval("(defmacro \"Hello\" (print \"two\"))"), "1");
    ASSERT_EQ(lisp.macros->getCount(), 1);
    EXPECT_STREQ(lisp.macros->at(0)->name, "Hello");
    EXPECT_STREQ(lisp.macros->at(0)->code, "(print \"two\")");
    EXPECT_EQ(output.str(), "") << "the list is not run";
    // A name with a paren is refused with its own error code. A body that is a string rather than
    // a list is a type error.
    EXPECT_EQ(eval("(defmacro \"a(b\" (print 1))"), "error 0x2008");
    EXPECT_EQ(eval("(defmacro \"x\" \"text\")"), "error 0x2004");
    // A 40-letter name is accepted but stored cut to 31 characters.
    EXPECT_EQ(eval("(defmacro \"" + std::string(40, 'n') + "\" (print 1))"), "1");
    EXPECT_EQ(std::string(lisp.macros->at(1)->name), std::string(31, 'n'));
}

TEST_F(MacroEditorTest, BindKeyMakesKeyBindingValues)
{
    // lisp.run returns the value itself, which may be temporary and is freed with
    // deleteIfTemporary.
    TLispVar *macro = lisp.run("(BindKey \"CtK CtZ\" \"(print 1)\")");
    ASSERT_NE(macro, nullptr);
    // A string as the second argument makes a macro binding, and "CtK CtZ" parses to two keys.
    ASSERT_TRUE(macro->is(lispKeyBind));
    auto *binding = static_cast<TLispKeyBind *>(macro);
    EXPECT_EQ(binding->kind, lispBindMacro);
    EXPECT_EQ(binding->keys.size(), 2u);
    EXPECT_EQ(binding->macro, "(print 1)");
    deleteIfTemporary(macro);

    // Keys may be separated by commas as well as spaces. Numbers as arguments make a command list
    // in the order given.
    TLispVar *commands = lisp.run("(BindKey \"CtK,CtZ\" 600 cmcLineUp)");
    // On failure, the interpreter's error code is printed in hex.
    ASSERT_NE(commands, nullptr) << std::hex << lisp.error;
    auto *list = static_cast<TLispKeyBind *>(commands);
    EXPECT_EQ(list->kind, lispBindCommands);
    EXPECT_EQ(list->commands, (std::vector<uint16_t>{600, cmcLineUp}));
    deleteIfTemporary(commands);

    // An unknown key name, a macro text followed by more arguments, and a non-binding argument to
    // KeyBindings each give a different error.
    EXPECT_EQ(eval("(BindKey \"CtK Bogus\" 600)"), "error 0x2009");
    EXPECT_EQ(eval("(BindKey \"CtK\" \"(a)\" 600)"), "error 0x2003");
    EXPECT_EQ(eval("(KeyBindings 5)"), "error 0x2004");
}

TEST_F(MacroEditorTest, EvalStringAndEnvironment)
{
    // Sets the process environment that getenv reads.
    setenv("PELIX_MACRO_TEST", "value", 1);
    EXPECT_EQ(eval("(EvalString \"(+ 1 2)\")"), "3");
    // An incomplete form inside EvalString gives an error, not a partial result.
    EXPECT_EQ(eval("(EvalString \"(+ 1 \")"), "error 0x1001");
    EXPECT_EQ(eval("(getenv \"PELIX_MACRO_TEST\")"), "\"value\"");
    // An unset variable gives an empty string.
    EXPECT_EQ(eval("(getenv \"PELIX_MACRO_TEST_UNSET\")"), "\"\"");
    EXPECT_EQ(eval("(ShowInMessageWindow 1234 1)"), "4");
    // RunProgramRedir gives the program's output, and true prints nothing.
    EXPECT_EQ(eval("(RunProgramRedir \"true\" \"input\")"), "\"\"");
}

TEST_F(MacroEditorTest, StatusLineAndUpdate)
{
    openTarget("text\n");
    EXPECT_EQ(eval("(ShowInStatusLine \"hello there\")"), "1");
    // The text is kept in TCEditor's class-wide status text.
    EXPECT_EQ(TCEditor::statusText, "hello there");
    // The editor is locked and has an update pending. ForceUpdate draws it and clears the pending
    // update without releasing the lock.
    ++editor->lockCount;
    editor->update(updateWholeView);
    EXPECT_EQ(eval("(ForceUpdate)"), "1");
    EXPECT_EQ(editor->lockCount, 1) << "the lock is kept";
    EXPECT_EQ(editor->pendingUpdate, 0);
    --editor->lockCount;
    // On an unlocked editor, ForceUpdate leaves no lock behind.
    EXPECT_EQ(eval("(ForceUpdate)"), "1");
    EXPECT_EQ(editor->lockCount, 0) << "an unlocked editor stays unlocked";
    // The only window open, the target's, is number 1.
    EXPECT_EQ(eval("(GetCurWindowNumber)"), "1");
}

TEST_F(MacroEditorTest, DialogsAnswerWithWhatClosedThem)
{
    openTarget("text\n");
    // No key is queued, so the box is closed by Esc and answers with that.
    EXPECT_EQ(eval("(MessageBox \"closed with Esc\")"), "11");
    screen->pushKey(kbEnter);
    EXPECT_EQ(eval("(MessageBox \"ok?\" (| edfMBInformation edfMBOKButton))"), "10");
    // Typing "ab" and Enter gives the entered text. Next time only 'c' is queued, so the dialog
    // ends by Esc and gives "".
    screen->pushKey(0, 'a');
    screen->pushKey(0, 'b');
    screen->pushKey(kbEnter);
    EXPECT_EQ(eval("(AskString \"Title\" \"~N~ame\")"), "\"ab\"");
    screen->pushKey(0, 'c');
    EXPECT_EQ(eval("(AskString \"Title\" \"~N~ame\")"), "\"\"") << "cancelled";

    // Words are told apart by the plain character classes, whatever an earlier test
    // left as the current syntax definition.
    const SyntaxDefinition *definition = currentSyntaxDefinition;
    currentSyntaxDefinition = nullptr;
    // Down moves to "beta", and typing '(' ends the choice and adds the '(' to the word.
    screen->pushKey(kbDown);
    screen->pushKey(0, '(');
    EXPECT_EQ(eval("(ComplChoose \"alpha||beta||||gamma\" \"||\")"), "\"beta(\"");
    screen->pushKey(0, '(');
    // With a third argument of 1, '(' still picks "alpha" but is not added to it.
    EXPECT_EQ(eval("(ComplChoose \"alpha||beta\" \"||\" 1)"), "\"alpha\"");
    EXPECT_EQ(eval("(ComplChoose \"alpha|beta\" \"|\")"), "\"\"") << "closed with Esc";
    currentSyntaxDefinition = definition;
}

} // namespace

#include "mainsrc/keytrans/default_key_table.h"
#include "mainsrc/keytrans/key_text.h"
#include "mainsrc/keytrans/key_translate.h"

namespace {

// The binding of a sequence of key texts in the editor's key bindings.
KeyBinding lookUp(std::initializer_list<const char *> keys)
{
    // Walks the keys as long as each one is a prefix and stops at the first that is not, returning
    // the binding reached so far.
    KeyBinding binding;
    for (const char *text : keys) {
        unsigned code = 0;
        // TextToKeyCode gives 0 on success and writes the code into its second argument.
        EXPECT_EQ(TextToKeyCode(text, code), 0) << text;
        if (editorKeyBindings.translate(uint16_t(code), binding) != TKeyTranslate::keyPrefix)
            break;
    }
    return binding;
}

class KeyBindingsCommandTest : public ::testing::Test {
protected:
    // Each test puts back the default static table, since KeyBindings replaces it.
    void TearDown() override { editorKeyBindings.changeTable(defaultKeyTable.rootNode(), kbtStatic); }

    std::ostringstream output;
    // An interpreter of its own, with no editor window behind it.
    TMLIEditor lisp{new TMLIArraySimple(10, 10), new TLispVariableCol(5, 5), &output};

    std::string eval(const char *form) { return evalLispForm(lisp, form); }
};

TEST_F(KeyBindingsCommandTest, InstallsBindingsAndReplacesWhatIsInTheWay)
{
    // One KeyBindings call installs several bindings and gives 1.
    EXPECT_EQ(eval("(KeyBindings (BindKey \"CtK CtZ\" \"(print 1)\") (BindKey \"AlF12\" cmcLineUp cmcLineEnd))"),
              "1");
    KeyBinding macro = lookUp({"CtK", "CtZ"});
    EXPECT_EQ(macro.kind, bindMacro);
    EXPECT_STREQ(macro.macro, "(print 1)");
    KeyBinding list = lookUp({"AlF12"});
    ASSERT_EQ(list.kind, bindCommandList);
    EXPECT_EQ(std::vector<uint16_t>(list.listCommands().begin(), list.listCommands().end()),
              (std::vector<uint16_t>{cmcLineUp, cmcLineEnd}));

    // A sequence that runs through a binding, and one that is a prefix of several.
    EXPECT_EQ(eval("(KeyBindings (BindKey \"AlF12 A\" 600) (BindKey \"CtQ\" cmcLineEnd))"), "1");
    EXPECT_EQ(lookUp({"AlF12", "A"}).command, 600u);
    KeyBinding ctrlQ = lookUp({"CtQ"});
    EXPECT_EQ(ctrlQ.kind, bindCommand);
    EXPECT_EQ(ctrlQ.command, cmcLineEnd);
}

TEST_F(KeyBindingsCommandTest, AWrongArgumentPutsTheOldTableBack)
{
    // The first binding is valid but 5 is not, so the whole call fails. The static default comes
    // back, and CtK CtZ is not bound to a macro.
    EXPECT_EQ(eval("(KeyBindings (BindKey \"CtK CtZ\" \"(a)\") 5)"), "error 0x2004");
    EXPECT_EQ(editorKeyBindings.storageType(), kbtStatic);
    EXPECT_NE(lookUp({"CtK", "CtZ"}).kind, bindMacro);
    // A later call succeeds, so the failed call left nothing open.
    EXPECT_EQ(eval("(KeyBindings (BindKey \"CtK CtZ\" \"(a)\"))"), "1") << "the transaction was closed";
}

} // namespace
