#pragma once
// The editor commands that find functions and open included files; a host that
// dispatches cmcWhichFunctionIs, cmcJumpToFunction, cmcJumpToPrototype or
// cmcLoadFileUnderCur runs them.

class TCEditor;

// The name of the editor's syntax definition, null without one.
const char *editorSyntaxName(const TCEditor &editor);
// Shows the name of the function holding the cursor line in the status line; false
// when no function holds it.
bool showWhichFunction(TCEditor &editor);
// Asks the host for a line through the question; with one, the cursor goes to the
// start of that line and the line is marked. True when it moved.
bool jumpToFunction(TCEditor &editor, bool prototypes);
// Opens the file the cursor line names; messages go to the status line.
bool loadFileUnderCursor(TCEditor &editor);
