// Typing and replaying changes where the text reaches its limits: word wrap, lines
// near the edit line's 30000 columns and the line table's 65535 bytes, and commands
// whose undo step must stay whole.
#include <gtest/gtest.h>

#include <cstdarg>

#include "mainsrc/commands/editor_search_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/view/editor_commands.h"
#include "tests/mainsrc/support/edit_test_support.h"
#include "tvision/event.h"

using namespace edit_test;

namespace {

constexpr unsigned answerYes = 12;

void undoAll(TCEditor &editor)
{
    for (int guard = 0; editor.undoCurrent != editor.undoOldest && guard < 64; ++guard)
        editor.handleCommand(cmcUndo);
}

void redoAll(TCEditor &editor)
{
    for (int guard = 0; editor.undoCurrent != editor.redoLimit && guard < 64; ++guard)
        editor.handleCommand(cmcRedo);
}

// Undoing everything gives `original` back, redoing everything the text as edited.
void expectRoundTrip(TCEditor &editor, const std::string &original)
{
    editor.commitEditLine();
    const std::string edited = editor_test::text(editor);
    undoAll(editor);
    EXPECT_TRUE(editor_test::text(editor) == original);
    expectConsistent(editor);
    redoAll(editor);
    EXPECT_TRUE(editor_test::text(editor) == edited);
    expectConsistent(editor);
}

TEST(TypingLimits, WordWrapIsUndoneAndRedoneExactly)
{
    EditorPtr editor = makeEditor("first");
    editor->WrapLine = true;
    editor->WrapCol = 10;
    const std::string original = editor_test::text(*editor);
    editor->gotoPosition(5, 0, true);
    type(*editor, " alpha beta gamma");
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "first\nalpha\nbeta\ngamma");
    expectRoundTrip(*editor, original);
}

TEST(TypingLimits, AnsweringYesToSplitALongLineIsUndoableAndTheKeyIsTyped)
{
    const std::string original = std::string(30010, 'w') + "\r\nnext";
    EditorPtr editor = makeEditor(original);
    // As after an edit made the line longer than an edit line can hold.
    std::free(editor->editLine);
    editor->editLine = nullptr;
    editor->editLineSize = 0;
    editor_test::Recorder recorder;
    editor_test::Recorder::answer = answerYes;
    editor->gotoPosition(3, 0, true);
    type(*editor, "x");
    editor_test::Recorder::answer = 11;
    editor->commitEditLine();
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edSplitLongLine});
    // Split 8 columns short of the edit line's 30000, to leave room for the key.
    const std::string edited = "wwwx" + std::string(29989, 'w') + "\n" + std::string(18, 'w') + "\nnext";
    EXPECT_TRUE(plain(*editor) == edited);
    expectRoundTrip(*editor, original);
}

TEST(TypingLimits, ATabScrollingPastTheEditLineLeavesLaterTypingAlone)
{
    EditorPtr editor = makeEditor("a\n" + std::string(29992, 'c'));
    editor->UseTabs = true;
    editor_test::Recorder recorder; // would answer Cancel
    editor->gotoPosition(29992, 1, true);
    type(*editor, "\t");
    EXPECT_EQ(editor->cursorX, 30000);
    editor->gotoPosition(1, 0, true);
    type(*editor, "z");
    editor->commitEditLine();
    EXPECT_TRUE(recorder.questionNumbers().empty());
    EXPECT_EQ(plain(*editor).substr(0, 3), "az\n");
    EXPECT_LE(editor->limit.x, int32_t(EditorText::maxEditColumns) + 1);
}

TEST(TypingLimits, ATabTheLineCannotTakeReturns)
{
    for (bool tabIndents : {false, true}) {
        // No blank fits past the edit line's 30000 columns.
        EditorPtr editor = makeEditor(std::string(30000, 'c'));
        editor->UseTabs = false;
        editor->TabIndents = tabIndents;
        editor->gotoPosition(30000, 0, true);
        type(*editor, "\t");
        editor->commitEditLine();
        EXPECT_TRUE(plain(*editor) == std::string(30000, 'c'));
        expectConsistent(*editor);
    }
}

