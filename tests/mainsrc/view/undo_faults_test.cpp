// Edit sequences that used to lose or corrupt text on undo and redo.
#include <gtest/gtest.h>

#include <cstdarg>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/commands/editor_search_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

// Steps back one cmcUndo at a time until the current record is the oldest one, so the loop ends
// only when each undo moves undoCurrent toward undoOldest.
void undoAll(TCEditor &editor)
{
    while (editor.undoCurrent != editor.undoOldest)
        editor.handleCommand(cmcUndo);
}

// Redoes one step at a time until undoCurrent reaches redoLimit, the newest record that can still
// be redone.
void redoAll(TCEditor &editor)
{
    while (editor.undoCurrent != editor.redoLimit)
        editor.handleCommand(cmcRedo);
}

// One typing mode to run the test in: name labels it in test names and messages, and overwrite
// selects overwrite mode.
struct TypingCase {
    const char *name;
    bool overwrite;
};

// Googletest calls PrintTo to show a parameter value, so failures name the mode instead of dumping
// the struct's bytes.
void PrintTo(const TypingCase &c, std::ostream *os) { *os << c.name; }

class TypingThenMotion : public ::testing::TestWithParam<TypingCase> {};

// The cursor starts at the end of "int x", so even overwrite mode adds text. After the line-down
// the trailing blank of " ab " is gone, and two undos are needed: one for the motion and one for
// the typing with its purged blank.
TEST_P(TypingThenMotion, UndoTakesBackOnlyWhatWasTyped)
{
    EditorPtr editor = makeEditor("int x\nnext");
    if (GetParam().overwrite)
        editor->toggleInsMode(false);
    editor->gotoPosition(5, 0, true);
    type(*editor, " ab ");
    editor->handleCommand(cmcLineDown);
    EXPECT_EQ(plain(*editor), "int x ab\nnext");
    editor->handleCommand(cmcUndo);
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "int x\nnext");
    redoAll(*editor);
    EXPECT_EQ(plain(*editor), "int x ab\nnext");
    expectConsistent(*editor);
}

// The generator turns each case's name into the test's suffix, giving Insert and Overwrite.
// Googletest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Modes, TypingThenMotion, ::testing::Values(TypingCase{"Insert", false}, TypingCase{"Overwrite", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Column 6 is the '+', just after the blank at column 5. The split drops that blank from the end
// of the first line, and redo must give the same two lines with AutoIndent off and on.
TEST(UndoFaults, RedoOfANewLineAfterABlankSplitsWhereTheUserDid)
{
    for (bool autoIndent : {false, true}) {
        EditorPtr editor = makeEditor("x = y + z;");
        editor->AutoIndent = autoIndent;
        editor->gotoPosition(6, 0, true);
        editor->handleCommand(cmcNewLine);
        const std::string edited = plain(*editor);
        EXPECT_EQ(edited, "x = y\n+ z;");
        editor->handleCommand(cmcUndo);
        EXPECT_EQ(plain(*editor), "x = y + z;");
        editor->handleCommand(cmcRedo);
        EXPECT_EQ(plain(*editor), edited) << "AutoIndent " << autoIndent;
        expectConsistent(*editor);
    }
}

TEST(UndoFaults, InsertingInsideATabIsUndoneWithoutTouchingTheTab)
{
    // With NoInsideTabs off, the cursor may stand inside the tab that follows 'a'. Undo must give
    // back the tab byte itself, not blanks that fill its width.
    EditorPtr editor = makeEditor("a\tb");
    editor->NoInsideTabs = false;
    editor->gotoPosition(4, 0, true); // inside the tab
    editor->insertAtCursor("XY", 2, false);
    const std::string edited = plain(*editor);
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "a\tb");
    editor->handleCommand(cmcRedo);
    EXPECT_EQ(plain(*editor), edited);
}

