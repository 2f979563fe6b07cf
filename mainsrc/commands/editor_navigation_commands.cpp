/*
 * Runs three editor navigation commands: naming the function around the cursor line, jumping to a
 * function or prototype picked in a dialog, and opening a file named on the cursor line. Each
 * first commits the edit line so the buffer it reads is current.
 */
#include "mainsrc/commands/editor_navigation_commands.h"

#include <algorithm>

#include "mainsrc/view/editor_view.h"
#include "mainsrc/commands/function_list.h"
#include "mainsrc/commands/include_opener.h"
#include "mainsrc/syntax/syntax_definitions.h"

const char *editorSyntaxName(const TCEditor &editor)
{
    // An index outside the known syntax definitions, such as -1, gives null instead of a lookup.
    if (editor.syntaxIndex < 0 || editor.syntaxIndex >= syntaxDefinitionCount())
        return nullptr;
    return syntaxNameByIndex(editor.syntaxIndex);
}

bool showWhichFunction(TCEditor &editor)
{
    editor.commitEditLine();
    buildFunctionList(editor.buffer, editor.bufLen, editor.fileName, editor.changeCount, editorSyntaxName(editor));
    int start, end;
    const char *name;
    if (!functionAtLine(editor.cursorY + 1, start, end, name))
        return false;
    editor.setStatusMessage(name);
    return true;
}

bool jumpToFunction(TCEditor &editor, bool prototypes)
{
    editor.commitEditLine();
    char *word = editor.wordUnderCursor(80, 0);
    int line = -1;
    unsigned answer = TCEditor::editorDialog(prototypes ? edJumpToPrototype : edJumpToFunction, &line, editor.buffer,
                                             (unsigned long)editor.bufLen, word ? word : "", editor.fileName,
                                             editorSyntaxName(editor));
    delete[] word;
    if (answer == 0 || line < 0)
        return false;
    // The chosen line is capped at lastLine + 1, so a line past the end cannot be asked for.
    editor.gotoLine(std::min<int32_t>(line, int32_t(editor.lastLine) + 1), true);
    editor.trackCursor(true);
    return true;
}

bool loadFileUnderCursor(TCEditor &editor)
{
    editor.commitEditLine();
    const uint32_t lineStart = editor.lineStartOffset(uint32_t(editor.cursorY));
    const char *line = editor.buffer + lineStart;
    const uint32_t length = editor.lineLength(uint32_t(editor.cursorY), line);
    const uint32_t cursor = uint32_t(editor.cursorPointer() - line);
    auto report = [](const char *message, void *data) { static_cast<TCEditor *>(data)->setStatusMessage(message); };
    // The cursor offset is clamped to the line length when it lies past the line's end.
    return openFileUnderCursor(line, std::min(cursor, length), length, report, &editor, editor.fileName);
}
