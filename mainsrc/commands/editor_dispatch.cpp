// The editor's command dispatcher with the steps around every command, the command
// set that follows the editor's state, and macro recording.
#include <algorithm>
#include <cstdio>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_flags.h"
#include "mainsrc/options/editor_global_options.h"
#include "mainsrc/commands/editor_navigation_commands.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/macros/macro_runtime.h"
#include "mainsrc/syntax/syntax_definitions.h"
#include "tvision/event.h"
#include "tvision/translation.h"

// Each editor command passes through here. handleCommand runs find, replace and search-again
// itself and hands every other command to runCommand. runCommand brackets the work between raised
// undo-group and lock counters, then tries the motion commands, then the bracket searches, and
// finally runStateCommand, whose default falls through to runEditingCommand. Once a command is
// handled, handleCommand appends it to the recorded macro if recording is on. updateCommands
// enables and disables commands from the editor's state: whether it is active, its selection and
// rectangle, its undo position and whether it is the clipboard editor. editorCommandSet and
// recordedMacro are static, so every TCEditor shares one of each.
TCommandSet TCEditor::editorCommandSet;
// A single recording shared by all editors: a macro recorded in one editor can be replayed through
// playMacro in any other.
EditorMacro TCEditor::recordedMacro;

namespace {

// The command numbers that updateCommands and disableEditorCommands switch on and off as one block
// with enableRange and disableRange.
constexpr ushort firstEditorCommand = 600, lastEditorCommand = 758;
// A bit of editorFlags. When it is set on an LF-only text, updateCommands disables the converting
// save-as; in every other case it disables the non-converting one.
constexpr uint32_t efLfOnlySaveAsIs = 0x2000;

// Numbers inside the range that belong to someone else.
bool notHandledHere(ushort command)
{
    // A true result makes runCommand lower its counters again and return false. handleCommand then
    // reports the command as unhandled, and dispatchEvent leaves the event uncleared for other
    // views.
    return command < 601 || command > 757 || command == cmcInsertText || command == cmcUpdateTitle ||
           command == cmcColorsChanged || command == cmcUpdateCodePage || command == 752;
}

// Relies on cmcSearchOpPar..cmcSearchClCor being consecutive numbers. runCommand sends these
// commands to runBracketCommand only after runMotionCommand has declined them.
bool isBracketCommand(ushort command)
{
    return command == cmcSearchStart || command == cmcSearchEnd || (command >= cmcSearchOpPar && command <= cmcSearchClCor) ||
           command == cmcSearchComplement;
}

} // namespace

// undoGroup is a nesting counter. Only the end that brings it back to zero resets undoGroupCount,
// so commands nested inside another (replayed macros, key command lists) do not reset it. A
// counter already at zero stays at zero.
void TCEditor::endUndoGroup()
{
    if (undoGroup > 0 && --undoGroup == 0)
        undoGroupCount = 0;
}

bool TCEditor::handleCommand(ushort command)
{
    // Checked before the command runs. If the cursor was outside rows delta.y to delta.y + size.y
    // - 1, runCommand centres the view on it afterwards.
    const bool cursorWasVisible = cursorY >= delta.y && cursorY < delta.y + size.y;
    bool handled = true;
    switch (command) {
    case cmcReplace:
    case cmcFind:
        commitEditLine();
        // Records the position before the search, as runCommand does for motion commands, so a
        // jump back can return here.
        lastPos = TPoint{cursorX, cursorY};
        command == cmcFind ? findDialog() : replaceDialog();
        // false only refreshes undo, redo, cut, copy and paste, since a replace may have changed
        // both the text and the selection.
        updateCommands(false);
        break;
    case cmcSearchAgain:
        commitEditLine();
        lastPos = TPoint{cursorX, cursorY};
        // Past the hit the cursor stands on, but not past the byte behind a replacement.
        searchStart = uint32_t(cursorPointer() - buffer) + (cursorBehindReplacement() ? 0 : 1);
        searchAgain();
        break;
    case cmcForceMatchPairHL:
        updateMatchPairHighlight();
        // Returns before the recording step, so this command never enters a macro.
        return true;
    default:
        handled = runCommand(command, cursorWasVisible);
        break;
    }
    if (!handled)
        return false;
    // The record command is left out so that starting a recording does not store itself.
    if (recordedMacro.recording && command != cmcRecordMacro) {
        // A SelectOn that directly follows a SelectOff cancels it: the Off is removed and the On
        // is not stored, so the pair leaves nothing in the macro.
        if (command == cmcSelectOn && !recordedMacro.empty() && recordedMacro.last() == cmcSelectOff)
            recordedMacro.dropLast();
        else
            recordedMacro.append(command);
    }
    return true;
}

