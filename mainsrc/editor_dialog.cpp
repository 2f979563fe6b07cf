/*
 * Sets the editor's question callback to a default that answers cmCancel.
 */
#include "mainsrc/editor_dialog.h"

unsigned defaultEditorDialog(int, ...) { return 11; /* cmCancel */ }

TEditorDialog editorDialog = defaultEditorDialog;
