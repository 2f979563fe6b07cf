// Keys and the mouse: keys go through the key bindings to editor commands or are
// typed characters; clicks and drags move the cursor and select, with automatic
// scrolling; double clicks select words; the wheel pages; scroll bars move the view.
#include <algorithm>
#include <vector>

#include "mainsrc/syntax/text_characters.h"
#include "mainsrc/view/editor_colors.h"
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/options/editor_global_options.h"
#include "mainsrc/view/editor_view.h"
#include "mainsrc/keytrans/key_translate.h"
#include "mainsrc/macros/macro_runtime.h"
#include "tvision/scroll_bar.h"

namespace {
// Turns key and mouse events into editing. dispatchEvent lets the base view handle each event
// first, then routes mouse-down, key-down, command and broadcast events. A key goes through
// editorKeyBindings: a bound key runs one command, a list of commands or a macro, and an unbound
// key with a character is inserted into the edit line as one undo step. A press starts a loop that
// repeats moveCursorToClick for every move or auto event until release, scrolling one step toward
// the pointer when it leaves the view. eventDepth counts how deeply handleEvent calls are nested,
// replayed macros among them. This broadcast number reloads the color map, the same as
// cmcColorsChanged.
constexpr ushort cmColorsReloaded = 77;
// The number of lines each wheel notch passes to pageUp and pageDown.
constexpr int wheelLines = 5;
} // namespace

void TCEditor::handleEvent(TEvent &event)
{
    // Replaying a macro calls handleEvent from inside a command, so the depth rises above one
    // during playback.
    ++eventDepth;
    dispatchEvent(event);
    --eventDepth;
}

void TCEditor::dispatchEvent(TEvent &event)
{
    // The base view sees every event first; the editor acts only on what it leaves behind.
    TViewPlus::handleEvent(event);
    switch (event.what) {
    case evMouseDown:
        handleMouse(event);
        break;
    case evKeyDown:
        handleKey(event);
        break;
    case evCommand:
        // Only commands this editor handled are cleared; all others travel on to other views.
        if (handleCommand(event.message.command))
            clearEvent(event);
        break;
    case evBroadcast:
        if (event.message.command == cmColorsReloaded || event.message.command == cmcColorsChanged) {
            loadEditorColorMap(this);
            clearEvent(event);
        } else if (event.message.command == cmScrollBarChanged) {
            // Only changes from this editor's own bars count. checkScrollBar then applies just the
            // bar that sent the broadcast.
            if (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar) {
                checkScrollBar(event, hScrollBar, delta.x);
                checkScrollBar(event, vScrollBar, delta.y);
                clearEvent(event);
            }
        } else if (event.message.command == cmcSetGlobalOptions && event.message.infoPtr) {
            // Every editor takes the new options: the broadcast goes on.
            applyGlobalOptionsToEditor(*this, *static_cast<const GlobalOptionsRecord *>(event.message.infoPtr));
        }
        break;
    default:
        break;
    }
}

void TCEditor::handleKey(TEvent &event)
{
    KeyBinding binding;
    // keyPrefix means the key only began a multi-key sequence: it is consumed while the next key
    // is awaited. keyBound means the binding has been filled in.
    int answer = editorKeyBindings.translate(event.keyDown.keyCode, binding);
    if (answer == TKeyTranslate::keyPrefix) {
        clearEvent(event);
        return;
    }
    if (answer == TKeyTranslate::keyBound) {
        if (binding.kind == bindCommand)
            handleCommand(ushort(binding.command));
        else if (binding.kind == bindCommandList) {
            // A command may change the key bindings, and with them the list.
            const std::vector<uint16_t> commands(binding.listCommands().begin(), binding.listCommands().end());
            for (uint16_t command : commands)
                handleCommand(command);
        }
        else if (binding.kind == bindMacro) {
            // The macro's changes are painted once, when it is done.
            ++lockCount;
            RunBoundMacro(this, binding.macro, false);
            unlock();
        }
        clearEvent(event);
        return;
    }
    // Tab becomes '\t' whatever charCode it carries; any other key uses its charCode.
    uchar ch = (event.keyDown.keyCode & kbKeyIndexMask) == kbTab ? '\t' : event.keyDown.charCode;
    // Keys without a character, Enter and read-only editors leave the event uncleared, so other
    // handlers still receive it.
    if (readOnly || ch == 0 || ch == '\n' || ch == '\r')
        return;
    ++lockCount;
    ++undoGroup; // a typed key is one undo step, whatever it takes along
    // A selection that does not persist gives way to what is typed.
    if (!PersistentBlocks && selectionExists())
        clipCut();
    // The key is stored as typedChar + code, the encoding playMacro decodes back into a key event.
    if (openEditLineAtCursor()) {
        insertCharacter(ch, true);
        if (recordedMacro.recording)
            recordedMacro.append(EditorMacro::typedChar + ch);
        update(updateCursorLine);
        if (ShowMatchPairFly && DontWaitForPair)
            updateMatchPairHighlight();
    }
    endUndoGroup();
    unlock();
    clearEvent(event);
}

