/*
 * Tests the editor commands that name the function holding the cursor and jump to a function or
 * prototype line. A fixture builds a 40x5 TCEditor holding a short C text and saves the global
 * editorDialog hook, which TearDown restores before it frees the cached function list. jumpDialog
 * takes that hook's place in the jump tests: it reads the variadic arguments, records the question
 * and the word under the cursor, and writes answerLine back through the int pointer it was given.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/commands/editor_navigation_commands.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/commands/function_list.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/text/search_engine.h"
#include "tests/mainsrc/support/editor_test_support.h"

namespace {

// Lets unique_ptr release the editor through TObject::destroy instead of a plain delete.
struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};

class FunctionCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // editorDialog is a global, so some tests replace it; saving it here keeps a replacement
        // from reaching later tests.
        dialogBefore = ::editorDialog;
        editor.reset(new TCEditor(TRect(0, 0, 40, 5), nullptr, nullptr, nullptr, nullptr, false));
        // Cursor rows are 0-based: row 2 is "  return a;" inside f, row 5 is "void g(void) {}" and
        // row 6 is "int x;".
        editor_test::setText(*editor, "int f(int a)\n{\n  return a;\n}\n\nvoid g(void) {}\nint x;\n");
    }
    void TearDown() override
    {
        ::editorDialog = dialogBefore;
        editor.reset();
        // The commands build a cached function list, so each test frees it to start the next one
        // clean.
        freeFunctionList();
    }

    // Answers the jump questions with `answerLine`, remembering what they were given.
    static unsigned jumpDialog(int question, ...)
    {
        // The arguments are read in the order the caller passes them: an int pointer for the
        // answer, a string, an unsigned long and then the word. The two middle values are read
        // only to reach the word, and each va_arg type must match what the caller passed.
        va_list args;
        va_start(args, question);
        asked = question;
        int *line = va_arg(args, int *);
        va_arg(args, const char *);
        va_arg(args, unsigned long);
        askedWord = va_arg(args, const char *);
        va_end(args);
        *line = answerLine;
        return 10;
    }

    std::unique_ptr<TCEditor, EditorDeleter> editor;
    TEditorDialog dialogBefore;
    // Static because jumpDialog is a plain function with no object to reach; inline so they need
    // no definition outside the class.
    static inline int asked = 0, answerLine = 0;
    static inline std::string askedWord;
};

TEST_F(FunctionCommands, WhichFunctionHoldsTheCursorLine)
{
    editor->gotoPosition(0, 2, false);
    ASSERT_TRUE(showWhichFunction(*editor));
    // The status text gives the name with its parameter list but no return type.
    EXPECT_EQ(TCEditor::statusText, "f(int a)");
    editor->gotoPosition(0, 6, false); // "int x;": after every body
    EXPECT_FALSE(showWhichFunction(*editor));
}

// In C++ the function holding a line is the member whose words after its parameter
// list the finder passes over, not a statement of its body; a search hit shows it too.
TEST_F(FunctionCommands, WhichFunctionInCpp)
{
    editor_test::setText(*editor, "struct Counter {\n"
                                  "    int bump(int by) noexcept\n"
                                  "    {\n"
                                  "        if (by) {\n"
                                  "            value += by;\n"
                                  "        }\n"
                                  "        return value;\n"
                                  "    }\n"
                                  "};\n");
    // Row 4 is "value += by;", inside an if block within bump, so the answer must be the enclosing
    // member and not the block.
    editor->gotoPosition(0, 4, false);
    ASSERT_TRUE(showWhichFunction(*editor));
    EXPECT_EQ(TCEditor::statusText, "bump(int by)");

    // editorFlags is global, so it is restored after this search.
    const uint32_t savedFlags = editorFlags;
    editorFlags = efCaseSensitive;
    // Cleared first, so the next check proves that the search itself set the status text.
    TCEditor::statusText.clear();
    ASSERT_EQ(compileSearch("return", nullptr), 0);
    editor->searchStart = 0;
    EXPECT_TRUE(editor->searchText(sfShowFunction));
    EXPECT_EQ(TCEditor::statusText, "bump(int by)");
    editorFlags = savedFlags;
    // Frees the engine that compileSearch built.
    releaseSearchEngines();
}

TEST_F(FunctionCommands, ReachedThroughTheEditorsCommands)
{
    editor->gotoPosition(0, 5, false);
    TEvent event;
    event.what = evCommand;
    event.message.command = cmcWhichFunctionIs;
    event.message.infoPtr = nullptr;
    editor->handleEvent(event);
    // A handled command is cleared to evNothing.
    EXPECT_EQ(event.what, evNothing);
    EXPECT_EQ(TCEditor::statusText, "g(void)");

    ::editorDialog = jumpDialog;
    // The host answers with 1-based line numbers, while cursorY is 0-based: answer 2 lands on row
    // 1.
    answerLine = 2;
    event.what = evCommand;
    event.message.command = cmcJumpToPrototype;
    editor->handleEvent(event);
    EXPECT_EQ(asked, edJumpToPrototype);
    EXPECT_EQ(editor->cursorY, 1);
}

TEST_F(FunctionCommands, JumpGoesToTheLineTheHostChose)
{
    ::editorDialog = jumpDialog;
    // Column 5 of row 5 is the "g" in "void g(void)", so that word is what the command passes to
    // the host.
    editor->gotoPosition(5, 5, false); // inside "g"
    answerLine = 1;
    ASSERT_TRUE(jumpToFunction(*editor, false));
    EXPECT_EQ(asked, edJumpToFunction);
    EXPECT_EQ(askedWord, "g");
    EXPECT_EQ(editor->cursorY, 0);
    // The jump marks the whole target line, so the mark spans exactly the length of row 0.
    EXPECT_EQ(editor->lineMarkEnd - editor->lineMarkStart, editor->lineTable.lengths[0]);
    answerLine = 999; // clamped to the last line
    ASSERT_TRUE(jumpToFunction(*editor, true));
    EXPECT_EQ(asked, edJumpToPrototype);
    EXPECT_EQ(uint32_t(editor->cursorY), editor->lastLine);
    // A negative answer means nothing was chosen, and the jump reports failure.
    answerLine = -1;
    EXPECT_FALSE(jumpToFunction(*editor, false));
}

} // namespace
