// The one-time set-up of the editor class, run by every editor's constructor.
#include "mainsrc/options/editor_class_setup.h"
#include "mainsrc/view/editor_view.h"

int TCEditor::initEditorClass(const char *pmacrosFile, bool force)
{
    editorCommandSet.enableRange(600, 758);
    return ::initEditorClass(pmacrosFile, force);
}
