/*
 * Drives an editor window with keys. Typing a letter inserts it at the cursor. Typing a closing
 * brace or parenthesis reports its partner, or its lack, in the status text.
 */
#include <gtest/gtest.h>

#include "tests/mainsrc/view_test_app.h"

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
    key(kbClosePar, ')');
    EXPECT_EQ(TCEditor::statusText, "No match found");
}

} // namespace
