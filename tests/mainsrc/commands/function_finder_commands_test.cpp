#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/commands/editor_navigation_commands.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/commands/function_list.h"
#include "tests/mainsrc/support/editor_test_support.h"

namespace {

struct EditorDeleter {
    void operator()(TCEditor *editor) const { TObject::destroy(editor); }
};

class FunctionCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogBefore = ::editorDialog;
        editor.reset(new TCEditor(TRect(0, 0, 40, 5), nullptr, nullptr, nullptr, nullptr, false));
        editor_test::setText(*editor, "int f(int a)\n{\n  return a;\n}\n\nvoid g(void) {}\nint x;\n");
    }
    void TearDown() override
    {
        ::editorDialog = dialogBefore;
        editor.reset();
        freeFunctionList();
    }

    // Answers the jump questions with `answerLine`, remembering what they were given.
    static unsigned jumpDialog(int question, ...)
    {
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
    static inline int asked = 0, answerLine = 0;
    static inline std::string askedWord;
};

TEST_F(FunctionCommands, WhichFunctionHoldsTheCursorLine)
{
    editor->gotoPosition(0, 2, false);
    ASSERT_TRUE(showWhichFunction(*editor));
    EXPECT_EQ(TCEditor::statusText, "f(int a)");
    editor->gotoPosition(0, 6, false); // "int x;": after every body
    EXPECT_FALSE(showWhichFunction(*editor));
}

TEST_F(FunctionCommands, ReachedThroughTheEditorsCommands)
{
    editor->gotoPosition(0, 5, false);
    TEvent event;
    event.what = evCommand;
    event.message.command = cmcWhichFunctionIs;
    event.message.infoPtr = nullptr;
    editor->handleEvent(event);
    EXPECT_EQ(event.what, evNothing);
    EXPECT_EQ(TCEditor::statusText, "g(void)");

    ::editorDialog = jumpDialog;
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
    editor->gotoPosition(5, 5, false); // inside "g"
    answerLine = 1;
    ASSERT_TRUE(jumpToFunction(*editor, false));
    EXPECT_EQ(asked, edJumpToFunction);
    EXPECT_EQ(askedWord, "g");
    EXPECT_EQ(editor->cursorY, 0);
    EXPECT_EQ(editor->lineMarkEnd - editor->lineMarkStart, editor->lineTable.lengths[0]);
    answerLine = 999; // clamped to the last line
    ASSERT_TRUE(jumpToFunction(*editor, true));
    EXPECT_EQ(asked, edJumpToPrototype);
    EXPECT_EQ(uint32_t(editor->cursorY), editor->lastLine);
    answerLine = -1;
    EXPECT_FALSE(jumpToFunction(*editor, false));
}

} // namespace