bool TCEditor::runCommand(ushort command, bool cursorWasVisible)
{
    // Both counters go up before anything else, and every exit path below lowers them again
    // through unlock and endUndoGroup.
    ++undoGroup;
    ++lockCount;
    const TPoint before{cursorX, cursorY};
    if (notHandledHere(command)) {
        unlock();
        endUndoGroup();
        return false;
    }
    bool centre = false, motion = false;
    // runMotionCommand returns false for commands that are not motions and sets centre and motion
    // for those that are. Anything it declines is either a bracket search or goes down the state
    // and editing chain.
    if (!runMotionCommand(command, centre, motion)) {
        if (isBracketCommand(command))
            runBracketCommand(command);
        else
            runStateCommand(command);
    }

    // Whatever the command did, the cursor stays off the inside of a character.
    keepCursorOnCharacter();
    // A cursor that was off screen before the command always gets centred, whatever the motion
    // asked for.
    if (!cursorWasVisible)
        centre = true;
    trackCursor(centre);
    // After a motion, lastPos keeps the position before it. An active selecting mode stretches the
    // selection to the new cursor. Otherwise a selection that does not persist is dropped the
    // moment the cursor moves.
    if (motion) {
        lastPos = before;
        if (selecting) {
            stretchSelection();
            update(updateWholeView);
        } else {
            update(updateCursor);
            if (!PersistentBlocks && !selectionEmpty()) {
                blockStart = blockEnd = 0;
                update(updateWholeView);
            }
        }
    }
    // Runs after every handled command, not only motions, whenever both options are on.
    if (ShowMatchPairFly && DontWaitForPair)
        updateMatchPairHighlight();
    unlock();
    endUndoGroup();
    return true;
}

// Options, macros and navigation helpers. Any other command goes to runEditingCommand, which tries
// undo, redo and saving, then the clipboard, transform, indent, delete and block commands in that
// order.
void TCEditor::runStateCommand(ushort command)
{
    switch (command) {
    case cmcSelLength:
        if (selectionExists()) {
            commitEditLine();
            // commitEditLine runs first so the buffer holds the pending edit line. Lines are the
            // newlines inside the selection plus one: "ab\ncd" gives 5 bytes on 2 lines.
            uint32_t lines = 1 + uint32_t(std::count(buffer + blockStart, buffer + blockEnd, '\n'));
            char text[80];
            // snprintf cuts the translated message to fit the 80-byte buffer.
            std::snprintf(text, sizeof text, TTranslation::translate("%d bytes selected, in %d"),
                          int(blockEnd - blockStart), int(lines));
            setStatusMessage(text);
        }
        break;
    case cmcInsMode:
        toggleInsMode(true);
        break;
    case cmcIndentMode:
        AutoIndent = !AutoIndent;
        break;
    case cmcIntelIndentMode:
        IntelIndent = !IntelIndent;
        break;
    case cmcWrapOn:
    case cmcWrapOff:
    case cmcWrapToggle:
        // On sets it, Off clears it, and Toggle flips it.
        WrapLine = command == cmcWrapOn || (command == cmcWrapToggle && !WrapLine);
        break;
    case cmcSetLocalOptions:
        setLocalOptions();
        break;
    case cmcSetGlobalOptions:
        globalOptionsDialog();
        break;
    case cmcToggleMoveOnPaste:
        keepCursorOnPaste = !keepCursorOnPaste;
        break;
    case cmcRecordMacro:
        recordedMacro.start();
        break;
    case cmcStopMacro:
        recordedMacro.stop();
        break;
    case cmcPlayMacro:
        playMacro();
        break;
    case cmcGenCodeForMacro:
        generateMacroCode();
        break;
    case cmcExpandCode:
        expandCodeAtCursor();
        break;
    case cmcChoosePMacrosList:
        choosePseudoMacro();
        break;
    case cmcChooseMacro:
        ChooseMacroCommand(this);
        break;
    case cmcRepeatMacro:
        RepeatMacroCommand(this);
        break;
    case cmcWhichFunctionIs:
        showWhichFunction(*this);
        break;
    case cmcJumpToFunction:
    case cmcJumpToPrototype:
        jumpToFunction(*this, command == cmcJumpToPrototype);
        break;
    case cmcLoadFileUnderCur:
        loadFileUnderCursor(*this);
        break;
    default:
        runEditingCommand(command);
        break;
    }
}

void TCEditor::playMacro()
{
    // Recording stops first so the replayed commands are not appended to the macro they come from.
    recordedMacro.stop();
    unlock();
    const std::span<const uint32_t> recorded = recordedMacro.recorded();
    // The entries are copied before the loop so that a replayed command, such as one that restarts
    // recording, cannot change the sequence being walked.
    const std::vector<uint32_t> entries(recorded.begin(), recorded.end());
    for (uint32_t entry : entries) {
        TEvent event;
        // Values below typedChar are command numbers. The others are typed characters stored as
        // typedChar + code, the way handleKey records them, and are replayed as key-down events
        // carrying that character.
        if (entry < EditorMacro::typedChar) {
            event.what = evCommand;
            event.message.command = ushort(entry);
            event.message.infoPtr = nullptr;
        } else {
            event = keyDownEvent(0, uchar(entry - EditorMacro::typedChar));
        }
        handleEvent(event);
    }
    // Leaves selecting off after playback, whatever mode the replayed commands left behind.
    selecting = false;
    ++lockCount;
}