void TCEditor::handleMouse(TEvent &event)
{
    commitEditLine();
    // Buttons 4 and 5 are the wheel: the view pages and the cursor stays where it is.
    if (event.mouse.buttons & (mbButton4 | mbButton5)) {
        ++lockCount;
        if (event.mouse.buttons & mbButton4)
            pageUp(wheelLines);
        else
            pageDown(wheelLines);
        unlock();
        clearEvent(event);
        return;
    }
    // Bit 2 selects the word on a double click. After the first pass, bit 1 makes every later call
    // stretch the selection instead. A double-click drag therefore runs with 2 first and 3
    // afterwards, and moveCursorToClick tests bit 1 first.
    unsigned flags = event.mouse.doubleClick ? 2 : 0;
    do {
        ++lockCount;
        // Auto events arrive while the button is held with the pointer outside the view. The view
        // scrolls one column and/or row toward the pointer before the cursor moves.
        if (event.what == evMouseAuto) {
            TPoint mouse = makeLocal(event.mouse.where);
            TPoint d = delta;
            if (mouse.x < 0)
                --d.x;
            else if (mouse.x >= size.x)
                ++d.x;
            if (mouse.y < 0)
                --d.y;
            else if (mouse.y >= size.y)
                ++d.y;
            scrollTo(d.x, d.y);
        }
        moveCursorToClick(event.mouse.where, flags);
        flags |= 1;
        if (ShowMatchPairFly && DontWaitForPair)
            updateMatchPairHighlight();
        unlock();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
    clearEvent(event);
}

// The point is clamped to the view, so a drag outside it puts the cursor on the edge cell of the
// view as just scrolled. Bit 0x80 only moves the cursor and leaves the selection alone.
void TCEditor::moveCursorToClick(TPoint where, unsigned flags)
{
    TPoint mouse = makeLocal(where);
    // The max with 0 keeps the upper bound from falling below the lower one in a view of zero
    // size.
    mouse.x = std::clamp(mouse.x, 0, std::max(size.x - 1, 0));
    mouse.y = std::clamp(mouse.y, 0, std::max(size.y - 1, 0));
    gotoPosition(delta.x + mouse.x, delta.y + mouse.y, false);
    keepCursorOnCharacter(); // a character's cells all stand for its start
    if (flags & 0x80) {
        update(updateCursor);
        return;
    }
    // Capped at bufLen so the selection offsets stay inside the text.
    const uint32_t offset = std::min<uint32_t>(uint32_t(cursorPointer() - buffer), bufLen);
    if (flags & 1)
        stretchSelection();
    else if (flags & 2)
        selectWordAtCursor();
    else
        blockStart = blockEnd = selAnchor = offset;
    // Only the first event of a press shows a hidden selection again.
    if (!(flags & 1))
        selHidden = false;
    update(updateWholeView);
}

// Off a word, the nearest word on either side is chosen by byte distance, with ties going to the
// one after. For example, with the cursor at 10, the last word byte before it at 7 and the next
// word at 12, the distances are 3 and 2, so the word at 12 wins. The start is then pulled back to
// the word's beginning and the end pushed forward.
void TCEditor::selectWordAtCursor()
{
    const CharacterWalk text(buffer, bufLen);
    const size_t p = std::min<size_t>(size_t(cursorPointer() - buffer), bufLen);
    size_t start;
    if (p < bufLen && text.wordAt(p)) {
        start = p;
    } else {
        size_t after = p;
        while (after < bufLen && !text.wordAt(after))
            after = text.next(after);
        size_t before = p;
        while (before > 0 && !text.wordBefore(before))
            before = text.previous(before);
        const bool hasAfter = after < bufLen, hasBefore = before > 0;
        // Without a word anywhere in the text, the selection is left as it was.
        if (!hasAfter && !hasBefore)
            return;
        // Distances in bytes to the nearest byte of a word character each way.
        if (hasBefore && (!hasAfter || p - (before - 1) < after - p))
            start = before - 1;
        else
            start = after;
    }
    // Moves first to the start of the character, then back over the word characters before it.
    start = text.startOf(start);
    while (start > 0 && text.wordBefore(start))
        start = text.previous(start);
    size_t stop = start;
    while (stop < bufLen && text.wordAt(stop))
        stop = text.next(stop);
    // The anchor sits at the word start, so a drag that follows stretches the selection from
    // there.
    selAnchor = blockStart = uint32_t(start);
    blockEnd = uint32_t(stop);
}

// value is the view's delta.x or delta.y, which takes the bar's position. Nothing changes for a
// missing bar, a broadcast from another bar, or an unchanged value.
void TCEditor::checkScrollBar(TEvent &event, TScrollBar *bar, int &value)
{
    if (!bar || event.message.infoPtr != bar || bar->value == value)
        return;
    value = int(bar->value);
    commitEditLine();
    update(updateWholeView);
}
