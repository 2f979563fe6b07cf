// Expanding pseudo-macros in an editor: at the cursor's trigger and from the chooser.
#include <gtest/gtest.h>

#include <cstdarg>

#include "dialogs/stringable.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/macros/pseudo_macro_expand.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tests/mainsrc/support/editor_test_support.h"
#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;

namespace {

const char *const macroFile = "Trigger: \"i(\"\n"
                              "Mode: 0,1\n"
                              "Name: if\n"
                              "\"if (@0)\\n{\\n\"\n"
                              "\"@1}\"\n"
                              "Trigger: \"at\"\n"
                              "Mode: 0\n"
                              "\"a@@b@9c\"\n"
                              "Trigger: \"bs\"\n"
                              "Mode: 0\n"
                              "\"xy\\bz\"\n";

class PseudoMacroExpandTest : public EditorWindowTest {
protected:
    void SetUp() override
    {
        previousGlobal = pmacrosGlobal;
        pmacrosGlobal = new TPMCollection(32, 8);
        ASSERT_EQ(parsePseudoMacros(files.write("test.pmc", macroFile).c_str(), pmacrosGlobal), 1);
    }
    void TearDown() override
    {
        TObject::destroy(pmacrosGlobal);
        pmacrosGlobal = previousGlobal;
        EditorWindowTest::TearDown();
    }

    // Opens the text and puts the cursor at the end of line y.
    void openAt(const std::string &text, int x, int y)
    {
        open(text, TRect(0, 0, 40, 10));
        place(x, y);
    }

