// The clipboards: the clipboard editor, the clipboard file and the operating system's
// clipboard (none on this platform).
#include <cerrno>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "mainsrc/view/editor_commands.h"
#include "mainsrc/text/editor_dialog.h"
#include "mainsrc/text/editor_file_utils.h"
#include "mainsrc/text/editor_notices.h"
#include "mainsrc/view/editor_view.h"
#include "tvision/file_replacement.h"

namespace {
constexpr int32_t lastPasteColumn = 29998;
const char *const noOsClipboard = "Sorry but no OS specific clipboard is available";
} // namespace

// Both edit lines are committed so both buffers are current. After the insertion the cursor
// returns to its place, except in the clipboard editor itself.
bool TCEditor::insertFrom(TCEditor *source)
{
    if (!source || source->selectionEmpty())
        return false;
    source->commitEditLine();
    commitEditLine();
    // A copy: the source may be this editor.
    const std::string text(source->buffer + source->blockStart, source->blockEnd - source->blockStart);
    const int32_t x = cursorX, y = cursorY;
    if (!insertText(text.data(), 0, uint32_t(text.size()), undoEnabled, true, false))
        return false;
    if (this != clipboardEditor)
        gotoPosition(x, y, false);
    return true;
}

// Copies only the selection's first line, at most maximum - 1 bytes, and always ends it with 0. It
// returns the number of bytes copied. With maximum 1 the result is an empty string.
uint32_t TCEditor::selectionText(char *destination, uint32_t maximum) const
{
    if (!destination || maximum == 0)
        return 0;
    uint32_t n = 0;
    if (!selectionEmpty())
        for (uint32_t i = blockStart; i < blockEnd && n + 1 < maximum; ++i) {
            const char c = buffer[i];
            if (c == '\r' || c == '\n')
                break;
            destination[n++] = c;
        }
    destination[n] = 0;
    return n;
}

void TCEditor::copyTextToClipboard(const char *text, uint32_t length)
{
    TCEditor *clipboard = clipboardEditor;
    // Does nothing without a clipboard editor or when length is zero. Otherwise the text goes in
    // at the clipboard editor's cursor.
    if (!clipboard || length == 0)
        return;
    clipboard->commitEditLine();
    clipboard->insertText(text, 0, length, clipboard->undoEnabled, true, false);
}

std::string TCEditor::clipboardSelectionLine()
{
    if (!clipboardEditor || clipboardEditor->selectionEmpty())
        return {};
    // One byte more than the selection makes room for selectionText's terminator. The string is
    // then cut to the bytes actually copied.
    std::string line(size_t(clipboardEditor->blockEnd - clipboardEditor->blockStart) + 1, '\0');
    line.resize(clipboardEditor->selectionText(line.data(), uint32_t(line.size())));
    return line;
}

bool TCEditor::clipCopy()
{
    commitEditLine();
    // Copying from the clipboard editor into itself is refused.
    if (!clipboardEditor || this == clipboardEditor)
        return false;
    const bool copied = clipboardEditor->insertFrom(this);
    selecting = false;
    update(updateCursor);
    return copied;
}

bool TCEditor::clipCut()
{
    // The selection is deleted only after a successful copy.
    if (readOnly || !clipCopy())
        return false;
    deleteSelection();
    return true;
}

bool TCEditor::clipPaste()
{
    if (readOnly || !clipboardEditor || this == clipboardEditor || cursorX >= 29999)
        return false;
    return insertFrom(clipboardEditor);
}

// A selection first goes into the clipboard editor, without undo, and is deleted here. Then the
// clipboard editor's selection is inserted. If storing the selection fails, nothing changes.
bool TCEditor::clipReplace()
{
    if (readOnly || !clipboardEditor || this == clipboardEditor)
        return false;
    commitEditLine();
    if (!selectionEmpty()) {
        const std::string text(buffer + blockStart, blockEnd - blockStart);
        if (!clipboardEditor->insertText(text.data(), 0, uint32_t(text.size()), false, false, true))
            return false;
        deleteSelection();
    }
    return insertFrom(clipboardEditor);
}

// Without persistent blocks the paste replaces the selection, which is then collapsed.
void TCEditor::pasteCommand()
{
    if (PersistentBlocks) {
        clipPaste();
        return;
    }
    clipReplace();
    blockEnd = blockStart;
    update(updateWholeView);
}

// The selection goes into the data file "clipboard" through a FileReplacement. begin returning an
// empty name means the file could not be created. written is true only when both the write and the
// commit succeed.
bool TCEditor::copyClipFile()
{
    if (!selectionExists())
        return false;
    commitEditLine();
    const std::string name = FindEditorDataFile("clipboard");
    const size_t length = blockEnd - blockStart;
    FileReplacement replacement(name);
    bool written = false;
    if (replacement.begin().empty())
        editorDialog(edCannotCreate, name.c_str());
    else if (!(written = replacement.write([&](FILE *file) {
                   return length == 0 || std::fwrite(buffer + blockStart, 1, length, file) == length;
               }) && replacement.commit()))
        editorDialog(edWriteError, name.c_str());
    selecting = false;
    return written;
}

void TCEditor::pasteClipFile()
{
    if (readOnly || cursorX > lastPasteColumn)
        return;
    commitEditLine();
    const std::string name = FindEditorDataFile("clipboard");
    struct stat status;
    // A stat failure other than a missing file still goes on to the load.
    if (::stat(name.c_str(), &status) != 0 ? errno == ENOENT : !S_ISREG(status.st_mode))
        return; // no clipboard file yet, or something that is none
    // As a read block: whatever the tool that wrote it, the text keeps its CR LF.
    std::string text;
    if (loadFileText(name.c_str(), text))
        insertPasted(text);
}

// Without persistent blocks, the pasted text replaces a shown selection.
void TCEditor::insertPasted(const std::string &text)
{
    if (!PersistentBlocks && selectionExists())
        deleteSelection();
    insertText(text.data(), 0, uint32_t(text.size()), undoEnabled, PersistentBlocks, true);
}

// This platform offers no operating-system clipboard (level 0): both directions say so.
bool TCEditor::copyOSClipboard(bool)
{
    if (!selectionEmpty())
        editorNotices().messageBox(EditorNotices::error, noOsClipboard);
    return false;
}

void TCEditor::pasteOSClipboard(bool)
{
    if (!readOnly)
        editorNotices().messageBox(EditorNotices::error, noOsClipboard);
}

// Returns true for every clipboard command it handles, and false for any other so the caller can
// try elsewhere.
bool TCEditor::runClipboardCommand(ushort command)
{
    switch (command) {
    case cmcCopy:
        clipCopy();
        return true;
    case cmcCut:
        clipCut();
        return true;
    case cmcPaste:
        pasteCommand();
        return true;
    case cmcReplaceSelect:
        clipReplace();
        return true;
    case cmcClear:
        if (!readOnly && selectionExists()) {
            commitEditLine();
            deleteSelection();
        }
        return true;
    case cmcCopyClipFile:
        copyClipFile();
        return true;
    case cmcPasteClipFile:
        pasteClipFile();
        return true;
    case cmcCopyOSClip:
        copyOSClipboard(false);
        return true;
    case cmcCutOSClip:
        if (copyOSClipboard(false) && !readOnly)
            deleteSelection();
        return true;
    case cmcPasteOSClip:
        pasteOSClipboard(false);
        return true;
    default:
        return false;
    }
}
