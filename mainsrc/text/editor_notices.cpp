/*
 * Keeps the installed notice sink, falling back to a silent one, so editorNotices() never yields
 * null.
 */
#include "mainsrc/text/editor_notices.h"

namespace {
EditorNotices silentNotices;
EditorNotices *current = &silentNotices;
}

EditorNotices &editorNotices() { return *current; }

EditorNotices *setEditorNotices(EditorNotices *notices)
{
    EditorNotices *old = current;
    current = notices ? notices : &silentNotices;
    return old;
}
