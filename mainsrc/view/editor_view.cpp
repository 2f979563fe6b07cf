/*
 * Sets up, checks and shuts down an editor view. The constructor prepares the display state and
 * the text buffer, then loads the named file or applies the options of an unnamed text, and
 * records any failure in isValid. valid asks whether to save a modified text before quit or close.
 * shutDown frees the buffer before the base view shuts down.
 */
#include "mainsrc/view/editor_view.h"

#include <cstring>

#include "mainsrc/text/editor_syntax.h"
#include "mainsrc/view/editor_watch.h"
#include "tvision/event.h"

TCEditor::TCEditor(const TRect &bounds, TScrollBar *aHScrollBar, TScrollBar *aVScrollBar,
                   TSIndicator *aIndicator, const char *aFileName, bool aReadOnly)
    : TViewPlus(bounds), hScrollBar(aHScrollBar), vScrollBar(aVScrollBar), indicator(aIndicator)
{
    initEditorClass("pmacros.pmc", false);
    crossColHeight = size.y;
    crossRowWidth = size.x;
    readOnly = aReadOnly;
    if (indicator)
        indicator->editor = this;

    options |= ofSelectable;
    highlightKind = 0;
    syntaxIndex = -1;
    scanLine = scanLineC;
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
    showCursor();

    initBuffer();
    if (!buffer) {
        // Without a buffer, the out-of-memory question gets the requested size, and bufSize drops
        // to 0.
        editorDialog(edOutOfMemory, (unsigned long)bufSize);
        bufSize = 0;
        isValid = false;
    } else {
        isValid = true;
    }
    setBufferLength(0);
    saveMode = 32;

    if (aFileName && std::strlen(aFileName) >= sizeof fileName) {
        // No file has a longer name; a shorter one would be another file.
        editorDialog(edReadError, aFileName);
        isValid = false;
    } else if (aFileName && *aFileName) {
        std::strcpy(fileName, aFileName);
        // The load runs only while the buffer exists, and a failed load leaves the editor invalid.
        if (isValid)
            isValid = loadFile(true);
    } else {
        fileName[0] = 0;
        applyNoneOptions();
        newFile = false;
    }
}

TCEditor::~TCEditor()
{
    EditorWatch::editorGone(this);
}

void TCEditor::shutDown()
{
    forgetPipedWordSource(this);
    // A later editor may take this one's memory: its first cursor position is checked afresh.
    forgetMatchPairCheck();
    doneBuffer();
    TViewPlus::shutDown();
}

bool TCEditor::valid(ushort command)
{
    if (command == cmValid)
        return isValid;
    if ((command != cmQuit && command != cmClose) || !modified)
        return true;
    // An unnamed text gets the untitled question with an empty name.
    unsigned answer = fileName[0] ? editorDialog(edSaveModify, fileName) : editorDialog(edSaveUntitled, "");
    switch (answer) {
    case cmYes:
        return save();
    case cmNo:
        // On No, modified is cleared and the close goes ahead without saving.
        modified = false;
        return true;
    case cmCancel:
        return false;
    // Any other answer also lets the command go ahead.
    default:
        return true;
    }
}

void TCEditor::applyFileVariables(const char *text, uint32_t length)
{
    applyEditorFileVariables(*this, text, length);
}

void TCEditor::applyNoneOptions() { applyEditorNoneOptions(*this); }

void TCEditor::selectSyntaxDefinition(int) { selectEditorSyntaxDefinition(*this); }
