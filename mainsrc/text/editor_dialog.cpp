/*
 * Supplies the default question callback, which cancels every question silently.
 */
#include "mainsrc/text/editor_dialog.h"

unsigned defaultEditorDialog(int, ...) { return answerCancel; }

TEditorDialog editorDialog = defaultEditorDialog;
