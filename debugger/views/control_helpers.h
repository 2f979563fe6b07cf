#pragma once
// Small operations on dialog controls shared by the debugger's dialogs.
class TDialog;
class TInputLine;
class TInputLinePiped;
class TView;

// Replaces the line's text with the whole of text (null for none). A line that keeps its
// length and cannot hold it rings the bell and stays as it is: false.
bool SetInputLineText(TInputLine *line, const char *text);
// Sets or clears the view's selectable option.
void SetSelectable(TView *view, bool selectable);
// The expression line of the evaluate and inspect dialogs, inserted in this order: its
// history icon, the line (its room growing with the text, starting with startText, may
// be null) and the label "~E~xpression" above it.
TInputLinePiped *InsertExpressionLine(TDialog *dialog, const char *startText, unsigned short historyId);