TEST(UndoFaults, BlockUnindentKeepsSelectionEndAndBookmarksInTheirLines)
{
    // Unindenting removes four blanks per line. The block end at column 5 of the third line moves
    // to column 1. The bookmark at column 2, inside the removed blanks, lands at column 0, and the
    // bookmark on the unindented "end" line stays at column 1.
    EditorPtr editor = makeEditor("    aa\n    bb\n    cc\nend");
    editor->blockStart = at(*editor, 0, 0);
    editor->blockEnd = at(*editor, 2, 5); // inside the third line, after its blanks
    editor->bookmarks[1] = at(*editor, 1, 2); // inside the removed blanks
    editor->bookmarks[2] = at(*editor, 3, 1);
    editor->gotoPosition(0, 0, false);
    editor->handleCommand(cmcUnIndentBlk);
    EXPECT_EQ(plain(*editor), "aa\nbb\ncc\nend");
    EXPECT_EQ(editor->blockEnd, at(*editor, 2, 1));
    EXPECT_EQ(editor->bookmarks[1], at(*editor, 1, 0));
    EXPECT_EQ(editor->bookmarks[2], at(*editor, 3, 1));
    EXPECT_LE(editor->blockEnd, editor->bufLen);
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "    aa\n    bb\n    cc\nend");
    editor->handleCommand(cmcRedo);
    EXPECT_EQ(plain(*editor), "aa\nbb\ncc\nend");
    expectConsistent(*editor);
}

TEST(UndoFaults, ConsecutiveBackspacesAreOneRecord)
{
    // Forty backspaces from column 40 empty the first line. undoAll must then restore all forty
    // characters.
    const std::string line(40, 'k');
    EditorPtr editor = makeEditor(line + "\nz");
    editor->gotoPosition(40, 0, true);
    for (int i = 0; i < 40; ++i)
        editor->handleCommand(cmcBackSpace);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "\nz");
    undoAll(*editor);
    EXPECT_EQ(plain(*editor), line + "\nz");
}

TEST(UndoFaults, ConsecutiveDeletionsAreOneRecord)
{
    // Forty cmcDelCharClear at column 0 take the line's bytes one by one. The rest of the check
    // matches the backspace case.
    const std::string line(40, 'k');
    EditorPtr editor = makeEditor(line + "\nz");
    editor->gotoPosition(0, 0, true);
    for (int i = 0; i < 40; ++i)
        editor->handleCommand(cmcDelCharClear);
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "\nz");
    undoAll(*editor);
    EXPECT_EQ(plain(*editor), line + "\nz");
}

// Stands in for editorDialog. For edReplace it reads the ReplaceDialogRecord pointer from the
// variable arguments and fills it to replace each "o" with "0o".
unsigned replaceAllAnswer(int question, ...)
{
    if (question != edReplace)
        return 11;
    va_list args;
    va_start(args, question);
    auto *record = va_arg(args, ReplaceDialogRecord *);
    std::snprintf(record->text, sizeof record->text, "o");
    std::snprintf(record->newText, sizeof record->newText, "0o");
    record->options = 0;
    record->origin = 1;
    record->scope = 0;
    va_end(args);
    return 12;
}

// Every fourth "o" ends a line, so the replacements span several lines. Each place gains one '0'.
// A single undo must return the original text and leave undoCurrent at undoOldest, which shows the
// whole replace-all is one step. The dialog and flags are restored on each pass.
TEST(UndoFaults, ReplaceAllOfManyPlacesIsOneUndoStep)
{
    for (int places : {12, 40, 200}) {
        const TEditorDialog saved = editorDialog;
        const uint32_t savedFlags = editorFlags;
        editorDialog = replaceAllAnswer;
        editorFlags = 0;
        std::string text;
        for (int i = 0; i < places; ++i)
            text += i % 4 == 3 ? "o\n" : "o ";
        EditorPtr editor = makeEditor(text);
        editor->handleCommand(cmcReplace);
        const std::string edited = plain(*editor);
        EXPECT_EQ(std::count(edited.begin(), edited.end(), '0'), places);
        editor->handleCommand(cmcUndo);
        EXPECT_EQ(plain(*editor), text) << places;
        EXPECT_EQ(editor->undoCurrent, editor->undoOldest);
        editor->handleCommand(cmcRedo);
        EXPECT_EQ(plain(*editor), edited);
        editorDialog = saved;
        editorFlags = savedFlags;
    }
}