// An inactive editor always disables the command, whatever enable says.
void TCEditor::enableIfActive(ushort command, bool enable)
{
    if (enable && (state & sfActive))
        enableCommand(command);
    else
        disableCommand(command);
}

// Switches off the whole editor range except the global options and color-change commands, then
// installs the set.
void TCEditor::disableEditorCommands(TCommandSet &commands)
{
    commands.disableRange(firstEditorCommand, lastEditorCommand);
    commands.enableCmd(cmcSetGlobalOptions);
    commands.enableCmd(cmcColorsChanged);
    setCommands(commands);
}

// A rectangle needs a positive width (rectX1 < rectX2) but may be a single row (rectY1 == rectY2).
bool TCEditor::rectangleShown() const { return !rectHidden && rectX1 < rectX2 && rectY1 <= rectY2; }

// rebuild starts from curCommandSet. An inactive editor then gets the editor range disabled and
// stops there. An active one enables the range and removes what its state rules out. Without
// rebuild, only the undo, redo and clipboard commands below are refreshed.
void TCEditor::updateCommands(bool rebuild)
{
    const bool isClipboard = this == clipboardEditor;
    if (rebuild) {
        editorCommandSet = curCommandSet;
        if (!(state & sfActive)) {
            disableEditorCommands(editorCommandSet);
            return;
        }
        editorCommandSet.enableRange(firstEditorCommand, lastEditorCommand);
        // The clipboard editor cannot cut, paste or undo into itself, and cannot change
        // rectangles.
        if (isClipboard)
            for (ushort c : {cmcCut, cmcCutClipWin, cmcCopy, cmcCopyClipFile, cmcCopyClipWin, cmcPaste,
                             cmcPasteClipFile, cmcPasteClipWin, cmcClear, cmcUndo, cmcRedo, cmcSelRectPaste,
                             cmcSelRectDel, cmcSelRectMove, cmcSelRectCut, cmcSelRectToUpper, cmcSelRectToLower})
                editorCommandSet.disableCmd(c);
        if (!rectangleShown())
            for (ushort c : {cmcSelRectCopy, cmcSelRectDel, cmcSelRectMove, cmcSelRectCut, cmcSelRectHide,
                             cmcSelRectToUpper, cmcSelRectToLower})
                editorCommandSet.disableCmd(c);
        if (!rectCopy)
            editorCommandSet.disableCmd(cmcSelRectPaste);
        // Only one of the two save-as variants ever stays enabled.
        if (lfOnly && (editorFlags & efLfOnlySaveAsIs))
            editorCommandSet.disableCmd(cmcSaveAsConvertEOL);
        else
            editorCommandSet.disableCmd(cmcSaveAsNoConvertEOL);
        // syntaxIndex is checked against both bounds. Without a definition that has mode names,
        // the Emacs-mode paste is disabled.
        const SyntaxDefinition *definition =
            syntaxIndex >= 0 && syntaxIndex < syntaxDefinitionCount() ? &syntaxDefinitions[syntaxIndex] : nullptr;
        if (!definition || definition->modeNames.empty())
            editorCommandSet.disableCmd(cmcPasteEmacsMode);
        setCommands(editorCommandSet);
    }
    // The clipboard editor keeps the set chosen at rebuild; the selection-dependent refresh below
    // is skipped for it.
    if (isClipboard)
        return;
    const bool selection = selectionExists();
    // Undo is possible while undoCurrent has not reached undoOldest; redo while redoLimit is ahead
    // of undoCurrent.
    enableIfActive(cmcUndo, undoCurrent != undoOldest);
    enableIfActive(cmcRedo, redoLimit != undoCurrent);
    for (ushort c : {cmcCut, cmcCopy, cmcCopyClipFile, cmcClear})
        enableIfActive(c, selection);
    // This platform has no operating-system clipboard.
    for (ushort c : {cmcCutOSClip, cmcCopyOSClip, cmcPasteOSClip})
        enableIfActive(c, false);
    // Paste needs a clipboard editor whose selection is not empty.
    enableIfActive(cmcPaste, clipboardEditor && !clipboardEditor->selectionEmpty());
}

// Copy and hide need only a visible rectangle; the commands that change the text also rule out the
// clipboard editor.
void TCEditor::updateRectCommands()
{
    const bool shown = rectangleShown();
    enableIfActive(cmcSelRectCopy, shown);
    enableIfActive(cmcSelRectHide, shown);
    for (ushort c : {cmcSelRectDel, cmcSelRectMove, cmcSelRectCut, cmcSelRectToUpper, cmcSelRectToLower})
        enableIfActive(c, shown && this != clipboardEditor);
}
