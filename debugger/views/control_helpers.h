#pragma once
// Small operations on dialog controls shared by the debugger's dialogs.
class TDialog;
class TInputLine;
class TInputLinePiped;
class TView;

// Puts what fits of text into the line, replacing its text.
void SetInputLineText(TInputLine *line, const char *text);
// Sets or clears the view's selectable option.
void SetSelectable(TView *view, bool selectable);
// The expression line of the evaluate and inspect dialogs, inserted in this order: its
// history icon, the line (255 characters, starting with startText, may be null) and
// the label "~E~xpression" above it.
TInputLinePiped *InsertExpressionLine(TDialog *dialog, const char *startText, unsigned short historyId);