// Incrementing undoGroup opens a group. The 200th record must carry 199, a count above 127, and
// endUndoGroup closes the group.
TEST(UndoFaults, AGroupOfMoreThan127RecordsIsCountedWhole)
{
    EditorPtr editor = makeEditor("");
    ++editor->undoGroup;
    for (int i = 0; i < 200; ++i)
        editor->addUndo(i % 2 ? undoMotion : undoTyped, "c");
    EXPECT_EQ(editor->undoRing[editor->undoCurrent].group, 199);
    editor->endUndoGroup();
}

TEST(UndoFaults, TypingCannotMakeALineLongerThanTheLineTableHolds)
{
    // 65533 bytes plus three typed would make 65536. The stored length must stay within
    // maxLineLength and must not be zero.
    EditorPtr editor = makeEditor(std::string(65533, 'a') + "\nb");
    editor_test::Recorder recorder;
    editor->gotoPosition(3, 0, true);
    type(*editor, "xyz");
    editor->commitEditLine();
    EXPECT_LE(editor->lineTable.lengths[0], EditorText::maxLineLength);
    EXPECT_NE(editor->lineTable.lengths[0], 0);
    expectConsistent(*editor);
}

// Each rectangle command and the motion between the corners is its own undo step, so five undos
// reach the state before the first corner.
TEST(UndoFaults, RectangleCornersHidingAndCopyAreUndone)
{
    EditorPtr editor = makeEditor("abcd\nefgh\nijkl");
    editor->gotoPosition(1, 0, true);
    editor->handleCommand(cmcSelRectStart);
    editor->gotoPosition(3, 1, true);
    editor->handleCommand(cmcSelRectEnd);
    editor->handleCommand(cmcSelRectCopy);
    ASSERT_NE(editor->rectCopy, nullptr);
    editor->handleCommand(cmcSelRectHide);
    EXPECT_TRUE(editor->rectHidden);

    editor->handleCommand(cmcUndo); // hiding
    EXPECT_FALSE(editor->rectHidden);
    editor->handleCommand(cmcUndo); // the copy
    EXPECT_EQ(editor->rectCopy, nullptr);
    editor->handleCommand(cmcUndo); // the end corner
    EXPECT_EQ((TPoint{editor->rectX2, editor->rectY2}), (TPoint{0, 0}));
    editor->handleCommand(cmcUndo); // the motion between the corners
    editor->handleCommand(cmcUndo); // the start corner
    EXPECT_EQ((TPoint{editor->rectX1, editor->rectY1}), (TPoint{0, 0}));
    EXPECT_TRUE(editor->rectHidden);

    // Redoing everything restores both corners, the copy and the hidden flag together.
    redoAll(*editor);
    EXPECT_EQ((TPoint{editor->rectX1, editor->rectY1}), (TPoint{1, 0}));
    EXPECT_EQ((TPoint{editor->rectX2, editor->rectY2}), (TPoint{3, 1}));
    EXPECT_NE(editor->rectCopy, nullptr);
    EXPECT_TRUE(editor->rectHidden);
}

TEST(UndoFaults, SelectionStartIsUndoneWithItsHiddenFlag)
{
    // A hidden selection from 1 to 3 exists before cmcStartSelect shows it. One undo must restore
    // both blockStart and selHidden.
    EditorPtr editor = makeEditor("abcd\nefgh");
    editor->blockStart = 1;
    editor->blockEnd = 3;
    editor->selHidden = true;
    editor->gotoPosition(2, 1, true);
    editor->handleCommand(cmcStartSelect);
    EXPECT_FALSE(editor->selHidden);
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(editor->blockStart, 1u);
    EXPECT_TRUE(editor->selHidden);
}

} // namespace