TEST(TypingLimits, AnOverwritingTabIsOneUndoStep)
{
    EditorPtr editor = makeEditor("abc\nnext");
    editor->UseTabs = false;
    editor->DontPurgeSpaces = true;
    editor->toggleInsMode(false);
    editor->gotoPosition(1, 0, true);
    type(*editor, "\t"); // over b and c, then past the line end
    editor->commitEditLine();
    EXPECT_EQ(plain(*editor), "a       \nnext");
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "abc\nnext");
    editor->handleCommand(cmcRedo);
    EXPECT_EQ(plain(*editor), "a       \nnext");
}

TEST(TypingLimits, PurgedTrailingBlanksBelongToTheTypingStep)
{
    EditorPtr editor = makeEditor("ab\nnext");
    editor->gotoPosition(2, 0, true);
    type(*editor, "x ");
    editor->handleCommand(cmcLineStart);
    editor->handleCommand(cmcLineDown);
    EXPECT_EQ(plain(*editor), "abx\nnext");
    // Each undo gives a text the editor showed: the motions, then the typing.
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "abx\nnext");
    EXPECT_EQ(editor->cursorY, 0);
    editor->handleCommand(cmcUndo);
    EXPECT_EQ(plain(*editor), "ab\nnext");
    redoAll(*editor);
    EXPECT_EQ(plain(*editor), "abx\nnext");
    expectConsistent(*editor);
}

// The replace question answers "replace all" of one text by another.
struct ReplaceAll {
    static inline const char *find = "", *with = "";
    static unsigned answer(int question, ...)
    {
        if (question != edReplace)
            return 11;
        va_list args;
        va_start(args, question);
        auto *record = va_arg(args, ReplaceDialogRecord *);
        std::snprintf(record->text, sizeof record->text, "%s", find);
        std::snprintf(record->newText, sizeof record->newText, "%s", with);
        record->options = 0;
        record->origin = 1;
        record->scope = 0;
        va_end(args);
        return answerYes;
    }
};

TEST(TypingLimits, UndoOfAReplaceAcrossTwoLongLinesGivesTheTextBack)
{
    // The change runs from near the end of one long line to near the start of the
    // next: taking it out first would join two lines longer than a line may be.
    const std::string original =
        std::string(39990, 'a') + "x" + std::string(9, 'a') + "\r\n" + std::string(9, 'b') + "x" + std::string(39990, 'b');
    EditorPtr editor = makeEditor(original);
    const TEditorDialog savedDialog = editorDialog;
    const uint32_t savedFlags = editorFlags;
    editorDialog = ReplaceAll::answer;
    editorFlags = 0;
    ReplaceAll::find = "x";
    ReplaceAll::with = "yy";
    editor->handleCommand(cmcReplace);
    editorDialog = savedDialog;
    editorFlags = savedFlags;
    EXPECT_EQ(std::count(editor->buffer, editor->buffer + editor->bufLen, 'y'), 4);
    expectRoundTrip(*editor, original);
}

TEST(TypingLimits, UndoOfARectangleCaseChangeBesideALongLine)
{
    const std::string original = std::string(40000, 'x') + "\r\n" + std::string(29990, ' ') + "bb";
    EditorPtr editor = makeEditor(original);
    editor->rectX1 = 100;
    editor->rectY1 = 0;
    editor->rectX2 = 104;
    editor->rectY2 = 1;
    editor->rectHidden = false;
    editor->handleCommand(cmcSelRectToUpper);
    EXPECT_EQ(editor->lineTable.count, 2u);
    expectRoundTrip(*editor, original);
}

TEST(TypingLimits, AReplayTheTextCannotTakeChangesNothing)
{
    EditorPtr editor = makeEditor(std::string(40000, 'a') + "\r\n" + std::string(40000, 'b'));
    editor_test::Recorder recorder;
    EXPECT_FALSE(editor->spliceText(39990, 20, "", 0));
    EXPECT_EQ(recorder.questionNumbers(), std::vector<int>{edLineTooLong});
    EXPECT_EQ(editor->lineTable.count, 2u);
    EXPECT_EQ(editor->bufLen, 80002u);
    EXPECT_TRUE(editor->spliceText(39990, 20, "\r\n", 2));
    EXPECT_EQ(editor->bufLen, 79984u);
    expectConsistent(*editor);
}

} // namespace
