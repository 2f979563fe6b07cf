/*
 * Tests how TCEditor dispatches commands and events. It checks which command numbers are handled,
 * which stay in the event for other views, and which are enabled when the editor is active or
 * inactive. It also covers how macros are recorded, played and written out as code. Some tests
 * swap the global editorDialog hook for a function that notes the question in asked and answers
 * through its variadic arguments, then restore the old hook. Other tests cover TDynArray growth,
 * global and local options, and scrolling.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/macros/macro_runtime.h"
#include "mainsrc/options/editor_global_options.h"
#include "mainsrc/options/local_options_record.h"
#include "tests/mainsrc/support/view_test_app.h"

using namespace editor_view_test;

namespace {

int asked = -1;

// Takes the first variadic argument as an int pointer and writes 30 through it.
unsigned answerLineThirty(int question, ...)
{
    asked = question;
    va_list args;
    va_start(args, question);
    int *line = va_arg(args, int *);
    va_end(args);
    *line = 30;
    return 10; // cmOK
}

TEST_F(EditorWindowTest, NumbersWithoutAnActionAreNotHandled)
{
    open("text\n");
    for (ushort command : {ushort(599), cmcNoCommand, cmcInsertText, cmcUpdateTitle, cmcColorsChanged,
                           cmcUpdateCodePage, ushort(752), ushort(758), cmcQuickTrigger, cmcBlockTrigger})
        EXPECT_FALSE(editor->handleCommand(command)) << command;
    for (ushort command : {cmcToLower, cmcLineDown, cmcCompactBufferNi, cmcMouseToggle, cmcForceMatchPairHL})
        EXPECT_TRUE(editor->handleCommand(command)) << command;
    // No command in either list, handled or not, leaves lockCount or undoGroup raised.
    EXPECT_EQ(editor->lockCount, 0);
    EXPECT_EQ(editor->undoGroup, 0u);
}

TEST_F(EditorWindowTest, UnhandledCommandEventsStayForOthers)
{
    open("text\n");
    TEvent event;
    event.what = evCommand;
    event.message.command = 752;
    editor->handleEvent(event);
    // Command 752 is not handled, so the event stays evCommand for other views.
    EXPECT_EQ(event.what, evCommand);
    event.message.command = cmcLineEnd;
    editor->handleEvent(event);
    // A handled command clears the event, and cmcLineEnd leaves the cursor after 'text', at column
    // 4.
    EXPECT_EQ(event.what, evNothing);
    EXPECT_EQ(editor->cursorX, 4);
}

TEST_F(EditorWindowTest, ActiveEditorEnablesItsCommandsAndAnInactiveOneOnlyTwo)
{
    open("alpha\nbeta\n");
    EXPECT_TRUE(TView::commandEnabled(cmcLineDown));
    // An LF-only file keeps its line ends by default: the save-as command offered is the
    // one that keeps them.
    ASSERT_TRUE(editor->lfOnly);
    EXPECT_FALSE(TView::commandEnabled(cmcSaveAsConvertEOL));
    EXPECT_TRUE(TView::commandEnabled(cmcSaveAsNoConvertEOL));
    EXPECT_FALSE(TView::commandEnabled(cmcSelRectCopy)) << "no rectangle";
    EXPECT_FALSE(TView::commandEnabled(cmcSelRectPaste)) << "nothing copied";
    EXPECT_FALSE(TView::commandEnabled(cmcCopy)) << "no selection";
    EXPECT_FALSE(TView::commandEnabled(cmcPaste)) << "no clipboard";

    screen->pushClick(at(0, 0));
    screen->pushClick(at(0, 0)); // a double click selects "alpha"
    app->pump();
    EXPECT_TRUE(TView::commandEnabled(cmcCopy));
    EXPECT_TRUE(TView::commandEnabled(cmcCut));

    // Once inactive, only cmcSetGlobalOptions and cmcColorsChanged stay enabled in the range 600
    // to 758.
    editor->setState(sfActive, false);
    for (int command = 600; command <= 758; ++command) {
        bool expected = command == cmcSetGlobalOptions || command == cmcColorsChanged;
        EXPECT_EQ(TView::commandEnabled(ushort(command)), expected) << command;
    }
}

TEST_F(EditorWindowTest, SelectionLengthCountsBytesAndLines)
{
    open("ab\nc\n", TRect(0, 0, 40, 8));
    editor->blockStart = 0;
    editor->blockEnd = 5; // "ab", CR, LF, "c"
    EXPECT_TRUE(editor->handleCommand(cmcSelLength));
    EXPECT_EQ(TCEditor::statusText, "5 bytes selected, in 2");
    // The cursor is on the first row, so the message goes to the last one.
    TPoint row = at(0, editor->size.y - 1);
    EXPECT_EQ(screen->rowText(row.y).substr(size_t(row.x), 24), "5 bytes selected, in 2  ");
    // The message is drawn in the status line colour.
    EXPECT_EQ(screen->attrAt(row.x, row.y), attrOf(clStatusLi));
    editor->handleCommand(cmcLineDown);
    // Moving the cursor clears the message row.
    EXPECT_EQ(screen->rowText(row.y).substr(size_t(row.x), 24), std::string(24, ' '));
}

TEST_F(EditorWindowTest, AReversedBlockIsNoSelection)
{
    open("ab\nc\n", TRect(0, 0, 40, 8));
    TCEditor::statusText.clear();
    editor->handleCommand(cmcTextEnd);
    editor->handleCommand(cmcStartSelect); // the block begins behind its end
    ASSERT_GT(editor->blockStart, editor->blockEnd);
    EXPECT_FALSE(editor->selectionExists());
    // The command is handled but, with no selection, writes no status text.
    EXPECT_TRUE(editor->handleCommand(cmcSelLength));
    EXPECT_EQ(TCEditor::statusText, "");
}

TEST_F(EditorWindowTest, RecordingKeepsCommandsAndDropsASelectOffOnPair)
{
    open("ab\nc\n");
    editor->handleCommand(cmcRecordMacro);
    // SelectOff followed by SelectOn leaves no trace, and ForceMatchPairHL is not kept either. So
    // only LineDown and LineEnd are recorded.
    for (ushort command : {cmcLineDown, cmcSelectOff, cmcSelectOn, cmcForceMatchPairHL, cmcLineEnd})
        editor->handleCommand(command);
    editor->handleCommand(cmcStopMacro);
    const std::span<const uint32_t> recorded = TCEditor::recordedMacro.recorded();
    EXPECT_EQ(std::vector<uint32_t>(recorded.begin(), recorded.end()), (std::vector<uint32_t>{cmcLineDown, cmcLineEnd}));
    editor->gotoPosition(0, 0, false);
    editor->handleCommand(cmcPlayMacro);
    EXPECT_EQ(cursor(), (TPoint{1, 1}));
    EXPECT_EQ(editor->lockCount, 0);
}

TEST(DynArray, GrowsInStepsPastTheAskedSlotAndKeepsItsSlots)
{
    // The array starts with 28 slots and grows in steps of 32 until the asked index fits. Index 28
    // takes it from 28 to 60, and index 100 from 60 through 92 to 124. After release, growth
    // starts from 0, so index 0 gives 32.
    TDynArray<uint32_t> array(28, 32);
    EXPECT_EQ(array.capacity(), 28u);
    array.at(27) = 7;
    EXPECT_EQ(array.capacity(), 28u);
    array.at(28) = 8;
    EXPECT_EQ(array.capacity(), 60u);
    array.at(100) = 9;
    EXPECT_EQ(array.capacity(), 124u);
    EXPECT_EQ(array[27], 7u);
    EXPECT_EQ(array[28], 8u);
    EXPECT_EQ(array[100], 9u);
    array.release();
    EXPECT_EQ(array.capacity(), 0u);
    array.at(0) = 1;
    EXPECT_EQ(array.capacity(), 32u);
}

TEST_F(EditorWindowTest, ARecordingLongerThanTheFirstCapacityIsPlayedWhole)
{
    open("x\n");
    editor->handleCommand(cmcRecordMacro);
    for (int i = 0; i < 40; ++i) {
        // The 40 typed characters are 'a' to 'z', then 'a' to 'n'.
        TEvent event = keyDownEvent(0, uchar('a' + i % 26));
        editor->handleEvent(event);
    }
    editor->handleCommand(cmcStopMacro);
    EXPECT_EQ(TCEditor::recordedMacro.recorded().size(), 40u);
    editor->handleCommand(cmcPlayMacro);
    editor->commitEditLine();
    const std::string typed = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
    // Typing went in before 'x' and left the cursor after it, so playback types the same 40
    // characters again there.
    EXPECT_EQ(std::string(editor->buffer, editor->bufLen), typed + typed + "x\r\n");
}

TEST_F(EditorWindowTest, RecordedMacroIsWrittenOutAsMacroCode)
{
    open("\n", TRect(0, 0, 60, 10));
    editor->handleCommand(cmcRecordMacro);
    for (ushort command : {cmcLineStart, cmcLineEnd, cmcCharLeft, cmcCharRight, cmcLineUp})
        editor->handleCommand(command);
    // Three keys in a row ('a', Tab and a double quote) come out as one InsertText with the tab
    // and quote escaped.
    key(kbA, 'a');
    key(kbTab);
    key(kbDobleQuote, '"');
    editor->handleCommand(cmcTextStart);
    editor->handleCommand(cmcStopMacro);
    // TextEnd comes after StopMacro, so it places the generated code at the end without being
    // recorded.
    editor->handleCommand(cmcTextEnd);
    editor->handleCommand(cmcGenCodeForMacro);
    editor->commitEditLine();
    const std::string text(editor->buffer, editor->bufLen);
    // A line break goes before the entries at positions 3, 7, 11, ... of the recording.
    EXPECT_NE(text.find("(defmacro 'Recorded macro'\r\n"
                        " (eval\r\n"
                        "  (SendCommands cmcLineStart cmcLineEnd cmcCharLeft\r\n"
                        "   cmcCharRight cmcLineUp)\r\n"
                        "  (InsertText \"a\\t\\\"\")\r\n"
                        "  (SendCommands cmcTextStart)\r\n"
                        " )\r\n"
                        ")\r\n"),
              std::string::npos)
        << text;
}

// Recorded typing written out as code types the same text again when it runs, whatever
// characters it holds.
TEST_F(EditorWindowTest, RecordedTypingWrittenAsCodeRunsBackAsTyped)
{
    // The typed text holds double quotes, single quotes, backslashes and a trailing backslash. The
    // generated InsertText has to carry all of them through.
    const std::string typed = "x = \"a\\n\"; C:\\dir\\tab 'q' end\\";
    open("\n", TRect(0, 0, 60, 10));
    editor->handleCommand(cmcRecordMacro);
    for (char c : typed) {
        TEvent event = keyDownEvent(0, uchar(c));
        editor->handleEvent(event);
    }
    editor->handleCommand(cmcStopMacro);
    editor->handleCommand(cmcTextEnd);
    editor->handleCommand(cmcGenCodeForMacro);
    editor->commitEditLine();
    const std::string text(editor->buffer, editor->bufLen);
    // The typing comes first in the buffer, and the generated code follows it.
    ASSERT_EQ(text.substr(0, typed.size()), typed);
    const size_t code = text.find("(InsertText");
    ASSERT_NE(code, std::string::npos) << text;

    CreateMacroInterpreter();
    place(0, 0);
    // Running the code from 0, 0 types the text again before the first copy, so the buffer starts
    // with it twice.
    EXPECT_EQ(RunMacroText(editor, text.substr(code).c_str(), false), macroRan);
    DestroyMacroInterpreter();
    EXPECT_EQ(std::string(editor->buffer, editor->bufLen).substr(0, 2 * typed.size()), typed + typed);
}

TEST_F(EditorWindowTest, GlobalOptionsBroadcastReachesEveryEditor)
{
    open("text\n");
    GlobalOptionsRecord record{};
    fillGlobalOptions(record);
    // Option fields are text, so the tab size 3 is given as ' 3'.
    std::strcpy(record.tabSize, " 3");
    TEvent event;
    event.what = evBroadcast;
    event.message.command = cmcSetGlobalOptions;
    event.message.infoPtr = &record;
    editor->handleEvent(event);
    EXPECT_EQ(editor->TabSize, 3u);
    // The broadcast is not cleared, so it goes on to the other editors.
    EXPECT_EQ(event.what, evBroadcast);
}

TEST_F(EditorWindowTest, GoToLineAsksQuestionTwelveAndCentres)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "x\n";
    open(text);
    TEditorDialog previous = editorDialog;
    editorDialog = answerLineThirty;
    editor->handleCommand(cmcGotoEditorLine);
    editorDialog = previous;
    EXPECT_EQ(asked, 12);
    EXPECT_EQ(editor->cursorY, 29);
    EXPECT_EQ(editor->delta.y, 29 - editor->size.y / 2);
}

TEST_F(EditorWindowTest, ScrollingKeepsTheCursorInsideTheView)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "x\n";
    open(text);
    editor->handleCommand(cmcScrollUp);
    EXPECT_EQ(editor->delta.y, 1);
    EXPECT_EQ(editor->cursorY, 1);
    editor->handleCommand(cmcScrollDown);
    EXPECT_EQ(editor->delta.y, 0);
    EXPECT_EQ(editor->cursorY, 1);
}


// The local options record a dialog hook is asked with; the question is noted.
#define TAKE_LOCAL_OPTIONS_RECORD(question, record)                                                                   \
    asked = question;                                                                                                 \
    va_list args;                                                                                                     \
    va_start(args, question);                                                                                         \
    auto *record = va_arg(args, LocalOptionsRecord *);                                                                \
    va_end(args)

// Runs the local options command with `answer` as the dialog hook.
template <class Editor>
void setLocalOptionsAnsweredBy(Editor &editor, TEditorDialog answer)
{
    TEditorDialog previous = editorDialog;
    editorDialog = answer;
    editor.handleCommand(cmcSetLocalOptions);
    editorDialog = previous;
}

unsigned changeLocalOptions(int question, ...)
{
    TAKE_LOCAL_OPTIONS_RECORD(question, record);
    // The record comes in holding the editor's values as text: tab size 8, wrap column 78 and no
    // column markers.
    EXPECT_STREQ(record->tabSize, " 8");
    EXPECT_STREQ(record->wrapColumn, " 78");
    EXPECT_STREQ(record->columnMarkers, "");
    // Tab size 0 and wrap column 5 come back as 1 and 8. The markers '72 8 40' come back sorted
    // and ended by -1.
    std::strcpy(record->tabSize, "0");
    std::strcpy(record->wrapColumn, "5");
    std::strcpy(record->columnMarkers, "72 8 40");
    record->options |= loSeeTabs;
    return 10; // cmOK
}

TEST_F(EditorWindowTest, LocalOptionsComeBackThroughQuestionThirteen)
{
    open("text\n");
    editor->TabSize = 8;
    editor->WrapCol = 78;
    editor->SeeTabs = false;
    setLocalOptionsAnsweredBy(*editor, changeLocalOptions);
    EXPECT_EQ(asked, 13);
    EXPECT_EQ(editor->TabSize, 1u);
    EXPECT_EQ(editor->WrapCol, 8u);
    EXPECT_TRUE(editor->SeeTabs);
    ASSERT_NE(editor->ColMarkersArray, nullptr);
    EXPECT_EQ(std::vector<int>(editor->ColMarkersArray, editor->ColMarkersArray + 4), (std::vector<int>{8, 40, 72, -1}));

    // The default answer, Cancel, applies the values as they were.
    editor->handleCommand(cmcSetLocalOptions);
    EXPECT_EQ(editor->TabSize, 1u);
    EXPECT_EQ(editor->ColMarkersArray[2], 72);
}

// The local options show a wrap column of four digits whole, and an unchanged answer
// keeps it.
unsigned keepLocalOptions(int question, ...)
{
    TAKE_LOCAL_OPTIONS_RECORD(question, record);
    EXPECT_STREQ(record->wrapColumn, "1234");
    return 10; // cmOK
}

TEST_F(EditorWindowTest, AWrapColumnOfFourDigitsIsShownAndKeptWhole)
{
    open("text\n");
    editor->WrapCol = 1234;
    setLocalOptionsAnsweredBy(*editor, keepLocalOptions);
    EXPECT_EQ(asked, 13);
    // With the four digits intact, the OK answer sets 1234 again.
    EXPECT_EQ(editor->WrapCol, 1234u);
}

} // namespace