    pelix::test::TempDir files;
    TPMCollection *previousGlobal = nullptr;
};

struct ExpandCase {
    const char *text;
    int x, y;
    const char *expected;
    TPoint cursor;
};

TEST_F(PseudoMacroExpandTest, ExpandsTheTriggerBeforeTheCursor)
{
    const ExpandCase cases[] = {
        {"  i(\n", 4, 0, "  if ()\r\n  {\r\n  }\r\n", {6, 0}},
        {"x at y\n", 4, 0, "x a@bc y\r\n", {6, 0}},
        {"bs\n", 2, 0, "xz\r\n", {2, 0}},
        {"zz\n", 2, 0, "zz\r\n", {2, 0}},
        {"i(\n", 1, 0, "i(\r\n", {1, 0}},
    };
    for (const ExpandCase &c : cases) {
        openAt(c.text, c.x, c.y);
        editor->expandCodeAtCursor();
        EXPECT_EQ(editor_test::text(*editor), c.expected) << c.text;
        EXPECT_EQ(cursor(), c.cursor) << c.text;
        TearDown();
        app = nullptr;
        SetUp();
    }
}

// A line feed of the body is the editor's own new line, with the macro's options:
// C-aware indentation after "if (x)", the indentation of the nearest line with
// text after an empty one.
TEST_F(PseudoMacroExpandTest, LineFeedsIndentAsTheNewLineCommandDoes)
{
    const ExpandCase cases[] = {
        {"    iy\n", 6, 0, "    if (x)\r\n      y;\r\n", {8, 1}},
        {"    ay\n", 6, 0, "    z\r\n\r\n    y;\r\n", {6, 2}},
    };
    const char *const indenting = "Trigger: \"iy\"\n"
                                  "Mode: 0,1,0,0,1\n"
                                  "\"if (x)\\ny;\"\n"
                                  "Trigger: \"ay\"\n"
                                  "Mode: 0,1\n"
                                  "\"z\\n\\ny;\"\n";
    const std::string file = files.write("indenting.pmc", indenting);
    for (const ExpandCase &c : cases) {
        ASSERT_EQ(parsePseudoMacros(file.c_str(), pmacrosGlobal), 1);
        openAt(c.text, c.x, c.y);
        editor->expandCodeAtCursor();
        EXPECT_EQ(editor_test::text(*editor), c.expected) << c.text;
        EXPECT_EQ(cursor(), c.cursor) << c.text;
        EXPECT_FALSE(editor->IntelIndent) << "the macro's options end with it";
        TearDown();
        app = nullptr;
        SetUp();
    }
}

// A body does what typing its keys does with the macro's options: a backspace after a
// line feed takes one column of the new line's indentation, and only at the start of
// the line joins it to the one before.
TEST_F(PseudoMacroExpandTest, ABodyDoesWhatTypingItsKeysDoes)
{
    const char *bodies[] = {"{\\n\\b}", "{\\n\\b\\b\\b\\b}", "{\\n\\b\\b\\b\\b\\b\\b}",
                            "ab\\b\\bc", "{\\n\\nx\\b\\b\\by", "a\\n\\b\\bb\\n\\n\\b"};
    for (const char *body : bodies) {
        const std::string file = files.write("keys.pmc", std::string("Trigger: \"tt\"\nMode: 0,1\n\"") + body + "\"\n");
        ASSERT_EQ(parsePseudoMacros(file.c_str(), pmacrosGlobal), 1);
        ccIndex index = 0;
        ASSERT_TRUE(pmacrosGlobal->search(const_cast<char *>("tt"), index));
        const std::string keys = static_cast<PseudoMacro *>(pmacrosGlobal->at(index))->body;
        openAt("    tt\n", 6, 0);
        editor->expandCodeAtCursor();
        const std::string expanded = editor_test::text(*editor);
        const TPoint expandedCursor = cursor();
        TearDown();
        app = nullptr;
        SetUp();

        openAt("    \n", 4, 0);
        editor->applyLocalOptions(loAutoIndent, false);
        for (char c : keys) {
            if (c == '\n')
                key(kbEnter);
            else if (c == '\b')
                key(kbBackSpace);
            else
                screen->pushText(std::string(1, c));
            app->pump();
        }
        editor->commitEditLine(); // what was typed last is still on the edit line
        EXPECT_EQ(expanded, editor_test::text(*editor)) << body;
        EXPECT_EQ(expandedCursor, cursor()) << body;
        TearDown();
        app = nullptr;
        SetUp();
    }
}

// A backspace of the body takes a character the body typed, never the user's
// selection, whether or not the macro's modes let selections persist.
TEST_F(PseudoMacroExpandTest, ABodysBackspaceLeavesTheSelectionAlone)
{
    for (const char *mode : {"0,1", "0,1,0,1"}) {
        const std::string file = files.write("sel.pmc", std::string("Trigger: \"qa\"\nMode: ") + mode + "\n\"ab\\bc\"\n");
        ASSERT_EQ(parsePseudoMacros(file.c_str(), pmacrosGlobal), 1);
        edit_test::EditorPtr clipboard = edit_test::makeEditor("");
        TCEditor::clipboardEditor = clipboard.get();
        openAt("keep me\n    qa\n", 6, 1);
        editor->PersistentBlocks = true;
        editor->blockStart = 0;
        editor->blockEnd = 4;
        editor->expandCodeAtCursor();
        TCEditor::clipboardEditor = nullptr;
        EXPECT_EQ(editor_test::text(*editor), "keep me\r\n    ac\r\n") << mode;
        EXPECT_EQ(std::make_pair(editor->blockStart, editor->blockEnd), std::make_pair(0u, 4u)) << mode;
        EXPECT_EQ(clipboard->bufLen, 0u) << mode;
        TearDown();
        app = nullptr;
        SetUp();
    }
}

TEST_F(PseudoMacroExpandTest, MarkersSetBookmarksAndOptionsComeBack)
{
    openAt("  i(\n", 4, 0);
    editor->applyLocalOptions(loOverwrite | loUseTabs, false);
    EXPECT_TRUE(editor->handleCommand(cmcExpandCode));
    EXPECT_EQ(editor_test::text(*editor), "  if ()\r\n  {\r\n  }\r\n");
    // "@1" stands right after the second line break and its indentation.
    EXPECT_EQ(editor->bookmarks[7], uint32_t(std::string("  if ()\r\n  {\r\n  ").size()));
    EXPECT_EQ(editor->bookmarks[8], 0u);
    EXPECT_EQ(editor->packLocalOptions(), loOverwrite | loUseTabs);
}

// A marker on a line of its own stays on that line, whose indentation the line feed
// after it takes away, whichever way the editor keeps blanks.
TEST_F(PseudoMacroExpandTest, AMarkerStaysOnItsLineWhenTheLineFeedAfterItPurgesBlanks)
{
    const std::string file = files.write("block.pmc", "Trigger: \"bl\"\nMode: 0,1\n\"{\\n@1\\n}\"\n");
    for (bool keepBlanks : {false, true}) {
        ASSERT_EQ(parsePseudoMacros(file.c_str(), pmacrosGlobal), 1);
        openAt("  bl\n", 4, 0);
        editor->DontPurgeSpaces = keepBlanks;
        editor->expandCodeAtCursor();
        EXPECT_EQ(editor_test::text(*editor), "  {\r\n\r\n  }\r\n") << keepBlanks;
        EXPECT_EQ(editor->bookmarks[7], uint32_t(std::string("  {\r\n").size())) << keepBlanks;
        TearDown();
        app = nullptr;
        SetUp();
    }
}

// An expansion is one undo step, however long its body, and undoing it gives back the
// insert mode it switched away from, also right after a cursor motion.
TEST_F(PseudoMacroExpandTest, UndoTakesBackTheWholeExpansionAndItsMode)
{
    std::string longBody;
    for (char c = 'a'; c <= 't'; ++c)
        longBody += std::string(1, c) + "\\n";
    const std::string macros = "Trigger: \"ov\"\n"
                               "Mode: 1\n"
                               "\"XYZ\"\n"
                               "Trigger: \"ll\"\n"
                               "Mode: 0,1\n"
                               "\"" + longBody + "\"\n"
                               "Trigger: \"bk\"\n"
                               "Mode: 0\n"
                               "\"\\b\"\n";
    const std::string file = files.write("undo.pmc", macros);
    // Each text in a fresh window, with these macros.
    auto start = [&](const std::string &text, int x, int y) {
        if (app) {
            TearDown();
            app = nullptr;
            SetUp();
        }
        ASSERT_EQ(parsePseudoMacros(file.c_str(), pmacrosGlobal), 1);
        openAt(text, x, y);
    };
    auto type = [&](char c) { key(0, uchar(c)); };

    start("  ovabcdef\n", 0, 0);
    editor->gotoPosition(4, 0, true);
    EXPECT_TRUE(editor->handleCommand(cmcExpandCode));
    EXPECT_EQ(editor_test::text(*editor), "  XYZdef\r\n");
    EXPECT_TRUE(editor->handleCommand(cmcUndo));
    EXPECT_EQ(editor_test::text(*editor), "  ovabcdef\r\n");
    EXPECT_FALSE(editor->Overwrite);
    type('Q');
    editor->commitEditLine();
    EXPECT_EQ(editor_test::text(*editor), "  ovQabcdef\r\n");

    start("ll\n", 0, 0);
    type('z'); // a change of its own before the expansion
    editor->commitEditLine();
    place(3, 0);
    EXPECT_TRUE(editor->handleCommand(cmcExpandCode));
    std::string expanded = "z";
    for (char c = 'a'; c <= 't'; ++c)
        expanded += std::string(1, c) + "\r\n";
    EXPECT_EQ(editor_test::text(*editor), expanded + "\r\n");
    EXPECT_TRUE(editor->handleCommand(cmcUndo));
    EXPECT_EQ(editor_test::text(*editor), "zll\r\n");
    EXPECT_TRUE(editor->handleCommand(cmcUndo));
    EXPECT_EQ(editor_test::text(*editor), "ll\r\n");

    // A body that takes the line end before the cursor: the line comes back behind
    // the line end that closes the text, where no cursor stands.
    start("a\nbk\n", 2, 1);
    EXPECT_TRUE(editor->handleCommand(cmcExpandCode));
    EXPECT_EQ(editor_test::text(*editor), "a\r\n");
    EXPECT_TRUE(editor->handleCommand(cmcUndo));
    EXPECT_EQ(editor_test::text(*editor), "a\r\nbk\r\n");
}

TEST_F(PseudoMacroExpandTest, ReadOnlyEditorsAreLeftAlone)
{
    open("i(\n", TRect(0, 0, 40, 10), true);
    place(2, 0);
    editor->expandCodeAtCursor();
    EXPECT_EQ(editor_test::text(*editor), "i(\r\n");
}

int chosenIndex = 0;
std::vector<int> questionsAsked;
std::vector<std::string> listedTexts;

unsigned chooseItem(int question, ...)
{
    questionsAsked.push_back(question);
    if (question != edChoosePMacro)
        return 11;
    va_list args;
    va_start(args, question);
    auto *choice = va_arg(args, PseudoMacroChoice *);
    va_end(args);
    for (unsigned i = 0; i < choice->items->getCount(); ++i) {
        char text[40];
        choice->items->getText(text, i, sizeof text);
        listedTexts.emplace_back(text);
    }
    choice->selected = chosenIndex;
    return 10; // cmOK
}

TEST_F(PseudoMacroExpandTest, TheChooserExpandsThePickedMacroWithoutATrigger)
{
    TEditorDialog previous = editorDialog;
    editorDialog = chooseItem;
    questionsAsked.clear();
    listedTexts.clear();
    chosenIndex = 1; // sorted by trigger: "at", "bs", "i("
    openAt("bs\n", 2, 0);
    editor->choosePseudoMacro();
    EXPECT_EQ(editor_test::text(*editor), "bsxz\r\n") << "the text before the cursor stays";
    EXPECT_EQ(listedTexts, (std::vector<std::string>{"a@@b@9c", "xy\bz", "if [i(]"}));

    chosenIndex = 7;
    editor->choosePseudoMacro();
    EXPECT_EQ(editor_test::text(*editor), "bsxz\r\n") << "no such item";

    TObject::destroy(pmacrosGlobal);
    pmacrosGlobal = nullptr;
    questionsAsked.clear();
    editor->choosePseudoMacro();
    EXPECT_EQ(questionsAsked, (std::vector<int>{edNoPMacrosAvail}));
    editorDialog = previous;
}

} // namespace

