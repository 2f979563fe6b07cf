// The editing commands of the dispatcher: undo and redo, and the text changes.
#include "mainsrc/view/editor_commands.h"
#include "mainsrc/view/editor_view.h"

void TCEditor::runEditingCommand(ushort command)
{
    switch (command) {
    case cmcUndo:
        undoWholeGroup();
        break;
    case cmcRedo:
        redo();
        break;
    case cmcSave:
        save();
        break;
    case cmcSaveAs:
        saveAs(false, false);
        break;
    case cmcSaveSameTime:
        saveSameTime();
        break;
    case cmcSaveAsConvertEOL:
        // An LF-only text goes out with CR LF, any other LF-only.
        saveAs(!lfOnly, lfOnly);
        break;
    case cmcSaveAsNoConvertEOL:
        saveAs(lfOnly, false);
        break;
    case cmcProfileEditor:
        profileEditor();
        break;
    default:
        if (!runClipboardCommand(command) && !runTransformCommand(command) && !runIndentCommand(command) &&
            !runDeleteCommand(command))
            runBlockCommand(command);
        break;
    }
}
