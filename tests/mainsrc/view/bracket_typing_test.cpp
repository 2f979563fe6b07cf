/*
 * Typing keys into an editor window checks four things: where a typed character lands, the status
 * message for a typed closing bracket with a partner far above or none at all, a tab turned into
 * blanks up to a tab stop or the next word start above, and a word typed past the wrap column
 * moving to a new line.
 */
#include <gtest/gtest.h>

#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;

namespace {

TEST_F(EditorWindowTest, TypedCharacterEntersTheTextAtTheCursor)
{
    open("ac\n", TRect(0, 0, 40, 8));
    place(1, 0);
    key(kbB, 'b');
    editor->commitEditLine();
    EXPECT_EQ(std::string(editor->buffer, editor->bufLen), "abc\r\n");
    EXPECT_EQ(editor->cursorX, 2);
    EXPECT_TRUE(editor->modified);
}

TEST_F(EditorWindowTest, TypedClosingBraceReportsAPartnerFarAbove)
{
    std::string text = "{\n";
    for (int i = 0; i < 200; ++i)
        text += "x\n";
    open(text, TRect(0, 0, 60, 8));
    place(0, 200);
    key(kbCloseCurly, '}');
    EXPECT_EQ(TCEditor::statusText, "Match found at line 1 column 1.");
    place(0, 100);
    // No '(' precedes this ')', so none pairs with it.
    key(kbClosePar, ')');
    EXPECT_EQ(TCEditor::statusText, "No match found");
}

TEST_F(EditorWindowTest, TypedTabBecomesBlanksWithoutUseTabs)
{
    open("    alpha  beta\nx\n", TRect(0, 0, 40, 8));
    editor->UseTabs = false;
    editor->TabIndents = false;
    editor->TabSize = 8;
    place(1, 1);
    key(kbTab);
    // From column 1 with TabSize 8 the next tab stop is 8.
    EXPECT_EQ(editor->cursorX, 8);
    editor->TabIndents = true; // to the next word start of the line above
    key(kbTab);
    // The line above, "    alpha  beta", has word starts at 4 and 11, and 11 is the first past 8.
    EXPECT_EQ(editor->cursorX, 11);
    EXPECT_EQ(std::string(editor->editLine), "x          ");
}

TEST_F(EditorWindowTest, WordTypedPastTheWrapColumnMovesToANewLine)
{
    open("one two\n", TRect(0, 0, 40, 8));
    editor->WrapLine = true;
    editor->WrapCol = 8;
    place(7, 0);
    key(kbS, 's');
    EXPECT_EQ(editor->cursorY, 1);
    EXPECT_EQ(editor->cursorX, 4);
    editor->commitEditLine();
    // The blank before the word goes with the line break, as before a typed one.
    EXPECT_EQ(std::string(editor->buffer, editor->bufLen), "one\r\ntwos\r\n");
}

} // namespace