#include "mainsrc/syntax/syntax_definitions.h"
#include "tests/mainsrc/support/shl_test_languages.h"

namespace {

TEST_F(PseudoMacroExpandTest, TheSyntaxDefinitionsOwnFileServesTriggersTheGlobalOneLacks)
{
    std::string own = files.write("mini.pmc", "Trigger: \"at\"\nMode: 0\n\"shadowed\"\n"
                                              "Trigger: \"zz\"\nMode: 0\n\"own\"\n");
    TestLanguageList languages;
    ASSERT_EQ(loadSyntaxDefinitionsFromText("Name=Mini\nFiles=mini\nPMacros=" + own + "\nEnd\n", "", languages.list),
              shlLoaded);
    openAt("at zz\n", 5, 0);
    editor->syntaxIndex = 0;
    editor->expandCodeAtCursor();
    EXPECT_EQ(editor_test::text(*editor), "at own\r\n");
    place(2, 0);
    editor->expandCodeAtCursor();
    EXPECT_EQ(editor_test::text(*editor), "a@bc own\r\n") << "the global macro comes first";

    // The chooser offers the definition's macros only.
    TEditorDialog previous = editorDialog;
    editorDialog = chooseItem;
    listedTexts.clear();
    chosenIndex = 0;
    editor->choosePseudoMacro();
    editorDialog = previous;
    EXPECT_EQ(listedTexts, (std::vector<std::string>{"shadowed", "own"}));
}

} // namespace
