// The deleting and character commands through the dispatcher, with their undo.
#include <gtest/gtest.h>

#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

// One parameter set: the text, the cursor before the command, the command, and the expected text
// and cursor after it.
struct CommandCase {
    const char *name;
    std::string text;
    TPoint cursor;
    ushort command;
    std::string expected;
    TPoint cursorAfter;
};

// gtest prints each case by its name alone.
void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

class DeleteCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(DeleteCommands, ChangeTheTextAndUndoRestoresIt)
{
    const CommandCase &c = GetParam();
    EditorPtr editor = makeEditor(c.text);
    editor->gotoPosition(c.cursor.x, c.cursor.y, true);
    EXPECT_TRUE(editor->handleCommand(c.command));
    // The edit line is committed before the buffer is read, so the change is in it.
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), c.expected);
    EXPECT_EQ((TPoint{editor->cursorX, editor->cursorY}), c.cursorAfter);
    expectConsistent(*editor);
    editor->handleCommand(cmcUndo);
    // The undone text is compared with a fresh editor built from the same source, so both go
    // through the same line end conversion.
    EXPECT_EQ(plain(*editor), plain(*makeEditor(c.text)));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DeleteCommands,
    ::testing::Values(
        CommandCase{"DelChar", "abc\nd", {1, 0}, cmcDelChar, "ac\nd", {1, 0}},
        CommandCase{"DelCharJoinsAtTheLineEnd", "abc\nd", {3, 0}, cmcDelCharClear, "abcd", {3, 0}},
        CommandCase{"DelCharFillsUpToTheCursor", "ab\nd", {4, 0}, cmcDelCharClear, "ab  d", {4, 0}},
        CommandCase{"DelWord", "one two\nx", {0, 0}, cmcDelWord, "two\nx", {0, 0}},
        CommandCase{"DelPrevWord", "one two\nx", {7, 0}, cmcDelPrevWord, "one \nx", {4, 0}},
        CommandCase{"DelStart", "one two\nx", {4, 0}, cmcDelStart, "two\nx", {0, 0}},
        CommandCase{"DelEnd", "one two\nx", {3, 0}, cmcDelEnd, "one\nx", {3, 0}},
        CommandCase{"DelLine", "one\ntwo\nx", {2, 1}, cmcDelLine, "one\nx", {2, 1}},
        CommandCase{"DelLastLine", "one\ntwo", {1, 1}, cmcDelLine, "one", {1, 0}},
        CommandCase{"ToggleCharCase", "aBc", {1, 0}, cmcToggleCharCase, "abc", {1, 0}},
        CommandCase{"SmartIndent", "{\nx;\n}", {0, 1}, cmcSmartIndent, "{\n        x;\n}", {8, 1}},
        CommandCase{"SmartUnIndent", "{\n  {\n        }\n}", {8, 2}, cmcSmartUnIndent, "{\n  {\n  }\n}", {2, 2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeleteCommandsSelection, DelCharCutsAndDelCharClearDeletesASelectionThatDoesNotPersist)
{
    EditorPtr clipboard = makeEditor("");
    TCEditor::clipboardEditor = clipboard.get();
    for (ushort command : {cmcDelChar, cmcDelCharClear}) {
        EditorPtr editor = makeEditor("abcdef");
        // The clipboard's selection is emptied each round, so any selection in it afterwards comes
        // from this round's command.
        clipboard->setSelect(0, 0, true);
        editor->setSelect(1, 3, false);
        editor->handleCommand(command);
        EXPECT_EQ(plain(*editor), "adef");
        // Only DelChar leaves a selection in the clipboard; DelCharClear just deletes.
        const bool cut = command == cmcDelChar;
        EXPECT_EQ(clipboard->blockEnd > clipboard->blockStart, cut);
    }
    // The clipboard editor dies with this test, so the static pointer is cleared.
    TCEditor::clipboardEditor = nullptr;
}

TEST(DeleteCommandsSelection, ATypedCharacterReplacesASelectionThatDoesNotPersist)
{
    EditorPtr clipboard = makeEditor("");
    TCEditor::clipboardEditor = clipboard.get();
    for (bool persistent : {false, true}) {
        EditorPtr editor = makeEditor("abcdef");
        editor->PersistentBlocks = persistent;
        editor->setSelect(1, 3, false);
        TEvent event = keyDownEvent(0, 'X');
        editor->handleEvent(event);
        editor->commitEditLine();
        // setSelect leaves the cursor at offset 3, the selection's end. With a persistent
        // selection, 'X' goes in there; otherwise 'X' replaces 'bc'.
        EXPECT_EQ(plain(*editor), persistent ? "abcXdef" : "aXdef");
    }
    TCEditor::clipboardEditor = nullptr;
}

TEST(DeleteCommandsUndo, DeletingRepeatedlyIsOneUndoStep)
{
    EditorPtr editor = makeEditor("abcdef");
    // Three deletions before the commit undo as one step.
    for (int i = 0; i < 3; ++i)
        editor->handleCommand(cmcDelChar);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "def");
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "abcdef");
}

} // namespace
