// The selection follows every change of the text: it never reaches past the text nor
// splits a line end, so the commands that take the selected bytes take only text.
#include <gtest/gtest.h>

#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

// Every CR is followed by an LF and every LF follows a CR.
bool wholeLineEnds(const std::string &text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

class SelectionBounds : public ::testing::Test {
protected:
    void SetUp() override { TCEditor::clipboardEditor = clipboard.get(); }
    void TearDown() override { TCEditor::clipboardEditor = nullptr; }

    void expectSound(const TCEditor &editor)
    {
        expectConsistent(editor);
        EXPECT_LE(editor.blockStart, editor.bufLen);
        EXPECT_LE(editor.blockEnd, editor.bufLen);
        EXPECT_TRUE(wholeLineEnds(editor_test::text(editor))) << plain(editor);
        EXPECT_TRUE(wholeLineEnds(editor_test::text(*clipboard))) << plain(*clipboard);
    }

    EditorPtr clipboard = makeEditor("");
};

// The blanks that carry the cursor out to a far column go again when the line is
// written back, and the selection behind the line moves back with them.
TEST_F(SelectionBounds, ThePaddingOfAFarCursorLeavesTheSelectionWhereItWas)
{
    EditorPtr editor = makeEditor("ab\nxy\n");
    editor->PersistentBlocks = true;
    editor->setSelect(1, 8, false);
    editor->gotoPosition(29000, 1, true);
    editor->handleCommand(cmcBackSpace);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "ab\nxy\n");
    EXPECT_EQ(editor->blockStart, 1u);
    EXPECT_EQ(editor->blockEnd, 8u);
    editor->handleCommand(cmcCopyBlock);
    expectSound(*editor);
    ASSERT_EQ(editor->blockEnd - editor->blockStart, 7u);
    EXPECT_EQ(std::string(editor->buffer + editor->blockStart, 7), "b\r\nxy\r\n");
}

// Changes in the line being edited move the selection ends behind them, so a selection
// that ended at a line end still ends there and takes no half of it.
TEST_F(SelectionBounds, EditsInTheEditedLineMoveTheSelectionBehindThem)
{
    struct Case {
        const char *name;
        bool persistentBlocks;
        ushort command;
        const char *text;
    } cases[] = {
        {"paste over it", false, cmcPaste, "aQ\n"},
        {"replace it", true, cmcReplaceSelect, "aQ\n"},
        {"copy it", true, cmcCopyBlock, "ab\nxb\nx\n"},
        {"decode it", true, cmcQuotedPrintDecode, "ab\nx\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clipboard = makeEditor("");
        TCEditor::clipboardEditor = clipboard.get();
        clipboard->insertAtCursor("Q", 1, true);
        EditorPtr editor = makeEditor("ab\nxy\n");
        editor->PersistentBlocks = true;
        editor->setSelect(1, 6, false); // "b", the line end and "xy"; the cursor after "y"
        editor->handleCommand(cmcBackSpace);
        editor->commitEditLine();
        ASSERT_EQ(plain(*editor), "ab\nx\n");
        EXPECT_EQ(editor->blockEnd, 5u) << "the end of the selection moves back with the deleted y";
        editor->PersistentBlocks = c.persistentBlocks;
        editor->handleCommand(c.command);
        expectSound(*editor);
        EXPECT_EQ(plain(*editor), c.text);
    }
}

// An empty selection keeps up with the text too: a new start or end makes it a
// selection again.
TEST_F(SelectionBounds, AnEmptySelectionFollowsTheText)
{
    EditorPtr editor = makeEditor("0123456789");
    editor->PersistentBlocks = true;
    editor->setSelect(8, 10, false);
    editor->handleCommand(cmcClear);
    editor->deleteRange(editor->buffer, editor->buffer + 5, true);
    EXPECT_EQ(plain(*editor), "567");
    EXPECT_EQ(editor->blockStart, 3u);
    EXPECT_EQ(editor->blockEnd, 3u);
    editor->gotoPosition(0, 0, true);
    editor->handleCommand(cmcStartSelect);
    editor->handleCommand(cmcCopyBlock);
    expectSound(*editor);
    EXPECT_EQ(plain(*editor), "567567");
}

} // namespace
